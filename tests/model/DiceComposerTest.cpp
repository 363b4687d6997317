/*
 * Checks the random composer in three stages: the weight table that picks an element, compose,
 * which turns a seed and a style into a composition, and pathForElement, which turns baked
 * parameters and a growth value t into points. Rules that hold for every roll are tested by
 * sweeping seeds from 0 up, so a failure can be repeated from the seed in its trace. Tests of
 * single elements go through baked, which skips the choice of style. The last test hashes whole
 * compositions and compares them with frozen values, which catches changes that stay inside the
 * allowed ranges.
 */
#include "model/DiceComposer.h"

#include "model/SeededRandom.h"

#include "DiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
using namespace DiceComposer;

// Enough rolls for every element of a style to turn up at least once, which the set comparison in
// EachStyleRollsOnlyItsOwnElements relies on. Two tests that use only part of the mix rolls double
// it to 800.
constexpr int seedsPerStyle = 400;

// Exact on purpose: it is used for values that must come out without rounding, such as 0, 1, whole
// numbers and quarter steps.
bool same (float a, float b)
{
    return juce::exactlyEqual (a, b);
}

std::set<ElementKind> kinds (std::initializer_list<ElementKind> list)
{
    return { list };
}

// The cross product of the line's direction with p - a, divided by the line's length. For a = (-1,
// 0), b = (1, 0) and p = (0, 0.5) that is |1 x 0 - 0.5 x 2| / 2 = 0.5. The points a and b must
// differ, or the length is zero.
float distanceFromLine (Point p, Point a, Point b)
{
    const auto d = b - a;
    return std::abs ((p - a).x * d.y - (p - a).y * d.x) / d.getDistanceFromOrigin();
}

// Measures how far a path strays sideways from its own baseline. Movement along the baseline does
// not count, and an empty path gives 0.
float largestOffset (const std::vector<Point>& path, const ElementParams& params)
{
    auto largest = 0.0f;

    for (const auto& p : path)
        largest = std::max (largest, distanceFromLine (p, params.from, params.to));

    return largest;
}

// The kind has to be set before baking, as it is the only thing that tells bakeElementParams what
// to draw. A fresh generator for each call makes the result depend on kind and seed alone.
ElementParams baked (ElementKind kind, std::int64_t seed)
{
    auto rng = SeededRandom::fromSeed (seed);
    ElementParams params;
    params.kind = kind;
    bakeElementParams (params, rng);
    return params;
}
} // namespace

TEST (DiceComposer, OptionTableWeighsEachStyle)
{
    // Fatal, because the lines below index the table up to 12.
    ASSERT_EQ (options.size(), 13u);
    EXPECT_STREQ (options[0].name, "line");
    EXPECT_EQ (options[9].kind, ElementKind::shape);
    EXPECT_STREQ (options[12].name, "grid walk");

    struct Row
    {
        DiceStyle style;
        float total;
    };

    // Sums of 13 float weights, hence the small tolerance. Curves has the same total as mix, in
    // keeping with the two styles rolling alike.
    for (const auto& row : { Row { DiceStyle::stepped, 4.7f }, Row { DiceStyle::line, 4.4f }, Row { DiceStyle::mix, 13.4f },
                             Row { DiceStyle::curves, 13.4f }, Row { DiceStyle::polygon, 1.0f } })
    {
        SCOPED_TRACE (DiceStyleText::toText (row.style));
        auto total = 0.0f;

        for (int r = 0; r < numOptions; ++r)
            total += weightFor (r, row.style);

        EXPECT_NEAR (total, row.total, 1.0e-5f);
    }

    // Polygon's whole total of 1.0 comes from row 9, the shape.
    EXPECT_EQ (weightFor (9, DiceStyle::polygon), 1.0f);
    EXPECT_EQ (weightFor (0, DiceStyle::polygon), 0.0f);
    // One step outside either end of the valid rows 0 to 12 gives weight 0, not a read past the
    // table.
    EXPECT_EQ (weightFor (-1, DiceStyle::mix), 0.0f);
    EXPECT_EQ (weightFor (13, DiceStyle::mix), 0.0f);
}

