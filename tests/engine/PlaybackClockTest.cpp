/*
 * Drives PlaybackClock one tick at a time with made-up host timing and checks both the returned
 * step and the clock's own fields. A free clock advances by the cycles per tick handed to tick,
 * while a synced clock works out its place from the host beat, less any anchor, held time and
 * delay, and with swing applied. The first tick of a clock reports a restart, so many tests spend
 * one tick on that before they look at ordinary behaviour. Hold, reset and re-anchor are requested
 * by writing fields between ticks, and the next tick acts on them. The numbers assume 1000 ticks a
 * second.
 */
#include "engine/PlaybackClock.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Room for rounding, used to compare results and to decide in expectedPhase when a loop boundary
// has been reached.
constexpr double tol = 1.0e-9;

// The advance per tick is not set here: it is a separate argument of tick and has to match, so 1
// Hz goes with 0.001 and 2 Hz with 0.002.
ClockSettings freeSettings (double rateHz, double delayTicks = 0.0)
{
    ClockSettings s;
    s.synced = false;
    s.rateHz = rateHz;
    s.delayTicks = delayTicks;
    return s;
}

ClockSettings syncSettings (double lengthBeats)
{
    ClockSettings s;
    s.synced = true;
    s.lengthBeats = lengthBeats;
    return s;
}

// The default of 0.002 beats per tick is 120 BPM: 120 / 60 / 1000.
TickTiming atBeat (double beat, double beatsPerTick = 0.002, bool playing = true, bool jumped = false)
{
    TickTiming t;
    t.playing = playing;
    t.hostBeat = beat;
    t.jumped = jumped;
    t.beatsPerTick = beatsPerTick;
    return t;
}

double beatsPerTickAt (double bpm)
{
    return bpm / 60.0 / 1000.0;
}

// What a synced clock with no swing and no delay should report for a beat, by the loop rule.
double expectedPhase (double beats, double length)
{
    // A beat that rounding leaves just short of a boundary counts as having reached it. With x =
    // 2.9999999999 the floor gives 3, and the difference of -1e-10 is lifted to 0 instead of
    // showing as a phase near 1.
    const auto x = beats / length;
    return std::max (x - std::floor (x + tol), 0.0);
}
} // namespace

TEST (PlaybackClock, FreeAtOneHzRestartsThenWrapsAfterOneSecond)
{
    PlaybackClock clock;
    auto settings = freeSettings (1.0);
    settings.loopStart = 0.25;
    settings.loopEnd = 0.75;
    // The host beat stays at 0 for the whole test, so any movement comes from the cycles per tick
    // alone.
    const auto timing = atBeat (0.0);

    const auto first = clock.tick (settings, 0.001, timing);
    EXPECT_TRUE (first.restarted);
    EXPECT_FALSE (first.wrapped);
    EXPECT_DOUBLE_EQ (first.value, 0.25);
    // After a restart the previous place equals the current one, so a user of the step sees no
    // movement from the old place to the new.
    EXPECT_DOUBLE_EQ (first.previousValue, first.value);
    EXPECT_DOUBLE_EQ (first.previousAbsolute, first.absolute);

    for (int i = 1; i < 1000; ++i)
    {
        const auto step = clock.tick (settings, 0.001, timing);
        ASSERT_FALSE (step.wrapped) << "tick " << i;
        ASSERT_FALSE (step.restarted) << "tick " << i;
        // absolute counts cycles and ignores the loop window: it moves by 0.001 a tick while
        // value, in a window half as wide, moves by 0.0005.
        ASSERT_NEAR (step.absolute - step.previousAbsolute, 0.001, tol);

        if (i == 500)
        {
            EXPECT_NEAR (step.value, 0.25 + 0.5 * 0.5, 1.0e-9);
        }
    }

    // The first tick stood at phase 0 and 999 more led to 0.999, so this one completes the cycle.
    const auto wrapTick = clock.tick (settings, 0.001, timing);
    EXPECT_TRUE (wrapTick.wrapped);
    EXPECT_FALSE (wrapTick.restarted);
    EXPECT_EQ (clock.running.cycle, 1);
    EXPECT_NEAR (wrapTick.absolute, 1.0, 1.0e-9);
    EXPECT_NEAR (clock.publishedPosition.load(), 0.25f, 1.0e-6f);
}

