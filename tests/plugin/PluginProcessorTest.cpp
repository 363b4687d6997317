/*
 * Drives whole processor instances as a host would, by setting parameters, preparing, running
 * blocks and calling the timer by hand, then checks the answers, the MIDI left in the buffer and
 * the saved state. setPlain feeds parameters in, run passes one block through, and ccsOf reduces
 * the result to channel, controller and value, which the tests mostly gather into sets. Host
 * detection and the skin palette are shared by the whole process, so tests that change them rely
 * on the fixture's TearDown to put both back. The last test checks the lock counter on which the
 * real-time test depends.
 */
#include "plugin/PluginProcessor.h"

#include "params/ParamIDs.h"
#include "platform/HostDetect.h"
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"
#include "ui/editor/PluginEditor.h"
#include "ui/style/Theme.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace
{
void setPlain (TovrelLfoProcessor& p, const juce::String& id, float plain)
{
    // Callers pass plain units, such as 40 for a loop start that ends up at position 0.4, and the
    // parameter's own range turns them into 0 to 1. An unknown ID ends this helper but not the
    // calling test, because a fatal googletest assertion returns from the current function alone.
    auto* param = p.getParameterTree().getParameter (id);
    ASSERT_NE (param, nullptr) << id;
    param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

struct CcEvent
{
    int channel, cc, value;
};

std::vector<CcEvent> ccsOf (const juce::MidiBuffer& midi)
{
    // Notes and other messages are dropped. What is left keeps the buffer's order, which is by
    // sample position.
    std::vector<CcEvent> out;

    for (const auto m : midi)
        if (const auto msg = m.getMessage(); msg.isController())
            out.push_back ({ msg.getChannel(), msg.getControllerNumber(), msg.getControllerValue() });

    return out;
}

// A host transport that moves on by the block, as a playing host's does.
class MovingPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (128.0);
        info.setTimeSignature (TimeSignature { 4, 4 });
        // The position stands still until a test adds to ppq between two blocks, so the processor
        // is told the place where its block begins.
        info.setPpqPosition (ppq);
        info.setIsPlaying (true);
        return info;
    }

    double ppq = 0.0;
};

class CountingListener final : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // Parameter changes arrive through the other callback and are ignored. This flag marks
        // state the host saves outside the parameters, such as an edited drawing.
        if (details.nonParameterStateChanged)
            ++stateChanges;
    }

    int stateChanges = 0;
};

class ProcessorFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Both settings outlive the processor under test. Left in place, a forced Live host or
        // another skin would change what the next test in the process sees; googletest runs this
        // even after a fatal failure.
        HostDetect::forceForTests (std::nullopt);
        Theme::skinPalette = Theme::paletteFor (Theme::Skin::Graphite);
    }

    juce::MidiBuffer run (TovrelLfoProcessor& p, int samples, juce::MidiBuffer midi = {})
    {
        // The buffer has no channels, since the processor has no audio buses, but its sample count
        // still gives the block its length. The MIDI comes in by value and is handed back, so the
        // default argument means a new empty buffer for each call.
        juce::AudioBuffer<float> audio (0, samples);
        p.processBlock (audio, midi);
        return midi;
    }
};
} // namespace

TEST_F (ProcessorFixture, AnswersTheHostAsAMidiEffect)
{
    TovrelLfoProcessor p;
    EXPECT_EQ (p.getName(), "tovreLFO");
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_TRUE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 0);
    // The count moves with the parameter layout: adding or removing a parameter has to change this
    // number too.
    EXPECT_EQ (p.getParameters().size(), 108);

    // A layout with no buses must be accepted, while a single audio bus on either side is enough
    // for a refusal.
    juce::AudioProcessor::BusesLayout none;
    EXPECT_TRUE (p.isBusesLayoutSupported (none));

    juce::AudioProcessor::BusesLayout stereoOut;
    stereoOut.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_FALSE (p.isBusesLayoutSupported (stereoOut));

    juce::AudioProcessor::BusesLayout monoIn;
    monoIn.inputBuses.add (juce::AudioChannelSet::mono());
    EXPECT_FALSE (p.isBusesLayoutSupported (monoIn));
}

TEST_F (ProcessorFixture, OpensThePlugInsOwnEditor)
{
    TovrelLfoProcessor p;
    EXPECT_TRUE (p.hasEditor());
    // The caller owns what createEditor returns. Declared after p, the editor is destroyed before
    // the processor it refers to.
    const std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_NE (dynamic_cast<PluginEditor*> (editor.get()), nullptr);
    EXPECT_EQ (&editor->processor, &p);
}

