/*
 * Checks the geometry of outline shapes: regular and star polygons, five sampled closed curves,
 * the Koch and arrowhead recursions, and random polygons. Fixed shapes are compared with formulas
 * or hand-worked points, many also with a stored fingerprint. A random polygon takes two steps:
 * bakeRandomPolygon takes the draws from the generator, then randomPolygonPathAt turns the baked
 * radii and angles into points for a position from 0 to 1. One draw more or less would shift
 * whatever follows, so ReferenceBake repeats the draws and the generator states are compared as
 * well.
 */
#include "model/GeometricOutlines.h"
#include "model/SeededRandom.h"

#include "OutlineFingerprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

namespace
{
using GeometricOutlines::Outline;
using GeometricOutlines::Point;
using GeometricOutlines::RandomPolygon;

constexpr double pi = 3.141592653589793;

void expectPoint (Point expected, Point actual, float tolerance = 1e-6f)
{
    EXPECT_NEAR (expected.x, actual.x, tolerance);
    EXPECT_NEAR (expected.y, actual.y, tolerance);
}

// In radians from -pi to pi, so callers compare it with a baked angle modulo a full turn.
double angleOf (Point p) { return std::atan2 (static_cast<double> (p.y), static_cast<double> (p.x)); }

// The bake written out again from its rules, draw by draw, so the test knows what each kind must
// hold and how far the generator must have moved.
struct ReferenceBake
{
    int kind = -1;
    RandomPolygon polygon;