TEST (PlaybackClock, FreeRunningRateSetsCyclesPerSecond)
{
    struct Row
    {
        const char* name;
        double rateHz;
    };

    for (const auto& row : { Row { "0.5 Hz", 0.5 }, Row { "1 Hz", 1.0 }, Row { "2 Hz", 2.0 }, Row { "8 Hz", 8.0 } })
    {
        SCOPED_TRACE (row.name);
        PlaybackClock clock;
        const auto settings = freeSettings (row.rateHz);
        int wraps = 0;

        // Takes the restart and does not advance, so the 4250 ticks below are all movement.
        clock.tick (settings, row.rateHz / 1000.0, atBeat (0.0));

        // Four seconds, plus a quarter so the end lands mid-cycle.
        for (int i = 0; i < 4250; ++i)
            wraps += clock.tick (settings, row.rateHz / 1000.0, atBeat (0.0)).wrapped ? 1 : 0;

        // The small addition keeps a whole number of cycles from being floored one too low: 8 Hz
        // makes exactly 34. At 0.5 Hz the 2.125 cycles give 2 wraps and a phase of 0.125.
        EXPECT_EQ (wraps, static_cast<int> (std::floor (row.rateHz * 4.25 + 1.0e-6)));
        const auto expected = row.rateHz * 4.25 - std::floor (row.rateHz * 4.25 + 1.0e-6);
        EXPECT_NEAR (clock.phaseOut, expected, 1.0e-6);
        // Elapsed beats follow the beats per tick, not the rate, so all rows end at 8.5 beats
        // although the host beat stands still.
        EXPECT_NEAR (clock.running.elapsedBeats, 4250 * 0.002, 1.0e-9);
    }
}

TEST (PlaybackClock, FreeDelayTrailsByTheDelayAndWrapsBackIntoCycleZero)
{
    PlaybackClock clock;
    // 250 ticks of 0.001 are a quarter of a cycle, so the delayed place starts at -0.25, which is
    // phase 0.75 of cycle -1.
    const auto settings = freeSettings (1.0, 250.0);

    const auto first = clock.tick (settings, 0.001, atBeat (0.0));
    EXPECT_TRUE (first.restarted);
    EXPECT_EQ (clock.cycleIndex, -1);
    EXPECT_NEAR (clock.phaseOut, 0.75, tol);
    EXPECT_NEAR (clock.beatPosition, -0.5, tol); // 250 ticks of 0.002 beats behind

    auto last = clock.phaseOut;

    for (int i = 1; i < 250; ++i)
    {
        const auto step = clock.tick (settings, 0.001, atBeat (0.0));
        ASSERT_EQ (clock.cycleIndex, -1) << "tick " << i;
        ASSERT_GT (clock.phaseOut, last);
        ASSERT_FALSE (step.wrapped);
        ASSERT_FALSE (step.restarted);
        last = clock.phaseOut;
    }

    // The 250th advance brings the delayed place to 0. Going from cycle -1 to cycle 0 is an
    // ordinary wrap, not a restart.
    const auto back = clock.tick (settings, 0.001, atBeat (0.0));
    EXPECT_TRUE (back.wrapped);
    EXPECT_FALSE (back.restarted);
    EXPECT_EQ (clock.cycleIndex, 0);

    for (int i = 0; i < 500; ++i)
        clock.tick (settings, 0.001, atBeat (0.0));

    // running holds the place without the delay. After 750 advances it is at 0.75 and the output
    // at 0.5; neither has wrapped since, so plain subtraction gives the delay.
    EXPECT_NEAR (clock.running.phase - clock.phaseOut, 0.25, 1.0e-9);
}

