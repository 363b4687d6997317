/*
 * Checks that a gesture keeps its coordinates and stroke flags as parallel sequences of equal
 * length, up to a fixed number of samples.
 */
#include "model/GestureData.h"

#include <gtest/gtest.h>

TEST (GestureData, AppendStopsAtTheSampleLimit)
{
    GestureData g;
    // Leaves room for exactly one more sample, so the next append fits and the one after is
    // refused.
    for (int i = 0; i < GestureData::maxSamples - 1; ++i)
        ASSERT_TRUE (g.append (0.5f, 0.5f, i == 0));

    EXPECT_TRUE (g.append (0.1f, 0.2f, false));
    EXPECT_FALSE (g.append (0.3f, 0.4f, true));
    EXPECT_EQ (g.size(), GestureData::maxSamples);
    EXPECT_EQ (g.y.size(), g.x.size());
    EXPECT_EQ (g.strokeStarts.size(), g.x.size());
    // The refused sample must leave no trace, so 0.1 is still last.
    EXPECT_FLOAT_EQ (g.x.back(), 0.1f);
}

TEST (GestureData, StrokeStartIndicesListEveryFlaggedSample)
{
    GestureData g;
    for (bool flag : { true, false, false, true, false })
        g.append (0.0f, 0.0f, flag);

    EXPECT_EQ (g.strokeStartIndices(), (std::vector<int> { 0, 3 }));
    EXPECT_TRUE (GestureData {}.strokeStartIndices().empty());
}

TEST (GestureData, EqualityComparesEverySequence)
{
    GestureData a, b;
    a.append (0.1f, 0.2f, true);
    b.append (0.1f, 0.2f, false);
    EXPECT_NE (a, b);

    // The flag was the only difference; 1 is what append stores for true.
    b.strokeStarts[0] = 1;
    EXPECT_EQ (a, b);

    b.append (0.1f, 0.2f, false);
    EXPECT_NE (a, b);
}