TEST (DiceComposer, SameSeedGivesTheSameRollAndCurvesRollsAsMix)
{
    for (int seed = 0; seed < seedsPerStyle; ++seed)
    {
        SCOPED_TRACE (seed);

        for (const auto style : { DiceStyle::stepped, DiceStyle::line, DiceStyle::mix, DiceStyle::polygon })
            ASSERT_EQ (compose (seed, style), compose (seed, style));

        ASSERT_EQ (compose (seed, DiceStyle::curves), compose (seed, DiceStyle::mix));
    }

    // Without this a composer that ignored its seed would pass the loop above.
    EXPECT_NE (compose (1, DiceStyle::mix), compose (2, DiceStyle::mix));
}

TEST (DiceComposer, EachStyleRollsOnlyItsOwnElements)
{
    // The main elements a style may roll, and whether it may add a second one.
    struct Row
    {
        DiceStyle style;
        std::set<ElementKind> mains;
        bool seconds;
    };

    const Row rows[] = {
        { DiceStyle::stepped, kinds ({ ElementKind::shape, ElementKind::staircase, ElementKind::squareWaveRun, ElementKind::gridWalk }), false },
        { DiceStyle::line, kinds ({ ElementKind::arc, ElementKind::squiggle, ElementKind::wave }), true },
        { DiceStyle::polygon, kinds ({ ElementKind::shape }), false },
        { DiceStyle::mix, kinds ({ ElementKind::line, ElementKind::zigZag, ElementKind::scribble, ElementKind::shape, ElementKind::arc,
                                   ElementKind::squiggle, ElementKind::wave, ElementKind::scribbleLoop, ElementKind::spiral,
                                   ElementKind::figureEight, ElementKind::staircase, ElementKind::squareWaveRun, ElementKind::gridWalk }),
          true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (DiceStyleText::toText (row.style));
        std::set<ElementKind> seen;
        auto withSecond = 0;

        // Collects the kinds that appear, so the comparison after the loop fails both for a kind
        // that does not belong to the style and for one that never comes up.
        for (int seed = 0; seed < seedsPerStyle; ++seed)
        {
            const auto c = compose (seed, row.style);
            seen.insert (c.kind);
            ASSERT_TRUE (c.quarterTurns >= 0 && c.quarterTurns <= 3);

            // A shape is described by figure and figureParams and not by main, so it has checks of
            // its own and skips those for main and second below.
            if (c.kind == ElementKind::shape)
            {
                ASSERT_FALSE (c.hasSecond);

                for (const auto p : c.figureParams)
                    ASSERT_TRUE (p >= 0.0f && p < 1.0f);

                if (row.style == DiceStyle::stepped)
                {
                    ASSERT_EQ (c.figure.kind, DiceFigures::FigureKind::rectangle);
                }

                if (row.style == DiceStyle::polygon || row.style == DiceStyle::line)
                {
                    ASSERT_EQ (c.figure.kind, DiceFigures::FigureKind::polygon);
                }

                // Fewer than three corners would enclose no area.
                if (c.figure.kind == DiceFigures::FigureKind::polygon)
                {
                    ASSERT_GE (c.figure.polygon.order.size(), 3u);
                }

                continue;
            }

            ASSERT_EQ (c.main.kind, c.kind);

            if (c.hasSecond)
            {
                ++withSecond;
                // The second element always differs from the main one and is never a shape,
                // whatever the style.
                ASSERT_NE (c.second.kind, c.kind);
                ASSERT_NE (c.second.kind, ElementKind::shape);

                // Under line the second element must also come from that style's own three kinds,
                // so a mix-only element such as a spiral cannot slip in.
                if (row.style == DiceStyle::line)
                {
                    ASSERT_TRUE (row.mains.count (c.second.kind) == 1);
                }
            }
        }

        EXPECT_EQ (seen, row.mains);

        // About a third of the rolls add a second element where the style allows one.
        if (row.seconds)
        {
            // With 400 seeds the count must lie strictly between 80 and 200; a third would be
            // about 133. The wide band leaves room for chance in the draws.
            EXPECT_GT (withSecond, seedsPerStyle / 5);
            EXPECT_LT (withSecond, seedsPerStyle / 2);
        }
        else
        {
            EXPECT_EQ (withSecond, 0);
        }
    }
}

TEST (DiceComposer, MixPicksFiguresAcrossItsThreeKinds)
{
    std::set<DiceFigures::FigureKind> figures;

    // Only shape rolls say anything about figures, so twice the usual number of seeds is used to
    // see all three kinds.
    for (int seed = 0; seed < seedsPerStyle * 2; ++seed)
    {
        const auto c = compose (seed, DiceStyle::mix);

        if (c.kind == ElementKind::shape)
            figures.insert (c.figure.kind);
    }

    // Set equality also proves that mix never rolls a rectangle, the figure that stepped uses.
    EXPECT_EQ (figures, (std::set { DiceFigures::FigureKind::circle, DiceFigures::FigureKind::polygon, DiceFigures::FigureKind::lissajous }));
}

TEST (DiceComposer, LineCalmsSquigglesAndWaves)
{
    for (int seed = 0; seed < seedsPerStyle; ++seed)
    {
        SCOPED_TRACE (seed);
        const auto c = compose (seed, DiceStyle::line);

        // The null entry stands for a missing second element, so main and second share the same
        // checks.
        for (const auto* e : { &c.main, c.hasSecond ? &c.second : nullptr })
        {
            if (e == nullptr)
                continue;

            if (e->kind == ElementKind::squiggle)
            {
                // The factors 0.6 and 0.55 are line's slowdown of the ranges 1.2 to 1.9 and 2.4 to
                // 3.8. That leaves 0.72 to 1.14 for the first frequency and 1.32 to 2.09 for the
                // second.
                EXPECT_TRUE (e->frequencyA >= 1.2f * 0.6f && e->frequencyA < 1.9f * 0.6f) << e->frequencyA;
                EXPECT_TRUE (e->frequencyB >= 2.4f * 0.55f && e->frequencyB < 3.8f * 0.55f) << e->frequencyB;
            }

            if (e->kind == ElementKind::wave)
            {
                const auto cycles = e->repeats;
                // Line's waves have 1.25 to 2 cycles in quarter steps. Those values are exact in
                // binary, so they can be compared without a tolerance.
                EXPECT_TRUE (same (cycles, 1.25f) || same (cycles, 1.5f) || same (cycles, 1.75f) || same (cycles, 2.0f)) << cycles;
            }
        }
    }
}

TEST (DiceComposer, SecondElementRunsBackAlongTheMainBaseline)
{
    auto checked = 0;

    for (int seed = 0; seed < seedsPerStyle * 2; ++seed)
    {
        SCOPED_TRACE (seed);
        const auto c = compose (seed, DiceStyle::mix);

        if (! c.hasSecond)
            continue;

        // Spirals and figure eights are not laid out along a baseline, so their from and to say
        // nothing about direction.
        const auto orbit = [] (ElementKind k) { return k == ElementKind::spiral || k == ElementKind::figureEight; };

        if (orbit (c.kind) || orbit (c.second.kind))
            continue;

        // The way back is the main baseline reversed. A main element from (-1, 0) to (1, 0) gives
        // back = (-2, 0), and a second one from (1, 0) to (-1, 0) gives the same run.
        const auto back = c.main.from - c.main.to;
        const auto run = c.second.to - c.second.from;
        const auto stepped = c.second.kind == ElementKind::staircase || c.second.kind == ElementKind::squareWaveRun
                             || c.second.kind == ElementKind::gridWalk;

        if (stepped)
        {
            // Snapped to the nearer axis, length 2, in the direction of the way back.
            EXPECT_NEAR (run.getDistanceFromOrigin(), 2.0f, 1.0e-6f);
            EXPECT_TRUE (same (run.x, 0.0f) || same (run.y, 0.0f));
            // A dot product that is not negative means the snapped run does not point against the
            // way back. For back = (1.6, -1.2) the nearer axis is x, the run is (2, 0) and the
            // product is 3.2.
            EXPECT_GE (run.x * back.x + run.y * back.y, 0.0f);
        }
        else
        {
            EXPECT_NEAR (run.x, back.x, 1.0e-6f);
            EXPECT_NEAR (run.y, back.y, 1.0e-6f);
        }

        // Opposite ends add up to zero, so the second baseline is centred on the origin like the
        // main one.
        EXPECT_NEAR ((c.second.from + c.second.to).getDistanceFromOrigin(), 0.0f, 1.0e-6f);
        ++checked;
    }

    // Many rolls are skipped above; this makes sure the loop did not pass by checking next to
    // nothing.
    EXPECT_GT (checked, 50);
}

TEST (DiceComposer, BakedParametersStayInTheirRanges)
{
    for (int seed = 0; seed < 200; ++seed)
    {
        SCOPED_TRACE (seed);

        // Walks the enumerators by number, so ElementKind must keep its 13 values running from 0
        // to 12.
        for (int k = 0; k < 13; ++k)
        {
            const auto kind = static_cast<ElementKind> (k);
            const auto p = baked (kind, seed);
            EXPECT_EQ (baked (kind, seed), p);

            switch (kind)
            {
                case ElementKind::line:
                case ElementKind::scribble:
                {
                    // Fatal, since front and back on an empty list are undefined. Both ends being
                    // zero pins the path to its baseline there.
                    ASSERT_EQ (p.offsets.size(), kind == ElementKind::line ? 5u : 14u);
                    EXPECT_EQ (p.offsets.front(), 0.0f);
                    EXPECT_EQ (p.offsets.back(), 0.0f);
                    const auto amp = kind == ElementKind::line ? 0.48f : 0.75f;

                    for (const auto o : p.offsets)
                        EXPECT_LE (std::abs (o), amp);

                    break;
                }

                case ElementKind::zigZag:
                    // Whole cycles only, from 5 to 8; the comparison with floor rejects fractions.
                    EXPECT_TRUE (p.repeats >= 5.0f && p.repeats <= 8.0f && same (p.repeats, std::floor (p.repeats)));
                    break;

                case ElementKind::staircase:
                {
                    ASSERT_TRUE (p.offsets.size() >= 7u && p.offsets.size() <= 9u);
                    EXPECT_EQ (p.offsets.front(), 0.0f);
                    // The last offset is the full height of the climb. The small allowance above
                    // 1.8 is for float rounding.
                    EXPECT_TRUE (p.offsets.back() >= 1.3f && p.offsets.back() < 1.8f + 1.0e-6f) << p.offsets.back();

                    // Each step must rise, otherwise the staircase would have flat or falling
                    // treads.
                    for (std::size_t i = 1; i < p.offsets.size(); ++i)
                        EXPECT_GT (p.offsets[i], p.offsets[i - 1]);

                    break;
                }

                case ElementKind::squareWaveRun:
                    ASSERT_TRUE (p.offsets.size() >= 6u && p.offsets.size() <= 18u) << p.offsets.size();
                    EXPECT_EQ (p.offsets.front(), 0.0f);

                    for (const auto o : p.offsets)
                        EXPECT_LE (std::abs (o), 0.8f);

                    break;

                case ElementKind::gridWalk:
                {
                    ASSERT_EQ (p.offsets.size(), 10u);
                    // The first move sets the step size for the whole walk. Later moves may go up
                    // or down but must have the same size, within rounding.
                    const auto step = std::abs (p.offsets[1] - p.offsets[0]);
                    EXPECT_TRUE (step >= 0.35f && step < 0.55f);

                    for (std::size_t i = 1; i < p.offsets.size(); ++i)
                        EXPECT_NEAR (std::abs (p.offsets[i] - p.offsets[i - 1]), step, 1.0e-5f);

                    break;
                }

                case ElementKind::spiral:
                    EXPECT_TRUE (same (p.spin, 1.0f) || same (p.spin, -1.0f));
                    EXPECT_TRUE (p.repeats >= 1.4f && p.repeats < 2.6f);
                    break;

                case ElementKind::shape:
                {
                    // Baking leaves a shape at the default parameters, because its numbers live in
                    // the composition's figure fields.
                    ElementParams neutral;
                    neutral.kind = ElementKind::shape;
                    EXPECT_EQ (p, neutral);
                    break;
                }

                // No range of their own is checked here. Listing the kinds instead of using a
                // default lets the compiler warn when a new enumerator is not handled.
                case ElementKind::arc:
                case ElementKind::squiggle:
                case ElementKind::wave:
                case ElementKind::scribbleLoop:
                case ElementKind::figureEight:
                    break;
            }

            // Directions put the baseline's ends on the unit circle, opposite each other.
            if (kind != ElementKind::spiral && kind != ElementKind::figureEight && kind != ElementKind::shape)
            {
                EXPECT_NEAR (p.to.getDistanceFromOrigin(), 1.0f, 1.0e-6f);
                EXPECT_NEAR ((p.from + p.to).getDistanceFromOrigin(), 0.0f, 1.0e-6f);
            }
        }
    }
}

TEST (DiceComposer, ElementsGrowFromAThirdOfTheirSize)
{
    for (int seed = 0; seed < 50; ++seed)
    {
        SCOPED_TRACE (seed);

        // Offsets scale by c = 0.35 + 0.65 t while the cycles stay (wave, arc, line, scribble).
        for (const auto kind : { ElementKind::line, ElementKind::scribble, ElementKind::arc, ElementKind::wave, ElementKind::squiggle })
        {
            // The same baked parameters serve both values of t, so growth is the only difference
            // between the two paths. An arc of amplitude 0.6 reaches 0.6 at t = 1 and 0.21 at t =
            // 0.
            const auto p = baked (kind, seed);
            const auto small = largestOffset (pathForElement (p, 0.0f), p);
            const auto full = largestOffset (pathForElement (p, 1.0f), p);
            EXPECT_NEAR (small, 0.35f * full, 1.0e-4f) << static_cast<int> (kind);
        }

        const auto arc = baked (ElementKind::arc, seed);
        EXPECT_NEAR (largestOffset (pathForElement (arc, 1.0f), arc), arc.amplitude, 1.0e-5f);

        // A zig-zag has only 35 % of its cycles at t = 0 and a denser path for more of them.
        const auto zig = baked (ElementKind::zigZag, seed);
        // The expected point count: 60 samples per cycle, cut to a whole number, capped at 760,
        // plus 40 and one closing point. Five cycles give 300 + 40 + 1 = 341, and 1.75 cycles give
        // 105 + 40 + 1 = 146. Below 8 the count is a fixed 49, the same as at exactly 8, and the
        // cap gives 801.
        const auto expectedSamples = [] (float cycles)
        {
            const auto k = static_cast<int> (60.0f * cycles);
            return static_cast<std::size_t> ((k < 8 ? 48 : std::min (k, 760) + 40) + 1);
        };
        EXPECT_EQ (pathForElement (zig, 0.0f).size(), expectedSamples (zig.repeats * 0.35f));
        EXPECT_EQ (pathForElement (zig, 1.0f).size(), expectedSamples (zig.repeats));

        // A spiral runs from the centre out to the rim and back in, with 35 % of its turns at t = 0.
        const auto spiral = baked (ElementKind::spiral, seed);
        const auto path = pathForElement (spiral, 0.0f);
        // Going out and back doubles the turns, and at least one cycle is always sampled. With
        // repeats at 1.4, 2 x 1.4 x 0.35 = 0.98 is raised to 1, which gives 101 points.
        EXPECT_EQ (path.size(), expectedSamples (std::max (2.0f * spiral.repeats * 0.35f, 1.0f)));
        EXPECT_NEAR (path.front().getDistanceFromOrigin(), 0.0f, 1.0e-6f);
        // With an even number of points no sample falls exactly on the turning point, so the
        // tolerance shrinks as the path gets denser. Of 146 points the middle lies between samples
        // 72 and 73.
        EXPECT_NEAR (path[path.size() / 2].getDistanceFromOrigin(), 1.0f, 2.0f / static_cast<float> (path.size()));
        EXPECT_NEAR (path.back().getDistanceFromOrigin(), 0.0f, 1.0e-6f);
    }
}

TEST (DiceComposer, PathsHaveTheirSampleCounts)
{
    for (int seed = 0; seed < 200; ++seed)
    {
        SCOPED_TRACE (seed);

        for (int k = 0; k < 13; ++k)
        {
            const auto p = baked (static_cast<ElementKind> (k), seed);

            // Both ends of the growth and its middle, since the counts must hold at every size.
            for (const auto t : { 0.0f, 0.5f, 1.0f })
            {
                const auto path = pathForElement (p, t);
                const auto size = path.size();

                switch (p.kind)
                {
                    case ElementKind::shape:         EXPECT_TRUE (path.empty()); break;
                    case ElementKind::arc:           EXPECT_EQ (size, 101u); break;
                    case ElementKind::figureEight:   EXPECT_EQ (size, 161u); break;
                    case ElementKind::line:          EXPECT_EQ (size, 5u); break;
                    case ElementKind::scribble:      EXPECT_EQ (size, 14u); break;
                    case ElementKind::staircase:
                    case ElementKind::squareWaveRun:
                    // The longest squareWaveRun has 18 offsets, and 35 is 1 + 2 x 17, room for two
                    // points for each offset after the first.
                    case ElementKind::gridWalk:      EXPECT_TRUE (size >= 2u && size <= 35u) << size; break;
                    case ElementKind::zigZag:
                    case ElementKind::squiggle:
                    case ElementKind::wave:
                    case ElementKind::scribbleLoop:
                    // The limits are the smallest and largest results of the sampling rule: 48 + 1
                    // and 760 + 40 + 1.
                    case ElementKind::spiral:        EXPECT_TRUE (size >= 49u && size <= 801u) << size; break;
                }

                for (const auto& point : path)
                    ASSERT_TRUE (std::isfinite (point.x) && std::isfinite (point.y));
            }
        }
    }

    ElementParams unknown;
    // One past the last enumerator: an unknown kind must give an empty path, so callers have to
    // cope with one.
    unknown.kind = static_cast<ElementKind> (13);
    EXPECT_TRUE (pathForElement (unknown, 1.0f).empty());
}

TEST (DiceComposer, SteppedRunsClimbInRightAngles)
{
    for (int seed = 0; seed < 100; ++seed)
    {
        SCOPED_TRACE (seed);
        const auto stairs = baked (ElementKind::staircase, seed);

        for (const auto t : { 0.0f, 1.0f })
        {
            const auto path = pathForElement (stairs, t);
            // The growth factor: 0.35 at t = 0 and 1 at t = 1. It scales the climb but not the run
            // along the baseline, so x still ends at 1. A last offset of 1.5 ends at y = 0.525 and
            // then at 1.5.
            const auto c = 0.35f + 0.65f * t;
            EXPECT_EQ (path.front(), stairs.from);
            EXPECT_NEAR (path.back().x, 1.0f, 1.0e-6f);
            EXPECT_NEAR (path.back().y, stairs.offsets.back() * c, 1.0e-6f); // ends scale x c above

            for (std::size_t i = 1; i < path.size(); ++i)
            {
                const auto d = path[i] - path[i - 1];
                // One coordinate must carry over unchanged from point to point, so the comparison
                // is exact. Any slanted segment fails.
                EXPECT_TRUE (same (d.x, 0.0f) || same (d.y, 0.0f)) << i;
                // Repeated points are not allowed, as a segment without length has no direction.
                EXPECT_GE (d.getDistanceFromOrigin(), 1.0e-6f);
            }
        }

        // Turned upright, the run climbs along y and steps out along x.
        auto upright = baked (ElementKind::gridWalk, seed);
        // The baseline is overwritten after baking, which leaves the drawn offsets as they were.
        // At t = 1 they are unscaled, so the last one is the final x itself.
        upright.from = { 0.0f, -1.0f };
        upright.to = { 0.0f, 1.0f };
        const auto path = pathForElement (upright, 1.0f);
        EXPECT_NEAR (path.back().y, 1.0f, 1.0e-6f);
        EXPECT_NEAR (path.back().x, upright.offsets.back(), 1.0e-6f);
    }
}

TEST (DiceComposer, SquiggleWithoutWeightDividesByATinyNumberNotZero)
{
    auto p = baked (ElementKind::squiggle, 1);
    // Both weights are set to zero by hand after baking. A plain division by their sum would be 0
    // / 0 and fill the path with NaN, which the finite check would catch.
    p.weightA = 0.0f;
    p.weightB = 0.0f;

    for (const auto& point : pathForElement (p, 1.0f))
        ASSERT_TRUE (std::isfinite (point.x) && std::isfinite (point.y));
}

namespace
{
// Feeds every field in a fixed order. The frozen values below belong to exactly this sequence, so
// adding, dropping or reordering a field means renewing them. The kind goes in as its number, so
// renumbering ElementKind has the same effect.
void addParams (DiceTestSupport::Fingerprint& f, const ElementParams& p)
{
    f.add (static_cast<std::uint32_t> (p.kind));

    for (const auto v : { p.from.x, p.from.y, p.to.x, p.to.y, p.phase, p.spin, p.amplitude, p.repeats, p.frequencyA,
                          p.frequencyB, p.weightA, p.weightB })
        f.add (v);

    // The length goes in before the values, so lists of different length differ even when the
    // extra values are zero.
    f.add (static_cast<std::uint32_t> (p.offsets.size()));

    for (const auto o : p.offsets)
        f.add (o);
}

std::uint64_t fingerprint (const Composition& c)
{
    DiceTestSupport::Fingerprint f;
    f.add (static_cast<std::uint32_t> (c.kind));
    addParams (f, c.main);
    f.add (static_cast<std::uint32_t> (c.hasSecond));
    // The second element is added even when hasSecond is false, so its contents must be repeatable
    // in that case too.
    addParams (f, c.second);
    f.add (static_cast<std::uint32_t> (c.figure.kind));

    for (const auto i : c.figure.polygon.order)
        f.add (static_cast<std::uint32_t> (i));

    // Pointers keep the four lists from being copied into the initializer list.
    for (const auto* list : { &c.figure.polygon.angles, &c.figure.polygon.startRadii, &c.figure.polygon.endRadii, &c.figure.polygon.angleDrift })
        for (const auto v : *list)
            f.add (v);

    for (const auto p : c.figureParams)
        f.add (p);

    f.add (static_cast<std::uint32_t> (c.quarterTurns));
    f.add (static_cast<std::uint32_t> (c.mirrored));
    return f.hash;
}
} // namespace

// Frozen after printing each composition and checking its fields by hand against the draw rules:
// a rectangle figure for stepped, a squiggle with line's slower frequencies, a 4-cycle wave, a
// jagged line followed by a wave whose baseline is the line's reversed, a 6-cycle zig-zag followed
// by a spiral, a 14-point spiky star for polygon; every parameter inside its drawn range.
TEST (DiceComposer, GoldenCompositionsAreStable)
{
    // One roll to pin down: the name only labels a failure, while seed and style decide the
    // composition.
    struct Row
    {
        const char* name;
        std::int64_t seed;
        DiceStyle style;
        std::uint64_t expected;
    };

    const Row rows[] = {
        { "stepped", 101, DiceStyle::stepped, 0xfbd6235bab954c5full },
        { "line", 102, DiceStyle::line, 0x26a4a4cba1c87a18ull },
        { "mix", 103, DiceStyle::mix, 0x486e25136bbe38d0ull },
        { "mix, wave back along a line", 9, DiceStyle::mix, 0x141d256eaeeb6515ull },
        { "mix, zig-zag and spiral", 5, DiceStyle::mix, 0x8f31686727bc0f3eull },
        { "polygon", 105, DiceStyle::polygon, 0x26c9b913cba78a0dull },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto value = fingerprint (compose (row.seed, row.style));
        // Prints the new hash in hexadecimal, the form the table uses. After an intended change to
        // the draws, check the composition by hand before copying the value in.
        EXPECT_EQ (value, row.expected) << std::hex << "0x" << value;
    }
}