TEST (PlaybackClock, FreeHoldStandsStillAndResetStartsAgain)
{
    PlaybackClock clock;
    const auto settings = freeSettings (2.0);

    for (int i = 0; i < 300; ++i)
        clock.tick (settings, 0.002, atBeat (0.0));

    const auto before = clock.phaseOut;
    clock.running.held = true;

    for (int i = 0; i < 100; ++i)
    {
        const auto step = clock.tick (settings, 0.002, atBeat (0.0));
        ASSERT_DOUBLE_EQ (step.value, before);
        ASSERT_FALSE (step.restarted);
    }

    clock.running.held = false;
    // Once released, the clock goes on one step from where it stood: the held ticks are not made
    // up.
    EXPECT_NEAR (clock.tick (settings, 0.002, atBeat (0.0)).value, before + 0.002, tol);

    // What a retrigger writes between ticks.
    clock.running.resetRequested = true;
    clock.running.reanchorRequested = true;
    clock.restartPending = true;
    const auto restart = clock.tick (settings, 0.002, atBeat (0.0));
    EXPECT_TRUE (restart.restarted);
    EXPECT_DOUBLE_EQ (restart.value, 0.0);
    EXPECT_EQ (clock.running.cycle, 0);
    // The request is used up in free mode too, so it does not wait for a later synced tick.
    EXPECT_FALSE (clock.running.reanchorRequested);
}

TEST (PlaybackClock, SyncPlacesTheHostBeatInTheLoop)
{
    PlaybackClock clock;
    // Takes the restart, so that the tick at beat 6 is an ordinary one.
    clock.tick (syncSettings (4.0), 0.001, atBeat (5.998));

    const auto whole = clock.tick (syncSettings (4.0), 0.001, atBeat (6.0));
    // 6 beats in a 4-beat loop are 1.5 cycles: cycle 1 at phase 0.5.
    EXPECT_NEAR (clock.phaseOut, 0.5, tol);
    EXPECT_EQ (clock.cycleIndex, 1);
    EXPECT_NEAR (whole.value, 0.5, tol);
    EXPECT_NEAR (whole.absolute, 1.5, tol);

    PlaybackClock windowed;
    auto settings = syncSettings (4.0);
    settings.loopStart = 0.25;
    // The window runs from 0.25 to the end, so phase 0.5 becomes 0.25 + 0.5 * 0.75 = 0.625. It is
    // this clock's first tick: a synced restart takes the host's place at once and does not begin
    // at 0.
    EXPECT_NEAR (windowed.tick (settings, 0.001, atBeat (6.0)).value, 0.625, tol);
}

