/*
 * Plays LaneDirection one tick at a time and compares its playhead with a place worked out
 * separately from the lane position. Drive builds the Input for each tick, and advance() turns it
 * into a position, a step, a wrap flag and a new-drift-target flag. The walks and the step
 * sequence keep state in the LaneDirection between ticks, so ticks must be fed in order, and
 * several tests read that state directly. Directions are switched by changing Drive's direction
 * while the same lane keeps playing.
 */
#include "engine/LaneDirection.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr double tol = 1.0e-9;

// Rounding down rather than towards zero keeps the result from 0 up to 1 for negative positions
// too: -0.25 gives 0.75.
double frac (double x)
{
    return x - std::floor (x);
}

// Drives one lane's direction with a steadily advancing lane position, as the lane engine would
// from a clock with no multiplier or phase: P moves by `speed` cycles per tick from `start`, and
// the beat moves by `beatsPerTick`.
struct Drive
{
    int direction = LaneDirection::forward;
    // The default speeds make a cycle 1000 ticks and two beats long.
    double speed = 0.001;
    double start = 0.0;
    double beatsPerTick = 0.002;
    double loopStart = 0.0;
    double loopEnd = 1.0;

    int tick = 0;
    double previous = 0.0;

    // The position is worked out from the tick count rather than summed, so rounding does not
    // build up over long runs. It also means that changing speed partway through would make the
    // position jump. A first or restarted tick gives its own position as the previous one, so it
    // shows no movement and no wrap.
    LaneDirection::Input next (bool restart = false)
    {
        LaneDirection::Input in;
        const auto p = start + speed * tick;
        const auto first = tick == 0 || restart;
        in.lanePosition = p;
        in.previousLanePosition = first ? p : previous;
        in.forwardValue = loopStart + (loopEnd - loopStart) * frac (p);
        // Comparing whole cycles catches the crossing even when no tick lands on it: 0.9995 to
        // 1.0005 goes from cycle 0 to cycle 1.
        in.forwardWrapped = ! first && std::floor (p) > std::floor (previous);
        in.loopStart = loopStart;
        in.loopEnd = loopEnd;
        in.restarted = first;
        in.beatPosition = beatsPerTick * tick;
        in.direction = direction;
        previous = p;
        ++tick;
        return in;
    }
};

// The lane number picks the walk's seed, so two lanes made with the same number walk alike.
std::unique_ptr<LaneDirection> laneDirection (int lane = 0)
{
    return std::make_unique<LaneDirection> (lane);
}

// Repeats the walk's own random step, so that a test can predict its draws. Zero would stay zero
// for ever, so the seed must not be zero.
std::uint32_t xorshift (std::uint32_t r)
{
    r ^= r << 13;
    r ^= r >> 17;
    r ^= r << 5;
    return r;
}

// Keeps the top 24 bits and divides by 2 to the 24th, giving 0 up to but not including 1:
// 0x80000000 gives 0.5.
double uniform (std::uint32_t r)
{
    return static_cast<double> (r >> 8) / 16777216.0;
}

// The new Drive makes the first tick a restart, but the LaneDirection keeps whatever state it came
// with. A caller who wants the walk from its seed must pass a fresh or reset one.
std::vector<double> walkPositions (LaneDirection& direction, int mode, int ticks, const LaneSequence& sequence)
{
    Drive drive;
    drive.direction = mode;
    std::vector<double> out;

    for (int i = 0; i < ticks; ++i)
        out.push_back (direction.advance (drive.next(), sequence).position);

    return out;
}

LaneSequence eightSteps()
{
    return LaneSequence::makeDefault(); // 8 steps at i / 8, forwards, no quantise or glide
}
} // namespace

