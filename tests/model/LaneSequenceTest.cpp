/*
 * Checks which step a LaneSequence yields for a given 64-bit index, for six named orders and for
 * out-of-range settings. Two helpers build a sequence and collect a run of consecutive steps,
 * which the tests compare with literal tables. The random and meander orders are also checked
 * statistically, over many indices. The last test calls stepAt directly, because collecting into a
 * vector would itself allocate.
 */
#include "model/LaneSequence.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// Order and steps are stored unchecked, so values such as order 9 or 0 and 40 steps reach stepAt
// as given. Everything else keeps its makeDefault value.
LaneSequence withOrder (int order, int steps)
{
    auto s = LaneSequence::makeDefault();
    s.order = order;
    s.steps = steps;
    return s;
}

std::vector<int> stepsFrom (const LaneSequence& s, std::int64_t first, int count)
{
    std::vector<int> out;

    for (std::int64_t i = first; i < first + count; ++i)
        out.push_back (s.stepAt (i));

    return out;
}
} // namespace

TEST (LaneSequenceStepAt, FixedOrdersOverSeveralLoops)
{
    struct Row
    {
        const char* name;
        int order;
        int steps;
        std::vector<int> expected; // from index 0, three loops or more
    };

    // Ping-Pong plays each end once per turn, so 4 steps repeat after 6 indices. Pong Rpt plays
    // the ends twice, so 4 steps repeat after 8.
    const Row rows[] = {
        { "Fwd 4", LaneSequence::forward, 4, { 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3 } },
        { "Rev 4", LaneSequence::reverse, 4, { 3, 2, 1, 0, 3, 2, 1, 0, 3, 2, 1, 0 } },
        { "Ping-Pong 4", LaneSequence::pingPong, 4, { 0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0 } },
        { "Pong Rpt 4", LaneSequence::pongRepeat, 4, { 0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3, 3, 2, 1, 0, 0, 1 } },
        { "Ping-Pong 2", LaneSequence::pingPong, 2, { 0, 1, 0, 1, 0, 1, 0, 1 } },
        { "Pong Rpt 2", LaneSequence::pongRepeat, 2, { 0, 1, 1, 0, 0, 1, 1, 0, 0, 1 } },
        { "Ping-Pong 3", LaneSequence::pingPong, 3, { 0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1 } },
        { "one step", LaneSequence::forward, 1, { 0, 0, 0, 0 } },
        { "zero steps", LaneSequence::pingPong, 0, { 0, 0, 0 } },
        { "one step random", LaneSequence::random, 1, { 0, 0, 0, 0 } },
        { "unknown order plays forwards", 9, 3, { 0, 1, 2, 0, 1, 2 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (stepsFrom (withOrder (row.order, row.steps), 0, static_cast<int> (row.expected.size())), row.expected);
    }

    // More than 16 steps count as 16.
    const auto many = withOrder (LaneSequence::forward, 40);
    // Without the limit, 40 steps would give 16 and 21 here; wrapping at 16 gives 0 and 5.
    EXPECT_EQ (many.stepAt (16), 0);
    EXPECT_EQ (many.stepAt (21), 5);
}

TEST (LaneSequenceStepAt, NegativeCountsContinueThePattern)
{
    // A lane delayed behind a fresh start counts from below zero.
    EXPECT_EQ (stepsFrom (withOrder (LaneSequence::forward, 4), -5, 5), (std::vector<int> { 3, 0, 1, 2, 3 }));
    // The index has to wrap upwards, whereas C++ % keeps the sign: -5 % 4 is -1, but the pattern
    // needs position 3, which reversed is step 0.
    EXPECT_EQ (stepsFrom (withOrder (LaneSequence::reverse, 4), -5, 5), (std::vector<int> { 0, 3, 2, 1, 0 }));
    EXPECT_EQ (stepsFrom (withOrder (LaneSequence::pingPong, 4), -3, 3), (std::vector<int> { 3, 2, 1 }));
    EXPECT_EQ (stepsFrom (withOrder (LaneSequence::pongRepeat, 4), -3, 3), (std::vector<int> { 2, 1, 0 }));

    // The meander walk repeats every 2^32 moves.
    const auto meander = withOrder (LaneSequence::meander, 7);
    for (const std::int64_t i : { -1LL, -2LL, -1000LL })
        EXPECT_EQ (meander.stepAt (i), meander.stepAt (i + (std::int64_t { 1 } << 32))) << i;
}

// Frozen values from an independent transcription of the hash and the walk (Python integers,
// masked to 32 and 64 bits), so a change in either would show.
TEST (LaneSequenceStepAt, RandomAndMeanderAreFixed)
{
    const auto random = withOrder (LaneSequence::random, 16);
    EXPECT_EQ (stepsFrom (random, 0, 12), (std::vector<int> { 14, 11, 11, 3, 8, 1, 14, 9, 1, 2, 7, 8 }));
    // An index cut to 32 bits would become 0 here and give 14, so the 7 shows that the high bits
    // count.
    EXPECT_EQ (random.stepAt (std::int64_t { 1 } << 40), 7);

    const auto meander = withOrder (LaneSequence::meander, 16);
    // The walk is circular: the fourth value goes back from 0 to 15, and the next move returns to
    // 0.
    EXPECT_EQ (stepsFrom (meander, 0, 24),
               (std::vector<int> { 0, 1, 0, 15, 0, 1, 2, 3, 4, 5, 6, 5, 6, 7, 8, 9, 10, 9, 10, 11, 12, 11, 12, 11 }));
    EXPECT_EQ (meander.stepAt (-1), 5);
    EXPECT_EQ (meander.stepAt (1000000), 6);
    EXPECT_EQ (stepsFrom (withOrder (LaneSequence::meander, 5), 0, 12),
               (std::vector<int> { 0, 1, 0, 4, 0, 1, 2, 3, 4, 0, 1, 0 }));

    // Every call and every copy gives the same steps.
    const auto copy = random;
    for (std::int64_t i = 0; i < 500; ++i)
    {
        ASSERT_EQ (random.stepAt (i), copy.stepAt (i));
        // The stride of 7919 jumps through the walk, and a new sequence is built for each
        // comparison, so a result that depended on earlier calls would show up.
        ASSERT_EQ (meander.stepAt (i * 7919), withOrder (LaneSequence::meander, 16).stepAt (i * 7919));
    }
}

TEST (LaneSequenceStepAt, RandomCoversTheStepsEvenly)
{
    const auto random = withOrder (LaneSequence::random, 5);
    int counts[5] {};

    for (std::int64_t i = 0; i < 50000; ++i)
    {
        const auto step = random.stepAt (i);
        // These bounds must be asserted before the step is used as an index into counts.
        ASSERT_GE (step, 0);
        ASSERT_LT (step, 5);
        ++counts[step];
    }

    // 50000 draws over 5 steps average 10000 each. The draws are fixed by the index, so the result
    // is the same on every run.
    for (const auto count : counts)
        EXPECT_NEAR (count, 10000, 500);
}

TEST (LaneSequenceStepAt, MeanderMovesOneStepTwoInThreeForwards)
{
    for (const auto steps : { 2, 5, 16 })
    {
        SCOPED_TRACE (steps);
        const auto meander = withOrder (LaneSequence::meander, steps);
        int forwards = 0;
        const int moves = 60000;
        const std::int64_t start = 123456789;
        auto last = meander.stepAt (start);

        for (std::int64_t i = start + 1; i <= start + moves; ++i)
        {
            const auto step = meander.stepAt (i);
            // Adding steps keeps the difference from going negative across the wrap. With 16
            // steps, 15 to 0 gives 1, a forward move, and 0 to 15 gives 15, a backward one.
            const auto delta = (step - last + steps) % steps;
            ASSERT_TRUE (delta == 1 || delta == steps - 1) << "index " << i;

            forwards += delta == 1 ? 1 : 0;

            last = step;
        }

        if (steps > 2) // with two steps a move either way looks the same
        {
            EXPECT_NEAR (static_cast<double> (forwards) / moves, 2.0 / 3.0, 0.02);
        }
    }
}

TEST (LaneSequenceStepAt, MakesNoAllocation)
{
    std::int64_t sum = 0;
    // Counting starts before the sequences are built, so withOrder must not allocate either.
    const AllocationCounter counter;

    for (int order = 0; order <= 5; ++order)
    {
        const auto s = withOrder (order, 16);

        for (std::int64_t i = -100; i < 1000; ++i)
            sum += s.stepAt (i);
    }

    EXPECT_EQ (counter.allocations(), 0);
    // Using the sum keeps the stepAt results needed, so the calls can't be dropped as dead code.
    EXPECT_GT (sum, 0);
}