TEST (PlaybackClock, SyncFollowsTheHostAtSeveralTemposAndLengths)
{
    struct Row
    {
        const char* name;
        double bpm;
        double lengthBeats;
    };

    const Row rows[] = {
        { "60 BPM, 1 beat", 60.0, 1.0 },
        { "120 BPM, 1 bar", 120.0, 4.0 },
        { "174 BPM, 3/4 bar", 174.0, 3.0 },
        { "90 BPM, 1/16 triplet", 90.0, 1.0 / 6.0 },
        { "140 BPM, 4 bars", 140.0, 16.0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        PlaybackClock clock;
        const auto settings = syncSettings (row.lengthBeats);
        const auto bpt = beatsPerTickAt (row.bpm);
        std::int64_t lastCycle = 0;
        int wraps = 0;

        for (int k = 0; k < 20000; ++k)
        {
            // Multiplied out rather than summed, so the host beat gathers no error over 20000
            // ticks.
            const auto beat = k * bpt;
            const auto step = clock.tick (settings, 0.001, atBeat (beat, bpt));
            ASSERT_EQ (step.restarted, k == 0) << "tick " << k;
            ASSERT_NEAR (clock.phaseOut, expectedPhase (beat, row.lengthBeats), 1.0e-9) << "tick " << k;
            ASSERT_DOUBLE_EQ (step.beatPosition, beat);

            if (k > 0)
            {
                // Wrapped must be set exactly when the cycle goes up by one. Tick 0 is left out
                // because it is a restart and has no cycle before it.
                ASSERT_EQ (step.wrapped, clock.cycleIndex == lastCycle + 1) << "tick " << k;
            }

            wraps += step.wrapped ? 1 : 0;
            lastCycle = clock.cycleIndex;
        }

        // The run starts in cycle 0 and each wrap adds one, so a missed or doubled wrap makes the
        // two numbers differ.
        EXPECT_EQ (wraps, clock.cycleIndex);
        // The last tick is number 19999. At 120 BPM with a 4-beat loop that is beat 39.998, or
        // 9.9995 cycles, so cycle 9.
        EXPECT_EQ (clock.cycleIndex, static_cast<std::int64_t> (std::floor (19999 * bpt / row.lengthBeats + tol)));
    }
}

TEST (PlaybackClock, SyncStoppedStandsStillAndRestartsOnPlay)
{
    PlaybackClock clock;
    const auto settings = syncSettings (4.0);

    for (int k = 0; k <= 500; ++k)
        clock.tick (settings, 0.001, atBeat (k * 0.002));

    const auto where = clock.phaseOut;
    const auto cycle = clock.cycleIndex;

    // The host beat still moves here, from 1 to almost 2, but must be ignored while the transport
    // is not playing.
    for (int k = 0; k < 100; ++k)
    {
        const auto step = clock.tick (settings, 0.001, atBeat (1.0 + k * 0.01, 0.002, false));
        ASSERT_DOUBLE_EQ (step.value, where);
        ASSERT_FALSE (step.restarted);
        ASSERT_FALSE (step.wrapped);
    }

    EXPECT_TRUE (clock.stopped);
    EXPECT_EQ (clock.cycleIndex, cycle);

    // Play resumes at the host's place, beat 3 of 4, not where the clock stood. The restart lasts
    // for this one tick.
    const auto resumed = clock.tick (settings, 0.001, atBeat (3.0));
    EXPECT_TRUE (resumed.restarted);
    EXPECT_NEAR (resumed.value, 0.75, tol);
    EXPECT_FALSE (clock.tick (settings, 0.001, atBeat (3.002)).restarted);
}

TEST (PlaybackClock, SyncDiscontinuitiesRestart)
{
    struct Row
    {
        const char* name;
        double nextBeat;
        bool jumped;
        bool restarts;
    };

    // From beat 4.5 of a 1-beat loop (cycle 4).
    const Row rows[] = {
        { "next tick", 4.502, false, false },
        { "into the next cycle", 5.001, false, false },
        { "jump flag, same cycle", 4.6, true, true },
        { "backwards a cycle", 3.5, false, true },
        { "skipping a cycle", 6.5, false, true },
    };

    // Without the jump flag, staying in the cycle or entering the next one counts as continuous.
    // Going back, or from cycle 4 straight to 6, is a restart and must not be reported as a wrap.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        PlaybackClock clock;
        const auto settings = syncSettings (1.0);
        // Uses up the first tick's restart, so one seen later belongs to the row being tested.
        clock.tick (settings, 0.001, atBeat (4.498));
        clock.tick (settings, 0.001, atBeat (4.5));

        const auto step = clock.tick (settings, 0.001, atBeat (row.nextBeat, 0.002, true, row.jumped));
        EXPECT_EQ (step.restarted, row.restarts);
        EXPECT_NEAR (clock.phaseOut, expectedPhase (row.nextBeat, 1.0), tol);

        if (row.restarts)
        {
            EXPECT_FALSE (step.wrapped);
            EXPECT_DOUBLE_EQ (step.previousValue, step.value);
        }
    }
}