TEST (LaneDirection, ForwardBackAndPingPongOverSeveralCycles)
{
    const auto sequence = eightSteps();

    for (const auto direction : { LaneDirection::forward, LaneDirection::back, LaneDirection::pingPong })
    {
        SCOPED_TRACE (direction);
        auto lane = laneDirection();
        Drive drive;
        drive.direction = direction;
        drive.speed = 0.004;
        drive.loopStart = 0.2;
        drive.loopEnd = 0.6;
        int wraps = 0;
        int turns = 0;

        for (int i = 0; i < 1000; ++i) // four cycles
        {
            const auto in = drive.next();
            const auto out = lane->advance (in, sequence);
            const auto share = frac (in.lanePosition);
            const auto odd = static_cast<std::int64_t> (std::floor (in.lanePosition)) % 2 != 0;
            const auto forwards = direction == LaneDirection::forward || (direction == LaneDirection::pingPong && ! odd);
            // Ping-pong runs backwards in odd cycles: at 1.25 the share is 0.25, so the place is
            // 0.6 - 0.4 * 0.25 = 0.5.
            const auto expected = forwards ? 0.2 + 0.4 * share : 0.6 - 0.4 * share;

            ASSERT_NEAR (out.position, expected, 1.0e-9) << "tick " << i;
            ASSERT_EQ (out.step, -1);
            wraps += out.wrapped ? 1 : 0;
            turns += out.newDriftTarget ? 1 : 0;

            if (direction != LaneDirection::pingPong)
            {
                ASSERT_EQ (out.wrapped, in.forwardWrapped);
            }
        }

        // Positions 0 to 3.996 cross a whole number three times, at 1, 2 and 3. Ping-pong meets
        // the loop's end by turning rather than jumping, so the same three crossings count as
        // turns and not as wraps.
        EXPECT_EQ (wraps, direction == LaneDirection::pingPong ? 0 : 3);
        EXPECT_EQ (turns, direction == LaneDirection::pingPong ? 3 : 0); // a new target at each turn
    }
}

TEST (LaneDirection, MeanderWalksFromItsSeedAndRunsBothWays)
{
    const auto sequence = eightSteps();
    auto lane = laneDirection (0);
    Drive drive;
    drive.direction = LaneDirection::meander;
    drive.start = 0.3;

    // The first run is forwards for 1/8 + 3/8 u of the seed's first draw.
    const auto r = xorshift (LaneDirection::walkSeeds[0]);
    // A draw of 0 gives a run of 1/8 of a cycle, and a draw just below 1 gives nearly 1/2.
    const auto firstRun = 0.125 + 0.375 * uniform (r);

    auto last = lane->advance (drive.next(), sequence);
    EXPECT_NEAR (last.position, 0.3, tol);
    EXPECT_FALSE (last.newDriftTarget);
    // The turn is set in lane position, not in place within the loop, so it can be compared
    // directly with the advancing input.
    EXPECT_NEAR (lane->nextTurn, 0.3 + firstRun, tol);
    EXPECT_EQ (lane->walkRandom, r);

    int turns = 0, backwardTicks = 0, forwardTicks = 0, runTicks = 0;
    int lastDirection = 1;
    std::vector<double> backRuns, forwardRuns;

    for (int i = 1; i < 8000; ++i)
    {
        const auto out = lane->advance (drive.next(), sequence);
        // The walk always moves at the lane's speed, one way or the other.
        const auto delta = std::remainder (out.position - last.position, 1.0);
        // The remainder takes the short way round the cycle: 0.9995 to 0.0005 reads as +0.001 and
        // not as -0.999.
        ASSERT_NEAR (std::abs (delta), 0.001, 1.0e-9) << "tick " << i;
        (delta > 0 ? forwardTicks : backwardTicks) += 1;

        // The finished run is filed under lastDirection, because walkDirection already holds the
        // direction chosen at this turn.
        if (out.newDriftTarget)
        {
            ++turns;
            (lastDirection > 0 ? forwardRuns : backRuns).push_back (runTicks * 0.001);
            // A backward run always turns forwards again.
            if (lastDirection < 0)
            {
                ASSERT_EQ (lane->walkDirection, 1);
            }

            runTicks = 0;
        }

        // Counting after the check gives the turning tick to the run it starts. The very first run
        // comes out one tick short, since its tick 0 was played before the loop.
        ++runTicks;
        lastDirection = lane->walkDirection;
        last = out;
    }

    EXPECT_GT (turns, 15);
    EXPECT_GT (backwardTicks, 0);
    EXPECT_GT (forwardTicks, backwardTicks);

    // Runs are measured between turns, so a forward run may follow a forward run.
    for (const auto run : backRuns)
    {
        // Runs are counted in whole ticks of 0.001, so a measured length can miss the true one by
        // about a tick. The extra 0.0015 covers that at both ends.
        EXPECT_GE (run, 0.0625 - 0.0015);
        EXPECT_LE (run, 0.25 + 0.0015);
    }

    for (const auto run : forwardRuns)
    {
        EXPECT_GE (run, 0.125 - 0.0015);
        EXPECT_LE (run, 0.5 + 0.0015);
    }
}

