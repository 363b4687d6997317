/*
 * Checks WaveSimplify::simplified, which drops breakpoints between two given indices as long as
 * the remaining curved segments follow the old wave closely enough. The points at both ends of the
 * range stay in place, and the first point of a merged segment gets a fitted curve. The tests use
 * small hand-made waves to pin which points survive, then a random wave to check the error along
 * its segments.
 */
#include "model/WaveSimplify.h"
#include "model/WaveShape.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>

namespace
{
std::vector<Breakpoint> flatWithSpike (float spike)
{
    std::vector<Breakpoint> points;
    for (int i = 0; i <= 10; ++i)
        points.push_back ({ static_cast<float> (i) / 10.0f, i == 5 ? 0.5f + spike : 0.5f, 0.0f });
    return points;
}

// Surviving points keep their t and v unchanged, so the comparison can be exact.
bool holds (const std::vector<Breakpoint>& points, float t, float v)
{
    return std::any_of (points.begin(), points.end(), [=] (const Breakpoint& p) { return juce::exactlyEqual (p.t, t) && juce::exactlyEqual (p.v, v); });
}
} // namespace

TEST (WaveSimplify, ShortOrBadRangesGiveAnUnchangedCopy)
{
    const auto points = flatWithSpike (0.0f);

    // The pairs are ranges with no point between their ends, a reversed one, and ones reaching
    // below 0 or past the last index, 10.
    for (const auto& [first, last] : std::vector<std::pair<int, int>> { { 0, 1 }, { 4, 5 }, { 3, 3 }, { 6, 2 }, { -1, 5 }, { 2, 11 } })
    {
        SCOPED_TRACE (testing::Message() << first << ".." << last);
        EXPECT_EQ (WaveSimplify::simplified (points, first, last), points);
    }

    EXPECT_TRUE (WaveSimplify::simplified ({}, 0, 2).empty());
}

TEST (WaveSimplify, SpikesTallerThanTheToleranceSurvive)
{
    const auto low = WaveSimplify::simplified (flatWithSpike (0.01f), 0, 10);
    ASSERT_EQ (low.size(), 2u);
    EXPECT_EQ (low.front().t, 0.0f);
    EXPECT_EQ (low.back().t, 1.0f);

    // 0.01 above the flat line was within the tolerance and 0.02 is beyond it, so the limit lies
    // between the two.
    const auto tall = WaveSimplify::simplified (flatWithSpike (0.02f), 0, 10);
    EXPECT_TRUE (holds (tall, 0.5f, 0.52f));
    EXPECT_LT (tall.size(), 11u);

    const auto dip = WaveSimplify::simplified (flatWithSpike (-0.02f), 0, 10);
    EXPECT_TRUE (holds (dip, 0.5f, 0.48f));
}

TEST (WaveSimplify, BothSidesOfAVerticalJumpSurvive)
{
    const std::vector<Breakpoint> points { { 0.0f, 0.2f, 0.0f }, { 0.25f, 0.2f, 0.0f }, { 0.5f, 0.2f, 0.0f },
                                           { 0.5f, 0.8f, 0.0f }, { 0.75f, 0.8f, 0.0f }, { 1.0f, 0.8f, 0.0f } };

    const std::vector<Breakpoint> expected { { 0.0f, 0.2f, 0.0f }, { 0.5f, 0.2f, 0.0f }, { 0.5f, 0.8f, 0.0f }, { 1.0f, 0.8f, 0.0f } };
    // The points at 0.25 and 0.75 lie on flat stretches and go; losing either point at 0.5 would
    // turn the jump into a slope.
    EXPECT_EQ (WaveSimplify::simplified (points, 0, 5), expected);
}

TEST (WaveSimplify, PointsOutsideTheRangeStayAsTheyWere)
{
    // A straight ramp of 11 points, simplified over 2..8 only.
    std::vector<Breakpoint> points;
    for (int i = 0; i <= 10; ++i)
        points.push_back ({ static_cast<float> (i) / 10.0f, static_cast<float> (i) / 10.0f, 0.0f });
    points[0].c = 0.3f;
    points[10].c = -0.7f;

    const auto result = WaveSimplify::simplified (points, 2, 8);

    // Indices 2 to 8 shrink from seven points to two, so 11 - 5 = 6 remain. Point 8 keeps its own
    // curve, since that shapes the segment from 8 to 9, outside the range.
    ASSERT_EQ (result.size(), 6u);
    EXPECT_EQ (result[0], points[0]);
    EXPECT_EQ (result[1], points[1]);
    EXPECT_EQ (result[2].t, points[2].t);
    EXPECT_NEAR (result[2].c, 0.0f, 0.001f); // a straight line needs no curve
    EXPECT_EQ (result[3], points[8]);
    EXPECT_EQ (result[4], points[9]);
    EXPECT_EQ (result[5], points[10]);
}

TEST (WaveSimplify, ACurveCutIntoPiecesBecomesOneCurvedSegment)
{
    const WaveShape curve ({ { 0.0f, 0.1f, 0.25f }, { 1.0f, 0.9f, 0.0f } });

    std::vector<Breakpoint> pieces;
    for (int i = 0; i <= 40; ++i)
    {
        const auto t = static_cast<float> (i) / 40.0f;
        pieces.push_back ({ t, curve.evaluate (t), 0.0f });
    }

    const auto result = WaveSimplify::simplified (pieces, 0, 40);
    ASSERT_EQ (result.size(), 2u);
    // The input is 40 straight pieces, which a single curve matches approximately, hence the
    // tolerance around the original 0.25.
    EXPECT_NEAR (result[0].c, 0.25f, 0.05f);
}

TEST (WaveSimplify, TheThinnedWaveStaysWithinTheTolerance)
{
    // A wobbly wave of 60 points from a fixed pseudo-random walk.
    std::vector<Breakpoint> points;
    juce::Random random (7);
    float v = 0.5f;
    for (int i = 0; i < 60; ++i)
    {
        v = std::clamp (v + (random.nextFloat() - 0.5f) * 0.05f, 0.0f, 1.0f);
        points.push_back ({ static_cast<float> (i) / 59.0f, v, (random.nextFloat() - 0.5f) * 0.6f });
    }

    const auto result = WaveSimplify::simplified (points, 0, 59);
    EXPECT_LT (result.size(), points.size());

    // Compare where simplify measures: eight places along every original segment.
    const WaveShape before (points), after (result);
    // k = 0 is a segment's start, and its end is the next segment's k = 0, so just the very last
    // point is not compared.
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        for (int k = 0; k < 8; ++k)
        {
            const auto t = points[i].t + k * (points[i + 1].t - points[i].t) * 0.125;
            EXPECT_NEAR (after.evaluate (t), before.evaluate (t), 0.0121f) << "t = " << t;
        }
    }
}
