// The built bundle as a host sees it: its parameters, the CC it sends, the MIDI it passes on, its
// loop against a host transport, note retrigger and its saved parameters.
#include "PluginHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 480;

struct Event
{
    int position;
    std::vector<juce::uint8> bytes;

    bool operator== (const Event&) const = default;
};

std::vector<Event> eventsOf (const juce::MidiBuffer& midi, int from = 0, int to = std::numeric_limits<int>::max())
{
    std::vector<Event> out;

    for (const auto m : midi)
        if (m.samplePosition >= from && m.samplePosition < to)
            out.push_back ({ m.samplePosition - from, std::vector<juce::uint8> (m.data, m.data + m.numBytes) });

    return out;
}

// The names the host lists, in the order it lists them.
std::vector<juce::String> expectedParameterNames()
{
    std::vector<juce::String> names { "Timing", "Rate", "Loop Length", "Swing", "Swing Grid", "Retrigger Source",
                                      "Retrigger Mode", "Retrigger", "Drift" };

    for (int i = 1; i <= 4; ++i)
    {
        const auto lane = "Lane " + juce::String (i) + " ";

        for (const auto* label : { "On", "Source", "Channel", "CC", "Min", "Max", "Amount", "Delay", "Polarity",
                                   "Invert", "Smooth", "Clock", "Phase", "Quantise", "Direction" })
            names.push_back (lane + label);

        names.push_back ("Engine " + juce::String (i) + " Type");

        for (const auto* label : { "Tovrel", "Map", "Unmap", "Mapped" })
            names.push_back (lane + label);
    }

    names.push_back ("Transport");
    names.push_back ("Slot Edit");

    for (int e = 1; e <= 4; ++e)
    {
        names.push_back ("Engine " + juce::String (e) + " Loop Start");
        names.push_back ("Engine " + juce::String (e) + " Loop End");
    }

    for (int e = 1; e <= 4; ++e)
        names.push_back ("Engine " + juce::String (e) + " Trig Note");

    for (int l = 1; l <= 4; ++l)
        names.push_back ("Lane " + juce::String (l) + " Split CC");

    names.push_back ("Skin");
    return names;
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (128) == name)
            return p;

    ADD_FAILURE() << "no parameter " << name;
    return nullptr;
}

void setParameter (juce::AudioPluginInstance& plugin, const juce::String& name, float normalised)
{
    if (auto* p = parameterNamed (plugin, name))
        p->setValueNotifyingHost (normalised);
}

// The value CC 20 on channel 1 holds at every millisecond of a stream: the last one sent.
std::vector<int> cc20Timeline (const juce::MidiBuffer& stream, int milliseconds)
{
    std::vector<int> timeline (static_cast<std::size_t> (milliseconds), -1);
    std::map<int, int> sent;

    for (const auto m : stream)
        if (const auto msg = m.getMessage(); msg.isControllerOfType (20) && msg.getChannel() == 1)
            sent[m.samplePosition] = msg.getControllerValue();

    auto it = sent.begin();
    int value = -1;

    for (int ms = 0; ms < milliseconds; ++ms)
    {
        const auto position = static_cast<int> (ms * rate / 1000.0);

        while (it != sent.end() && it->first <= position)
            value = (it++)->second;

        timeline[static_cast<std::size_t> (ms)] = value;
    }

    return timeline;
}

double meanDifference (const std::vector<int>& timeline, int fromA, int fromB, int length)
{
    double sum = 0.0;

    for (int d = 0; d < length; ++d)
        sum += std::abs (timeline[static_cast<std::size_t> (fromA + d)] - timeline[static_cast<std::size_t> (fromB + d)]);

    return sum / length;
}
} // namespace

TEST (VstBundle, IsAMidiEffectWithItsParametersInOrder)
{
    const auto d = PluginHarness::describe();
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (d.category, "Fx|Tools");

    auto plugin = PluginHarness::load (rate, block);
    ASSERT_NE (plugin, nullptr);

    // The plug-in's own 108 come first; the VST3 wrapper adds its bypass switch and the
    // parameters through which VST3 hosts deliver incoming MIDI controllers.
    const auto expected = expectedParameterNames();
    ASSERT_EQ (expected.size(), 108u);
    const auto& params = plugin->getParameters();
    ASSERT_GE (params.size(), 108);

    std::vector<juce::String> names;

    for (int i = 0; i < params.size(); ++i)
    {
        const auto name = params[i]->getName (128);

        if (i < 108)
            names.push_back (name);
        else
            EXPECT_TRUE (name == "Bypass" || name.startsWith ("MIDI CC ")) << name;
    }

    EXPECT_EQ (names, expected);
}

TEST (HostProcessing, DefaultInstanceSendsLaneOneOnCc20Only)
{
    auto plugin = PluginHarness::load (rate, block);
    ASSERT_NE (plugin, nullptr);

    const auto stream = PluginHarness::runStream (*plugin, 200, block);
    int cc20 = 0;

    for (const auto m : stream)
    {
        const auto msg = m.getMessage();
        ASSERT_TRUE (msg.isController()) << msg.getDescription();
        EXPECT_EQ (msg.getChannel(), 1);
        EXPECT_EQ (msg.getControllerNumber(), 20) << "lanes 2 to 4 are off";
        ++cc20;
    }

    EXPECT_GT (cc20, 10);
}