TEST (LaneDirection, RandomLeapsToSixteenthsAndMostlyPlaysForwards)
{
    const auto sequence = eightSteps();
    auto lane = laneDirection (2);
    Drive drive;
    drive.direction = LaneDirection::random;
    auto last = lane->advance (drive.next(), sequence);
    int leaps = 0, forwardRuns = 0;

    for (int i = 1; i < 40000; ++i)
    {
        const auto out = lane->advance (drive.next(), sequence);

        if (out.newDriftTarget)
        {
            ++leaps;
            EXPECT_FALSE (out.wrapped);
            // A leap lands on the sixteenth itself, with no part of the tick's movement added:
            // 0.4375 * 16 = 7.
            const auto sixteenths = out.position * 16.0;
            ASSERT_NEAR (sixteenths, std::round (sixteenths), 1.0e-6) << "tick " << i;
            forwardRuns += lane->walkDirection > 0 ? 1 : 0;
        }
        else
        {
            const auto delta = std::remainder (out.position - last.position, 1.0);
            ASSERT_NEAR (delta, 0.001 * lane->walkDirection, 1.0e-9) << "tick " << i;
        }

        last = out;
    }

    // Runs of 1/16, 1/8 or 1/4 of a cycle, a third each: about 7 turns a cycle over 40 cycles.
    EXPECT_NEAR (leaps, 40 * 3 / (0.0625 + 0.125 + 0.25), 40.0);
    // With about 274 leaps the standard error of a 0.75 share is near 0.026, so 0.06 allows a
    // little over two of them. The seed is fixed, so the outcome does not vary between runs.
    EXPECT_NEAR (static_cast<double> (forwardRuns) / leaps, 0.75, 0.06);
}

TEST (LaneDirection, WalksAreReproducible)
{
    const auto sequence = eightSteps();

    for (const auto mode : { LaneDirection::meander, LaneDirection::random })
    {
        SCOPED_TRACE (mode);
        auto a = laneDirection (1);
        auto b = laneDirection (1);
        const auto first = walkPositions (*a, mode, 3000, sequence);
        // Exact equality of doubles is meant here: the same seed and inputs must give the same
        // arithmetic, not just a close result.
        EXPECT_EQ (first, walkPositions (*b, mode, 3000, sequence));

        // A fresh start after prepareToPlay makes the same decisions again, whatever came before.
        a->reset();
        EXPECT_EQ (first, walkPositions (*a, mode, 3000, sequence));

        // Each lane has its own seed.
        auto other = laneDirection (3);
        EXPECT_NE (first, walkPositions (*other, mode, 3000, sequence));
    }
}

TEST (LaneDirection, RestartAtTheSameBeatContinuesTheWalk)
{
    const auto sequence = eightSteps();

    struct Row
    {
        const char* name;
        // Added to the last beat the walk saw, so it is the size of the beat jump that decides
        // whether a restart carries on or begins again.
        double beatJump;
        bool continues;
    };

    for (const auto& row : { Row { "same beat", 0.01, true }, Row { "a sixteenth away", 0.0625, false } })
    {
        SCOPED_TRACE (row.name);
        auto lane = laneDirection();
        Drive drive;
        drive.direction = LaneDirection::meander;

        for (int i = 0; i < 700; ++i)
            lane->advance (drive.next(), sequence);

        const auto walked = lane->walkPosition;
        const auto random = lane->walkRandom;
        // This restart reports no movement of its own, as its previous position equals its
        // position. A walk that continues must still move on by one tick, 0.001 in its current
        // direction.
        auto in = drive.next (true);
        in.beatPosition = lane->walkLastBeat + row.beatJump;
        const auto out = lane->advance (in, sequence);

        if (row.continues)
        {
            EXPECT_NEAR (lane->walkPosition, walked + 0.001 * lane->walkDirection, tol);
            // An unchanged random state shows that no new decision was drawn. In the other case
            // the state is the seed after exactly one draw, as at a first start.
            EXPECT_EQ (lane->walkRandom, random);
        }
        else
        {
            EXPECT_NEAR (out.position, frac (in.lanePosition), tol);
            EXPECT_EQ (lane->walkRandom, xorshift (LaneDirection::walkSeeds[0]));
            EXPECT_FALSE (out.newDriftTarget);
        }
    }
}

