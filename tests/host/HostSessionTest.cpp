// The plug-in's saved state through the built bundle, as a host stores and restores it: binary
// XML in most hosts, the compact blob inside Live or Max, either form loading in either host, and
// the device's replies kept out of the output.
#include "PluginHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 480;

// The plug-in reads this when it is made; it stands in for being hosted by Live or Max.
std::unique_ptr<juce::AudioPluginInstance> load (bool liveOrMax)
{
    ::setenv ("TOVREL_FORCE_LIVE_OR_MAX", liveOrMax ? "1" : "0", 1);
    auto plugin = PluginHarness::load (rate, block);
    ::unsetenv ("TOVREL_FORCE_LIVE_OR_MAX");
    return plugin;
}

juce::MemoryBlock save (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

void restore (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state)
{
    plugin.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

// What the plug-in itself wrote, out of the host's wrapping of a VST3 state (the component's
// bytes, which the plug-in wrapper ends with its own private data).
juce::MemoryBlock pluginBytesOf (const juce::MemoryBlock& hostState)
{
    const auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));

    if (head == nullptr || head->getChildByName ("IComponent") == nullptr)
    {
        ADD_FAILURE() << "not a VST3 host state";
        return {};
    }

    juce::MemoryBlock bytes;
    bytes.fromBase64Encoding (head->getChildByName ("IComponent")->getAllSubText());

    static constexpr char marker[] = "JUCEPrivateData";
    const auto markerSize = std::strlen (marker);
    auto size = bytes.getSize();

    if (size >= markerSize + 16 && std::memcmp (bytes.begin() + size - markerSize, marker, markerSize) == 0)
    {
        std::uint64_t privateSize = 0;
        std::memcpy (&privateSize, bytes.begin() + size - markerSize - 8, 8);
        size -= static_cast<size_t> (privateSize) + markerSize + 16;
    }

    return { bytes.getData(), size };
}

// A host state that hands the plug-in the given bytes.
juce::MemoryBlock hostStateWith (const juce::MemoryBlock& hostState, const juce::MemoryBlock& pluginBytes)
{
    auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    auto* component = head->getChildByName ("IComponent");
    component->deleteAllTextElements();
    component->addTextElement (pluginBytes.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*head, result);
    return result;
}

bool startsWith (const juce::MemoryBlock& bytes, const char* magic)
{
    return bytes.getSize() >= 4 && std::memcmp (bytes.getData(), magic, 4) == 0;
}

// Adding 0 turns a -0 (a small negative value rounded) into 0, which the blob's integer steps make of it.
float snap (double value)
{
    return static_cast<float> (std::round (value * 64.0) / 64.0 + 0.0);
}

// Moves every gesture sample and breakpoint onto a 1/64 grid, which both stored forms keep exactly.
void snapDrawings (juce::XmlElement& element)
{
    if (element.hasTagName ("Gesture"))
    {
        for (const auto* name : { "x", "y" })
        {
            juce::MemoryOutputStream decoded;
            juce::Base64::convertFromBase64 (decoded, element.getStringAttribute (name));
            std::vector<float> values (decoded.getDataSize() / 4);
            std::memcpy (values.data(), decoded.getData(), values.size() * 4);

            for (auto& v : values)
                v = snap (v);

            element.setAttribute (name, juce::Base64::toBase64 (values.data(), values.size() * 4));
        }
    }

    if (element.hasTagName ("Point"))
        for (const auto* name : { "t", "v", "c" })
            element.setAttribute (name, static_cast<double> (snap (element.getDoubleAttribute (name))));

    for (auto* child : element.getChildIterator())
        snapDrawings (*child);
}

// Two stored pages made of the current drawings and every preset parameter, page 5 active,
// engine 3 active, engine 1 off and engine 3 hidden.
void addPagesAndMasks (juce::XmlElement& root)
{
    auto* params = root.getChildByName ("PlemetLFO");
    auto* drawings = root.getChildByName ("Plemet");
    auto* presets = root.getChildByName ("Presets");
    ASSERT_NE (params, nullptr);
    ASSERT_NE (drawings, nullptr);
    ASSERT_NE (presets, nullptr);

    for (const auto index : { 2, 5 })
    {
        auto* slot = presets->createNewChildElement ("Slot");
        slot->setAttribute ("index", index);
        slot->addChildElement (new juce::XmlElement (*drawings));
        auto* values = slot->createNewChildElement ("Params");

        for (auto* param : params->getChildWithTagNameIterator ("PARAM"))
        {
            const auto id = param->getStringAttribute ("id");
            const auto transient = id.endsWith ("mapRequest") || id.endsWith ("mapped") || id == "transportRequest"
                                || id == "slotEdit" || id == "skinReport" || id == "retrigger";

            if (! transient)
                values->setAttribute (id, id == "rate" ? 3.0 + index : param->getDoubleAttribute ("value"));
        }
    }

    presets->setAttribute ("activePage", 5);
    root.setAttribute ("activeLane", 2);
    root.setAttribute ("tovrelOff", 1);
    root.setAttribute ("tovrelHidden", 4);
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (128) == name)
            return p;

    ADD_FAILURE() << "no parameter " << name;
    return nullptr;
}

