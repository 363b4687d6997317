/*
 * Checks the functions that build and edit breakpoint lists for a WaveShape: fitting one segment's
 * curve, inserting points, thinning a polyline, fitting whole functions and drawing random levels.
 * A breakpoint is written as t, v, c: its time, its value and the curve of the segment that starts
 * at it. Where the drawn shape matters, the resulting points go into a WaveShape and evaluate is
 * compared with the source function or with the shape before the edit. Exact rules on order,
 * counts and indices are checked on the points themselves. The tests share no state, so they can
 * run in any order.
 */
#include "model/WaveConstruction.h"
#include "model/WaveShape.h"
#include "WaveTestSupport.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
constexpr double twoPi = 6.283185307179586;

// The framework's generator written out independently: a 48-bit LCG, nextFloat = upper 32 bits / 2^32.
struct ReferenceLcg
{
    std::uint64_t state;

    float nextFloat()
    {
        // The 64-bit product may wrap without harm, because the low 48 bits kept by the mask
        // depend only on the low 48 bits of the old state.
        state = (state * 0x5DEECE66Dull + 11u) & 0xFFFFFFFFFFFFull;
        const auto bits = static_cast<std::uint32_t> (state >> 16);
        // Bits near 2^32 round up to 2^32 when converted to float, which would give exactly 1. The
        // min keeps the result below 1.
        return std::min (static_cast<float> (bits) / 4294967296.0f, 1.0f - std::numeric_limits<float>::epsilon());
    }
};

// Returns the largest gap over 2001 evenly spaced positions, both ends included, so it also covers
// the first and last breakpoint.
double maxError (const WaveShape& wave, const WaveConstruction::Function& f)
{
    auto worst = 0.0;
    for (int i = 0; i <= 2000; ++i)
    {
        const auto x = static_cast<float> (i) / 2000.0f;
        worst = std::max (worst, std::abs (static_cast<double> (wave.evaluate (x)) - f (x)));
    }
    return worst;
}

using WaveTestSupport::hasBreakpointAt;
} // namespace

TEST (WaveConstruction, FlatLineIsTwoStraightPointsAtTheMiddle)
{
    EXPECT_EQ (WaveConstruction::flatLine(),
               (std::vector<Breakpoint> { { 0.0f, 0.5f, 0.0f }, { 1.0f, 0.5f, 0.0f } }));
}

TEST (WaveConstruction, CurveThroughMidpointMeetsTheCurveLaw)
{
    // Inside the curve range the fitted segment passes through e at its middle.
    for (double e : { 0.07, 0.2, 0.35, 0.5, 0.65, 0.8 })
    {
        SCOPED_TRACE (e);
        const auto c = WaveConstruction::curveThroughMidpoint (e);
        const WaveShape w ({ { 0.0f, 0.0f, c }, { 1.0f, 1.0f, 0.0f } });
        EXPECT_NEAR (w.evaluate (0.5), e, 1e-5);
    }

    // 0.5^4 and 0.5^0.25 are the ends of the curve range; beyond them the curve is clamped.
    EXPECT_NEAR (WaveConstruction::curveThroughMidpoint (0.0625), -1.0f, 1e-5f);
    EXPECT_NEAR (WaveConstruction::curveThroughMidpoint (std::pow (0.5, 0.25)), 1.0f, 1e-5f);
    // 0.02 would need a power of about 5.6, beyond the limit of 4. Clamping gives exactly -1,
    // hence the exact comparison here and the tolerance at the range ends above.
    EXPECT_EQ (WaveConstruction::curveThroughMidpoint (0.02), -1.0f);
    EXPECT_EQ (WaveConstruction::curveThroughMidpoint (0.98), 1.0f);
    EXPECT_NEAR (WaveConstruction::curveThroughMidpoint (0.5), 0.0f, 1e-6f);

    // No power curve has its middle at or outside 0 and 1. Such input, NaN included, gives a
    // straight segment and not the clamped curve of -1 or 1.
    for (double bad : { 0.0, 1.0, -0.5, 2.0, std::numeric_limits<double>::quiet_NaN() })
        EXPECT_EQ (WaveConstruction::curveThroughMidpoint (bad), 0.0f) << bad;
}