TEST_F (ProcessorFixture, StartsWithTypedEnginesAndRandomDrawings)
{
    TovrelLfoProcessor a, b;

    const TovrelMode expected[] { TovrelMode::lfo, TovrelMode::tovrel, TovrelMode::lfo, TovrelMode::tovrel };

    for (int e = 0; e < 4; ++e)
    {
        SCOPED_TRACE (e);
        EXPECT_EQ (a.getController().getTovrelMode (e), expected[e]);
        // The mode is checked in two places, the controller and the settings read from the
        // parameters, because the two must agree from the start.
        EXPECT_EQ (a.readSettings().engineModes[static_cast<std::size_t> (e)], static_cast<int> (expected[e]));

        const auto& drawing = a.getController().getDrawingState().drawings[static_cast<std::size_t> (e)];
        // A 1-bar loop of four beats at 120 BPM lasts 2 s, so 2000 samples mean one gesture sample
        // per millisecond.
        EXPECT_EQ (drawing.gesture.size(), 2000) << "one 1-bar loop at 120 BPM";
        EXPECT_FALSE (drawing.wave.empty());
    }

    EXPECT_NE (a.getController().getDrawingState(), b.getController().getDrawingState()) << "two instances differ";

    // The first snapshot waits for the first block.
    ASSERT_TRUE (a.getSnapshots().hasPending());
    // Engine index 1 is one of the two that start in tovrel mode, so its curve has to be the x
    // track of the gesture just drawn at random.
    EXPECT_EQ (a.getSnapshots().getLatest()->curves[1].x, a.getController().getDrawingState().drawings[1].gesture.x);
}

