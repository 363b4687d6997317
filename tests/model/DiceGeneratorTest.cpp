#include "model/DiceGenerator.h"

#include "DiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace DiceGenerator;
using DiceTestSupport::fingerprint;

constexpr DiceStyle allStyles[] = { DiceStyle::stepped, DiceStyle::line, DiceStyle::mix, DiceStyle::polygon, DiceStyle::curves };

GestureMorph figureMorph (DiceFigures::FigureKind kind, std::array<float, 3> params)
{
    GestureMorph morph;
    morph.composition.kind = DiceComposer::ElementKind::shape;
    morph.composition.figure.kind = kind;
    morph.composition.figureParams = params;
    return morph;
}

struct Box
{
    float minX = 1.0e9f, maxX = -1.0e9f, minY = 1.0e9f, maxY = -1.0e9f;

    explicit Box (const GestureData& g)
    {
        for (int i = 0; i < g.size(); ++i)
        {
            const auto k = static_cast<std::size_t> (i);
            minX = std::min (minX, g.x[k]);
            maxX = std::max (maxX, g.x[k]);
            minY = std::min (minY, g.y[k]);
            maxY = std::max (maxY, g.y[k]);
        }
    }

    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
};

void expectOneStrokeOnThePad (const GestureData& g, int samples)
{
    ASSERT_EQ (g.size(), samples);
    ASSERT_EQ (g.strokeStartIndices(), std::vector<int> { 0 });

    for (int i = 0; i < g.size(); ++i)
    {
        const auto k = static_cast<std::size_t> (i);
        ASSERT_TRUE (g.x[k] >= 0.0f && g.x[k] <= 1.0f) << i; // false for NaN too
        ASSERT_TRUE (g.y[k] >= 0.0f && g.y[k] <= 1.0f) << i;
    }
}
} // namespace

TEST (DiceGenerator, EveryStyleDrawsACompleteGestureOnThePad)
{
    for (const auto style : allStyles)
    {
        for (int seed = 0; seed < 300; ++seed)
        {
            SCOPED_TRACE (testing::Message() << DiceStyleText::toText (style) << " seed " << seed);
            const GestureMorph morph { DiceComposer::compose (seed * 104729, style == DiceStyle::curves ? DiceStyle::mix : style) };
            const auto n = 2 + (seed * 37) % 3000;

            for (const auto t : { 0.0f, 0.37f, 1.0f })
            {
                const auto g = gestureAt (morph, t, n);
                expectOneStrokeOnThePad (g, n);

                // The larger side spans 0.84 of the pad (resampling may cut a corner by a little).
                const Box box (g);
                const auto larger = std::max (box.width(), box.height());
                ASSERT_LE (larger, 0.84f + 1.0e-5f);
                ASSERT_GE (box.minX, 0.08f - 1.0e-5f);
                ASSERT_LE (box.maxY, 0.92f + 1.0e-5f);

                if (n >= 2000)
                {
                    ASSERT_GE (larger, 0.8f);
                }
            }
        }
    }
}

TEST (DiceGenerator, SampleCountIsClampedTo2Through60000)
{
    const GestureMorph morph { DiceComposer::compose (9, DiceStyle::mix) };

    for (const auto& [n, expected] : { std::pair { -5, 2 }, { 0, 2 }, { 1, 2 }, { 2, 2 }, { 60000, 60000 }, { 60001, 60000 }, { 1 << 30, 60000 } })
    {
        SCOPED_TRACE (n);
        expectOneStrokeOnThePad (gestureAt (morph, 0.5f, n), expected);
    }

    expectOneStrokeOnThePad (rollStartingCurve (9, 1), 2);
    expectOneStrokeOnThePad (rollStartingCurve (9, 70000), 60000);

    // A composition that draws nothing (a kind no roll makes) still gives the samples, a still pen
    // at the centre.
    GestureMorph invalid;
    invalid.composition.kind = static_cast<DiceComposer::ElementKind> (13);
    invalid.composition.main.kind = invalid.composition.kind;
    const auto still = gestureAt (invalid, 1.0f, 50);
    expectOneStrokeOnThePad (still, 50);
    EXPECT_EQ (still.x, std::vector<float> (50, 0.5f));
    EXPECT_EQ (still.y, std::vector<float> (50, 0.5f));

    // t outside 0..1 (or NaN) draws as the nearer end.
    EXPECT_EQ (gestureAt (morph, -1.0f, 300), gestureAt (morph, 0.0f, 300));
    EXPECT_EQ (gestureAt (morph, 4.0f, 300), gestureAt (morph, 1.0f, 300));
    EXPECT_EQ (gestureAt (morph, std::nanf (""), 300), gestureAt (morph, 0.0f, 300));
}

