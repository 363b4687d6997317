/*
 * Checks how a shape maps each active step to the step it jumps to, and how that mapping is
 * written into a sequence. The targets are first compared as whole step numbers, which keeps the
 * tables exact. Applying a shape then stores target / steps as the position. Leaps depends on a
 * stride that varies with the step count, so the stride has its own table.
 */
#include "model/SequenceShapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<int> targets (int shape, int steps)
{
    const int k = SequenceShapes::activeCount (steps);
    std::vector<int> out;

    for (int i = 0; i < k; ++i)
        out.push_back (SequenceShapes::targetOf (shape, i, k, steps));

    return out;
}

struct ShapeRow
{
    int shape;
    int steps;
    std::vector<int> expected;
};

TEST (SequenceShapes, TargetTablesAtEightSixFiveAndOneSteps)
{
    using namespace SequenceShapes;
    // Leaps multiplies the step by its stride and wraps: at 8 steps the stride is 3, so step 3
    // goes to 9 mod 8 = 1. With 5 steps, swapPairs has no partner for step 4, which stays in
    // place.
    const ShapeRow rows[] = {
        { backwards, 8, { 7, 6, 5, 4, 3, 2, 1, 0 } },
        { pairs, 8, { 0, 0, 2, 2, 4, 4, 6, 6 } },
        { halfTime, 8, { 0, 0, 1, 1, 2, 2, 3, 3 } },
        { doubleTime, 8, { 0, 2, 4, 6, 0, 2, 4, 6 } },
        { oddsAndEvens, 8, { 0, 2, 4, 6, 1, 3, 5, 7 } },
        { swapPairs, 8, { 1, 0, 3, 2, 5, 4, 7, 6 } },
        { pedal, 8, { 0, 1, 0, 2, 0, 3, 0, 4 } },
        { rocking, 8, { 0, 2, 1, 3, 2, 4, 3, 5 } },
        { leaps, 8, { 0, 3, 6, 1, 4, 7, 2, 5 } },
        { upAndDown, 8, { 0, 2, 4, 6, 7, 5, 3, 1 } },
        { retrigger, 8, { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { leaps, 6, { 0, 5, 4, 3, 2, 1 } },
        { oddsAndEvens, 6, { 0, 2, 4, 1, 3, 5 } },
        { upAndDown, 6, { 0, 2, 4, 5, 3, 1 } },
        { swapPairs, 5, { 1, 0, 3, 2, 4 } },
        { pedal, 5, { 0, 1, 0, 2, 0 } },
        { rocking, 5, { 0, 2, 1, 3, 2 } },
        { 42, 5, { 0, 1, 2, 3, 4 } }, // an unknown shape keeps the straight run
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (nameOf (row.shape) + " at " + juce::String (row.steps));
        EXPECT_EQ (targets (row.shape, row.steps), row.expected);
    }

    for (int shape : all)
    {
        SCOPED_TRACE (nameOf (shape));
        EXPECT_EQ (targets (shape, 1), std::vector<int> { 0 }) << "one step always jumps to the start";
    }
}

TEST (SequenceShapes, LeapsStrideForTwoToSixteenSteps)
{
    // The stride shares no factor with k, otherwise some steps would never be reached. That is why
    // 9 takes 5 instead of 3, and 15 takes 7 because both 3 and 5 divide it.
    const int expected[] = { 1, 1, 3, 3, 5, 3, 3, 5, 3, 3, 5, 3, 3, 7, 3 };

    for (int k = 2; k <= 16; ++k)
    {
        SCOPED_TRACE (k);
        EXPECT_EQ (SequenceShapes::leapsStride (k, k), expected[k - 2]);
    }
}

TEST (SequenceShapes, ApplyRewritesOnlyTheActivePositions)
{
    auto sequence = LaneSequence::makeDefault();
    sequence.steps = 6;
    sequence.order = LaneSequence::meander;
    sequence.quantise = 8;
    sequence.glide = 0.3f;
    sequence.clock = 5;
    sequence.trigQuantise = 2;
    // Position 10 lies past the six active steps, so apply has to leave it alone.
    sequence.positions[10] = 0.77f;

    const auto result = SequenceShapes::apply (sequence, SequenceShapes::leaps);

    auto expected = sequence;
    const float leaps[] = { 0, 5, 4, 3, 2, 1 };
    // The sixths are expected unrounded although quantise is 8: step 1 becomes 5/6, which is not
    // on the eighths.
    for (size_t i = 0; i < 6; ++i)
        expected.positions[i] = leaps[i] / 6.0f;

    EXPECT_EQ (result, expected);
    EXPECT_EQ (SequenceShapes::nameOf (SequenceShapes::pairs), "Pairs");
    EXPECT_EQ (SequenceShapes::nameOf (11), "");
}
} // namespace