TEST_F (ProcessorFixture, StartingGestureLastsOneLoop)
{
    struct Row
    {
        const char* name;
        bool synced;
        double rateHz;
        int loopLengthIndex;
        int expected;
    };

    // Synced lengths are counted at 120 BPM with one sample per millisecond: a 1/16 is 125, its
    // triplet 83.3 and so 83. Free lengths are 1000 divided by the rate, so 2 Hz gives 500. At
    // 0.01 Hz the 100000 is cut to 60000, a huge rate still leaves 1 sample, and a rate of zero
    // gives the 1000 of 1 Hz instead of dividing by it. Index 99 ends up with the same length as
    // index 25.
    const Row rows[] {
        { "1 bar", true, 1.0, 12, 2000 },
        { "16 bars", true, 1.0, 25, 32000 },
        { "1/16", true, 1.0, 0, 125 },
        { "1/16 triplet rounds", true, 1.0, 2, 83 },
        { "index past the table", true, 1.0, 99, 32000 },
        { "free at 2 Hz", false, 2.0, 12, 500 },
        { "free at 0.01 Hz is clamped", false, 0.01, 12, 60000 },
        { "free at no rate", false, 0.0, 12, 1000 },
        { "free at a huge rate", false, 1.0e9, 12, 1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EngineSettings s;
        s.clock.synced = row.synced;
        s.clock.rateHz = row.rateHz;
        s.loopLengthIndex = row.loopLengthIndex;
        EXPECT_EQ (TovrelLfoProcessor::startingGestureLength (s), row.expected);
    }
}

TEST_F (ProcessorFixture, ConstructionReportsNoStateChangeButEditsDo)
{
    TovrelLfoProcessor p;
    CountingListener listener;
    p.addListener (&listener);

    // Timer ticks and blocks change nothing the host saves outside the parameters.
    p.prepareToPlay (48000.0, 480);
    run (p, 480);
    p.timerCallback();
    EXPECT_EQ (listener.stateChanges, 0);

    // The count is read straight after the edit, with no timer tick in between, so the report has
    // to come from within applyEdit, and just once.
    p.getController().applyEdit ("Clear", [] (TovrelState& s) { s.drawings[0].gesture.clear(); });
    EXPECT_EQ (listener.stateChanges, 1);
    // The listener is destroyed before p, so p must let go of it first.
    p.removeListener (&listener);
}

TEST_F (ProcessorFixture, DefaultInstanceSendsLaneOneOnCc20Only)
{
    TovrelLfoProcessor p;
    p.prepareToPlay (48000.0, 480);

    std::set<int> controllers;

    // 100 blocks of 480 samples are one second at 48 kHz. Channel and controller are packed into
    // one number, so channel 1 with CC 20 becomes 1020, and any other pair adds a second entry to
    // the set.
    for (int b = 0; b < 100; ++b)
        for (const auto& e : ccsOf (run (p, 480)))
            controllers.insert (e.channel * 1000 + e.cc);

    EXPECT_EQ (controllers, (std::set<int> { 1020 }));
}

// The engine keeps what it derives from the block settings between blocks; a parameter or an
// engine switched off between two blocks must reach the very next one.
TEST_F (ProcessorFixture, ChangesBetweenBlocksReachTheNextBlock)
{
    TovrelLfoProcessor p;
    p.prepareToPlay (48000.0, 480);

    // The set starts empty on each call and takes in the very first block. One message still sent
    // with the old settings would therefore show up as an extra controller.
    const auto controllersOfNextBlocks = [&]
    {
        std::set<int> controllers;

        for (int b = 0; b < 20; ++b)
            for (const auto& e : ccsOf (run (p, 480)))
                controllers.insert (e.cc);

        return controllers;
    };

    EXPECT_EQ (controllersOfNextBlocks(), (std::set<int> { 20 }));

    // Bit 0 of the first field switches off the first engine, the one behind the default lane. The
    // default value used further down switches it on again.
    p.getController().setAudibility ({ 1, 0 });
    EXPECT_TRUE (controllersOfNextBlocks().empty()) << "engine 1 switched off";

    p.getController().setAudibility ({});
    setPlain (p, ParamIDs::lane (0, "cc"), 31.0f);
    EXPECT_EQ (controllersOfNextBlocks(), (std::set<int> { 31 }));
}

TEST_F (ProcessorFixture, AZeroWidthLoopWindowHoldsOneValue)
{
    TovrelLfoProcessor p;
    // Start and end are set to the same 40 per cent before the first block, so the lane never
    // plays with a wider window.
    setPlain (p, ParamIDs::lane (0, "loopStart"), 40.0f);
    setPlain (p, ParamIDs::lane (0, "loopEnd"), 40.0f);
    p.prepareToPlay (48000.0, 480);

    std::set<int> values;
    for (int b = 0; b < 200; ++b)
        for (const auto& e : ccsOf (run (p, 480)))
            values.insert (e.value);

    // The window is one point of the cycle: the lane sends the drawing's value there and no other.
    ASSERT_EQ (values.size(), 1u);
    // The drawing is random, so the value itself cannot be foretold. The test can ask only that
    // there is a single one, within the MIDI range, at position 0.4.
    EXPECT_GE (*values.begin(), 0);
    EXPECT_LE (*values.begin(), 127);
    EXPECT_FLOAT_EQ (p.readLiveValues().lanePositions[0], 0.4f);
}

TEST_F (ProcessorFixture, InsideLiveLanesUseTheirFixedPairsAndNoSplit)
{
    // Forced before the processor is built, so that the constructor already finds itself inside
    // Live.
    HostDetect::forceForTests (true);
    TovrelLfoProcessor p;
    ASSERT_TRUE (p.isHostedByLiveOrMax());

    setPlain (p, ParamIDs::lane (2, "enable"), 1.0f);
    // Lane index 2 gets channel 5 for itself, which lets the filter below tell its messages from
    // those of the default lane on channel 1.
    setPlain (p, ParamIDs::lane (2, "channel"), 5.0f);
    setPlain (p, ParamIDs::lane (2, "polarity"), 1.0f);
    setPlain (p, ParamIDs::lane (2, "splitCc"), 30.0f);
    p.prepareToPlay (48000.0, 480);

    std::set<int> lane3;

    for (int b = 0; b < 100; ++b)
        for (const auto& e : ccsOf (run (p, 480)))
            if (e.channel == 5)
                lane3.insert (e.cc * 1000 + (e.cc == 108 ? e.value : 0));

    EXPECT_TRUE (lane3.count (104 * 1000) == 1) << "lane 3 sends on CC 104";
    EXPECT_TRUE (lane3.count (108 * 1000 + 127) == 1) << "its polarity, bipolar, on CC 108";
    EXPECT_EQ (lane3.count (30 * 1000), 0u) << "never a split CC";
    EXPECT_EQ (lane3.count (22 * 1000), 0u) << "nor its own CC parameter";
}

TEST_F (ProcessorFixture, SkinIsReportedOnlyInsideLiveAndOnlyOnChange)
{
    struct ChangeCounter final : juce::AudioProcessorParameter::Listener
    {
        // JUCE calls this each time a value is sent to the host, even an unchanged one, so a
        // repeated report would be counted too.
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}
        int changes = 0;
    };

    // Studio is reported as 1 and Graphite as 0. With Studio chosen first, the 0 read outside Live
    // shows that nothing was reported; with Graphite it would show nothing.
    Theme::skinPalette = Theme::paletteFor (Theme::Skin::Studio);

    {
        TovrelLfoProcessor outside;
        outside.timerCallback();
        EXPECT_EQ (outside.getParameterTree().getParameter (ParamIDs::skinReport)->getValue(), 0.0f)
            << "outside Live nothing is reported";
    }

    HostDetect::forceForTests (true);
    TovrelLfoProcessor p;
    auto* skinReport = p.getParameterTree().getParameter (ParamIDs::skinReport);
    ASSERT_NE (skinReport, nullptr);
    ChangeCounter counter;
    skinReport->addListener (&counter);

    p.timerCallback();
    EXPECT_EQ (skinReport->getValue(), 1.0f);
    p.timerCallback();
    p.timerCallback();
    EXPECT_EQ (counter.changes, 1) << "set once, then left alone";

    Theme::skinPalette = Theme::paletteFor (Theme::Skin::Graphite);
    p.timerCallback();
    EXPECT_EQ (skinReport->getValue(), 0.0f);
    EXPECT_EQ (counter.changes, 2);
    skinReport->removeListener (&counter);
}

