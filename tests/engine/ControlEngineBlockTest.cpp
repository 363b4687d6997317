#include "engine/ControlEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

namespace
{
// Engine 1 holds a rising ramp of 1000 samples; every engine plays its gesture.
std::unique_ptr<ShapeSnapshot> rampSnapshot()
{
    auto snap = std::make_unique<ShapeSnapshot>();

    for (auto& c : snap->curves)
    {
        for (int i = 0; i < 1000; ++i)
        {
            c.x.push_back (static_cast<float> (i) / 999.0f);
            c.y.push_back (0.5f);
        }

        c.xRange = { 0.0f, 1.0f };
        c.yRange = { 0.5f, 0.5f };
        c.xyRange = { 0.25f, 0.75f };
    }

    return snap;
}

EngineSettings freeRunning (double rateHz = 1.0)
{
    EngineSettings s;
    s.clock.synced = false;
    s.clock.rateHz = rateHz;
    s.retriggerSource = 0;
    s.lanes[0].source = 0;

    for (int l = 1; l < 4; ++l)
        s.lanes[static_cast<std::size_t> (l)].enabled = false;

    return s;
}

juce::MidiBuffer noteOn (int note, int offset, int channel = 1)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (channel, note, 0.8f), offset);
    return midi;
}

class BlockFixture : public ::testing::Test
{
protected:
    void SetUp() override { engine.prepare (48000.0, 480); }

    juce::MidiBuffer run (int samples = 480, juce::MidiBuffer midi = {})
    {
        engine.processBlock (*snapshot, settings, host, cursor, midi, samples);
        return midi;
    }

    void runFor (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
            run();
    }

    double absoluteOf (int e) const { return engine.engineClocks[static_cast<std::size_t> (e)].lastAbsolute; }

    ControlEngine engine;
    std::unique_ptr<ShapeSnapshot> snapshot = rampSnapshot();
    EngineSettings settings = freeRunning();
    HostPosition host;
    LiveCursor cursor;
};
} // namespace

TEST (ControlEngineTiming, TicksSitAtWholeMillisecondsOfSamples)
{
    ControlEngine engine;
    EXPECT_EQ (engine.prepare (48000.0, 512), 11 * 144 + 8336);
    EXPECT_EQ (engine.tickPosition (10), 480);
    EXPECT_EQ (engine.tickPosition (11), 528); // the second 512-sample block starts with it, at 16

    engine.prepare (44100.0, 512);
    EXPECT_EQ (engine.tickPosition (1), 44);
    EXPECT_EQ (engine.tickPosition (3), 132); // 132.3 truncated

    engine.prepare (44100.5, 512);
    EXPECT_EQ (engine.tickPosition (2), 88); // floor (2 * 44.1005 + 0.000001)
}

TEST (ControlEngineTiming, MidiRoomCoversEveryTickABlockCanSpan)
{
    ControlEngine engine;
    EXPECT_EQ (engine.laneMidiRoom, std::numeric_limits<int>::max()) << "nothing refused before prepare";
    EXPECT_EQ (engine.prepare (48000.0, 512), 9920);
    EXPECT_EQ (engine.prepare (44100.0, 0), 8480) << "a block of 0 counts as 1";
    EXPECT_EQ (engine.laneMidiRoom, 8480);

    // A rate no device has, and a block no host sends, keep the room a sane positive size.
    EXPECT_EQ (engine.prepare (std::numeric_limits<double>::quiet_NaN(), 512), 12 * 144 + 8336);
    EXPECT_EQ (engine.sampleRate, 44100.0);
    EXPECT_EQ (engine.prepare (-48000.0, 512), 12 * 144 + 8336);
    EXPECT_EQ (engine.prepare (std::numeric_limits<double>::infinity(), 512), 12 * 144 + 8336);

    const auto huge = engine.prepare (48000.0, std::numeric_limits<int>::max());
    EXPECT_GT (huge, 0);
    EXPECT_EQ (huge, static_cast<int> (std::ceil ((1 << 20) * 1000.0 / 48000.0)) * 144 + 8336);
}