TEST (PlaybackClock, SyncHeldForTwoBeatsResumesTwoBeatsBehind)
{
    PlaybackClock held;
    PlaybackClock free;
    const auto settings = syncSettings (8.0);
    const auto bpt = 0.002;
    int k = 0;

    // k runs on through all three loops, so both clocks see a host beat without gaps.
    for (; k <= 500; ++k) // to beat 1
    {
        held.tick (settings, 0.001, atBeat (k * bpt));
        free.tick (settings, 0.001, atBeat (k * bpt));
    }

    const auto standing = held.phaseOut;
    held.running.held = true;

    // Ticks 501 to 1500 are 1000 ticks of 0.002 beats. The held clock stands still while the host
    // moves on by those two beats.
    for (; k <= 1500; ++k) // two beats held
    {
        const auto step = held.tick (settings, 0.001, atBeat (k * bpt));
        ASSERT_NEAR (step.value, standing, 1.0e-9);
        ASSERT_FALSE (step.restarted);
        free.tick (settings, 0.001, atBeat (k * bpt));
    }

    held.running.held = false;

    for (; k <= 2000; ++k)
    {
        const auto step = held.tick (settings, 0.001, atBeat (k * bpt));
        ASSERT_FALSE (step.restarted);
        free.tick (settings, 0.001, atBeat (k * bpt));
        // Unlike a stop, a hold does not end in a restart at the host's place: the lag gathered
        // during it stays.
        ASSERT_NEAR (free.beatPosition - held.beatPosition, 2.0, 1.0e-9);
    }

    // The host is at beat 4 and the clock two beats behind, so it is at 2 of 8 beats, or 0.25.
    EXPECT_NEAR (held.phaseOut, (4.0 - 2.0) / 8.0, 1.0e-9);
}

TEST (PlaybackClock, SyncReanchorMakesTheCurrentBeatCycleZero)
{
    PlaybackClock clock;
    const auto settings = syncSettings (4.0);

    for (int k = 0; k <= 1500; ++k)
        clock.tick (settings, 0.001, atBeat (k * 0.002));

    // The three fields go together, as in a retrigger. Without the re-anchor a synced restart
    // would land on the host's place in the loop again.
    clock.running.resetRequested = true;
    clock.running.reanchorRequested = true;
    clock.restartPending = true;
    const auto step = clock.tick (settings, 0.001, atBeat (3.002));
    EXPECT_TRUE (step.restarted);
    EXPECT_DOUBLE_EQ (clock.running.anchorBeat, 3.002);
    EXPECT_DOUBLE_EQ (step.value, 0.0);
    EXPECT_FALSE (clock.running.resetRequested);
    // Two beats after the anchor, half of the 4-beat loop. Counted from beat 0 instead, 5.002
    // would give about 0.25.
    EXPECT_NEAR (clock.tick (settings, 0.001, atBeat (5.002)).value, 0.5, 1.0e-9);
}

TEST (PlaybackClock, SyncLaneDelayRunsBehindTheHost)
{
    PlaybackClock clock;
    auto settings = syncSettings (4.0);
    settings.delayTicks = 500.0; // one beat at 120 BPM

    clock.tick (settings, 0.001, atBeat (2.998));
    // 500 ticks of 0.002 beats are one beat, so host beat 3 plays as beat 2, halfway through the
    // loop. The step reports the delayed beat, not the host's.
    const auto step = clock.tick (settings, 0.001, atBeat (3.0));
    EXPECT_NEAR (step.beatPosition, 2.0, tol);
    EXPECT_NEAR (step.value, 0.5, tol);
}