struct Event
{
    int position;
    std::vector<juce::uint8> bytes;

    bool operator== (const Event&) const = default;
};

std::vector<Event> eventsOf (const juce::MidiBuffer& midi)
{
    std::vector<Event> out;

    for (const auto m : midi)
        out.push_back ({ m.samplePosition, std::vector<juce::uint8> (m.data, m.data + m.numBytes) });

    return out;
}

// Four seconds against a playing 120 BPM transport from the top, after a fresh prepare.
std::vector<Event> ccOutput (juce::AudioPluginInstance& plugin)
{
    plugin.prepareToPlay (rate, block);
    PluginHarness::PlayHead playHead;
    playHead.info.setBpm (120.0);
    playHead.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    playHead.info.setPpqPosition (0.0);
    playHead.info.setTimeInSamples (0);
    playHead.info.setTimeInSeconds (0.0);
    playHead.info.setIsPlaying (true);
    return eventsOf (PluginHarness::runStream (plugin, 400, block, &playHead, rate));
}

// A saved session with something in every part of the state: parameters, drawings on the grid,
// two pages, the active page and engine, and the masks.
juce::MemoryBlock richSession()
{
    auto plugin = load (false);

    if (plugin == nullptr)
        return {};

    for (const auto* name : { "Lane 2 On", "Lane 3 On", "Lane 4 On" })
        if (auto* p = parameterNamed (*plugin, name))
            p->setValueNotifyingHost (1.0f);

    if (auto* p = parameterNamed (*plugin, "Lane 3 Source"))
        p->setValueNotifyingHost (1.0f);

    const auto hostState = save (*plugin);
    const auto bytes = pluginBytesOf (hostState);
    auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), static_cast<int> (bytes.getSize()));

    if (xml == nullptr)
    {
        ADD_FAILURE() << "the plug-in's state is not binary XML";
        return {};
    }

    snapDrawings (*xml);
    addPagesAndMasks (*xml);

    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (*xml, edited);
    return hostStateWith (hostState, edited);
}
} // namespace

TEST (HostSession, SavedSessionsComeBackWholeInEitherHost)
{
    const auto session = richSession();
    ASSERT_GT (session.getSize(), 0u);

    auto normal = load (false);
    auto live = load (true);
    ASSERT_NE (normal, nullptr);
    ASSERT_NE (live, nullptr);
    restore (*normal, session);
    restore (*live, session);

    const auto savedNormally = save (*normal);
    const auto savedInLive = save (*live);
    ASSERT_TRUE (startsWith (pluginBytesOf (savedNormally), "VC2!"));
    ASSERT_TRUE (startsWith (pluginBytesOf (savedInLive), "TVRZ"));
    EXPECT_LE (pluginBytesOf (savedInLive).getSize(), 16000u);

    // The pages and masks are in what was saved.
    const auto bytes = pluginBytesOf (savedNormally);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), static_cast<int> (bytes.getSize()));
    ASSERT_NE (xml, nullptr);
    ASSERT_NE (xml->getChildByName ("Presets"), nullptr);
    EXPECT_EQ (xml->getChildByName ("Presets")->getIntAttribute ("activePage"), 5);
    EXPECT_EQ (xml->getChildByName ("Presets")->getNumChildElements(), 2);
    EXPECT_EQ (xml->getIntAttribute ("activeLane"), 2);
    EXPECT_EQ (xml->getIntAttribute ("tovrelHidden"), 4);

    // A fresh instance of each kind given either save writes it back byte for byte: the same
    // drawings, pages, parameters and masks.
    struct Row
    {
        const char* name;
        bool loadInLive;
        const juce::MemoryBlock& from;
        const juce::MemoryBlock& expected;
    };

    const Row rows[] = {
        { "other host to other host", false, savedNormally, savedNormally },
        { "Live to other host", false, savedInLive, savedNormally },
        { "other host to Live", true, savedNormally, savedInLive },
        { "Live to Live", true, savedInLive, savedInLive },
    };

    const auto normalOutput = ccOutput (*normal);
    const auto liveOutput = ccOutput (*live);
    EXPECT_GT (normalOutput.size(), 100u);
    EXPECT_GT (liveOutput.size(), 100u);
    EXPECT_NE (normalOutput, liveOutput); // inside Live the lanes use their fixed CC pairs

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto fresh = load (row.loadInLive);
        ASSERT_NE (fresh, nullptr);
        restore (*fresh, row.from);

        EXPECT_EQ (pluginBytesOf (save (*fresh)), pluginBytesOf (row.expected));
        EXPECT_EQ (ccOutput (*fresh), row.loadInLive ? liveOutput : normalOutput);
    }
}