TEST (LaneDirection, SwitchingBetweenWalksStartsAfreshWithANewTarget)
{
    const auto sequence = eightSteps();
    auto lane = laneDirection();
    Drive drive;
    drive.direction = LaneDirection::meander;

    for (int i = 0; i < 300; ++i)
        lane->advance (drive.next(), sequence);

    drive.direction = LaneDirection::random;
    const auto in = drive.next();
    const auto out = lane->advance (in, sequence);
    // A switch of walk during play asks for a new drift target, unlike the restart in the test
    // above. The new walk begins at the lane's own place, whatever place the old walk had reached.
    EXPECT_TRUE (out.newDriftTarget);
    EXPECT_EQ (lane->walkMode, LaneDirection::random);
    EXPECT_NEAR (out.position, frac (in.lanePosition), tol);

    // Leaving the walks stops it.
    drive.direction = LaneDirection::forward;
    lane->advance (drive.next(), sequence);
    EXPECT_FALSE (lane->walkActive);
}

TEST (LaneDirection, SequenceOfEvenStepsPlaysStraightThrough)
{
    const auto sequence = eightSteps();
    auto lane = laneDirection();
    Drive drive;
    drive.direction = LaneDirection::stepSequence;
    drive.speed = 0.0025;
    int wraps = 0;

    for (int i = 0; i < 1200; ++i) // three cycles
    {
        const auto in = drive.next();
        const auto out = lane->advance (in, sequence);
        // The tiny offset keeps both sides on the same side of a whole number. Without it, one
        // could read 0.9999999 and the other 0 at a cycle's start and fail though they agree.
        ASSERT_NEAR (frac (out.position + 1.0e-12), frac (in.lanePosition + 1.0e-12), 1.0e-9) << "tick " << i;
        // At 0.0025 a tick, step 1 begins at tick 50, where 0.125 * 8 = 1. The added 1.0e-9 stops
        // a product that rounds just under 1 from reading as step 0.
        ASSERT_EQ (out.step, static_cast<int> (std::floor (in.lanePosition * 8.0 + 1.0e-9)) % 8) << "tick " << i;
        ASSERT_FALSE (out.newDriftTarget);
        wraps += out.wrapped ? 1 : 0;
    }

    // The last position is 2.9975, so only the cycle starts at 1 and 2 are crossed.
    EXPECT_EQ (wraps, 2);

    // Leaving the sequence stops publishing a step.
    drive.direction = LaneDirection::forward;
    EXPECT_EQ (lane->advance (drive.next(), sequence).step, -1);
    EXPECT_FALSE (lane->sequenceStarted);
}

TEST (LaneDirection, SequenceJumpsToEachStepTarget)
{
    auto sequence = eightSteps();
    sequence.steps = 4;
    sequence.order = LaneSequence::reverse;
    sequence.positions = { 0.1f, 0.3f, 0.55f, 0.8f };
    auto lane = laneDirection();
    Drive drive;
    drive.direction = LaneDirection::stepSequence;
    drive.speed = 0.0025;
    int changes = 0;

    for (int i = 0; i < 800; ++i) // two cycles of four steps
    {
        const auto in = drive.next();
        const auto out = lane->advance (in, sequence);
        // k counts steps on through the cycles without starting over, and stepAt() turns it into
        // the step to play in the chosen order.
        const auto k = static_cast<std::int64_t> (std::floor (in.lanePosition * 4.0 + 1.0e-9));
        const auto step = sequence.stepAt (k);
        const auto offset = in.lanePosition - static_cast<double> (k) / 4.0;
        ASSERT_EQ (out.step, step) << "tick " << i;
        // Within a step the playhead runs on from the target at lane speed, so it can pass the
        // cycle's end: 0.8 + 0.24 comes round to 0.04. The wider tolerance is for targets stored
        // as floats.
        ASSERT_NEAR (out.position, frac (sequence.positions[static_cast<std::size_t> (step)] + offset), 1.0e-6);
        changes += out.newDriftTarget ? 1 : 0;
    }

    EXPECT_EQ (changes, 7); // every step change but the first start
}