TEST (PlaybackClock, SwingDelaysTheOffBeat)
{
    // A pair is two units long. At swing 0.495 the share is 0.7475; beat 0.25 is half of a
    // 0.5-beat pair, and 0.5 * 0.5 / 0.7475 = 0.3344 of the pair gives beat 0.1672.
    struct Row
    {
        const char* name;
        double swing;
        double unitBeats;
        double hostBeat;
        double expectedBeats;
    };

    // s = 0.5 + 0.5 x swing; the first unit of each pair is stretched to the share s of the pair.
    const Row rows[] = {
        { "0 %: identity", 0.0, 0.25, 0.3, 0.3 },
        { "0 %, 1/8: identity", 0.0, 0.5, 1.7, 1.7 },
        { "50 %, 1/16: mid-eighth", 0.495, 0.25, 0.25, 0.5 * (0.5 * 0.5 / 0.7475) },
        { "50 %, 1/16: off-beat starts at 0.7475 of the eighth", 0.495, 0.25, 0.7475 * 0.5, 0.25 },
        { "50 %, 1/16: second eighth", 0.495, 0.25, 0.5 + 0.7475 * 0.5, 0.75 },
        { "100 %, 1/8: beat 0.5", 0.99, 0.5, 0.5, 0.5 * 0.5 / 0.995 },
        { "100 %, 1/8: beat 0.9", 0.99, 0.5, 0.9, 0.9 * 0.5 / 0.995 },
        { "100 %, 1/8: off-beat at 0.995", 0.99, 0.5, 0.995, 0.5 },
        { "100 %, 1/8: rest of the pair squeezed", 0.99, 0.5, 0.9975, 0.5 + 0.0025 * 0.5 / 0.005 },
        { "pair boundaries stay put", 0.99, 0.5, 3.0, 3.0 },
        { "above 0.99 counts as 0.99", 5.0, 0.5, 0.9, 0.9 * 0.5 / 0.995 },
        { "negative counts as 0", -0.5, 0.5, 0.9, 0.9 },
        { "no grid, no swing", 0.5, 0.0, 0.9, 0.9 },
    };

    // The last rows cover the limits. Holding swing at 0.99 keeps the share at 0.995, so the
    // second unit still has some width to be squeezed into; with a unit of 0 there is no pair to
    // stretch.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        PlaybackClock clock;
        // The loop is longer than the beats in the rows, so nothing wraps and value is simply the
        // swung beat divided by 16.
        auto settings = syncSettings (16.0);
        settings.swing = row.swing;
        settings.swingUnitBeats = row.unitBeats;
        const auto step = clock.tick (settings, 0.001, atBeat (row.hostBeat));
        EXPECT_NEAR (step.beatPosition, row.expectedBeats, 1.0e-9);
        EXPECT_NEAR (step.value, row.expectedBeats / 16.0, 1.0e-9);
    }

    // The worked example: 100 % at 1/8 puts beats 0.5 and 0.9 at 0.2513 and 0.4523 of the pair.
    PlaybackClock clock;
    auto settings = syncSettings (16.0);
    settings.swing = 0.99;
    settings.swingUnitBeats = 0.5;
    EXPECT_NEAR (clock.tick (settings, 0.001, atBeat (0.5)).beatPosition, 0.2513, 0.0001);
    EXPECT_NEAR (clock.tick (settings, 0.001, atBeat (0.9)).beatPosition, 0.4523, 0.0001);
}

TEST (PlaybackClock, SwingKeepsSyncedTimeMovingForward)
{
    for (const auto swing : { 0.0, 0.495, 0.99 })
    {
        SCOPED_TRACE (swing);
        PlaybackClock clock;
        auto settings = syncSettings (1.0);
        settings.swing = swing;
        settings.swingUnitBeats = 0.25;
        // Below the first position of 0, so the strict comparison holds from the first tick.
        auto last = -1.0;

        for (int k = 0; k < 4000; ++k)
        {
            const auto step = clock.tick (settings, 0.001, atBeat (k * 0.002));
            // At swing 0.99 the second unit of a pair is squeezed into 0.0025 host beats, where
            // one tick can move the swung beat by about 0.2. That large step must still count as
            // forward movement and not as a jump.
            ASSERT_GT (step.beatPosition, last) << "tick " << k;
            ASSERT_EQ (step.restarted, k == 0);
            last = step.beatPosition;
        }
    }
}

TEST (PlaybackClock, ResetKeepsThePublishedPositionAndRestartsNextTick)
{
    PlaybackClock clock;
    const auto settings = freeSettings (1.0);

    // The first tick stands at 0, so 400 ticks reach 0.399.
    for (int i = 0; i < 400; ++i)
        clock.tick (settings, 0.001, atBeat (0.0));

    const auto published = clock.publishedPosition.load();
    EXPECT_NEAR (published, 0.399f, 1.0e-5f);

    // reset leaves requests for the next tick to carry out. Until then the published position
    // still shows the old place, although the cycle is already back at 0.
    clock.reset();
    EXPECT_FLOAT_EQ (clock.publishedPosition.load(), published);
    EXPECT_TRUE (clock.running.resetRequested);
    EXPECT_TRUE (clock.restartPending);
    EXPECT_EQ (clock.cycleIndex, 0);

    const auto step = clock.tick (settings, 0.001, atBeat (0.0));
    EXPECT_TRUE (step.restarted);
    EXPECT_DOUBLE_EQ (step.value, 0.0);
}