TEST (HostSession, LiveHandsOutTheSameBlobWhileNothingChanges)
{
    auto live = load (true);
    ASSERT_NE (live, nullptr);

    const auto first = pluginBytesOf (save (*live));
    EXPECT_EQ (pluginBytesOf (save (*live)), first);

    parameterNamed (*live, "Lane 2 CC")->setValueNotifyingHost (0.75f);
    const auto changed = pluginBytesOf (save (*live));
    EXPECT_NE (changed, first);
    EXPECT_TRUE (startsWith (changed, "TVRZ"));
}

TEST (HostSession, StatesOfNeitherFormChangeNothing)
{
    auto plugin = load (false);
    ASSERT_NE (plugin, nullptr);
    const auto session = richSession();
    restore (*plugin, session);
    const auto before = save (*plugin);
    const auto bytes = pluginBytesOf (before);

    juce::MemoryBlock otherFormat ("TVRZ\2xxxxxxxx", 13);
    juce::MemoryBlock cutShort (bytes.getData(), bytes.getSize() / 2);
    juce::MemoryBlock tooShort ("VC2!\1\0", 6);
    juce::MemoryBlock noise (4096);

    juce::Random random (3);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = static_cast<char> (random.nextInt (256));

    for (const auto* junk : { &otherFormat, &cutShort, &tooShort, &noise })
    {
        restore (*plugin, hostStateWith (before, *junk));
        EXPECT_EQ (pluginBytesOf (save (*plugin)), bytes);
    }
}

TEST (HostSession, DeviceRepliesNeverReachTheOutput)
{
    auto plugin = load (true);
    ASSERT_NE (plugin, nullptr);

    auto sysex = [] (std::initializer_list<int> body)
    {
        std::vector<juce::uint8> data;

        for (auto b : body)
            data.push_back (static_cast<juce::uint8> (b));

        return juce::MidiMessage::createSysExMessage (data.data(), static_cast<int> (data.size()));
    };

    juce::MidiBuffer input;
    input.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 0);
    input.addEvent (sysex ({ 0x7d, 0x74, 0x4c, 0x00, 0x01, 'C', 'u', 't' }), 5);               // target report
    input.addEvent (sysex ({ 0x7d, 0x74, 0x4d, 0x00, 0x00, 0x01, 0, 100, 'C', 'u', 't' }), 5); // slot report
    input.addEvent (sysex ({ 0x7d, 0x74, 0x4c, 0x07, 0x09 }), 6);                              // malformed
    input.addEvent (sysex ({ 0x7d, 0x74, 0x4d, 0x00 }), 6);                                    // malformed
    input.addEvent (sysex ({ 0x43, 0x10, 0x4c, 0x00 }), 7);                                    // another maker's
    input.addEvent (juce::MidiMessage::noteOff (1, 60), 400);

    const auto out = PluginHarness::run (*plugin, input, block);
    int notes = 0, otherSysex = 0;

    for (const auto m : out)
    {
        const auto message = m.getMessage();
        notes += message.isNoteOnOrOff() ? 1 : 0;

        if (message.isSysEx())
        {
            const auto* data = message.getSysExData();
            EXPECT_FALSE (message.getSysExDataSize() >= 3 && data[0] == 0x7d && data[1] == 0x74
                          && (data[2] == 0x4c || data[2] == 0x4d))
                << "a device reply in the output at " << m.samplePosition;
            otherSysex += 1;
        }
    }

    EXPECT_EQ (notes, 2);
    EXPECT_EQ (otherSysex, 1);
}