TEST (LaneDirection, SequenceQuantiseRoundsTargets)
{
    auto sequence = eightSteps();
    sequence.steps = 2;
    sequence.positions = { 0.3f, 0.62f };
    sequence.quantise = 4;
    auto lane = laneDirection();
    LaneDirection::Input in;
    in.direction = LaneDirection::stepSequence;
    in.restarted = true;

    // Targets round to quarters: 0.3 * 4 = 1.2 goes to 1, giving 0.25. Below, 0.62 goes to 0.5,
    // and position 0.6 is 0.1 into step 1, which starts at 0.5.
    EXPECT_NEAR (lane->phaseAt (0.0, sequence), 0.25, 1.0e-7);
    EXPECT_NEAR (lane->phaseAt (0.6, sequence), 0.5 + 0.1, 1.0e-7);
    // phaseAt() also leaves the step it landed on in currentStep, so it is not a pure query.
    EXPECT_EQ (lane->currentStep, 1);

    // Odd settings read safely: out-of-range step targets use the nearest end of the list.
    sequence.steps = 40;
    // A count of 40 reads as 16, which makes 15/16 the exact start of step 15 with nothing to add
    // to its target.
    sequence.quantise = 0;
    sequence.positions.fill (0.0f);
    sequence.positions[15] = 0.75f;
    EXPECT_NEAR (lane->phaseAt (15.0 / 16.0, sequence), 0.75, 1.0e-7);
}

TEST (LaneDirection, SequenceGlideSlidesIntoTheNewStep)
{
    auto sequence = eightSteps();
    sequence.steps = 4;
    sequence.positions = { 0.0f, 0.6f, 0.2f, 0.9f };
    sequence.glide = 0.5f;
    // Read back from the float, because 0.6f differs from 0.6 by more than the 1.0e-9 tolerance
    // used below.
    const double step1 = sequence.positions[1];
    auto lane = laneDirection();
    Drive drive;
    drive.direction = LaneDirection::stepSequence;
    drive.speed = 0.001;

    double last = 0.0;

    for (int i = 0; i < 250; ++i) // all of step 0
        last = lane->advance (drive.next(), sequence).position;

    // At the change the playhead carries on from where it was...
    const auto change = lane->advance (drive.next(), sequence);
    EXPECT_TRUE (change.newDriftTarget);
    EXPECT_EQ (change.step, 1);
    EXPECT_NEAR (change.position, last + 0.001, 1.0e-9);

    // ...and slides linearly into the new step's place over half a step (125 ticks).
    LaneDirection::Result out;
    for (int i = 1; i <= 125; ++i)
    {
        const auto in = drive.next();
        out = lane->advance (in, sequence);
        // For i = 25 the target is 0.625, the unchanged place is 0.275 and the share left is 0.8,
        // giving 0.625 - 0.35 * 0.8 = 0.345. Both ends of the slide keep moving at lane speed.
        const auto target = step1 + (in.lanePosition - 0.25);
        const auto share = 1.0 - i / 125.0;
        const auto start = 0.25 + i * 0.001; // where it would be without the change
        ASSERT_NEAR (out.position, target + (start - target) * share, 1.0e-9) << "tick " << i;
    }

    EXPECT_NEAR (out.position, step1 + 0.125, 1.0e-9);
    const auto after = lane->advance (drive.next(), sequence);
    EXPECT_NEAR (after.position, step1 + 0.126, 1.0e-9);
}