TEST (PlaybackClock, FollowerTakesItsEnginePlaceOnce)
{
    PlaybackClock engine;
    PlaybackClock lane;
    const auto settings = freeSettings (1.0);

    for (int i = 0; i < 300; ++i)
        engine.tick (settings, 0.001, atBeat (0.0));

    EXPECT_FALSE (lane.runningStateEquals (engine));
    // follow returns true when it took over a different running state and false when the two were
    // already equal, so the second call changes nothing.
    EXPECT_TRUE (lane.follow (engine));
    EXPECT_TRUE (lane.runningStateEquals (engine));
    EXPECT_FALSE (lane.follow (engine));

    engine.tick (settings, 0.001, atBeat (0.0));
    // Both clocks tick once from the same state and so agree exactly. The lane reports a restart
    // because its place was replaced, although the engine itself runs on.
    const auto step = lane.tick (settings, 0.001, atBeat (0.0));
    EXPECT_TRUE (step.restarted);
    EXPECT_DOUBLE_EQ (step.value, engine.phaseOut);
}

TEST (PlaybackClock, BadHostValuesGiveAFiniteClearResult)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<double>::infinity();

    struct Row
    {
        const char* name;
        bool synced;
        double cyclesPerTick;
        double hostBeat;
        double beatsPerTick;
        double lengthBeats;
        double delayTicks;
        double swing;
        double swingUnit;
    };

    // Each row puts one or two extreme inputs among ordinary ones. The tiny loop has a length of 0
    // beats, which must not end in a division by zero.
    const Row rows[] = {
        { "free, NaN rate", false, nan, 0.0, 0.002, 4.0, 0.0, 0.0, 0.25 },
        { "free, infinite rate", false, inf, 0.0, 0.002, 4.0, 0.0, 0.0, 0.25 },
        { "free, huge rate with delay", false, 1.0e300, 0.0, 0.002, 4.0, 5000.0, 0.0, 0.25 },
        { "free, negative rate", false, -0.5, 0.0, 0.002, 4.0, 100.0, 0.0, 0.25 },
        { "free, NaN beats per tick", false, 0.001, 0.0, nan, 4.0, 10.0, 0.0, 0.25 },
        { "free, infinite delay", false, 0.001, 0.0, 0.002, 4.0, inf, 0.0, 0.25 },
        { "free, NaN delay", false, 0.001, 0.0, 0.002, 4.0, nan, 0.0, 0.25 },
        { "sync, NaN host beat", true, 0.001, nan, 0.002, 4.0, 0.0, 0.0, 0.25 },
        { "sync, infinite host beat", true, 0.001, inf, 0.002, 4.0, 0.0, 0.0, 0.25 },
        { "sync, minus infinite host beat", true, 0.001, -inf, 0.002, 4.0, 0.0, 0.0, 0.25 },
        { "sync, huge host beat", true, 0.001, 1.0e300, 0.002, 4.0, 0.0, 0.0, 0.25 },
        { "sync, huge host beat, tiny loop", true, 0.001, 1.0e11, 0.002, 0.0, 0.0, 0.0, 0.25 },
        { "sync, NaN length", true, 0.001, 6.0, 0.002, nan, 0.0, 0.0, 0.25 },
        { "sync, infinite length", true, 0.001, 6.0, 0.002, inf, 0.0, 0.0, 0.25 },
        { "sync, NaN beats per tick with delay", true, 0.001, 6.0, nan, 4.0, 100.0, 0.0, 0.25 },
        { "sync, infinite beats per tick with delay", true, 0.001, 6.0, inf, 4.0, 100.0, 0.0, 0.25 },
        { "sync, NaN swing", true, 0.001, 6.0, 0.002, 4.0, 0.0, nan, 0.25 },
        { "sync, infinite swing unit", true, 0.001, 6.0, 0.002, 4.0, 0.0, 0.5, inf },
        { "sync, NaN swing unit", true, 0.001, 6.0, 0.002, 4.0, 0.0, 0.5, nan },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        PlaybackClock clock;
        ClockSettings settings;
        settings.synced = row.synced;
        settings.lengthBeats = row.lengthBeats;
        settings.delayTicks = row.delayTicks;
        settings.swing = row.swing;
        settings.swingUnitBeats = row.swingUnit;

        // Three ticks, so that a bad value kept in the clock by the first would show in the later
        // ones.
        for (int i = 0; i < 3; ++i)
        {
            const auto step = clock.tick (settings, row.cyclesPerTick, atBeat (row.hostBeat, row.beatsPerTick));
            ASSERT_TRUE (std::isfinite (step.value));
            ASSERT_TRUE (std::isfinite (step.absolute));
            ASSERT_TRUE (std::isfinite (step.previousAbsolute));
            ASSERT_GE (clock.phaseOut, 0.0);
            // 1.0 itself is excluded: a phase that rounds up to a whole cycle has to come out as 0
            // or stay below 1.
            ASSERT_LT (clock.phaseOut, 1.0);
        }

        // The state is not poisoned: good timing afterwards plays normally again.
        ClockSettings good;
        good.synced = row.synced;
        // The jump flag gives a synced clock a clean restart at beat 6, so the next tick can be
        // expected to run on without one.
        clock.tick (good, 0.001, atBeat (6.0, 0.002, true, true));
        const auto step = clock.tick (good, 0.001, atBeat (6.002));
        EXPECT_TRUE (std::isfinite (step.value));
        EXPECT_FALSE (step.restarted);

        if (row.synced)
        {
            // The default loop is 4 beats long, so beat 6.002 is phase 0.5005. A free clock has no
            // host place to compare with and is checked only for a finite value.
            EXPECT_NEAR (step.value, expectedPhase (6.002, 4.0), 1.0e-9);
        }
    }
}