TEST_F (ProcessorFixture, TimerFreesTheSnapshotTheAudioThreadLeftBehind)
{
    TovrelLfoProcessor p;
    p.prepareToPlay (48000.0, 480);
    run (p, 480);
    EXPECT_FALSE (p.getSnapshots().hasPending());

    p.getController().applyEdit ("Clear", [] (TovrelState& s) { s.drawings[1].gesture.clear(); });
    // The engine still holds the snapshot from the block above, so publishing a new one must leave
    // something in the retired slot until the timer can clear up.
    ASSERT_NE (p.getSnapshots().getRetired(), nullptr);
    run (p, 480);
    // The edit emptied curve 1, which makes the two snapshots easy to tell apart.
    EXPECT_TRUE (p.getEngine().currentSnapshot->curves[1].x.empty()) << "the block took the new one";

    // After two ticks the latest slot is empty and the snapshot in use sits in the retired slot.
    // The timer may free older ones but must not free the one the engine reads.
    p.timerCallback();
    p.timerCallback();
    EXPECT_EQ (p.getSnapshots().getLatest(), nullptr);
    EXPECT_EQ (p.getSnapshots().getRetired(), p.getEngine().currentSnapshot) << "only the one in use is kept";
}

TEST_F (ProcessorFixture, SavedParametersComeBackInAFreshInstance)
{
    TovrelLfoProcessor a;
    auto& params = a.getParameters();

    // Legal values only, so that what a parameter holds is what it saves.
    for (int i = 0; i < params.size(); ++i)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);
        // Spreads the shares over 0 to 1 with neighbours far apart: index 1 gets 0.37, index 2
        // gets 0.74, index 3 gets 0.10. The trip to plain units and back then snaps each to a
        // legal step, so an on/off switch at 0.37 becomes 0.
        const auto share = static_cast<float> ((i * 37) % 101) / 100.0f;
        ranged->setValueNotifyingHost (ranged->convertTo0to1 (ranged->convertFrom0to1 (share)));
    }

    juce::MemoryBlock state;
    a.getStateInformation (state);

    TovrelLfoProcessor b;
    b.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    for (int i = 0; i < params.size(); ++i)
    {
        SCOPED_TRACE (params[i]->getName (64));
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (params[i])->getParameterID();

        // A load puts the device link's requests and the slot edit back to idle.
        const auto isLinkRequest = id.endsWith ("mapRequest") || id.endsWith ("mapped") || id == ParamIDs::transportRequest
                                || id == ParamIDs::slotEdit;
        // Requests must not come back as set, or loading a session would start the action again.
        EXPECT_FLOAT_EQ (b.getParameters()[i]->getValue(), isLinkRequest ? 0.0f : params[i]->getValue());
    }

    // Junk changes nothing.
    const auto before = b.getParameters()[3]->getValue();
    const char junk[] = "not a state";
    b.setStateInformation (junk, sizeof (junk));
    b.setStateInformation (nullptr, 0);
    EXPECT_EQ (b.getParameters()[3]->getValue(), before);
}