TEST (DiceGenerator, CircleFigureIsRoundAtTheStartAndGrowsLobes)
{
    const auto morph = figureMorph (DiceFigures::FigureKind::circle, { 0.99f, 0.3f, 0.99f });

    auto radii = [] (const GestureData& g)
    {
        std::vector<float> r;

        for (int i = 0; i < g.size(); ++i)
            r.push_back (std::hypot (g.x[static_cast<std::size_t> (i)] - 0.5f, g.y[static_cast<std::size_t> (i)] - 0.5f));

        return r;
    };

    for (const auto r : radii (gestureAt (morph, 0.0f, 1000)))
        ASSERT_NEAR (r, 0.42f, 1.0e-4f);

    // Depth 0.4 at t = 1 with p2 near 1: the radius swings by up to 0.4 of its size.
    const auto lobed = radii (gestureAt (morph, 1.0f, 1000));
    const auto [lo, hi] = std::minmax_element (lobed.begin(), lobed.end());
    EXPECT_GT (*hi / *lo, 1.3f / 0.7f);
    EXPECT_LT (*hi / *lo, 1.4f / 0.6f);
}

TEST (DiceGenerator, RectangleFigureFlattensAsTheDragGoesOn)
{
    for (int i = 0; i < 40; ++i)
    {
        const auto p0 = static_cast<float> (i % 2) * 0.6f;
        const auto p1 = static_cast<float> (i) / 40.0f;
        const auto p2 = static_cast<float> ((i * 7) % 40) / 40.0f;
        SCOPED_TRACE (testing::Message() << p0 << " " << p1 << " " << p2);
        const auto morph = figureMorph (DiceFigures::FigureKind::rectangle, { p0, p1, p2 });

        for (const auto& [t, lo, hi] : { std::tuple { 0.0f, 0.6f, 1.0f }, { 1.0f, 0.36f, 0.6f } })
        {
            const Box box (gestureAt (morph, t, 4000));
            const auto aspect = std::min (box.width(), box.height()) / std::max (box.width(), box.height());
            EXPECT_GE (aspect, lo - 3.0e-3f);
            EXPECT_LE (aspect, hi + 3.0e-3f);
            EXPECT_EQ (box.width() >= box.height(), p0 < 0.5f);
        }
    }
}

TEST (DiceGenerator, ClosedFiguresAreResampledAsLoopsAndOpenPathsEndToEnd)
{
    // A closed loop stops one spacing short of its start; an open path reaches its far end.
    const auto loop = gestureAt (figureMorph (DiceFigures::FigureKind::circle, { 0.1f, 0.2f, 0.3f }), 0.0f, 100);
    const auto spacing = std::hypot (loop.x[1] - loop.x[0], loop.y[1] - loop.y[0]);
    EXPECT_NEAR (std::hypot (loop.x.back() - loop.x.front(), loop.y.back() - loop.y.front()), spacing, 1.0e-4f);

    GestureMorph arc;
    arc.composition.kind = DiceComposer::ElementKind::arc;
    arc.composition.main.kind = DiceComposer::ElementKind::arc;
    arc.composition.main.from = { -1.0f, 0.0f };
    arc.composition.main.to = { 1.0f, 0.0f };
    arc.composition.main.amplitude = 0.5f;
    const auto open = gestureAt (arc, 1.0f, 100);
    EXPECT_NEAR (open.x.front(), 0.08f, 1.0e-5f);
    EXPECT_NEAR (open.x.back(), 0.92f, 1.0e-5f);
    EXPECT_NEAR (open.y.front(), open.y.back(), 1.0e-6f);

    // Mirrored and turned a quarter counter-clockwise: the arc bulges left and starts at the top.
    arc.composition.mirrored = true;
    arc.composition.quarterTurns = 1;
    const auto turned = gestureAt (arc, 1.0f, 100);
    EXPECT_NEAR (turned.y.front(), 0.92f, 1.0e-5f);
    EXPECT_NEAR (turned.y.back(), 0.08f, 1.0e-5f);
    EXPECT_LT (turned.x[50], turned.x.front());
}