TEST (ControlEngineTiming, RateBelowOneSamplePerTickFallsBack)
{
    // A positive rate far below any device's would put millions of ticks on every sample (a block
    // that never ends) and a MIDI room past any int; it counts as no rate at all.
    for (const auto rate : { 1.0e-300, 0.001, 0.5, 999.0 })
    {
        SCOPED_TRACE (rate);
        ControlEngine engine;
        EXPECT_EQ (engine.prepare (rate, 512), 12 * 144 + 8336);
        EXPECT_EQ (engine.sampleRate, 44100.0);

        ShapeSnapshot snapshot;
        EngineSettings settings;
        juce::MidiBuffer midi;
        engine.processBlock (snapshot, settings, {}, LiveCursor {}, midi, 512);
        EXPECT_EQ (engine.tickCount, 12) << "ticks at 0, 44.1 .. 485.1 samples";
    }

    // From one sample per tick up, the rate is the host's.
    ControlEngine engine;
    EXPECT_EQ (engine.prepare (1000.0, 512), 512 * 144 + 8336);
    EXPECT_EQ (engine.tickPosition (7), 7);
}

TEST_F (BlockFixture, BlocksOfAnySizeRunEachTickOnceAtItsOffset)
{
    engine.prepare (48000.0, 512);
    const auto first = run (512);
    EXPECT_EQ (engine.tickCount, 11);
    EXPECT_EQ (engine.blockStartSample, 512);
    EXPECT_GT (first.getNumEvents(), 0);

    for (const auto m : first)
        EXPECT_EQ (m.samplePosition % 48, 0);

    const auto second = run (512);
    EXPECT_EQ (engine.tickCount, 22);

    for (const auto m : second)
        EXPECT_EQ ((m.samplePosition + 512) % 48, 0) << m.samplePosition;

    // The same stream cut into other block sizes gives the same events at the same samples.
    ControlEngine other;
    other.prepare (48000.0, 512);
    juce::MidiBuffer joined;
    std::int64_t start = 0;

    for (const auto size : { 100, 1, 333, 90 })
    {
        juce::MidiBuffer midi;
        other.processBlock (*snapshot, settings, host, cursor, midi, size);
        joined.addEvents (midi, 0, size, static_cast<int> (start));
        start += size;
    }

    juce::MidiBuffer reference = first;
    reference.addEvents (second, 0, 512, 512);
    juce::MidiBuffer referenceCut;
    referenceCut.addEvents (reference, 0, static_cast<int> (start), 0);

    ASSERT_EQ (joined.getNumEvents(), referenceCut.getNumEvents());

    auto a = joined.begin();

    for (const auto m : referenceCut)
    {
        EXPECT_EQ ((*a).samplePosition, m.samplePosition);
        EXPECT_EQ ((*a).getMessage().getControllerValue(), m.getMessage().getControllerValue());
        ++a;
    }
}

TEST_F (BlockFixture, IncomingEventsStayInTheBuffer)
{
    juce::MidiBuffer in = noteOn (64, 17);
    in.addEvent (juce::MidiMessage::controllerEvent (2, 7, 99), 300);
    const auto out = run (480, in);

    int found = 0;

    for (const auto m : out)
    {
        const auto msg = m.getMessage();

        if (msg.isNoteOn() && msg.getNoteNumber() == 64 && m.samplePosition == 17)
            ++found;

        if (msg.isController() && msg.getChannel() == 2 && msg.getControllerValue() == 99 && m.samplePosition == 300)
            ++found;
    }

    EXPECT_EQ (found, 2);
}

