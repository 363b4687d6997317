/*
 * Pins down the preset shapes a gesture can be stamped from, in the order they are built. The
 * catalogue gives ids, names and categories; fineOutline turns an id and a seed into points in the
 * shape's own coordinates; trace fits that outline into a rectangle and resamples it evenly by
 * length. Shapes are checked against point lists, formulas kept in double precision or frozen
 * fingerprints, so a change to any outline shows up here. Closed outlines repeat their first point
 * at the end, within rounding, and trace leaves that repeat out.
 */
#include "model/GestureData.h"
#include "model/GestureShapes.h"

#include "OutlineFingerprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

namespace
{
using GestureShapes::Outline;
using GestureShapes::Point;
using P = GestureShapePreset;

constexpr double pi = 3.141592653589793;

// Also used with numbers that belong to no preset, to reach the fallbacks for unknown ids.
GestureShapePreset idOf (int value) { return static_cast<GestureShapePreset> (value); }

void expectPoint (Point expected, Point actual, float tolerance = 1e-6f)
{
    EXPECT_NEAR (expected.x, actual.x, tolerance);
    EXPECT_NEAR (expected.y, actual.y, tolerance);
}

// Reads the first point before looping, so it must not be called with an empty outline. In this
// rectangle getY is the smallest y and getBottom the largest.
juce::Rectangle<float> boundsOf (const Outline& points)
{
    auto minX = points.front().x, maxX = minX, minY = points.front().y, maxY = minY;
    for (const auto& p : points)
    {
        minX = std::min (minX, p.x);
        maxX = std::max (maxX, p.x);
        minY = std::min (minY, p.y);
        maxY = std::max (maxY, p.y);
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

// Angles start at the positive x axis and turn towards positive y, so polar (90) is (0, 1).
// Working in double keeps the expected points more exact than the float outlines they are compared
// with.
Point polar (double degrees, double radius = 1.0)
{
    const auto a = degrees * pi / 180.0;
    return { static_cast<float> (radius * std::cos (a)), static_cast<float> (radius * std::sin (a)) };
}
} // namespace

TEST (GestureShapes, CatalogueHasItsRowsInMenuOrder)
{
    // The numeric id is written out next to the name, so renumbering a preset fails even if its
    // name and place stay the same.
    struct Row
    {
        int id;
        const char* name;
        const char* category;
    };

    const std::vector<Row> rows {
        { 0, "Square", "Basic" }, { 1, "Triangle", "Basic" }, { 2, "Circle", "Basic" }, { 3, "Diamond", "Basic" },
        { 4, "Star", "Basic" }, { 7, "Heart", "Basic" }, { 24, "Random Polygon", "Basic" },
        { 5, "Figure-8", "Curves" }, { 14, "Infinity", "Curves" }, { 8, "Lissajous 3:2", "Curves" },
        { 10, "Rose (3-petal)", "Curves" }, { 11, "Rose (5-petal)", "Curves" }, { 12, "Spirograph", "Curves" },
        { 13, "Trefoil", "Curves" }, { 6, "Spiral", "Curves" }, { 15, "Double Spiral", "Curves" },
        { 9, "Zig-Zag", "Curves" }, { 22, "Spring", "Curves" },
        { 16, "Flower", "Symbols" }, { 17, "Teardrop", "Symbols" }, { 18, "Crescent Moon", "Symbols" },
        { 19, "Cloud", "Symbols" }, { 20, "Lightning Bolt", "Symbols" }, { 21, "Arrow", "Symbols" },
        { 23, "Helix", "Symbols" }, { 45, "Flying Saucer", "Symbols" },
        { 25, "Pentagon", "Geometric" }, { 26, "Hexagon", "Geometric" }, { 27, "Octagon", "Geometric" },
        { 28, "Pentagram", "Geometric" }, { 29, "Hexagram (Unicursal)", "Geometric" }, { 30, "Heptagram", "Geometric" },
        { 31, "Octagram", "Geometric" }, { 32, "Astroid", "Geometric" }, { 33, "Deltoid", "Geometric" },
        { 34, "Cardioid", "Geometric" }, { 35, "Nephroid", "Geometric" }, { 36, "Squircle", "Geometric" },
        { 37, "Gear", "Geometric" }, { 38, "Cube", "Geometric" },
        { 39, "Square Spiral", "Patterns" }, { 40, "Greek Key", "Patterns" }, { 41, "Koch Snowflake", "Patterns" },
        { 42, "Hilbert Curve", "Patterns" }, { 43, "Sierpinski Arrowhead", "Patterns" }, { 44, "Nested Triangles", "Patterns" },
    };

    const auto& ids = GestureShapes::allPresets();
    ASSERT_EQ (ids.size(), rows.size());
    // The table has to list each preset once: the sizes are checked first because the loop uses
    // one position for both lists.
    ASSERT_EQ (rows.size(), static_cast<std::size_t> (numGestureShapePresets));

    for (std::size_t pos = 0; pos < rows.size(); ++pos)
    {
        SCOPED_TRACE (rows[pos].name);
        // Ids do not follow menu order: Heart is id 7 but stands at position 5, and Random Polygon
        // is id 24 at position 6. Menu position and id must not be used for each other.
        EXPECT_EQ (ids[pos], idOf (rows[pos].id)) << "position " << pos;
        const auto& info = GestureShapes::infoFor (idOf (rows[pos].id));
        EXPECT_EQ (info.id, idOf (rows[pos].id));
        EXPECT_EQ (info.name, juce::String (rows[pos].name));
        EXPECT_EQ (info.category, juce::String (rows[pos].category));
    }

    // The same list object every time: callers may keep a reference.
    EXPECT_EQ (&GestureShapes::allPresets(), &ids);

    EXPECT_EQ (GestureShapes::categories(), juce::StringArray ({ "Basic", "Curves", "Symbols", "Geometric", "Patterns" }));

    // An unknown id is described as the square. Its outline is another matter: fineOutline draws
    // the circle for it.
    for (const auto unknown : { -1, 46, 1000 })
        EXPECT_EQ (GestureShapes::infoFor (idOf (unknown)), GestureShapes::infoFor (P::square)) << unknown;
}

TEST (GestureShapes, OnlyTheListedOutlinesAreOpen)
{
    const std::set<int> open { 6, 9, 15, 22, 38, 39, 40, 42, 43, 44 };

    // The range goes past both ends of the catalogue, so it also shows that unknown ids count as
    // closed, in line with the circle drawn for them.
    for (int id = -2; id < 60; ++id)
        EXPECT_EQ (GestureShapes::isClosed (idOf (id)), open.count (id) == 0) << id;
}

TEST (GestureShapes, ExtentIsTheSmallestBoxOfThePoints)
{
    EXPECT_EQ (GestureShapes::extentOf ({}), GestureShapes::Extent {}) << "no points, no box";
    EXPECT_EQ (GestureShapes::extentOf ({ { 0.5f, -2.0f } }), (GestureShapes::Extent { 0.5f, 0.5f, -2.0f, -2.0f }));
    // The fields are smallest x, largest x, smallest y, largest y. The extremes here come from
    // different points, so a box built from one corner point alone would fail.
    EXPECT_EQ (GestureShapes::extentOf ({ { 1.0f, 3.0f }, { -4.0f, 0.25f }, { 2.5f, -1.0f }, { 0.0f, 0.0f } }),
               (GestureShapes::Extent { -4.0f, 2.5f, -1.0f, 3.0f }));
}

TEST (GestureShapes, EveryOutlineTracesIntoItsRectangle)
{
    // The whole unit square, a tall rectangle away from the centre, and a tiny one near the
    // corner, where rounding matters most.
    const std::vector<juce::Rectangle<float>> targets { { 0.0f, 0.0f, 1.0f, 1.0f }, { 0.3f, 0.1f, 0.2f, 0.6f }, { 0.9f, 0.9f, 0.006f, 0.006f } };

    for (const auto id : GestureShapes::allPresets())
    {
        SCOPED_TRACE (GestureShapes::infoFor (id).name);

        for (const auto& target : targets)
        {
            for (const auto n : { 1, 2, 160, 220, 4000 })
            {
                // The count is taken literally, down to a single point, and applies to open and
                // closed outlines alike.
                const auto points = GestureShapes::trace (id, target, n, 7);
                ASSERT_EQ (points.size(), static_cast<std::size_t> (n));

                for (const auto& p : points)
                {
                    ASSERT_TRUE (std::isfinite (p.x) && std::isfinite (p.y));
                    ASSERT_GE (p.x, target.getX() - 1e-6f);
                    ASSERT_LE (p.x, target.getRight() + 1e-6f);
                    ASSERT_GE (p.y, target.getY() - 1e-6f);
                    ASSERT_LE (p.y, target.getBottom() + 1e-6f);
                }

                // Finely sampled, the outline fills the rectangle on both axes.
                if (n == 4000)
                {
                    // Few points can miss the outermost parts: one point has no width at all. The
                    // 3 percent allowance is for tips that fall between two of the 4000 points.
                    const auto box = boundsOf (points);
                    EXPECT_GT (box.getWidth(), 0.97f * target.getWidth());
                    EXPECT_GT (box.getHeight(), 0.97f * target.getHeight());
                }
            }
        }

        // Stamps the length of a loop in milliseconds, so one loop at 1 kHz becomes one gesture.
        EXPECT_EQ (GestureShapes::trace (id, { 0, 0, 1, 1 }, 60000, 7).size(), 60000u);
    }
}

TEST (GestureShapes, FineOutlinesHaveTheirRuleCountsAndStayFrozen)
{
    struct Row
    {
        GestureShapePreset id;
        // The count is followed by sums over the points. The square shows it: its x values -1, 1,
        // 1, -1, -1 add up to -1, and so do its y values.
        OutlineFingerprint golden; // count from the rules; sums frozen as below
    };

    // Counts are the rules' own: 2001 samples of a parametric outline, 1441 of a loop, n + 1 of a
    // polygon and so on. The sums were frozen after every outline was drawn to a PNG, fine and
    // traced to 220 points, and checked against its name by eye.
    const std::vector<Row> rows {
        { P::square, { 5, -1.000000000, -1.000000000, -8.000000 } },
        { P::triangle, { 4, -0.000000147, 0.999999851, 8.366024 } },
        { P::circle, { 2001, 1.000055366, -0.000000994, -1908856.535172 } },
        { P::diamond, { 5, 0.000000000, 1.000000000, 10.440000 } },
        { P::star, { 11, -0.000000321, 0.999999970, 28.284508 } },
        { P::heart, { 2001, -0.000041876, 5.000283420, -6775593.921438 } },
        { P::randomPolygon, { 17, -0.018686078, -0.985589448, -53.036613 } },
        { P::figureEight, { 2001, -0.000001015, -0.000000994, -2069012.058120 } },
        { P::infinity, { 2001, 1.000055786, -0.000000712, -358483.256876 } },
        { P::lissajous32, { 2001, 1.000057492, -0.000002031, -953925.359155 } },
        { P::rose3, { 2001, 0.000002889, 0.000000001, 477464.082943 } },
        { P::rose5, { 2001, 0.000001243, -0.000002137, -265256.956849 } },
        { P::spirograph, { 2001, 0.000011270, 7.000009716, -1146113.070284 } },
        { P::trefoil, { 2001, -0.000007990, 1.000048786, -1270233.556279 } },
        { P::spiral, { 2001, -16.711567455, 127.323297491, 718497.278589 } },
        { P::doubleSpiral, { 2001, -0.000000586, 0.000001214, 242470.872939 } },
        { P::zigZag, { 13, 0.000000060, 0.000000000, 12.333334 } },
        { P::spring, { 2001, 9723.825565934, 48.843144150, 12766123.090178 } },
        { P::flower, { 2001, 0.906319779, -0.000007621, -1703964.112899 } },
        { P::teardrop, { 2001, -0.000001260, 1.000055366, -285199.134813 } },
        { P::crescentMoon, { 2001, -513.784329946, 0.865944239, -467655.967101 } },
        { P::cloud, { 2001, 62.887537649, 104.134157157, -774509.744154 } },
        { P::lightningBolt, { 8, 0.860000018, 2.160000011, 18.250000 } },
        { P::arrow, { 8, -1.000000000, -0.219999999, -3.200000 } },
        { P::helix, { 2001, -0.999999940, 0.000000356, -153787.721464 } },
        { P::flyingSaucer, { 641, -0.999999841, -65.198893126, 26351.964229 } },
        { P::pentagon, { 6, -0.000000326, 0.999999911, 13.940951 } },
        { P::hexagon, { 7, 0.999999911, -0.000000147, -11.588460 } },
        { P::octagon, { 9, 0.923879623, 0.382683665, -12.710138 } },
        { P::pentagram, { 6, -0.000000147, 1.000000089, 11.312299 } },
        { P::hexagramUnicursal, { 7, -0.000000135, 0.999999911, 13.732048 } },
        { P::heptagram, { 8, -0.000000356, 0.999999508, 14.298841 } },
        { P::octagram, { 9, -0.000000199, 1.000000393, 16.656856 } },
        { P::astroid, { 1441, 1.000035931, -0.000000926, -659326.295883 } },
        { P::deltoid, { 1441, 0.000002311, 3.000108451, 501524.988863 } },
        { P::cardioid, { 1441, 1.000039648, -719.999986340, -2464202.931388 } },
        { P::nephroid, { 1441, 2.000081838, -0.000008697, -2638747.290336 } },
        { P::squircle, { 1441, 0.999937769, 0.000118404, -1185462.358069 } },
        { P::gear, { 51, 0.149905883, 0.785829145, 199.512754 } },
        { P::cube, { 11, -0.000000079, -0.000000030, -18.339750 } },
        { P::squareSpiral, { 18, -1.000000000, 0.000000000, 19.000000 } },
        { P::greekKey, { 20, 120.000000000, 27.000000000, 2508.000000 } },
        { P::kochSnowflake, { 193, -0.000007419, 0.999990102, 5002.173376 } },
        { P::hilbertCurve, { 64, 224.000000000, 224.000000000, 31304.000000 } },
        { P::sierpinskiArrowhead, { 82, 40.999999989, -23.382680941, -778.893513 } },
        { P::nestedTriangles, { 16, 0.000000000, 2.800000042, 61.824872 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (GestureShapes::infoFor (row.id).name);
        // Counts follow from how an outline is built. The gear has 10 teeth of 5 points and a
        // closing point, 51; the Koch snowflake has 3 sides split into 4 three times over, 192
        // edges and so 193 points; the open Hilbert curve has one point per cell of an 8 by 8
        // grid, 64.
        const auto points = GestureShapes::fineOutline (row.id, 1);
        expectFingerprint (points, row.golden);
        // The same id and seed must give identical points, compared with == and not within a
        // tolerance.
        EXPECT_EQ (points, GestureShapes::fineOutline (row.id, 1));
    }
}

TEST (GestureShapes, TracedOutlinesStayFrozen)
{
    struct Row
    {
        GestureShapePreset id;
        OutlineFingerprint golden;
    };

    // Into (0.1, 0.2, 0.7, 0.6) at 220 points, the shape tool's preview; frozen after the traced
    // sheet was looked at. The mean of a symmetric outline is the rectangle's centre (0.45, 0.5),
    // so its sums are near 220 times that.
    const std::vector<Row> rows {
       { P::circle, { 220, 99.000031330, 110.000007436, 40255.677071 } },
       { P::randomPolygon, { 220, 99.321226045, 109.534830853, 45620.767263 } },
       { P::spring, { 220, 102.358711518, 112.187005535, 50877.162223 } },
       { P::hilbertCurve, { 220, 98.999999732, 110.458972082, 50082.653189 } },
       { P::flyingSaucer, { 220, 98.998682238, 98.818119049, 49499.539510 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (GestureShapes::infoFor (row.id).name);
        const auto points = GestureShapes::trace (row.id, { 0.1f, 0.2f, 0.7f, 0.6f }, 220, 1);
        // Lopsided outlines have sums away from the centre value: the spring's x sum 102.36 over
        // 220 points is a mean of about 0.465 instead of 0.45.
        expectFingerprint (points, row.golden);
        EXPECT_EQ (points, GestureShapes::trace (row.id, { 0.1f, 0.2f, 0.7f, 0.6f }, 220, 1));
    }
}

TEST (GestureShapes, ListedOutlinesHaveTheirPoints)
{
    struct Row
    {
        GestureShapePreset id;
        Outline expected;
    };

    // Half the square root of 3, the x of a unit triangle's lower corners: polar (330) is (0.866,
    // -0.5). The nested triangles use it scaled by 1, 0.8, 0.6 and 0.4.
    const auto s = 0.8660254f;
    const std::vector<Row> rows {
        { P::square, { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 }, { -1, -1 } } },
        { P::triangle, { polar (90), polar (210), polar (330), polar (90) } },
        { P::diamond, { { 0, 1 }, { -0.72f, 0 }, { 0, -1 }, { 0.72f, 0 }, { 0, 1 } } },
        { P::lightningBolt, { { 0.15f, 1 }, { 0.62f, 1 }, { 0.22f, 0.18f }, { 0.58f, 0.18f }, { -0.38f, -1 }, { -0.06f, -0.1f }, { -0.42f, -0.1f }, { 0.15f, 1 } } },
        { P::arrow, { { -1, -0.22f }, { 0.25f, -0.22f }, { 0.25f, -0.58f }, { 1, 0 }, { 0.25f, 0.58f }, { 0.25f, 0.22f }, { -1, 0.22f }, { -1, -0.22f } } },
        { P::hexagramUnicursal, { polar (90), polar (210), polar (30), polar (270), polar (150), polar (330), polar (90) } },
        { P::cube, { polar (150), polar (90), polar (30), { 0, 0 }, polar (270), polar (210), polar (150), { 0, 0 }, polar (270), polar (330), polar (30) } },
        { P::nestedTriangles, { { 0, 1 }, { -s, -0.5f }, { s, -0.5f }, { 0, 1 },
                                { 0, 0.8f }, { -0.8f * s, -0.4f }, { 0.8f * s, -0.4f }, { 0, 0.8f },
                                { 0, 0.6f }, { -0.6f * s, -0.3f }, { 0.6f * s, -0.3f }, { 0, 0.6f },
                                { 0, 0.4f }, { -0.4f * s, -0.2f }, { 0.4f * s, -0.2f }, { 0, 0.4f } } },
        { P::zigZag, { { -1, 0 }, { -5 / 6.0f, 1 }, { -4 / 6.0f, 0 }, { -0.5f, -1 }, { -2 / 6.0f, 0 }, { -1 / 6.0f, 1 }, { 0, 0 },
                       { 1 / 6.0f, -1 }, { 2 / 6.0f, 0 }, { 0.5f, 1 }, { 4 / 6.0f, 0 }, { 5 / 6.0f, -1 }, { 1, 0 } } },
        { P::squareSpiral, { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 }, { -1, -0.75f },
                             { 0.75f, -0.75f }, { 0.75f, 0.75f }, { -0.75f, 0.75f }, { -0.75f, -0.5f },
                             { 0.5f, -0.5f }, { 0.5f, 0.5f }, { -0.5f, 0.5f }, { -0.5f, -0.25f },
                             { 0.25f, -0.25f }, { 0.25f, 0.25f }, { -0.25f, 0.25f }, { -0.25f, 0 }, { 0, 0 } } },
        { P::greekKey, { { 0, 0 }, { 0, 3 }, { 3, 3 }, { 3, 1 }, { 1, 1 }, { 1, 0 },
                         { 4, 0 }, { 4, 3 }, { 7, 3 }, { 7, 1 }, { 5, 1 }, { 5, 0 },
                         { 8, 0 }, { 8, 3 }, { 11, 3 }, { 11, 1 }, { 9, 1 }, { 9, 0 }, { 12, 0 }, { 12, 3 } } },
        { P::pentagon, { polar (90), polar (162), polar (234), polar (306), polar (378), polar (90) } },
        { P::hexagon, { polar (0), polar (60), polar (120), polar (180), polar (240), polar (300), polar (0) } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (GestureShapes::infoFor (row.id).name);
        // The order of the points matters as much as their place, since it is the path the gesture
        // takes. The cube, for example, is one line that passes through its centre twice and ends
        // at polar (30), not where it began.
        const auto points = GestureShapes::fineOutline (row.id, 1);
        // Stops here on a different count, because the loop indexes the expected list with the
        // outline's size.
        ASSERT_EQ (points.size(), row.expected.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            expectPoint (row.expected[i], points[i], 2e-6f);
    }
}

TEST (GestureShapes, StarAndGearAlternateTheirRadii)
{
    const auto star = GestureShapes::fineOutline (P::star, 1);
    ASSERT_EQ (star.size(), 11u);
    // Points are 36 degrees apart from the top, with tips at radius 1 on even indices and notches
    // at 0.4 on odd ones. Point 1 is therefore at 126 degrees and radius 0.4. The eleventh point
    // closes the outline.
    for (std::size_t i = 0; i < 10; ++i)
        expectPoint (polar (36.0 * static_cast<double> (i) + 90.0, i % 2 == 0 ? 1.0 : 0.4), star[i], 2e-6f);
    EXPECT_EQ (star.back(), star.front());

    const auto gear = GestureShapes::fineOutline (P::gear, 1);
    ASSERT_EQ (gear.size(), 51u);
    for (std::size_t tooth = 0; tooth < 10; ++tooth)
    {
        const auto a = 36.0 * static_cast<double> (tooth) + 90.0;
        // Five points make a tooth, given as angles from its middle and matched by position with
        // the radii below. Tooth 0 is centred on 90 degrees: it rises between 79.2 and 83.88,
        // stays at radius 1 up to 96.12, is back at 0.8 by 100.8, and has one more point at 108,
        // halfway to the next tooth.
        const double offsets[] = { -10.8, -6.12, 6.12, 10.8, 18.0 };
        const double radii[] = { 0.8, 1.0, 1.0, 0.8, 0.8 };
        for (std::size_t k = 0; k < 5; ++k)
            expectPoint (polar (a + offsets[k], radii[k]), gear[5 * tooth + k], 3e-6f);
    }
    EXPECT_EQ (gear.back(), gear.front());
}

TEST (GestureShapes, HilbertCurveVisitsEveryCellOnceByNeighbours)
{
    const auto curve = GestureShapes::fineOutline (P::hilbertCurve, 1);
    ASSERT_EQ (curve.size(), 64u);

    // Fixes the curve's orientation, which the checks below would not: a rotated or mirrored curve
    // also visits each cell by neighbours.
    const Outline start { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 }, { 2, 0 } };
    EXPECT_EQ (Outline (curve.begin(), curve.begin() + 5), start);
    EXPECT_EQ (curve.back(), Point (7, 0));

    std::set<std::pair<float, float>> cells;
    for (std::size_t i = 0; i < curve.size(); ++i)
    {
        cells.insert ({ curve[i].x, curve[i].y });
        EXPECT_TRUE (curve[i].x >= 0 && curve[i].x <= 7 && curve[i].y >= 0 && curve[i].y <= 7);
        if (i > 0)
        {
            // The x and y steps together must measure 1. A move to a diagonal cell would give 2,
            // and staying in place 0.
            EXPECT_FLOAT_EQ (std::abs (curve[i].x - curve[i - 1].x) + std::abs (curve[i].y - curve[i - 1].y), 1.0f) << i;
        }
    }
    // 64 different entries for 64 points mean that no cell was visited twice.
    EXPECT_EQ (cells.size(), 64u);
}

TEST (GestureShapes, ParametricOutlinesFollowTheirFormulas)
{
    struct Row
    {
        GestureShapePreset id;
        // Takes t from 0 to 1 along the outline and returns the point before it is fitted into any
        // rectangle.
        std::function<std::pair<double, double> (double t)> rule; // in double, from the formulas
    };

    const auto twoPi = 2 * pi;
    const std::vector<Row> rows {
        { P::circle, [=] (double t) { return std::pair { std::cos (twoPi * t), std::sin (twoPi * t) }; } },
        { P::heart, [=] (double t)
          {
              // At t = 0 the y terms are 13 - 5 - 2 - 1 = 5, so the heart starts in the notch at
              // (0, 5). The outline keeps this large scale and leaves the fitting to trace.
              const auto th = twoPi * t;
              return std::pair { 16 * std::pow (std::sin (th), 3), 13 * std::cos (th) - 5 * std::cos (2 * th) - 2 * std::cos (3 * th) - std::cos (4 * th) };
          } },
        { P::figureEight, [=] (double t) { return std::pair { 0.5 * std::sin (2 * twoPi * t), std::sin (twoPi * t) }; } },
        { P::infinity, [=] (double t)
          {
              const auto th = twoPi * t, d = 1 + std::sin (th) * std::sin (th);
              return std::pair { std::cos (th) / d, std::sin (th) * std::cos (th) / d };
          } },
        { P::lissajous32, [=] (double t) { return std::pair { std::cos (3 * twoPi * t), std::sin (2 * twoPi * t) }; } },
        { P::rose3, [=] (double t)
          {
              // Half a turn is enough: with an odd petal count the radius goes negative part of
              // the way and draws the remaining petals on the opposite side. The shift by pi / 2
              // points one petal straight up, as the radius is 1 there.
              const auto phi = pi * t, r = std::cos (3 * (phi - pi / 2));
              return std::pair { r * std::cos (phi), r * std::sin (phi) };
          } },
        { P::rose5, [=] (double t)
          {
              const auto phi = pi * t, r = std::cos (5 * (phi - pi / 2));
              return std::pair { r * std::cos (phi), r * std::sin (phi) };
          } },
        { P::spirograph, [=] (double t)
          {
              // Three turns of u are needed to close the curve, since the 2u / 3 terms then
              // complete exactly two turns. It starts at (0, 2 + 5) = (0, 7).
              const auto u = 3 * twoPi * t;
              return std::pair { 5 * std::sin (2 * u / 3) - 2 * std::sin (u), 2 * std::cos (u) + 5 * std::cos (2 * u / 3) };
          } },
        { P::trefoil, [=] (double t)
          {
              const auto th = twoPi * t;
              return std::pair { std::sin (th) + 2 * std::sin (2 * th), 2 * std::cos (2 * th) - std::cos (th) };
          } },
        { P::spiral, [=] (double t) { return std::pair { t * std::cos (2.5 * twoPi * t), t * std::sin (2.5 * twoPi * t) }; } },
        { P::doubleSpiral, [=] (double t)
          {
              // s goes from -1 through 0 to 1, so the path winds in 1.6 turns, crosses the centre
              // at t = 0.5 and winds out again. The angle depends on the size of s only, which
              // makes the second arm the first one turned by half a turn.
              const auto s = 2 * t - 1, a = 1.6 * std::abs (s) * twoPi;
              return std::pair { s * std::cos (a), s * std::sin (a) };
          } },
        { P::spring, [=] (double t)
          {
              // The factor is 14.5 pi, so the angle runs from pi / 2 to 15 pi, or 7.25 turns. The
              // 0.2 * a term moves the loops along x, and the ends differ, which is why this
              // outline is open.
              const auto a = 45.553093 * t + pi / 2;
              return std::pair { 0.2 * a - 0.45 * std::sin (a), -1.1 * std::cos (a) };
          } },
        { P::flower, [=] (double t)
          {
              // The absolute cosine repeats every 72 degrees, which gives five petals between
              // radius 0.68 and 1, one of them pointing up.
              const auto th = twoPi * t, r = 0.68 + 0.32 * std::abs (std::cos (2.5 * (th - pi / 2)));
              return std::pair { r * std::cos (th), r * std::sin (th) };
          } },
        { P::teardrop, [=] (double t)
          {
              const auto th = twoPi * t;
              return std::pair { 0.8 * std::sin (th) * std::sin (th / 2), std::cos (th) };
          } },
        { P::crescentMoon, [=] (double t)
          {
              if (t < 0.5)
              {
                  // The outer arc starts at 60 degrees on the unit circle and sweeps 240 degrees,
                  // to 300 degrees.
                  const auto a = 2 * t * 4.1887903 + 1.0471976;
                  return std::pair { std::cos (a), std::sin (a) };
              }
              // The inner arc is centred on (0.42, 0) and runs the other way. Its radius reaches
              // the horn: 0.08 to the right of 0.42 is 0.5, at a height of 0.866, the same point
              // where the outer arc ends.
              const auto r = std::hypot (0.08, 0.86602545), a = 4.804504 - 2 * (t - 0.5) * 3.3258224;
              return std::pair { 0.42 + r * std::cos (a), r * std::sin (a) };
          } },
        { P::helix, [=] (double t)
          {
              if (t < 0.5)
              {
                  // The first half goes from u = -1 to 1 along one wave of two periods, and the
                  // second comes back along the same wave upside down. Both are at height 0 at
                  // either end, so the strands join.
                  const auto u = 4 * t - 1;
                  return std::pair { u, 0.32 * std::sin (twoPi * (1 + u)) };
              }
              const auto u = 3 - 4 * t;
              return std::pair { u, -0.32 * std::sin (twoPi * (1 + u)) };
          } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (GestureShapes::infoFor (row.id).name);
        const auto points = GestureShapes::fineOutline (row.id, 1);
        ASSERT_EQ (points.size(), 2001u);

        const auto box = boundsOf (points);
        // Float error grows with the coordinates, so the tolerance scales with the largest one but
        // does not drop below 2e-5. The heart, whose x reaches 16, is allowed at least 3.2e-4.
        const auto tolerance = 2e-5f * std::max ({ 1.0f, std::abs (box.getRight()), std::abs (box.getX()), std::abs (box.getBottom()), std::abs (box.getY()) });

        // Checks 69 samples spread over the outline. The 2001 points include both ends, so point i
        // belongs to t = i / 2000.
        for (std::size_t i = 0; i <= 2000; i += 29)
        {
            const auto [x, y] = row.rule (static_cast<double> (i) / 2000.0);
            expectPoint ({ static_cast<float> (x), static_cast<float> (y) }, points[i], tolerance);
        }
    }

    // Ids outside the catalogue draw the circle.
    EXPECT_EQ (GestureShapes::fineOutline (idOf (46), 1), GestureShapes::fineOutline (P::circle, 1));
    EXPECT_EQ (GestureShapes::fineOutline (idOf (-3), 1), GestureShapes::fineOutline (P::circle, 1));
}

TEST (GestureShapes, CrescentArcsMeetAtBothHorns)
{
    const auto points = GestureShapes::fineOutline (P::crescentMoon, 1);
    ASSERT_EQ (points.size(), 2001u);
    // Sample 1000 (t = 0.5) starts the inner arc where the outer one, just before it, ends.
    expectPoint (points[999], points[1000], 0.01f);
    // The lower horn, at 300 degrees on the unit circle. The check after it covers the upper horn,
    // where the inner arc returns to the first point.
    expectPoint ({ 0.5f, -0.8660254f }, points[1000], 2e-3f);
    expectPoint (points.front(), points.back(), 2e-3f);
}

TEST (GestureShapes, CloudPointsLieOnTheCloudsEdge)
{
    // Tells whether a point is in the cloud: four overlapping disks and a box that fills the space
    // between them, with nothing below the flat base at -0.38.
    const auto inside = [] (Point p)
    {
        if (p.y < -0.38f)
            return false;
        // Each row holds centre x, centre y and the squared radius, so no square root is needed:
        // 0.1089 stands for a radius of 0.33.
        const float disks[4][3] = { { -0.62f, -0.05f, 0.1089f }, { -0.18f, 0.22f, 0.2116f }, { 0.34f, 0.18f, 0.16f }, { 0.7f, -0.08f, 0.09f } };
        for (const auto& d : disks)
            if ((p.x - d[0]) * (p.x - d[0]) + (p.y - d[1]) * (p.y - d[1]) <= d[2])
                return true;
        return p.x >= -0.62f && p.x <= 0.7f && p.y <= 0.0f;
    };

    const auto points = GestureShapes::fineOutline (P::cloud, 1);
    ASSERT_EQ (points.size(), 2001u);
    const Point centre { 0.04f, -0.02f };

    for (const auto& p : points)
    {
        // Moves the point 0.001 further from the centre along the same ray. If the point itself is
        // inside and the moved one is outside, the point lies within 0.001 of the edge.
        const auto out = centre + (p - centre) * (1.0f + 1e-3f / (p - centre).getDistanceFromOrigin());
        EXPECT_TRUE (inside (p));
        EXPECT_FALSE (inside (out));
    }

    // The flat base is the lowest part.
    EXPECT_NEAR (boundsOf (points).getY(), -0.38f, 1e-4f);
}

TEST (GestureShapes, FlyingSaucerIsOneClosedHullWithLightsAndDome)
{
    const auto saucer = GestureShapes::fineOutline (P::flyingSaucer, 1);
    ASSERT_EQ (saucer.size(), 641u);
    // The outline starts and ends at the hull's left rim and includes the closing point.
    expectPoint ({ -1, 0 }, saucer.front());
    expectPoint (saucer.front(), saucer.back(), 1e-6f);

    // The lights hang 0.08 below the hull at their centres, and the dome rises 0.44 above its base.
    const auto box = boundsOf (saucer);
    EXPECT_NEAR (box.getY(), -0.28f - 0.08f, 1e-4f);
    // getBottom is the largest y, which for these outlines is the top of the dome, about 0.642.
    // The lowest light gives the smallest y, -0.36.
    EXPECT_NEAR (box.getBottom(), 0.20163332f + 0.44f, 1e-4f);
    EXPECT_NEAR (box.getX(), -1.0f, 1e-6f);
    EXPECT_NEAR (box.getRight(), 1.0f, 1e-6f);

    // No jumps: the longest steps are where the hull turns steeply at its rim.
    for (std::size_t i = 1; i < saucer.size(); ++i)
        EXPECT_LT (saucer[i].getDistanceFrom (saucer[i - 1]), 0.04f) << i;
}

TEST (GestureShapes, OnlyRandomPolygonDependsOnTheSeed)
{
    for (const auto id : GestureShapes::allPresets())
    {
        if (id == P::randomPolygon)
            continue;
        SCOPED_TRACE (GestureShapes::infoFor (id).name);
        // Other presets must ignore the seed entirely, so two seeds far apart, one of them
        // negative, have to give equal points.
        EXPECT_EQ (GestureShapes::fineOutline (id, 1), GestureShapes::fineOutline (id, -987654321));
    }

    // Seeded as the geometric outlines' bake golden: one SplitMix64 step, drawn at t = 1.
    expectFingerprint (GestureShapes::fineOutline (P::randomPolygon, 2), { 10, 0.089993373, 0.730576757, 16.772970 });
    // Freezes the mapping from seed to polygon. Anything that stores a seed to get its shape back
    // depends on it.
    expectFingerprint (GestureShapes::fineOutline (P::randomPolygon, 3), { 10, -0.977422327, 0.027108371, 10.847815 });

    std::set<std::size_t> counts;
    for (std::int64_t seed = 0; seed < 50; ++seed)
    {
        const auto a = GestureShapes::fineOutline (P::randomPolygon, seed);
        EXPECT_EQ (a, GestureShapes::fineOutline (P::randomPolygon, seed));
        // Neighbouring seeds must already give different polygons, so counting a seed up by one is
        // enough for a new shape.
        EXPECT_NE (a, GestureShapes::fineOutline (P::randomPolygon, seed + 1));
        EXPECT_EQ (a.front(), a.back());
        counts.insert (a.size());
    }
    // The number of corners is random too: 50 seeds have to give at least six different point
    // counts.
    EXPECT_GT (counts.size(), 5u);
}

TEST (GestureShapes, TraceFillsTheRectangleAndResamplesByLength)
{
    // The circle starts at angle 0, so four even steps land on the quarter points.
    const auto circle = GestureShapes::trace (P::circle, { 0.25f, 0.25f, 0.5f, 0.5f }, 4, 1);
    // The circle has its centre at (0.5, 0.5) and a radius of 0.25 here. The second point has the
    // larger y, so trace keeps the outline's y direction and does not turn it over.
    const Outline quarters { { 0.75f, 0.5f }, { 0.5f, 0.75f }, { 0.25f, 0.5f }, { 0.5f, 0.25f } };
    ASSERT_EQ (circle.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        expectPoint (quarters[i], circle[i], 1e-5f);

    // Open: the first and the last fine points are the first and the last results.
    const auto spiral = GestureShapes::trace (P::squareSpiral, { 0, 0, 1, 1 }, 100, 1);
    // The spiral's own corner (-1, -1) lands on the rectangle's origin and its inner end (0, 0) on
    // the middle.
    expectPoint ({ 0, 0 }, spiral.front());
    expectPoint ({ 0.5f, 0.5f }, spiral.back());

    // Closed: the last result is a spacing short of the start (the square's perimeter is 4, so
    // 8 points lie half a side apart and the last one is halfway up the left side).
    const auto square = GestureShapes::trace (P::square, { 0, 0, 1, 1 }, 8, 1);
    ASSERT_EQ (square.size(), 8u);
    expectPoint ({ 0, 0 }, square.front());
    expectPoint ({ 0, 0.5f }, square.back(), 1e-6f);

    // Reaching past 1 clamps the part outside.
    const auto clamped = GestureShapes::trace (P::square, { 0.5f, 0.5f, 1.0f, 1.0f }, 400, 1);
    // The square was fitted to 0.5..1.5, so its right and bottom parts are pressed onto 1. Its
    // left side stays exactly at 0.5, which shows that clamping does not shift or rescale the
    // rest.
    const auto box = boundsOf (clamped);
    EXPECT_EQ (box.getRight(), 1.0f);
    EXPECT_EQ (box.getBottom(), 1.0f);
    EXPECT_EQ (box.getX(), 0.5f);

    EXPECT_TRUE (GestureShapes::trace (P::circle, { 0, 0, 1, 1 }, 0, 1).empty());
    EXPECT_TRUE (GestureShapes::trace (P::circle, { 0, 0, 1, 1 }, -5, 1).empty());
    // Requests beyond the gesture limit are cut down to it, so a traced outline fits into one
    // gesture. Zero or negative counts give an empty outline.
    EXPECT_EQ (GestureShapes::trace (P::circle, { 0, 0, 1, 1 }, 1000000, 1).size(), static_cast<std::size_t> (GestureData::maxSamples));
}

TEST (GestureShapes, TraceOfABadRectangleStaysInTheUnitSquare)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    // Not-a-number or infinite values in position, size or both, and a rectangle without size. The
    // outcome for the first three is left open apart from its range.
    for (const auto& target : { juce::Rectangle<float> (nan, 0.2f, 0.5f, 0.5f), juce::Rectangle<float> (0.1f, 0.1f, nan, inf),
                                juce::Rectangle<float> (-inf, 0.0f, inf, 2.0f), juce::Rectangle<float> (0.4f, 0.4f, 0.0f, 0.0f) })
    {
        for (const auto& p : GestureShapes::trace (P::heart, target, 50, 1))
        {
            // Written as a positive range check because comparisons with NaN are false, so a NaN
            // coordinate fails here as well.
            ASSERT_TRUE (p.x >= 0.0f && p.x <= 1.0f) << p.x;
            ASSERT_TRUE (p.y >= 0.0f && p.y <= 1.0f) << p.y;
        }
    }

    // A rectangle without size puts every point on its corner.
    for (const auto& p : GestureShapes::trace (P::heart, { 0.4f, 0.3f, 0.0f, 0.0f }, 10, 1))
        EXPECT_EQ (p, Point (0.4f, 0.3f));
}

TEST (GestureShapes, ResampleEvenlyHandlesItsEdges)
{
    EXPECT_TRUE (GestureShapes::resampleEvenly ({}, 10, true).empty());
    EXPECT_TRUE (GestureShapes::resampleEvenly ({ { 0, 0 }, { 1, 0 } }, 0, false).empty());

    // No length: copies of the first point.
    EXPECT_EQ (GestureShapes::resampleEvenly ({ { 0.3f, 0.4f }, { 0.3f, 0.4f } }, 5, false), Outline (5, Point (0.3f, 0.4f)));
    EXPECT_EQ (GestureShapes::resampleEvenly ({ { 0.3f, 0.4f } }, 3, true), Outline (3, Point (0.3f, 0.4f)));

    // One open point is the start.
    EXPECT_EQ (GestureShapes::resampleEvenly ({ { 0, 0 }, { 1, 0 } }, 1, false), Outline (1, Point (0, 0)));

    // Even by length, not by vertex: a long and a short segment, with a zero-length one between.
    const Outline polyline { { 0, 0 }, { 3, 0 }, { 3, 0 }, { 3, 1 } };
    // The path is 4 long, and five open points leave four gaps, so they are 1 apart. The repeated
    // corner at (3, 0) adds no length and must not cause a division by zero.
    const auto open = GestureShapes::resampleEvenly (polyline, 5, false);
    const Outline expectedOpen { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 3, 1 } };
    ASSERT_EQ (open.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        expectPoint (expectedOpen[i], open[i]);

    // Closed, the same length is divided by the number of points: 4 / 4 = 1, and the end point is
    // left out. No edge back to the start is added, so callers pass closed outlines with their
    // first point repeated at the end.
    const auto closed = GestureShapes::resampleEvenly (polyline, 4, true);
    const Outline expectedClosed { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } };
    for (std::size_t i = 0; i < 4; ++i)
        expectPoint (expectedClosed[i], closed[i]);

    // NaN in the input gives no scatter of values, only what the first point holds.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // One NaN makes the total length NaN, which has to be handled like no length at all.
    const auto bad = GestureShapes::resampleEvenly ({ { 0, 0 }, { nan, 1 }, { 1, 1 } }, 4, false);
    EXPECT_EQ (bad, Outline (4, Point (0, 0)));
}