TEST (DiceGenerator, SecondElementContinuesFromTheFirstsEnd)
{
    GestureMorph morph;
    auto& c = morph.composition;
    c.kind = DiceComposer::ElementKind::arc;
    c.main.kind = DiceComposer::ElementKind::arc;
    c.main.from = { -1.0f, 0.0f };
    c.main.to = { 1.0f, 0.0f };
    c.main.amplitude = 0.5f;
    c.hasSecond = true;
    c.second = c.main;
    c.second.from = { 1.0f, 0.0f }; // back the way it came, bulging the other way
    c.second.to = { -1.0f, 0.0f };

    // Both arcs share their ends: the path is a closed lens, resampled as a loop.
    const auto g = gestureAt (morph, 1.0f, 400);
    const Box box (g);
    EXPECT_NEAR (box.width(), 0.84f, 1.0e-3f);
    EXPECT_NEAR (box.height(), 0.84f * 0.5f, 2.0e-3f);
    EXPECT_NEAR (g.x[200], 0.92f, 1.0e-3f); // halfway round the loop: the far end
}

TEST (DiceGenerator, StartingCurveIsAClosedOrbitFromItsSeed)
{
    for (int seed = 0; seed < 300; ++seed)
    {
        SCOPED_TRACE (seed);
        const auto n = 2 + (seed * 211) % 5000;
        const auto g = rollStartingCurve (seed, n);
        expectOneStrokeOnThePad (g, n);
        ASSERT_EQ (g, rollStartingCurve (seed, n));

        if (n < 100)
            continue;

        const Box box (g);
        EXPECT_NEAR (std::max (box.width(), box.height()), 0.84f, 2.0e-3f);
        EXPECT_NEAR ((box.minX + box.maxX) * 0.5f, 0.5f, 2.0e-3f);

        // One turn: the last sample is one spacing before the first.
        const auto spacing = std::hypot (g.x[1] - g.x[0], g.y[1] - g.y[0]);
        EXPECT_NEAR (std::hypot (g.x.back() - g.x.front(), g.y.back() - g.y.front()), spacing, spacing * 0.5f);
    }

    EXPECT_NE (rollStartingCurve (1, 500), rollStartingCurve (2, 500));
}

// Frozen after rendering these rolls (and a dozen more per style) to PNG at t = 0 and 1 and
// looking at them: the stepped roll is an upright rectangle that narrows, the line roll an arc
// that bends into an S, the mix roll a zig-zag along a line that grows into loops, the polygon
// roll a regular triangle that turns irregular; each fills 0.84 of the pad, centred. The starting
// curves are closed, rotated, wobbly ellipses.
TEST (DiceGenerator, GoldenGesturesAreStable)
{
    struct Row
    {
        const char* name;
        std::uint64_t value;
        std::uint64_t expected;
    };

    auto rolled = [] (std::int64_t seed, DiceStyle style, float t)
    {
        return fingerprint (gestureAt ({ DiceComposer::compose (seed, style) }, t, 1500));
    };

    const Row rows[] = {
        { "stepped 11 at 0", rolled (11, DiceStyle::stepped, 0.0f), 0xfc8c47d10657ec0cull },
        { "stepped 11 at 1", rolled (11, DiceStyle::stepped, 1.0f), 0x7360858c188c58a5ull },
        { "line 12 at 0", rolled (12, DiceStyle::line, 0.0f), 0x1a0e92c2ed2ae56full },
        { "line 12 at 1", rolled (12, DiceStyle::line, 1.0f), 0x7b403fcd65cc0c6bull },
        { "mix 13 at 0", rolled (13, DiceStyle::mix, 0.0f), 0xdbe2d0df5bc07cdfull },
        { "mix 13 at 1", rolled (13, DiceStyle::mix, 1.0f), 0xf64ad8ac95fa1badull },
        { "polygon 14 at 0", rolled (14, DiceStyle::polygon, 0.0f), 0x2983bb4299a803cdull },
        { "polygon 14 at 1", rolled (14, DiceStyle::polygon, 1.0f), 0x5f7a15c4d19a8b20ull },
        { "starting curve 15", fingerprint (rollStartingCurve (15, 2000)), 0x4b8e7cb7d340c02bull },
        { "starting curve 16", fingerprint (rollStartingCurve (16, 777)), 0x244a0c8211a515c4ull },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (row.value, row.expected) << std::hex << "0x" << row.value;
    }
}