// Four lanes that change their CC at nearly every tick, after a buffer that came in with events:
// for every room from none to more than the block can use, the lanes fill the buffer up to the
// room and never past it, and send just what they would with no end to the room once it has
// space for all of it.
TEST_F (BlockFixture, LanesFillTheBufferUpToItsRoomAndNeverPast)
{
    settings = freeRunning (40.0);

    for (std::size_t l = 0; l < 4; ++l)
    {
        settings.lanes[l].enabled = true;
        settings.lanes[l].engine = static_cast<int> (l);
        settings.lanes[l].source = 0;
    }

    juce::MidiBuffer in;

    for (int i = 0; i < 50; ++i)
        in.addEvent (juce::MidiMessage::controllerEvent (2, 7, i), i * 9);

    const auto incoming = in.data.size();

    auto runWithRoom = [&] (int room)
    {
        ControlEngine fresh;
        fresh.prepare (48000.0, 480);
        fresh.laneMidiRoom = room;
        auto midi = in;
        fresh.processBlock (*snapshot, settings, host, cursor, midi, 480);
        return midi;
    };

    const auto unbounded = runWithRoom (std::numeric_limits<int>::max());
    const auto wanted = unbounded.data.size();
    ASSERT_EQ (wanted - incoming, 4 * 5 * 9) << "each lane sends one CC every other tick";

    // Up to past what four lanes could add at their most in ten ticks, four CCs each.
    for (int room = incoming - 40; room <= incoming + 2 * 10 * 4 * 4 * 9; ++room)
    {
        const auto out = runWithRoom (room);
        const auto used = out.data.size();
        EXPECT_LE (used, std::max (room, incoming)) << room;

        // A lane sends only with a whole lane tick's most (four CCs) still free.
        if (room >= wanted + 36)
        {
            EXPECT_EQ (out.data, unbounded.data) << room;
        }
        else if (room >= incoming + 36)
        {
            EXPECT_GT (used, room - 36) << "refused a tick with room for it at " << room;
        }
    }
}

TEST_F (BlockFixture, ButtonRestartsOnceWhenPressed)
{
    settings.retriggerSource = 1;
    runFor (50); // half a second at 1 Hz
    EXPECT_NEAR (absoluteOf (0), 0.499, 1.0e-9);

    settings.retriggerButton = true;
    run();
    EXPECT_NEAR (absoluteOf (0), 0.009, 1.0e-9) << "restarted at the block's first tick";

    run();
    EXPECT_NEAR (absoluteOf (0), 0.019, 1.0e-9) << "holding the button does nothing more";
}

TEST_F (BlockFixture, TriggerNotesRestartTheirEnginesAtTheNotesTick)
{
    settings.retriggerSource = 3;
    settings.triggerNotes = { 60, -1, 62, 60 };
    runFor (50);

    // A note-on of 60 on channel 5 at sample 100: the tick at 144 (the fourth) restarts.
    run (480, noteOn (60, 100, 5));

    for (const int e : { 0, 1, 3 })
        EXPECT_NEAR (absoluteOf (e), 0.006, 1.0e-9) << "engine " << e;

    EXPECT_NEAR (absoluteOf (2), 0.509, 1.0e-9);
}

TEST_F (BlockFixture, HoldModeStandsStillWhileTheNoteIsDown)
{
    settings.retriggerSource = 3;
    settings.retriggerHold = 1;
    settings.triggerNotes = { 60, -1, 62, 60 };
    runFor (10);

    run (480, noteOn (60, 0));
    const auto held = absoluteOf (0);
    runFor (10);
    EXPECT_EQ (absoluteOf (0), held);
    EXPECT_EQ (absoluteOf (1), held) << "any key holds the engine whose trigger note is any";
    EXPECT_GT (absoluteOf (2), held);

    juce::MidiBuffer off;
    off.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    run (480, off);
    EXPECT_GT (absoluteOf (0), held);
}

TEST_F (BlockFixture, TransportStartRestartsEvenInHoldMode)
{
    settings.clock.synced = true;
    settings.retriggerSource = 2;
    settings.retriggerHold = 1;
    host.hasBeat = true;
    host.playing = false;
    runFor (5);

    host.playing = true;
    host.beat = 8.0;
    run();
    EXPECT_TRUE (engine.wasPlaying);
    // Lined up with the song position: beat 8 of a 4-beat loop is the loop's start.
    EXPECT_NEAR (engine.engineClocks[0].phaseOut, 9.0 * 0.002 / 4.0, 1.0e-9);
}