TEST (LaneDirection, SequenceTriggerQuantiseWaitsForTheBeatGrid)
{
    // 16 steps over a one-bar loop at 120 BPM, trigger quantise 1/4: each step lasts a sixteenth
    // note, but a new step may only begin on a quarter note, and then takes the step due there.
    auto sequence = eightSteps();
    sequence.steps = 16;
    sequence.order = LaneSequence::random;
    for (int i = 0; i < 16; ++i)
        sequence.positions[static_cast<std::size_t> (i)] = static_cast<float> (i) / 16.0f;
    sequence.trigQuantise = 3; // 1/4

    auto lane = laneDirection();
    Drive drive;
    drive.direction = LaneDirection::stepSequence;
    drive.speed = 0.002 / 4.0; // a one-bar loop
    drive.beatsPerTick = 0.002;
    int changes = 0;

    for (int i = 0; i < 6000; ++i) // three bars
    {
        const auto in = drive.next();
        const auto out = lane->advance (in, sequence);
        const auto quarter = static_cast<std::int64_t> (std::floor (in.beatPosition + 1.0e-9));
        // Quarter q starts at sixteenth 4q, and that step holds until the next quarter. At beat
        // 2.6 the lane is in its sixteenth 10, but the step due is still the one for 8.
        const auto due = sequence.stepAt (quarter * 4);
        ASSERT_EQ (out.step, due) << "tick " << i;

        if (out.newDriftTarget)
        {
            ++changes;
            ASSERT_NEAR (in.beatPosition, static_cast<double> (quarter), 1.0e-9) << "tick " << i;
        }
    }

    EXPECT_GT (changes, 6);
    // Three bars hold twelve quarters and the first is the start, which is not a change, so 11 is
    // the most there can be.
    EXPECT_LE (changes, 11);
}

TEST (LaneDirection, SequenceClockAndOddIndices)
{
    auto sequence = eightSteps();
    auto lane = laneDirection();
    LaneDirection::Input in;
    in.direction = LaneDirection::stepSequence;
    in.restarted = true;
    in.lanePosition = in.previousLanePosition = 0.3;

    sequence.clock = 4; // x2
    // At double speed 0.3 becomes 0.6, which is 4.8 steps: step 4 at 0.5, plus 0.8 of an eighth.
    EXPECT_NEAR (lane->advance (in, sequence).position, 0.6, 1.0e-7);
    EXPECT_EQ (lane->currentStep, 4);

    sequence.clock = 9; // reads as x1
    sequence.trigQuantise = 12; // reads as Off
    const auto odd = lane->advance (in, sequence);
    EXPECT_NEAR (odd.position, 0.3, 1.0e-7);
    EXPECT_EQ (lane->sequenceClock, 3);
    EXPECT_DOUBLE_EQ (lane->triggerGrid, 0.0);

    sequence.clock = -2;
    sequence.trigQuantise = -1;
    EXPECT_NEAR (lane->advance (in, sequence).position, 0.3, 1.0e-7);

    // A change of clock without a restart starts the sequence again with a new drift target.
    sequence.clock = 2; // /2
    // The position does not move either, so the change of clock alone has to set off the new
    // start.
    in.restarted = false;
    const auto changed = lane->advance (in, sequence);
    EXPECT_TRUE (changed.newDriftTarget);
    EXPECT_NEAR (changed.position, 0.15, 1.0e-7);

    // Fewer than two steps play step 0 throughout.
    sequence.steps = 1;
    sequence.clock = 3;
    in.restarted = true;
    in.lanePosition = in.previousLanePosition = 0.7;
    EXPECT_EQ (lane->advance (in, sequence).step, 0);
}