TEST_F (ProcessorFixture, FirstBlockAfterPrepareMakesRoomForTheLanes)
{
    TovrelLfoProcessor p;
    p.prepareToPlay (48000.0, 512);
    // The room follows from the rate and block size given to prepareToPlay. The buffer belongs to
    // the host, so it can be enlarged only once a block hands it over, and growth stays pending
    // until then.
    EXPECT_EQ (p.getMidiRoom(), 9920);
    EXPECT_TRUE (p.isMidiBufferGrowthPending());

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> audio (0, 512);
    p.processBlock (audio, midi);
    EXPECT_FALSE (p.isMidiBufferGrowthPending());

    // The room is there: filling the buffer to it allocates nothing.
    midi.clear();
    const juce::uint8 cc[3] { 0xB0, 1, 1 };
    AllocationCounter allocations;

    // In JUCE's buffer a 3-byte message takes 9 bytes: 4 for the time, 2 for the length and 3 of
    // data. That makes 3182 events, or 28638 bytes. Clearing the buffer above kept its storage.
    for (int i = 0; i < 28640 / 9; ++i)
        midi.addEvent (cc, 3, i);

    EXPECT_EQ (allocations.allocations(), 0);
}

TEST_F (ProcessorFixture, BlocksNeitherAllocateNorLock)
{
    TovrelLfoProcessor p;

    // Loads the block with work: four lanes with split CCs and smoothing, a different direction
    // each, quantise on the first, and below that drift and restarts by note.
    for (int l = 0; l < 4; ++l)
    {
        setPlain (p, ParamIDs::lane (l, "enable"), 1.0f);
        setPlain (p, ParamIDs::lane (l, "splitCc"), static_cast<float> (40 + l));
        setPlain (p, ParamIDs::lane (l, "smooth"), 20.0f);
        setPlain (p, ParamIDs::lane (l, "direction"), static_cast<float> (l + 2)); // ping-pong .. seq
        setPlain (p, ParamIDs::lane (l, "quantise"), l == 0 ? 4.0f : 0.0f);
    }

    setPlain (p, ParamIDs::drift, 50.0f);
    setPlain (p, ParamIDs::retriggerSource, 3.0f);

    MovingPlayHead playHead;
    p.setPlayHead (&playHead);
    p.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> audio (0, 256);
    juce::MidiBuffer midi;
    p.processBlock (audio, midi); // the one allowed enlargement of the host's buffer

    std::int64_t allocations = 0, frees = 0, locks = 0;

    for (int b = 0; b < 1000; ++b)
    {
        midi.clear();
        // Each block starts one note and ends the one before it: block 5 sends 65 on and 64 off.
        // The offsets wander through the block, so restarts fall at changing places.
        const juce::uint8 on[3] { 0x90, static_cast<juce::uint8> (60 + b % 12), 100 };
        const juce::uint8 off[3] { 0x80, static_cast<juce::uint8> (60 + (b + 11) % 12), 0 };
        midi.addEvent (on, 3, b % 256);
        midi.addEvent (off, 3, (b * 7) % 256);
        // 256 samples at 48 kHz and 128 BPM are about 0.0114 quarter notes.
        playHead.ppq += 256.0 / 48000.0 * 128.0 / 60.0;

        // The counters start only after the test has filled the MIDI buffer, so its own
        // allocations stay out of the totals.
        AllocationCounter allocationCounter;
        LockCounter lockCounter;
        p.processBlock (audio, midi);
        allocations += allocationCounter.allocations();
        frees += allocationCounter.frees();
        locks += lockCounter.locks();
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (frees, 0);
    EXPECT_EQ (locks, 0);
    // 1000 blocks of 256 samples last 5.33 s. More than 5000 ticks in that time shows that the
    // engine was really working while the totals stayed at zero.
    EXPECT_GT (p.getEngine().tickCount, 5000);
    p.setPlayHead (nullptr);
}

TEST (LockCounter, SeesTheFrameworksLocks)
{
    // Without this check, a count of zero in the test above could also mean a counter that sees
    // nothing. One JUCE lock and one standard mutex make two; unlocking adds none.
    juce::CriticalSection section;
    LockCounter counter;
    {
        const juce::ScopedLock lock (section);
    }
    std::mutex m;
    m.lock();
    m.unlock();
    EXPECT_EQ (counter.locks(), 2);
}