TEST_F (BlockFixture, WithoutAHostPositionTheEnginesRunAt120)
{
    settings.clock.synced = true;
    runFor (100); // one second: half of a 4/4 bar at 120 BPM

    EXPECT_NEAR (engine.internalBeat, 2.0, 1.0e-9);
    EXPECT_NEAR (absoluteOf (0), 0.4995, 1.0e-9);
    EXPECT_EQ (engine.tempoBpm.load(), 120.0);
    EXPECT_EQ (engine.beatsPerBar.load(), 4.0);
}

TEST_F (BlockFixture, LoopLengthInBarsFollowsTheHostsBar)
{
    settings.clock.synced = true;
    settings.loopLengthIndex = 12; // 1 bar
    host.hasBeat = true;
    host.playing = true;
    host.beatsPerBar = 3.0;
    run();
    // Ten ticks of 0.002 beats over a bar of 3 beats.
    EXPECT_NEAR (engine.engineClocks[0].phaseOut, 9.0 * 0.002 / 3.0, 1.0e-9);
    EXPECT_EQ (engine.beatsPerBar.load(), 3.0);
}

TEST_F (BlockFixture, HeldNoteReleasedWhileBypassedIsNotHeldAfter)
{
    settings.retriggerSource = 3;
    settings.retriggerHold = 1;
    settings.triggerNotes = { 60, 60, 60, 60 };
    run (480, noteOn (60, 0));
    EXPECT_TRUE (engine.retrigger.isNoteDown (60));

    juce::MidiBuffer off;
    off.addEvent (juce::MidiMessage::noteOff (1, 60), 10);
    const auto before = engine.tickCount;
    engine.processBypassed (off);
    EXPECT_EQ (engine.tickCount, before) << "no tick runs while bypassed";
    EXPECT_FALSE (engine.retrigger.isNoteDown (60));

    const auto stood = absoluteOf (0);
    run();
    EXPECT_GT (absoluteOf (0), stood);
}

TEST_F (BlockFixture, JumpMarksOnlyTheFirstTickAfterIt)
{
    settings.clock.synced = true;
    host.hasBeat = true;
    host.playing = true;
    run();
    EXPECT_FALSE (engine.jumpPending);

    // Blocks that follow on closely are no jump; one that lands elsewhere is.
    juce::MidiBuffer none;
    host.beat = engine.expectedBeat;
    engine.processBlock (*snapshot, settings, host, cursor, none, 0);
    EXPECT_FALSE (engine.jumpPending);

    host.beat = engine.expectedBeat + 1.0;
    engine.processBlock (*snapshot, settings, host, cursor, none, 0);
    EXPECT_TRUE (engine.jumpPending) << "a block without ticks keeps the jump for the next tick";
}

namespace
{
// Every lane on, each on its own engine and controller, so that a fact kept for the wrong block
// shows in some lane's events.
EngineSettings fourLanes()
{
    EngineSettings s;
    s.retriggerSource = 0;

    for (int l = 0; l < 4; ++l)
    {
        auto& lane = s.lanes[static_cast<std::size_t> (l)];
        lane.engine = l;
        lane.cc = 20 + l;
    }

    s.lanes[3].delayMs = 250; // a synced delay is a share of the loop at the tempo
    return s;
}

// A falling ramp on every engine, engine 2 being drawn (engine 1 in the first snapshot, whose
// lane follows the pen rather than its ramp).
std::unique_ptr<ShapeSnapshot> otherSnapshot()
{
    auto snap = rampSnapshot();

    for (auto& c : snap->curves)
        std::reverse (c.x.begin(), c.x.end());

    snap->activeEngine = 1;
    return snap;
}

std::vector<std::tuple<int, int, int>> eventsOf (const juce::MidiBuffer& midi)
{
    std::vector<std::tuple<int, int, int>> events;

    for (const auto metadata : midi)
    {
        const auto m = metadata.getMessage();
        events.emplace_back (metadata.samplePosition, m.getControllerNumber(), m.getControllerValue());
    }

    return events;
}

// One engine as the processor drives it (one settings object, numbered), the other told nothing.
struct EnginePair
{
    ControlEngine kept;
    ControlEngine fresh;
    EngineSettings settings = fourLanes();
    std::uint64_t version = 1;
    std::unique_ptr<ShapeSnapshot> first = rampSnapshot();
    std::unique_ptr<ShapeSnapshot> second = otherSnapshot();
    const ShapeSnapshot* snapshot = first.get();
    HostPosition host;
    LiveCursor cursor;