TEST (WaveConstruction, PointOnCurveAtAnExistingPointInsertsNothing)
{
    const std::vector<Breakpoint> original { { 0.0f, 0.0f, 0.0f }, { 0.4f, 0.7f, 0.3f }, { 1.0f, 1.0f, 0.0f } };

    // The index is that of the point already there. The position 0.400005 shows that a point
    // 0.000005 away counts as the same one, so no near-duplicate is added.
    struct Row { const char* name; float x; int index; };
    const Row rows[] = {
        { "exactly on", 0.4f, 1 },
        { "just after", 0.400005f, 1 },
        { "first point", 0.0f, 0 },
        { "last point", 1.0f, 2 },
        { "beyond the end clamps onto the last", 1.5f, 2 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // pointOnCurveAt edits the list it is given, so each row works on its own copy.
        auto points = original;
        EXPECT_EQ (WaveConstruction::pointOnCurveAt (points, row.x), row.index);
        EXPECT_EQ (points, original);
    }
}

TEST (WaveConstruction, PointOnCurveAtOnAStraightSegmentInterpolates)
{
    std::vector<Breakpoint> points { { 0.0f, 0.2f, 0.0f }, { 0.5f, 0.6f, 0.0f }, { 1.0f, 0.0f, 0.0f } };

    // 0.25 is halfway along the first segment, so the value is halfway from 0.2 to 0.6, which is
    // 0.4. The return value is the new point's index.
    EXPECT_EQ (WaveConstruction::pointOnCurveAt (points, 0.25f), 1);
    ASSERT_EQ (points.size(), 4u);
    EXPECT_FLOAT_EQ (points[1].t, 0.25f);
    EXPECT_FLOAT_EQ (points[1].v, 0.4f);
    EXPECT_EQ (points[1].c, 0.0f);
}

TEST (WaveConstruction, PointOnCurveAtKeepsTheShapeOfACurvedSegment)
{
    // Cutting a power curve at x leaves a first part with the same power, since (s/x)^p times x^p
    // is s^p; that is why points[0].c must not change. The rest is in general no power curve from
    // its new start, so it gets a fitted curve that meets the old one at its middle, (0.3 + 1) / 2
    // = 0.65.
    for (float curve : { -0.8f, -0.3f, 0.4f, 1.0f })
    {
        SCOPED_TRACE (curve);
        std::vector<Breakpoint> points { { 0.0f, 0.1f, curve }, { 1.0f, 0.9f, 0.0f } };
        const WaveShape before (points);

        const auto x = 0.3f;
        ASSERT_EQ (WaveConstruction::pointOnCurveAt (points, x), 1);
        const WaveShape after (points);

        EXPECT_EQ (points[0].c, curve);
        EXPECT_FLOAT_EQ (points[1].v, before.evaluate (x));

        // The first part is the same power curve cut short.
        for (double s : { 0.05, 0.1, 0.2, 0.29 })
            EXPECT_NEAR (after.evaluate (s), before.evaluate (s), 1e-5);

        // The second part passes through the old curve at its middle.
        EXPECT_NEAR (after.evaluate (0.65), before.evaluate (0.65), 1e-5);
    }
}

TEST (WaveConstruction, PointOnCurveAtOutsideTheSegments)
{
    std::vector<Breakpoint> empty;
    EXPECT_EQ (WaveConstruction::pointOnCurveAt (empty, 0.3f), 0);
    EXPECT_EQ (empty, (std::vector<Breakpoint> { { 0.3f, 0.5f, 0.0f } }));

    // Outside the covered time the nearest end's value is held and the new point is straight, so
    // the neighbour's curve of 0.5 is not copied. The second index is 3 because the first call has
    // already made the list three points long.
    std::vector<Breakpoint> points { { 0.2f, 0.7f, 0.5f }, { 0.6f, 0.1f, 0.5f } };
    EXPECT_EQ (WaveConstruction::pointOnCurveAt (points, 0.1f), 0);
    EXPECT_EQ (points[0], (Breakpoint { 0.1f, 0.7f, 0.0f }));
    EXPECT_EQ (WaveConstruction::pointOnCurveAt (points, 0.9f), 3);
    EXPECT_EQ (points[3], (Breakpoint { 0.9f, 0.1f, 0.0f }));

    // A NaN position is taken as the cycle's start instead of corrupting the order.
    std::vector<Breakpoint> line { { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } };
    EXPECT_EQ (WaveConstruction::pointOnCurveAt (line, std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ (line.size(), 2u);
}

TEST (WaveConstruction, PointOnCurveAtAJumpGoesAfterThePointsOfEqualTime)
{
    std::vector<Breakpoint> points { { 0.0f, 0.0f, 0.0f }, { 0.5f, 0.2f, 0.0f }, { 0.5f, 0.9f, 0.0f }, { 1.0f, 0.9f, 0.0f } };
    EXPECT_EQ (WaveConstruction::pointOnCurveAt (points, 0.5f), 2);
    // Three points precede 0.75, so index 3 also shows that the call at 0.5 returned the later of
    // the two equal-time points without inserting another.
    EXPECT_EQ (WaveConstruction::pointOnCurveAt (points, 0.75f), 3);
    EXPECT_FLOAT_EQ (points[3].v, 0.9f);
}

TEST (WaveConstruction, RdpKeepMaskDropsAPointAtTheToleranceAndKeepsOneFarther)
{
    // Perpendicular distances of 0.25 and 0.375 from the chord (0, 0)-(1, 0), exact in binary.
    EXPECT_EQ (WaveConstruction::rdpKeepMask ({ { 0.0f, 0.0f }, { 0.5f, 0.25f }, { 1.0f, 0.0f } }, 0.25f),
               (std::vector<bool> { true, false, true }));
    EXPECT_EQ (WaveConstruction::rdpKeepMask ({ { 0.0f, 0.0f }, { 0.5f, 0.375f }, { 1.0f, 0.0f } }, 0.25f),
               (std::vector<bool> { true, true, true }));
}

// The first and last points are kept whatever the tolerance, as the pair with tolerance 10 shows.
// In the closed case, once (0.5, 0.75) is kept, the next chord runs from there to (0.5, 0.5). The
// point (0.5, 0.25) lies beyond its end but on its line, so its distance is 0 and it is dropped:
// distance is taken to the endless line, not to the segment.
TEST (WaveConstruction, RdpKeepMaskSmallInputsAndAClosedChord)
{
    EXPECT_TRUE (WaveConstruction::rdpKeepMask ({}, 0.1f).empty());
    EXPECT_EQ (WaveConstruction::rdpKeepMask ({ { 0.3f, 0.3f } }, 0.1f), (std::vector<bool> { true }));
    EXPECT_EQ (WaveConstruction::rdpKeepMask ({ { 0.3f, 0.3f }, { 0.4f, 0.4f } }, 10.0f), (std::vector<bool> { true, true }));

    // The ends coincide: distances are measured to the start point, and of two equally far points
    // the first is kept.
    EXPECT_EQ (WaveConstruction::rdpKeepMask ({ { 0.5f, 0.5f }, { 0.5f, 0.75f }, { 0.5f, 0.25f }, { 0.5f, 0.5f } }, 0.2f),
               (std::vector<bool> { true, true, false, true }));
}

TEST (WaveConstruction, RdpKeepMaskLeavesEveryDroppedPointNearItsChord)
{
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    juce::Random random (7);
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 400; ++i)
        points.emplace_back (static_cast<float> (i) / 399.0f, 0.5f + 0.3f * std::sin (static_cast<float> (i) * 0.05f) + 0.02f * random.nextFloat());

    const auto tolerance = 0.01f;
    const auto keep = WaveConstruction::rdpKeepMask (points, tolerance);
    ASSERT_TRUE (keep.front() && keep.back());

    // a is the last kept point and b the next one, so the points between them were dropped.
    // Starting at 0 relies on the first point being kept, as asserted above.
    std::size_t a = 0;
    for (std::size_t b = 1; b < points.size(); ++b)
    {
        if (! keep[b])
            continue;

        const auto dx = points[b].first - points[a].first, dy = points[b].second - points[a].second;
        const auto length = std::hypot (dx, dy);
        for (auto i = a + 1; i < b; ++i)
        {
            // The cross product divided by the chord's length is the perpendicular distance to the
            // chord. The length cannot be 0 because the times increase. The extra 1e-6 allows for
            // float rounding.
            const auto cross = (points[a].first - points[i].first) * dy - (points[a].second - points[i].second) * dx;
            EXPECT_LE (std::abs (cross) / length, tolerance + 1e-6f) << i;
        }
        a = b;
    }
}

TEST (WaveConstruction, FitSegmentsAtHitsValuesAndMidpoints)
{
    // The middle of each segment sets its curve, as a fraction of the segment's rise. From 0 to
    // 0.3 that is 0.15^3 / 0.3^3 = 0.125, a power of 3. All three fractions stay inside the curve
    // range, so the midpoints can be met without clamping.
    const WaveConstruction::Function f = [] (float x) { return x * x * x; };
    const std::vector<float> positions { 0.0f, 0.3f, 0.6f, 1.0f };
    const auto points = WaveConstruction::fitSegmentsAt (f, positions);

    ASSERT_EQ (points.size(), positions.size());
    const WaveShape w (points);
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        EXPECT_EQ (points[i].t, positions[i]);
        EXPECT_EQ (points[i].v, f (positions[i]));
    }

    for (std::size_t i = 0; i + 1 < positions.size(); ++i)
    {
        const auto middle = (positions[i] + positions[i + 1]) * 0.5f;
        EXPECT_NEAR (w.evaluate (middle), f (middle), 1e-5) << i;
    }

    // No segment starts at the last point, so its curve stays 0.
    EXPECT_EQ (points.back().c, 0.0f);
}

TEST (WaveConstruction, FitSegmentsAtLeavesFlatSegmentsStraightAndValuesUnclamped)
{
    const auto points = WaveConstruction::fitSegmentsAt ([] (float x) { return x < 0.5f ? 1.5f : 1.500001f + x; },
                                                         { 0.0f, 0.4f, 0.8f });
    EXPECT_EQ (points[0].c, 0.0f); // a rise of 0 is flat
    EXPECT_EQ (points[0].v, 1.5f);

    // The middle rises in a step far beyond the segment's rise: e is clamped to 0.98.
    const auto steep = WaveConstruction::fitSegmentsAt ([] (float x) { return x > 0.1f ? 1.0f : 0.0f; }, { 0.0f, 1.0f });
    // Here the middle value is 1 on a rise of 1, so e would be 1. curveThroughMidpoint turns 1
    // into a straight line; the clamp to 0.98 gives the steepest curve instead.
    EXPECT_FLOAT_EQ (steep[0].c, WaveConstruction::curveThroughMidpoint (0.98));

    EXPECT_TRUE (WaveConstruction::fitSegmentsAt ([] (float) { return 0.0f; }, {}).empty());
}

// The 25 points include both ends of the cycle, so there are 24 segments and the spacing is 1/24.
TEST (WaveConstruction, FitSegmentsUsesTwentyFifthsOfTheCycle)
{
    const auto points = WaveConstruction::fitSegments ([] (float x) { return x; });
    ASSERT_EQ (points.size(), 25u);
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_FLOAT_EQ (points[i].t, static_cast<float> (i) / 24.0f);
}

TEST (WaveConstruction, FitSmoothPlacesExtremesOnBreakpointsAndFollowsTheFunction)
{
    // n counts segments, so n + 1 points come back. extremes holds positions that must carry a
    // breakpoint, and tolerance bounds the largest error. The three-peak row names only the first
    // three of its six extremes.
    struct Row { const char* name; WaveConstruction::Function f; int n; std::vector<float> extremes; double tolerance; };
    const Row rows[] = {
        { "sine", [] (float x) { return static_cast<float> (0.5 + 0.5 * std::sin (twoPi * x)); }, 64, { 0.25f, 0.75f }, 0.002 },
        { "three peaks", [] (float x) { return static_cast<float> (0.5 + 0.5 * std::sin (3.0 * twoPi * x)); }, 32, { 1.0f / 12.0f, 0.25f, 5.0f / 12.0f }, 0.02 }, // few points per peak
        { "ramp", [] (float x) { return x; }, 8, {}, 1e-6 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto points = WaveConstruction::fitSmooth (row.f, row.n);
        ASSERT_EQ (points.size(), static_cast<std::size_t> (row.n + 1));
        EXPECT_EQ (points.front().t, 0.0f);
        EXPECT_EQ (points.back().t, 1.0f);
        for (std::size_t i = 1; i < points.size(); ++i)
            EXPECT_LE (points[i - 1].t, points[i].t);

        const WaveShape w (points);
        // For the peak at 1/12, 4096 / 12 is 341.33, so the breakpoint is looked for at 341/4096.
        for (auto e : row.extremes)
        {
            // The sampled peak is at the nearest multiple of 1/4096.
            EXPECT_TRUE (hasBreakpointAt (w, std::round (e * 4096.0f) / 4096.0f)) << e;
        }

        EXPECT_LT (maxError (w, row.f), row.tolerance);
    }
}

TEST (WaveConstruction, FitSmoothCrowdsBreakpointsWhereTheFunctionBends)
{
    // A soft knee at 0.5: the stretches on either side are straight.
    const auto points = WaveConstruction::fitSmooth ([] (float x) { return static_cast<float> (0.5 * std::tanh (40.0 * (x - 0.5)) + 0.5); }, 32);

    // At 0.1 from the knee tanh(4) is already about 0.9993, so this window holds nearly all of the
    // bend.
    int nearKnee = 0;
    for (const auto& p : points)
        if (std::abs (p.t - 0.5f) < 0.1f)
            ++nearKnee;

    // Evenly spread, a fifth of the cycle would hold about 7 of the 33.
    EXPECT_GT (nearKnee, 12);
}

TEST (WaveConstruction, FitSmoothSurvivesBadFunctionsAndCounts)
{
    // Counts below 1 are treated as one segment, which leaves just the two end points.
    EXPECT_EQ (WaveConstruction::fitSmooth ([] (float x) { return x; }, 0).size(), 2u);
    EXPECT_EQ (WaveConstruction::fitSmooth ([] (float x) { return x; }, -5).size(), 2u);

    // With 16 even segments, the positions 7/16, 8/16 and 9/16 fall in the NaN stretch, so
    // breakpoints do land on undefined values.
    const auto nanAtHalf = [] (float x) { return x > 0.4f && x < 0.6f ? std::numeric_limits<float>::quiet_NaN() : x; };
    const auto points = WaveConstruction::fitSmooth (nanAtHalf, 16);
    ASSERT_EQ (points.size(), 17u);
    for (const auto& p : points)
        EXPECT_TRUE (std::isfinite (p.t));

    // On the raw points only the times are checked. Values and curves must be finite once a
    // WaveShape has taken the points.
    const WaveShape w (points);
    for (const auto& p : w.points())
        EXPECT_TRUE (std::isfinite (p.v) && std::isfinite (p.c));
}

TEST (WaveConstruction, FitSmoothTakesOnlyASlopeChangingSignAsAnExtreme)
{
    // A ramp has no extremes, and a stretch where it is NaN has no slope to change sign, so the
    // breakpoints stay where the even density puts them: every 1/16.
    const auto nanAtHalf = [] (float x) { return x > 0.4f && x < 0.6f ? std::numeric_limits<float>::quiet_NaN() : x; };
    const auto points = WaveConstruction::fitSmooth (nanAtHalf, 16);

    ASSERT_EQ (points.size(), 17u);
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_FLOAT_EQ (points[i].t, static_cast<float> (i) / 16.0f) << i;
}

TEST (WaveConstruction, RandomStepsDrawEightLevelsFromTheSeedItself)
{
    for (std::int64_t seed : { std::int64_t { 0 }, std::int64_t { 1 }, std::int64_t { 987654321 }, std::int64_t { -42 } })
    {
        SCOPED_TRACE (seed);
        // A negative seed such as -42 is sign-extended to 64 bits, and the generator's mask then
        // keeps its low 48. The seed is the starting state, with no mixing beforehand.
        ReferenceLcg lcg { static_cast<std::uint64_t> (seed) };
        const auto points = WaveConstruction::randomSteps (seed);

        ASSERT_EQ (points.size(), 9u);
        for (std::size_t i = 0; i < 8; ++i)
        {
            EXPECT_EQ (points[i].t, static_cast<float> (i) / 8.0f);
            // Each call moves the generator on, so it must run exactly once per level and in time
            // order.
            EXPECT_EQ (points[i].v, lcg.nextFloat());
            EXPECT_EQ (points[i].c, 0.0f);
        }

        // The ninth point repeats the first level at time 1, so the cycle ends at the value where
        // it starts, and no further number is drawn.
        EXPECT_EQ (points[8], (Breakpoint { 1.0f, points[0].v, 0.0f }));
    }
}