    explicit ReferenceBake (juce::Random& r)
    {
        // The kind is the first draw. Later tests rely on this when they read it with nextInt (5)
        // from a copy of the generator.
        kind = r.nextInt (5);
        auto& p = polygon;
        // Resets the polygon to a regular one: vertices in order, evenly spaced, radius 1, no
        // drift. With count 4 and rotation 10 the angles are 10, 100, 190 and 280. It discards
        // whatever was in the polygon, so each branch calls it before writing its own radii,
        // drifts or order.
        auto place = [&p] (int count, float rotation)
        {
            p = {};
            for (int i = 0; i < count; ++i)
            {
                p.order.push_back (i);
                p.angles.push_back (static_cast<float> (i) * 360.0f / static_cast<float> (count) + rotation);
                p.startRadii.push_back (1.0f);
                p.endRadii.push_back (1.0f);
                p.angleDrift.push_back (0.0f);
            }
        };
        auto ix = [] (int i) { return static_cast<std::size_t> (i); };

        if (kind == 0)
        {
            // Four to nine vertices. The count is drawn before the rotation.
            const auto count = r.nextInt (6) + 4;
            place (count, r.nextFloat() * 360.0f);
            for (int i = 0; i < count; ++i)
            {
                // Radius and drift are drawn in turn for each vertex; two separate loops would
                // hand out the same draws differently. The drift stays within a quarter of the
                // spacing: with 6 vertices, 60 degrees apart, it is at most 15 degrees, so
                // neighbours can't change places.
                p.endRadii[ix (i)] = r.nextFloat() * 0.45f + 0.55f;
                p.angleDrift[ix (i)] = (r.nextFloat() - 0.5f) * (360.0f / static_cast<float> (count)) * 0.5f;
            }
        }
        else if (kind == 1)
        {
            // An even count from 10 to 18, so that inner and outer vertices still alternate where
            // the outline closes.
            const auto count = 2 * r.nextInt (5) + 10;
            // Drawn once and before the rotation: the inner vertices share this radius, from 0.35
            // to 0.7, apart from their own jitter.
            const auto inner = r.nextFloat() * 0.35f + 0.35f;
            place (count, r.nextFloat() * 360.0f + 90.0f);
            for (int i = 0; i < count; ++i)
            {
                // The jitter is at most 0.03 around 1 or the inner radius, and the drift at most
                // 7.5 percent of the spacing: 2.7 degrees for 10 vertices. The jitter comes first
                // in the draw order.
                p.endRadii[ix (i)] = (r.nextFloat() - 0.5f) * 0.06f + (i % 2 == 1 ? inner : 1.0f);
                p.angleDrift[ix (i)] = (r.nextFloat() - 0.5f) * (360.0f / static_cast<float> (count)) * 0.15f;
            }
        }
        else if (kind == 2)
        {
            const int counts[] = { 5, 7, 8, 9 };
            const auto count = counts[r.nextInt (4)];
            // Candidate steps from the rules: 5 {2}, 7 {2, 3}, 8 {3}, 9 {2, 4}. The step is drawn
            // even from a single candidate.
            const std::vector<int> candidates = count == 5 ? std::vector<int> { 2 }
                                                : count == 7 ? std::vector<int> { 2, 3 }
                                                : count == 8 ? std::vector<int> { 3 }
                                                             : std::vector<int> { 2, 4 };
            const auto step = candidates[ix (r.nextInt (static_cast<int> (candidates.size())))];
            place (count, r.nextFloat() * 360.0f + 90.0f);
            // Step and count share no factor, so each vertex is visited once: 8 with step 3 gives
            // 0, 3, 6, 1, 4, 7, 2, 5. With a common factor the walk would return early and leave
            // vertices out.
            for (int i = 0; i < count; ++i)
                p.order[ix (i)] = (i * step) % count;
            // Radii belong to vertices and not to places in the visiting order, so they are drawn
            // by vertex index. They lie within 0.06 of 1.
            for (int i = 0; i < count; ++i)
                p.endRadii[ix (i)] = (r.nextFloat() - 0.5f) * 0.12f + 1.0f;
        }
        else if (kind == 3)
        {
            // Here the rotation is drawn before the choice between the two symmetries, unlike in
            // the other kinds, where the count comes first.
            const auto rotation = r.nextFloat() * 360.0f;
            if (r.nextBool())
            {
                // Gives 6, 8, 10 or 12 vertices with a + 4 levels, one for each vertex from 0 to
                // the one opposite.
                const auto a = r.nextInt (4);
                const auto count = 2 * a + 6;
                std::vector<float> levels;
                for (int i = 0; i < a + 4; ++i)
                    levels.push_back (r.nextFloat() * 0.45f + 0.55f);
                place (count, rotation);
                // Vertices k and count - k share a level, which mirrors the shape about vertex 0.
                // For 6 vertices the levels run 0, 1, 2, 3, 2, 1, and the highest index, count /
                // 2, is a + 3, the last level drawn.
                for (int k = 0; k < count; ++k)
                    p.endRadii[ix (k)] = levels[ix (std::min (k, count - k))];
            }
            else
            {
                // Two to four radii repeated over three to six lobes, so 6 to 24 vertices. Period
                // 3 with 3 lobes reads the pattern as 0, 1, 2, 0, 1, 2, 0, 1, 2.
                const auto period = r.nextInt (3) + 2;
                const auto lobes = r.nextInt (4) + 3;
                std::vector<float> pattern;
                for (int i = 0; i < period; ++i)
                    pattern.push_back (r.nextFloat() * 0.5f + 0.5f);
                place (lobes * period, rotation);
                for (int k = 0; k < lobes * period; ++k)
                    p.endRadii[ix (k)] = pattern[ix (k % period)];
            }
        }
        else
        {
            // The count may be odd. The first and last vertex are then both outer ones: 5 vertices
            // go outer, inner, outer, inner, outer.
            const int counts[] = { 3, 5, 6, 7, 8 };
            const auto count = counts[r.nextInt (5)];
            // A single inner radius from 0.15 to 0.6, drawn before the rotation and used without
            // jitter.
            const auto inner = r.nextFloat() * 0.45f + 0.15f;
            place (count, r.nextFloat() * 360.0f);
            for (int i = 0; i < count; ++i)
                p.endRadii[ix (i)] = i % 2 == 1 ? inner : 1.0f;
        }
    }
};

void expectSameFloats (const std::vector<float>& expected, const std::vector<float>& actual, const char* what)
{
    ASSERT_EQ (expected.size(), actual.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (expected[i], actual[i], 1e-5f) << what << " " << i;
}
} // namespace

TEST (GeometricOutlines, RegularPolygonWalksTheUnitCircleAndCloses)
{
    const auto square = GeometricOutlines::regularPolygon (4, 0.0f);
    // A closed outline repeats its first point, so four corners make five points.
    const std::vector<Point> expected { { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 }, { 1, 0 } };
    ASSERT_EQ (square.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        expectPoint (expected[i], square[i]);

    // Angles go through single precision, so 90 degrees is not an exact zero in x.
    const auto pentagon = GeometricOutlines::regularPolygon (5, 90.0f);
    ASSERT_EQ (pentagon.size(), 6u);
    EXPECT_EQ (pentagon.front(), pentagon.back());
    // Equality holds only because the expected point uses the same single-precision conversion to
    // radians; a double-precision angle could differ in the last bits.
    EXPECT_EQ (pentagon.front(), Point (std::cos (90.0f * 0.017453292f), std::sin (90.0f * 0.017453292f)));
    EXPECT_NE (pentagon.front().x, 0.0f);
    EXPECT_NEAR (pentagon.front().x, -4.37e-8f, 1e-9f);

    // No vertices means no points at all, while a single vertex is still closed by repeating
    // itself.
    EXPECT_TRUE (GeometricOutlines::regularPolygon (0, 0.0f).empty());
    EXPECT_EQ (GeometricOutlines::regularPolygon (1, 0.0f).size(), 2u);
}

TEST (GeometricOutlines, StarPolygonVisitsEveryStepthVertex)
{
    const auto pentagon = GeometricOutlines::regularPolygon (5, 90.0f);
    const auto star = GeometricOutlines::starPolygon (5, 2);
    ASSERT_EQ (star.size(), 6u);

    // Every second vertex of five, modulo 5, and then back to the start.
    const int visits[] = { 0, 2, 4, 1, 3, 0 };
    for (std::size_t k = 0; k < 6; ++k)
    {
        SCOPED_TRACE (k);
        expectPoint (pentagon[static_cast<std::size_t> (visits[k])], star[k], 2e-6f);
    }

    // Eight visits and the closing point. A negative count gives an empty outline, as zero does
    // for the regular polygon.
    EXPECT_EQ (GeometricOutlines::starPolygon (8, 3).size(), 9u);
    EXPECT_TRUE (GeometricOutlines::starPolygon (-2, 3).empty());
}

TEST (GeometricOutlines, SampledLoopsLieOnTheirCurves)
{
    struct Row
    {
        const char* name;
        std::function<Outline()> make;
        std::function<Point (double)> curve;     // the rule, in double
        std::function<double (Point)> residual;  // 0 on the curve, from its implicit form
        OutlineFingerprint golden;
    };

    // Stands in where no implicit form is given, so the residual check passes trivially and only
    // the comparison with the curve counts.
    const auto noResidual = [] (Point) { return 0.0; };

    // Goldens: frozen after the loops were drawn to a PNG and looked at (astroid a four-cusped star,
    // deltoid a three-cusped one with a cusp at the top, cardioid with its cusp at the top,
    // nephroid two cusps left and right, squircle a rounded square), and after this test's own
    // checks against the rules passed.
    const std::vector<Row> rows {
        { "astroid", GeometricOutlines::astroid,
          [] (double th) { return Point ((float) std::pow (std::cos (th), 3), (float) std::pow (std::sin (th), 3)); },
          [] (Point p) { return std::cbrt (p.x * p.x) + std::cbrt (p.y * p.y) - 1.0; },
          { 1441, 1.000035931, -0.000000926, -659326.295883 } },
        { "deltoid", GeometricOutlines::deltoid,
          [] (double th) { return Point ((float) (std::sin (2 * th) - 2 * std::sin (th)), (float) (2 * std::cos (th) + std::cos (2 * th))); },
          noResidual,
          { 1441, 0.000002311, 3.000108451, 501524.988863 } },
        { "cardioid", GeometricOutlines::cardioid,
          [] (double th) { const auto r = 1 - std::sin (th); return Point ((float) (r * std::cos (th)), (float) (r * std::sin (th))); },
          noResidual,
          { 1441, 1.000039648, -719.999986340, -2464202.931388 } },
        { "nephroid", GeometricOutlines::nephroid,
          [] (double th) { return Point ((float) (3 * std::cos (th) - std::cos (3 * th)), (float) (3 * std::sin (th) - std::sin (3 * th))); },
          noResidual,
          { 1441, 2.000081838, -0.000008697, -2638747.290336 } },
        { "squircle", GeometricOutlines::squircle,
          [] (double th)
          {
              // The root of the absolute value keeps its sign through copysign. Then x^4 + y^4 =
              // cos^2 + sin^2 = 1, which is the residual tested below.
              const auto c = std::cos (th), s = std::sin (th);
              return Point ((float) std::copysign (std::sqrt (std::abs (c)), c), (float) std::copysign (std::sqrt (std::abs (s)), s));
          },
          [] (Point p) { return std::pow (p.x, 4.0) + std::pow (p.y, 4.0) - 1.0; },
          { 1441, 0.999937769, 0.000118404, -1185462.358069 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto points = row.make();
        // A full turn in 1440 steps of a quarter degree, plus the closing sample.
        ASSERT_EQ (points.size(), 1441u);
        // The last sample sits at 2 pi in single precision, a hair past the first; the square
        // roots of the squircle magnify that to about 4e-4.
        expectPoint (points.front(), points.back(), 1e-3f);

        // 37 shares no factor with 1440, so the samples don't keep landing on the axes or other
        // symmetric angles, where a wrong formula could still agree.
        for (std::size_t i = 0; i < points.size(); i += 37)
        {
            expectPoint (row.curve (static_cast<double> (i) * 2 * pi / 1440), points[i], 2e-5f);
            EXPECT_NEAR (row.residual (points[i]), 0.0, 1e-5);
        }

        expectFingerprint (points, row.golden);
        EXPECT_EQ (points, row.make());
    }
}

TEST (GeometricOutlines, KochSideGrowsFourfoldPerDepthWithOutwardPeaks)
{
    Outline points;
    // kochSide adds the points after the start and leaves the start itself to the caller, so depth
    // 0 adds just the end. Sides can then be chained without doubled corners.
    GeometricOutlines::kochSide (points, { 0, 0 }, { 3, 0 }, 0);
    EXPECT_EQ (points, (Outline { { 3, 0 } }));

    // Points are appended to the outline, so it has to be emptied between the cases.
    points.clear();
    GeometricOutlines::kochSide (points, { 0, 0 }, { 3, 0 }, 1);
    ASSERT_EQ (points.size(), 4u);
    // Walking along +x the peak stands to the right, below the side.
    const Outline depthOne { { 1, 0 }, { 1.5f, -0.8660254f }, { 2, 0 }, { 3, 0 } };
    for (std::size_t i = 0; i < 4; ++i)
        expectPoint (depthOne[i], points[i]);

    points.clear();
    GeometricOutlines::kochSide (points, { 0, 0 }, { 1, 0 }, 3);
    // Each depth replaces one segment by four, so depth 3 gives 4^3 = 64 points. A negative depth,
    // tested below, acts like depth 0.
    EXPECT_EQ (points.size(), 64u);
    EXPECT_EQ (points.back(), Point (1, 0));

    points.clear();
    GeometricOutlines::kochSide (points, { 0, 0 }, { 1, 0 }, -4);
    EXPECT_EQ (points.size(), 1u);
}

TEST (GeometricOutlines, KochSnowflakeKeepsEveryPointOutsideItsTriangle)
{
    const auto flake = GeometricOutlines::kochSnowflake();
    // Three sides of 64 points each, plus the first point.
    ASSERT_EQ (flake.size(), 193u);
    expectPoint (flake.front(), flake.back(), 1e-6f);
    expectPoint ({ 0, 1 }, flake.front());

    // A counter-clockwise triangle of circumradius 1 has inradius 0.5; peaks pointing inwards
    // would bring points closer to the centre than that.
    for (const auto& p : flake)
        EXPECT_GE (p.getDistanceFromOrigin(), 0.5f - 1e-5f);

    // Golden: frozen after the flake was drawn to a PNG and seen to be a six-pointed-star-like
    // snowflake with its first point at the top.
    expectFingerprint (flake, { 193, -0.000007419, 0.999990102, 5002.173376 });
}

TEST (GeometricOutlines, ArrowheadOrderOneTakesThreeHalfSteps)
{
    // Order 1 takes three steps of half the length, here with headings 0, 60 and 120 degrees. The
    // turtle keeps its position and heading across calls, which is why the final heading is
    // checked along with the points.
    GeometricOutlines::Turtle turtle;
    turtle.points.push_back ({ 0, 0 });
    GeometricOutlines::arrowhead (turtle, 1, 1.0f, 60.0f);

    ASSERT_EQ (turtle.points.size(), 4u);
    expectPoint ({ 0.5f, 0.0f }, turtle.points[1]);
    expectPoint ({ 0.75f, 0.4330127f }, turtle.points[2]);
    expectPoint ({ 0.5f, 0.8660254f }, turtle.points[3]);
    EXPECT_EQ (turtle.heading, 120.0f);

    // A turtle without a position starts at the origin.
    GeometricOutlines::Turtle empty;
    // Order 0 is a single straight step of the full length.
    GeometricOutlines::arrowhead (empty, 0, 2.0f, 60.0f);
    EXPECT_EQ (empty.points, (Outline { { 0, 0 }, { 2, 0 } }));
}

TEST (GeometricOutlines, SierpinskiArrowheadFillsItsTriangleInSixteenthSteps)
{
    const auto curve = GeometricOutlines::sierpinskiArrowhead();
    // Each order triples the steps and halves their length: order 4 gives 3^4 = 81 steps of 1/16,
    // and the start makes 82 points.
    ASSERT_EQ (curve.size(), 82u);
    EXPECT_EQ (curve.front(), Point (0, 0));

    for (std::size_t i = 1; i < curve.size(); ++i)
        EXPECT_NEAR (curve[i].getDistanceFrom (curve[i - 1]), 1.0f / 16.0f, 1e-5f) << i;

    // An even order joins the two base corners of the triangle it fills; its first half-step
    // turns clockwise, so the triangle hangs below the base.
    expectPoint ({ 1, 0 }, curve.back(), 1e-5f);
    for (const auto& p : curve)
    {
        EXPECT_LE (p.y, 1e-5f);
        // The lower bound follows the two slanted sides: 0 at x = 0 and x = 1, -0.433 at x = 0.25,
        // and -0.866 at the tip in the middle.
        EXPECT_GE (p.y, -0.8660254f * (1.0f - std::abs (2.0f * p.x - 1.0f)) - 1e-5f);
    }

    // Golden: frozen after the curve was drawn to a PNG and seen as the arrowhead filling the
    // triangle below (0, 0)-(1, 0).
    expectFingerprint (curve, { 82, 40.999999989, -23.382680941, -778.893513 });
}

TEST (GeometricOutlines, BakeFollowsTheDrawOrderOfEveryKind)
{
    std::array<int, 5> kindsSeen {};

    for (std::int64_t seed = 0; seed < 3000; ++seed)
    {
        SCOPED_TRACE (seed);
        auto random = SeededRandom::fromSeed (seed);
        // Copied before the bake, so both start from the same generator state.
        auto referenceRandom = random;

        const auto polygon = GeometricOutlines::bakeRandomPolygon (random);
        const ReferenceBake reference (referenceRandom);
        ++kindsSeen[static_cast<std::size_t> (reference.kind)];

        // Equal positions afterwards: the bake took exactly the reference's draws.
        ASSERT_EQ (random.getSeed(), referenceRandom.getSeed()) << "kind " << reference.kind;
        ASSERT_EQ (polygon.order, reference.polygon.order);
        expectSameFloats (reference.polygon.angles, polygon.angles, "angles");
        expectSameFloats (reference.polygon.startRadii, polygon.startRadii, "startRadii");
        expectSameFloats (reference.polygon.endRadii, polygon.endRadii, "endRadii");
        expectSameFloats (reference.polygon.angleDrift, polygon.angleDrift, "angleDrift");

        const auto count = static_cast<int> (polygon.order.size());
        EXPECT_GE (count, 3);
        EXPECT_LE (count, 24);
        // Sorted on a copy. If the result is 0, 1, 2 and so on, no vertex is missing or visited
        // twice.
        auto sorted = polygon.order;
        std::sort (sorted.begin(), sorted.end());
        std::vector<int> identity (sorted.size());
        std::iota (identity.begin(), identity.end(), 0);
        EXPECT_EQ (sorted, identity) << "order is a permutation of the vertices";

        if (reference.kind == 2 && count == 8)
        {
            EXPECT_EQ (polygon.order[1], 3) << "an {8/3} star";
        }
    }

    // 3000 seeds over five kinds come to about 600 each. The bound makes sure that each branch of
    // the bake was really compared.
    for (std::size_t kind = 0; kind < kindsSeen.size(); ++kind)
        EXPECT_GT (kindsSeen[kind], 400) << "kind " << kind;
}

TEST (GeometricOutlines, BakedPolygonsStayWithinTheirKindsRanges)
{
    for (std::int64_t seed = 0; seed < 2000; ++seed)
    {
        SCOPED_TRACE (seed);
        auto random = SeededRandom::fromSeed (seed);
        // The kind is read from a copy, so the generator handed to the bake still begins at its
        // first draw.
        auto peek = random;
        const auto kind = peek.nextInt (5);
        const auto p = GeometricOutlines::bakeRandomPolygon (random);
        const auto count = p.order.size();

        ASSERT_EQ (p.angles.size(), count);
        ASSERT_EQ (p.startRadii.size(), count);
        ASSERT_EQ (p.endRadii.size(), count);
        ASSERT_EQ (p.angleDrift.size(), count);
        EXPECT_EQ (p.startRadii, std::vector<float> (count, 1.0f));

        // Angles run on without wrapping at 360. A wrapped angle would break this difference at
        // one vertex.
        for (std::size_t i = 0; i + 1 < count; ++i)
            EXPECT_NEAR (p.angles[i + 1] - p.angles[i], 360.0f / static_cast<float> (count), 1e-3f);

        // Compares by size but returns the value with its sign, hence the std::abs around maxDrift
        // below.
        const auto maxDrift = *std::max_element (p.angleDrift.begin(), p.angleDrift.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
        const auto minRadius = *std::min_element (p.endRadii.begin(), p.endRadii.end());
        const auto maxRadius = *std::max_element (p.endRadii.begin(), p.endRadii.end());

        switch (kind)
        {
            case 0:
                EXPECT_TRUE (count >= 4 && count <= 9);
                EXPECT_GE (minRadius, 0.55f);
                EXPECT_LT (maxRadius, 1.0f);
                // 90 / count is a quarter of the spacing between vertices, the largest drift of
                // this kind.
                EXPECT_LE (std::abs (maxDrift), 90.0f / static_cast<float> (count) + 1e-4f);
                break;
            case 1:
                EXPECT_TRUE (count >= 10 && count <= 18 && count % 2 == 0);
                // Only the outer vertices have a known radius. The odd ones vary around an inner
                // radius that this test doesn't read.
                for (std::size_t i = 0; i < count; i += 2)
                    EXPECT_NEAR (p.endRadii[i], 1.0f, 0.03f + 1e-6f);
                // Half of 15 percent of 360 / count is 27 / count.
                EXPECT_LE (std::abs (maxDrift), 27.0f / static_cast<float> (count) + 1e-4f);
                break;
            case 2:
                EXPECT_TRUE (count == 5 || count == 7 || count == 8 || count == 9);
                EXPECT_NEAR (minRadius, 1.0f, 0.06f + 1e-6f);
                EXPECT_NEAR (maxRadius, 1.0f, 0.06f + 1e-6f);
                EXPECT_EQ (maxDrift, 0.0f);
                // The second vertex visited equals the step, and a step of 1 would just walk round
                // the rim.
                EXPECT_NE (p.order[1], 1) << "a star, not a polygon";
                break;
            case 3:
            {
                EXPECT_TRUE (count >= 6 && count <= 24);
                EXPECT_EQ (maxDrift, 0.0f);
                // Either mirror-symmetric about vertex 0 or rotationally symmetric.
                auto mirrored = true;
                // Vertex 0 lies on the axis, and k pairs with count - k. Paired radii are copies
                // of one drawn level, so they are compared exactly.
                for (std::size_t k = 1; k < count; ++k)
                    mirrored = mirrored && std::equal_to<> {}(p.endRadii[k], p.endRadii[count - k]);
                auto rotational = false;
                // Tries the periods that the bake can draw, with at least three repeats. Nine
                // vertices, for example, can only pass with period 3.
                for (std::size_t period = 2; period <= 4 && ! rotational; ++period)
                {
                    auto repeats = count % period == 0 && count / period >= 3;
                    for (std::size_t k = period; k < count && repeats; ++k)
                        repeats = std::equal_to<> {}(p.endRadii[k], p.endRadii[k - period]);
                    rotational = repeats;
                }
                EXPECT_TRUE (mirrored || rotational);
                // The rotational form draws from 0.5 upwards and the mirrored one from 0.55, so
                // the lower limit covers both.
                EXPECT_GE (minRadius, 0.5f);
                break;
            }
            default:
                EXPECT_TRUE (count == 3 || count == 5 || count == 6 || count == 7 || count == 8);
                // The inner radius is below 0.6 and thus the minimum, and no jitter is added, so
                // both radii compare exactly.
                for (std::size_t i = 0; i < count; ++i)
                    EXPECT_EQ (p.endRadii[i], i % 2 == 0 ? 1.0f : minRadius);
                EXPECT_GE (minRadius, 0.15f);
                EXPECT_LT (minRadius, 0.6f);
                EXPECT_EQ (maxDrift, 0.0f);
                break;
        }
    }
}

TEST (GeometricOutlines, PathRunsFromRegularToBakedShape)
{
    for (std::int64_t seed : { 3, 11, 42, 1000 })
    {
        SCOPED_TRACE (seed);
        auto random = SeededRandom::fromSeed (seed);
        const auto p = GeometricOutlines::bakeRandomPolygon (random);
        const auto count = p.order.size();

        // At 0 the radii come from startRadii and the drift has no effect yet, which leaves a
        // regular polygon walked in the baked order.
        const auto start = GeometricOutlines::randomPolygonPathAt (p, 0.0f);
        ASSERT_EQ (start.size(), count + 1);
        EXPECT_EQ (start.front(), start.back());
        for (std::size_t j = 0; j < count; ++j)
        {
            EXPECT_NEAR (start[j].getDistanceFromOrigin(), 1.0f, 1e-6f);
            // Point j of the path belongs to vertex order[j], which matters for stars, where the
            // two differ.
            const auto expected = static_cast<double> (p.angles[static_cast<std::size_t> (p.order[j])]) * pi / 180.0;
            // atan2 stays within half a turn of zero while baked angles run past 360 degrees. The
            // remainder drops full turns, so 350 and -10 degrees count as equal.
            EXPECT_NEAR (std::remainder (angleOf (start[j]) - expected, 2 * pi), 0.0, 1e-5);
        }

        const auto end = GeometricOutlines::randomPolygonPathAt (p, 1.0f);
        ASSERT_EQ (end.size(), count + 1);
        for (std::size_t j = 0; j < count; ++j)
        {
            const auto k = static_cast<std::size_t> (p.order[j]);
            EXPECT_NEAR (end[j].getDistanceFromOrigin(), p.endRadii[k], 2e-6f);
            // At 1 the whole drift has been added to the angle.
            const auto expected = static_cast<double> (p.angles[k] + p.angleDrift[k]) * pi / 180.0;
            EXPECT_NEAR (std::remainder (angleOf (end[j]) - expected, 2 * pi), 0.0, 1e-5);
        }

        // Halfway the radius is halfway.
        const auto half = GeometricOutlines::randomPolygonPathAt (p, 0.5f);
        const auto k0 = static_cast<std::size_t> (p.order[0]);
        // The start radius is 1, so an end radius of 0.6 gives 0.8 here. Point 0 belongs to vertex
        // order[0].
        EXPECT_NEAR (half[0].getDistanceFromOrigin(), 0.5f * (1.0f + p.endRadii[k0]), 2e-6f);

        // Positions outside 0 to 1 are held to the nearer end, and NaN counts as 0.
        EXPECT_EQ (GeometricOutlines::randomPolygonPathAt (p, -2.0f), start);
        EXPECT_EQ (GeometricOutlines::randomPolygonPathAt (p, std::numeric_limits<float>::quiet_NaN()), start);
        EXPECT_EQ (GeometricOutlines::randomPolygonPathAt (p, 7.0f), end);
    }
}

TEST (GeometricOutlines, PathOfABrokenPolygonSkipsWhatIsMissing)
{
    EXPECT_TRUE (GeometricOutlines::randomPolygonPathAt ({}, 1.0f).empty());

    RandomPolygon p;
    // 5 and -1 lie outside the lists, and vertex 1 has no drift, so only vertex 0 can be drawn.
    p.order = { 0, 5, -1, 1 };
    p.angles = { 0.0f, 90.0f };
    p.startRadii = { 1.0f, 1.0f };
    p.endRadii = { 0.5f, 0.5f };
    p.angleDrift = { 0.0f }; // one short: vertex 1 is incomplete

    const auto path = GeometricOutlines::randomPolygonPathAt (p, 1.0f);
    // The one remaining vertex and its closing repeat.
    ASSERT_EQ (path.size(), 2u);
    expectPoint ({ 0.5f, 0.0f }, path[0]);
    EXPECT_EQ (path[0], path[1]);
}

TEST (GeometricOutlines, SameSeedBakesTheSamePolygonBitForBit)
{
    // Goldens: seeds through one SplitMix64 step, as the catalogue and the dice seed them, baked and
    // drawn at t = 1. Frozen after the polygons were drawn to a PNG beside their t = 0 forms and
    // looked at (a 16-point spiky star, a rotational nonagon, a {9/2} star, an alternating heptagon,
    // a pentagram, an irregular hexagon, a mirrored decagon, an {8/3} star), and after
    // the draw-order test above passed.
    struct Row
    {
        std::int64_t seed;
        int kind;
        std::vector<int> order;
        // The first number is the point count, one above the number of vertices because the path
        // is closed.
        OutlineFingerprint golden;
    };

    const std::vector<Row> rows {
        { 1, 1, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }, { 17, -0.018686078, -0.985589448, -53.036613 } },
        { 2, 3, { 0, 1, 2, 3, 4, 5, 6, 7, 8 }, { 10, 0.089993373, 0.730576757, 16.772970 } },       // rotational
        { 3, 2, { 0, 2, 4, 6, 8, 1, 3, 5, 7 }, { 10, -0.977422327, 0.027108371, 10.847815 } },      // {9/2}
        { 4, 4, { 0, 1, 2, 3, 4, 5, 6 }, { 8, -1.144203657, -0.711543396, -9.105408 } },
        { 5, 2, { 0, 2, 4, 1, 3 }, { 6, 0.783915266, 0.500799477, 6.571354 } },                     // one step to draw
        { 8, 0, { 0, 1, 2, 3, 4, 5 }, { 7, -0.095064834, -0.110441588, -0.313892 } },
        { 21, 3, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, { 11, -0.473553464, 0.090135649, 35.728270 } }, // mirrored
        { 27, 2, { 0, 3, 6, 1, 4, 7, 2, 5 }, { 9, 0.846666336, -0.153496742, -3.660017 } },         // {8/3}
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.seed);
        auto a = SeededRandom::fromSeed (row.seed);
        auto b = SeededRandom::fromSeed (row.seed);
        // Copied before the bake advances a, so its first draw is still the kind.
        auto peek = a;
        const auto first = GeometricOutlines::bakeRandomPolygon (a);
        const auto second = GeometricOutlines::bakeRandomPolygon (b);
        // Exact, unlike the comparison with ReferenceBake, since the same code ran twice from the
        // same state.
        EXPECT_EQ (first, second);

        const auto path = GeometricOutlines::randomPolygonPathAt (first, 1.0f);
        EXPECT_EQ (path, GeometricOutlines::randomPolygonPathAt (second, 1.0f));
        EXPECT_EQ (peek.nextInt (5), row.kind);
        EXPECT_EQ (first.order, row.order);
        expectFingerprint (path, row.golden);
    }
}