TEST (HostProcessing, EventsSitAtTheMillisecondTicks)
{
    for (const auto sampleRate : { 48000.0, 44100.0 })
    {
        SCOPED_TRACE (sampleRate);
        auto plugin = PluginHarness::load (sampleRate, 512);
        ASSERT_NE (plugin, nullptr);

        const auto stream = PluginHarness::runStream (*plugin, 100, 512, nullptr, sampleRate);
        ASSERT_GT (stream.getNumEvents(), 0);

        // Tick k lies at floor (k * rate / 1000): each event's sample must be one of them.
        for (const auto m : stream)
        {
            const auto k = static_cast<std::int64_t> (std::ceil (m.samplePosition * 1000.0 / sampleRate));
            EXPECT_EQ (k * static_cast<std::int64_t> (sampleRate) / 1000, m.samplePosition);
        }
    }
}

TEST (HostProcessing, IncomingNotesAndControllersPassThroughUnchanged)
{
    auto plugin = PluginHarness::load (rate, block);
    ASSERT_NE (plugin, nullptr);

    juce::MidiBuffer input;
    input.addEvent (juce::MidiMessage::noteOn (3, 64, static_cast<juce::uint8> (90)), 10);
    input.addEvent (juce::MidiMessage::controllerEvent (2, 7, 99), 200);
    input.addEvent (juce::MidiMessage::pitchWheel (5, 9000), 300);
    input.addEvent (juce::MidiMessage::noteOff (3, 64, static_cast<juce::uint8> (40)), 479);

    const auto out = eventsOf (PluginHarness::run (*plugin, input, block));

    for (const auto& sent : eventsOf (input))
        EXPECT_NE (std::find (out.begin(), out.end(), sent), out.end()) << "at " << sent.position;
}

TEST (HostProcessing, PlayingOneBarLoopAt120RepeatsEveryTwoSeconds)
{
    auto plugin = PluginHarness::load (rate, block);
    ASSERT_NE (plugin, nullptr);

    PluginHarness::PlayHead playHead;
    playHead.info.setBpm (120.0);
    playHead.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    playHead.info.setPpqPosition (0.0);
    playHead.info.setTimeInSamples (0);
    playHead.info.setTimeInSeconds (0.0);
    playHead.info.setIsPlaying (true);

    const auto stream = PluginHarness::runStream (*plugin, 600, block, &playHead, rate); // 6 s
    const auto loop = static_cast<int> (2.0 * rate);

    const auto second = eventsOf (stream, loop, 2 * loop);
    const auto third = eventsOf (stream, 2 * loop, 3 * loop);
    EXPECT_GT (second.size(), 10u);
    EXPECT_EQ (second, third);
}

TEST (HostProcessing, TriggerNoteRestartsTheLoop)
{
    auto plugin = PluginHarness::load (rate, block);
    ASSERT_NE (plugin, nullptr);

    // Lane 1 plays engine 2's gesture (a smooth closed curve) on X; notes restart every engine.
    setParameter (*plugin, "Retrigger Source", 1.0f);       // "MIDI note in"
    setParameter (*plugin, "Lane 1 Tovrel", 1.0f / 3.0f); // engine "2"
    setParameter (*plugin, "Lane 1 Source", 0.0f);        // "X"

    const int noteBlock = 150; // 1.5 s: three quarters into the 2-second loop
    juce::MidiBuffer stream;

    for (int b = 0; b < 300; ++b)
    {
        juce::MidiBuffer input;

        if (b == noteBlock)
            input.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 0);

        const auto out = PluginHarness::run (*plugin, input, block);

        for (const auto m : out)
            if (m.getMessage().isController())
                stream.addEvent (m.getMessage(), m.samplePosition + b * block);
    }

    const auto timeline = cc20Timeline (stream, 3000);
    const auto restart = noteBlock * block * 1000 / static_cast<int> (rate);

    // After the note the lane plays the loop from its start again, as it did from the first block.
    EXPECT_LT (meanDifference (timeline, restart + 5, 5, 1000), 1.5);

    // The curve is not flat, so the comparison means something: half a loop on, before the note,
    // the lane sent other values.
    EXPECT_GT (meanDifference (timeline, 1000 + 5, 5, 400), 10.0);
}

TEST (HostState, SavedParametersComeBackInAFreshInstance)
{
    auto first = PluginHarness::load (rate, block);
    ASSERT_NE (first, nullptr);

    // The plug-in's own parameters; the wrapper's come after them.
    constexpr int ownParameters = 108;
    auto& params = first->getParameters();
    ASSERT_GE (params.size(), ownParameters);
    std::vector<float> set;

    // Legal values only, so that what is set is what is stored: the plug-in's own text of a value
    // read back gives the value a parameter can hold (a whole number, a choice, a 0.1 step).
    for (int i = 0; i < ownParameters; ++i)
    {
        auto* p = params[i];
        const auto share = static_cast<float> ((i * 37) % 101) / 100.0f;
        const auto value = p->getValueForText (p->getText (share, 64));
        p->setValueNotifyingHost (value);
        set.push_back (value);
    }

    PluginHarness::run (*first, {}, block);
    juce::MemoryBlock state;
    first->getStateInformation (state);

    auto second = PluginHarness::load (rate, block);
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    PluginHarness::run (*second, {}, block);

    auto& restored = second->getParameters();
    ASSERT_EQ (restored.size(), params.size());

    for (int i = 0; i < ownParameters; ++i)
    {
        // A load puts the device link's requests and the slot edit back to idle.
        const auto name = restored[i]->getName (128);
        const auto isLinkRequest = name.endsWith (" Map") || name.endsWith (" Unmap") || name.endsWith (" Mapped")
                                || name == "Transport" || name == "Slot Edit";
        EXPECT_NEAR (restored[i]->getValue(), isLinkRequest ? 0.0f : set[static_cast<std::size_t> (i)], 1.0e-5f) << name;
    }
}
