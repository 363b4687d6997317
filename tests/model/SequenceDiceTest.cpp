/*
 * Checks the seeded roll and shuffle of a lane's positions. A base sequence, a seed and an amount
 * go in, and the returned sequence is compared with the base. Roll puts the positions on the snap
 * grid, while shuffle only exchanges values among the active steps. The amount given to shuffle
 * becomes a whole number of exchanges.
 */
#include "model/SequenceDice.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// Gives each position its own value, so a value that moved can be traced to the step it came from.
LaneSequence ramp (int steps)
{
    auto s = LaneSequence::makeDefault();
    s.steps = steps;
    for (size_t i = 0; i < s.positions.size(); ++i)
        s.positions[i] = 0.03f + (float) i * 0.06f; // off every grid
    return s;
}

TEST (SequenceDice, RollLandsOnTheSnapGridAtEveryAmount)
{
    auto base = ramp (8);
    base.quantise = 4;
    std::set<float> seen;

    for (std::int64_t seed = 1; seed <= 40; ++seed)
        for (float a : { 0.0f, 0.2f, 0.5f, 0.77f, 1.0f })
            for (float v : SequenceDice::roll (base, seed, a).positions)
                seen.insert (v);

    // Comparing whole sets checks both ways: no value is off the quarters, and each quarter, 1.0
    // included, turns up.
    EXPECT_EQ (seen, (std::set<float> { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f }));
}

TEST (SequenceDice, RollAtZeroIsTheBaseSnappedAndASeedRepeats)
{
    auto base = ramp (5);
    base.positions[3] = std::nanf ("");
    const auto still = SequenceDice::roll (base, 99, 0.0f);

    for (size_t i = 0; i < base.positions.size(); ++i)
    {
        SCOPED_TRACE (i);
        // Step 1 holds 0.09, and 0.09 * 16 = 1.44 rounds to 1, so 0.0625 is expected. The NaN step
        // must come out as 0.
        const float expected = i == 3 ? 0.0f : std::round (base.positions[i] * 16.0f) / 16.0f;
        EXPECT_EQ (still.positions[i], expected) << "Snap off rolls on sixteenths";
    }

    EXPECT_EQ (SequenceDice::roll (base, 7, 0.6f), SequenceDice::roll (base, 7, 0.6f));
    EXPECT_NE (SequenceDice::roll (base, 7, 1.0f), SequenceDice::roll (base, 8, 1.0f));

    auto kept = SequenceDice::roll (base, 7, 1.0f);
    // With the positions blanked on both sides, the other fields decide the comparison.
    kept.positions = {};
    base.positions = {};
    EXPECT_EQ (kept, base) << "a roll changes positions only";
}

TEST (SequenceDice, SwapCountRoundsHalvesToEven)
{
    struct Row { int k; float amount; int swaps; };
    // k steps allow k - 1 exchanges: 4 at 0.5 gives 1.5 and rounds to 2, while 6 at 0.5 gives 2.5
    // and also rounds to 2. Amounts outside 0 to 1 act like the nearer end.
    const Row rows[] = { { 2, 0.49f, 0 }, { 2, 0.5f, 0 }, { 2, 0.51f, 1 }, { 4, 0.5f, 2 }, { 6, 0.5f, 2 },
                         { 8, 1.0f, 7 }, { 8, 0.0f, 0 }, { 16, 2.0f, 15 }, { 16, -1.0f, 0 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.k) + " x " + juce::String (row.amount));
        EXPECT_EQ (SequenceDice::swapCount (row.k, row.amount), row.swaps);
    }
}

TEST (SequenceDice, ShuffleMovesOnlyTheActiveSteps)
{
    const auto base = ramp (5);

    for (std::int64_t seed = 1; seed <= 30; ++seed)
    {
        SCOPED_TRACE (seed);
        const auto shuffled = SequenceDice::shuffle (base, seed, 1.0f);
        std::multiset<float> before (base.positions.begin(), base.positions.begin() + 5);
        std::multiset<float> after (shuffled.positions.begin(), shuffled.positions.begin() + 5);
        EXPECT_EQ (before, after) << "the active targets are only re-placed";

        for (size_t i = 5; i < 16; ++i)
            EXPECT_EQ (shuffled.positions[i], base.positions[i]);
    }

    EXPECT_EQ (SequenceDice::shuffle (ramp (2), 5, 0.5f), ramp (2)) << "half of one exchange rounds to none";
    EXPECT_EQ (SequenceDice::shuffle (ramp (1), 5, 1.0f), ramp (1));

    // A small amount re-places only the last steps.
    const auto tail = SequenceDice::shuffle (ramp (8), 3, 1.0f / 7.0f);
    for (size_t i = 0; i < 8; ++i)
    {
        if (juce::exactlyEqual (tail.positions[i], base.positions[i]))
            continue;
        // 7 * 1/7 is one exchange and it involves step 7, so another changed step must hold step
        // 7's old value.
        EXPECT_TRUE (i == 7 || juce::exactlyEqual (tail.positions[i], base.positions[7])) << i;
    }
}
} // namespace