TEST (PlaybackClock, NaNHostBeatCountsAsNoPosition)
{
    PlaybackClock clock;
    const auto settings = syncSettings (4.0);
    clock.tick (settings, 0.001, atBeat (1.0));
    clock.tick (settings, 0.001, atBeat (1.002));

    const auto lost = clock.tick (settings, 0.001, atBeat (std::numeric_limits<double>::quiet_NaN()));
    // The clock stands at the last good beat, as it does when the host is stopped.
    EXPECT_NEAR (lost.value, 1.002 / 4.0, tol);
    EXPECT_FALSE (lost.restarted);

    const auto back = clock.tick (settings, 0.001, atBeat (1.006));
    // Beat 1.006 is only two ticks after the last good one, but a regained position still counts
    // as a new start.
    EXPECT_TRUE (back.restarted);
    EXPECT_NEAR (back.value, 1.006 / 4.0, tol);
}

TEST (PlaybackClock, TickMakesNoAllocation)
{
    PlaybackClock freeClock;
    PlaybackClock syncClock;
    auto swung = syncSettings (4.0);
    swung.swing = 0.5;
    swung.delayTicks = 20.0;
    const auto freeDelayed = freeSettings (3.0, 20.0);
    // Gathers the results, so that the calls have a use and cannot be optimised away.
    double sink = 0.0;

    // Made after the clocks and their settings, so it counts from the first tick on and not their
    // construction.
    const AllocationCounter counter;

    for (int k = 0; k < 2000; ++k)
    {
        sink += freeClock.tick (freeDelayed, 0.003, atBeat (k * 0.002)).value;
        sink += syncClock.tick (swung, 0.001, atBeat (k * 0.002)).value;
    }

    EXPECT_EQ (counter.allocations(), 0);
    EXPECT_TRUE (std::isfinite (sink));
}