TEST (LaneDirection, AKeptPlaceIsTheOneWorkedOutAgain)
{
    // The place a sequencing tick keeps for the next one must be what that tick would work out:
    // a lane that forgets it every tick plays bit for bit the same, with glide, quantise, trigger
    // quantise, a lane clock, restarts and a backwards move.
    struct Row
    {
        int clock, trigQuantise, order;
        float glide;
        int quantise;
    };

    const Row rows[] { { 3, 0, LaneSequence::forward, 0.0f, 0 },
                       { 4, 4, LaneSequence::random, 0.5f, 0 },
                       { 1, 5, LaneSequence::pingPong, 1.0f, 8 },
                       { 6, 3, LaneSequence::reverse, 0.3f, 3 } };

    for (const auto& row : rows)
    {
        auto sequence = eightSteps();
        sequence.steps = 11;
        sequence.clock = row.clock;
        sequence.trigQuantise = row.trigQuantise;
        sequence.order = row.order;
        sequence.glide = row.glide;
        sequence.quantise = row.quantise;

        // 5 and 11 share no factor, so the eleven steps played get eleven different targets, far
        // apart from one step to the next.
        for (int i = 0; i < LaneSequence::maxSteps; ++i)
            sequence.positions[static_cast<std::size_t> (i)] = static_cast<float> ((i * 5) % 11) / 11.0f + 0.01f;

        auto kept = laneDirection();
        auto fresh = laneDirection();
        Drive drive;
        drive.direction = LaneDirection::stepSequence;
        // A cycle lasts about 5.68 beats at these speeds, so step changes and the trigger grid
        // keep falling at different distances from each other.
        drive.speed = 0.00037;
        drive.beatsPerTick = 0.0021;

        for (int i = 0; i < 8000; ++i)
        {
            auto in = drive.next (i % 1700 == 999);

            if (i == 5000)
                in.previousLanePosition = in.lanePosition + 0.05; // a step back

            // Must come before every advance() on this lane, or it would use a kept place too and
            // the comparison would prove nothing.
            fresh->forgetKeptPlace();
            const auto a = kept->advance (in, sequence);
            const auto b = fresh->advance (in, sequence);
            // Comparing the bits is stricter than ==, which takes 0.0 and -0.0 as equal.
            ASSERT_EQ (std::bit_cast<std::uint64_t> (a.position), std::bit_cast<std::uint64_t> (b.position)) << "clock " << row.clock << ", tick " << i;
            ASSERT_EQ (a.wrapped, b.wrapped) << "tick " << i;
            ASSERT_EQ (a.newDriftTarget, b.newDriftTarget) << "tick " << i;
            ASSERT_EQ (a.step, b.step) << "tick " << i;
        }
    }
}

TEST (LaneDirection, ResetForgetsTheRunningWalkAndSequence)
{
    const auto sequence = eightSteps();
    auto lane = laneDirection();
    Drive drive;
    drive.direction = LaneDirection::stepSequence;

    for (int i = 0; i < 100; ++i)
        lane->advance (drive.next(), sequence);

    lane->reset();
    // -1 is also what advance() reports as the step outside a sequence.
    EXPECT_EQ (lane->currentStep, -1);
    EXPECT_FALSE (lane->sequenceStarted);
    EXPECT_FALSE (lane->walkActive);
    EXPECT_EQ (lane->walkSeed, LaneDirection::walkSeeds[0]);
}

TEST (LaneDirection, OddInputsGiveAFinitePosition)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto sequence = eightSteps();

    for (int direction = 0; direction <= 6; ++direction)
    {
        SCOPED_TRACE (direction);
        // One lane takes all the odd positions in turn, so state left by a NaN tick must not spoil
        // the ordinary 0.5 that comes later.
        auto lane = laneDirection();
        LaneDirection::Input in;
        in.direction = direction;
        in.forwardValue = 0.5;

        for (const auto p : { nan, 1.0e300, -1.0e300, 0.5, std::numeric_limits<double>::infinity() })
        {
            in.lanePosition = p;
            in.previousLanePosition = nan;
            in.beatPosition = p;
            const auto out = lane->advance (in, sequence);
            // Far-off positions lose their fraction in double, but nothing is undefined.
            EXPECT_FALSE (std::isnan (out.position));
        }
    }
}

TEST (LaneDirection, AdvanceAndPhaseAtMakeNoAllocation)
{
    auto sequence = eightSteps();
    sequence.glide = 0.3f;
    sequence.trigQuantise = 4;
    sequence.order = LaneSequence::meander;
    // Built before the counter starts, so that only advance() and phaseAt() are measured. Glide,
    // trigger quantise and a meandering order are switched on to take the sequence through its
    // longer paths.
    LaneDirection lanes[] { LaneDirection (0), LaneDirection (1), LaneDirection (2), LaneDirection (3) };
    double sink = 0.0;

    const AllocationCounter counter;

    for (int d = 0; d <= 5; ++d)
    {
        Drive drive;
        drive.direction = d;

        for (int i = 0; i < 2000; ++i)
        {
            sink += lanes[d % 4].advance (drive.next(), sequence).position;
            // phaseAt() runs on the neighbouring lane, so it does not disturb the one being
            // advanced: for d = 5 those are lanes 2 and 1.
            sink += lanes[(d + 1) % 4].phaseAt (i * 0.001, sequence);
        }
    }

    EXPECT_EQ (counter.allocations(), 0);
    // Using the sum keeps the calls from being optimised away, and one NaN or infinite position
    // would show up in it.
    EXPECT_TRUE (std::isfinite (sink));
}