    EnginePair()
    {
        kept.prepare (48000.0, 64);
        fresh.prepare (48000.0, 64);
        cursor.setPosition (0.9f, 0.1f);
        cursor.penDown = true;
    }

    // Both engines' events of the next blocks of 64 samples, each engine's laid end to end.
    std::pair<std::vector<std::tuple<int, int, int>>, std::vector<std::tuple<int, int, int>>> run (int blocks)
    {
        std::pair<std::vector<std::tuple<int, int, int>>, std::vector<std::tuple<int, int, int>>> out;

        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer a, c;
            kept.processBlock (*snapshot, settings, host, cursor, a, 64, version);
            fresh.processBlock (*snapshot, settings, host, cursor, c, 64);

            for (auto e : eventsOf (a))
                out.first.push_back (e);

            for (auto e : eventsOf (c))
                out.second.push_back (e);
        }

        return out;
    }
};

struct FactsChange
{
    const char* name;
    std::function<void (EnginePair&)> apply;
};
} // namespace

// Whatever the engine keeps between blocks must go with each input it comes from: a changed
// setting (under a new number), the snapshot, the tempo, the bar and a new prepare. The engine
// that keeps facts sends what the one that keeps none sends, and the change is one that shows.
TEST (ControlEngineKeptFacts, EveryInputTheyComeFromRenewsThem)
{
    const auto changeSetting = [] (std::function<void (EngineSettings&)> edit)
    {
        return [edit] (EnginePair& pair)
        {
            edit (pair.settings);
            ++pair.version;
        };
    };

    const std::vector<FactsChange> changes {
        { "quantise", changeSetting ([] (auto& s) { s.lanes[2].quantiseBeats = 0.25; }) },
        { "clockMultiplier", changeSetting ([] (auto& s) { s.lanes[1].clockMultiplier = 2.0; }) },
        { "phase", changeSetting ([] (auto& s) { s.lanes[2].phase = 0.5; }) },
        { "laneEngine", changeSetting ([] (auto& s) { s.lanes[3].engine = 0; }) },
        { "laneDelay", changeSetting ([] (auto& s) { s.lanes[0].delayMs = 300; }) },
        { "smoothing", changeSetting ([] (auto& s) { s.lanes[1].smoothMs = 200.0f; }) },
        { "engineMode", changeSetting ([] (auto& s) { s.engineModes[2] = 1; }) },
        { "audibleMask", changeSetting ([] (auto& s) { s.audibleMask = 0x0b; }) },
        { "loopLength", changeSetting ([] (auto& s) { s.loopLengthIndex = 6; }) },
        { "loopWindow", changeSetting ([] (auto& s) { s.loopWindows[2] = { 0.25, 0.5 }; }) },
        { "freeRate", changeSetting ([] (auto& s) { s.clock.synced = false; s.clock.rateHz = 3.0; }) },
        { "snapshot", [] (EnginePair& pair) { pair.snapshot = pair.second.get(); } },
        { "tempo", [] (EnginePair& pair) { pair.host.tempoBpm = 90.0; } },
        { "beatsPerBar", [] (EnginePair& pair) { pair.host.beatsPerBar = 3.0; } },
        { "prepare",
          [] (EnginePair& pair)
          {
              pair.kept.prepare (44100.0, 64);
              pair.fresh.prepare (44100.0, 64);
          } },
    };

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.name);
        EnginePair changed;
        EnginePair unchanged;
        changed.run (40);
        unchanged.run (40);

        change.apply (changed);
        const auto [kept, fresh] = changed.run (400);
        const auto before = unchanged.run (400).first;

        EXPECT_EQ (kept, fresh);
        EXPECT_NE (kept, before);
    }
}
