/*
 * Checks that rolling dice over a selection replaces just the selected runs of a gesture or points
 * of a wave. Expected results are rebuilt from the generator's own calls with the same seed, style
 * and amount, then fitted, joined or snapped by hand and compared with what the selection roll
 * returns. Most gesture tests share one drawing, one pair of runs and one seed, where run number k
 * draws from seed + k. The morph cache passed to the calls holds the composition of part 0 under
 * its seed and style, and for waves the key of the rolled waveform.
 */
#include "model/DiceSelectionRoll.h"

#include "model/DiceComposer.h"
#include "model/DiceGenerator.h"
#include "model/DiceWaveGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
using DiceGenerator::GestureMorph;
using DiceGenerator::MorphCache;

// Composes afresh on each call, so it gives a reference that owes nothing to a cache. The style
// goes to the composer unchanged, which is why callers pass mix where the roll under test was
// asked for curves.
GestureData drawnPart (std::int64_t seed, DiceStyle style, float amount, int samples)
{
    return DiceGenerator::gestureAt (GestureMorph { DiceComposer::compose (seed, style) }, amount, samples);
}

// Appends n samples evenly from a to b as one stroke.
void appendLine (GestureData& g, juce::Point<float> a, juce::Point<float> b, int n)
{
    for (int i = 0; i < n; ++i)
    {
        // Dividing by n - 1 puts the last sample exactly on b, so n must be at least 2; n = 1
        // would divide zero by zero. With n = 100, sample 20 lies 20/99 of the way, a fraction the
        // box sums further down rely on.
        const auto p = a + (b - a) * ((float) i / (float) (n - 1));
        g.append (p.x, p.y, i == 0);
    }
}

// Both ends are included, and a last below first gives an empty list.
std::vector<int> range (int first, int last)
{
    std::vector<int> v;
    for (int i = first; i <= last; ++i)
        v.push_back (i);
    return v;
}

struct Extent
{
    float lo, hi;
};

// Both indices are included, hence the + 1 for the exclusive end iterator. The range must lie
// inside v and hold at least one value, or the dereference below has nothing to read.
Extent extentOf (const std::vector<float>& v, int first, int last)
{
    const auto [lo, hi] = std::minmax_element (v.begin() + first, v.begin() + last + 1);
    return { *lo, *hi };
}

// Samples 0..99: a diagonal stroke; 100..159: a flat stroke on the pad's bottom edge; 160..161: a
// stroke of two samples.
GestureData twoLinesAndADot()
{
    GestureData g;
    appendLine (g, { 0.1f, 0.2f }, { 0.5f, 0.4f }, 100);
    appendLine (g, { 0.3f, 0.0f }, { 0.9f, 0.0f }, 60);
    appendLine (g, { 0.7f, 0.7f }, { 0.72f, 0.7f }, 2);
    return g;
}

// Run 0 = 20..59 (leads of 4), run 1 = 100..129 (a stroke start, so only a lead-out of 3).
const std::vector<int> twoRuns = [] {
    auto v = range (20, 59);
    // Samples 60..99 stay unselected, and this gap is what makes two runs of the selection.
    const auto second = range (100, 129);
    v.insert (v.end(), second.begin(), second.end());
    return v;
}();

constexpr std::int64_t seed = 0x5eed1234;
} // namespace

TEST (DiceSelectionRoll, PartZeroComesFromTheCacheAndTheOthersFromSeedPlusPart)
{
    MorphCache cache;

    // Curves rolls as Mix; the cache keeps the style it was asked for.
    EXPECT_EQ (DiceSelectionRoll::rollPart (cache, seed, DiceStyle::curves, 0.6f, 0, 300), drawnPart (seed, DiceStyle::mix, 0.6f, 300));
    // Stops the test here if no key was stored, since the next line dereferences it.
    ASSERT_TRUE (cache.gestureKey.has_value());
    EXPECT_EQ (*cache.gestureKey, (MorphCache::GestureKey { seed, DiceStyle::curves }));

    // A second ask with the same key draws what the cache holds, without composing again.
    cache.gestureMorph = { DiceComposer::compose (seed + 77, DiceStyle::line) };
    // The planted composition has another seed and style than the key claims. Only a draw from the
    // cache can give this result; composing again would give the mix roll of the plain seed.
    EXPECT_EQ (DiceSelectionRoll::rollPart (cache, seed, DiceStyle::curves, 0.6f, 0, 300), drawnPart (seed + 77, DiceStyle::line, 0.6f, 300));

    // Other parts never touch the cache.
    EXPECT_EQ (DiceSelectionRoll::rollPart (cache, seed, DiceStyle::curves, 0.6f, 2, 300), drawnPart (seed + 2, DiceStyle::mix, 0.6f, 300));
    EXPECT_EQ (DiceSelectionRoll::rollPart (cache, seed, DiceStyle::stepped, 0.3f, 1, 40), drawnPart (seed + 1, DiceStyle::stepped, 0.3f, 40));
    // The planted composition must have survived the calls for parts 2 and 1, even the one that
    // asked for another style.
    EXPECT_EQ (cache.gestureMorph, (GestureMorph { DiceComposer::compose (seed + 77, DiceStyle::line) }));

    // The largest seed's next part wraps round to the smallest.
    const auto largest = std::numeric_limits<std::int64_t>::max();
    // Signed overflow is undefined in C++, so a plain signed seed + part would not do here; the
    // sum has to wrap in some defined way, as unsigned arithmetic does.
    EXPECT_EQ (DiceSelectionRoll::rollPart (cache, largest, DiceStyle::mix, 0.5f, 1, 50),
               drawnPart (std::numeric_limits<std::int64_t>::min(), DiceStyle::mix, 0.5f, 50));
}

TEST (DiceSelectionRoll, GridSnapRoundsHalvesAwayFromZeroAndOnlyWhenOn)
{
    GestureData g;
    g.append (0.125f, 0.375f, true); // halves on a grid of 4: 0.5 -> 1 and 1.5 -> 2
    g.append (0.3f, 0.6f, false);
    g.append (0.9f, 0.1f, false);

    struct Row
    {
        const char* name;
        DiceSnap::Settings snap;
        int first, last;
        std::vector<float> x, y;
    };

    // Each value is multiplied by the grid, rounded and divided again: 0.3 on 4 is 1.2, which
    // rounds to 1 and gives 0.25; 0.6 on 8 is 4.8, which gives 5/8 = 0.625. A grid of zero or less
    // leaves its axis alone, and the range includes its last sample and is cut to the gesture.
    const Row rows[] {
        { "off", { false, 4, 4 }, 0, 2, { 0.125f, 0.3f, 0.9f }, { 0.375f, 0.6f, 0.1f } },
        { "no grids", { true, 0, 0 }, 0, 2, { 0.125f, 0.3f, 0.9f }, { 0.375f, 0.6f, 0.1f } },
        { "negative grids", { true, -4, -1 }, 0, 2, { 0.125f, 0.3f, 0.9f }, { 0.375f, 0.6f, 0.1f } },
        { "both", { true, 4, 4 }, 0, 2, { 0.25f, 0.25f, 1.0f }, { 0.5f, 0.5f, 0.0f } },
        { "x only", { true, 4, 0 }, 0, 2, { 0.25f, 0.25f, 1.0f }, { 0.375f, 0.6f, 0.1f } },
        { "y only on 8", { true, 0, 8 }, 0, 2, { 0.125f, 0.3f, 0.9f }, { 0.375f, 0.625f, 0.125f } },
        { "one sample", { true, 4, 4 }, 1, 1, { 0.125f, 0.25f, 0.9f }, { 0.375f, 0.5f, 0.1f } },
        { "a range past both ends", { true, 4, 4 }, -5, 99, { 0.25f, 0.25f, 1.0f }, { 0.5f, 0.5f, 0.0f } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto snapped = g;
        DiceSelectionRoll::snapToGrid (snapped, row.snap, row.first, row.last);
        // Exact comparison holds because multiples of 1/4 and 1/8 have exact float values and the
        // other values must stay untouched.
        EXPECT_EQ (snapped.x, row.x);
        EXPECT_EQ (snapped.y, row.y);
        EXPECT_EQ (snapped.strokeStarts, g.strokeStarts);
    }
}

TEST (DiceSelectionRoll, RunsTakeTheirPartsFittedIntoTheirBoxes)
{
    const auto start = twoLinesAndADot();
    MorphCache cache;
    const auto rolled = DiceSelectionRoll::rollGestureSelection (start, twoRuns, 0.7f, seed, DiceStyle::mix, {}, cache);

    ASSERT_EQ (rolled.size(), start.size());
    EXPECT_EQ (rolled.strokeStarts, start.strokeStarts);

    // Samples outside both runs must come back exactly equal, with no tolerance, including those
    // right beside a run.
    for (int i = 0; i < start.size(); ++i)
    {
        if ((i >= 20 && i <= 59) || (i >= 100 && i <= 129))
            continue;
        EXPECT_EQ (rolled.x[(size_t) i], start.x[(size_t) i]) << i;
        EXPECT_EQ (rolled.y[(size_t) i], start.y[(size_t) i]) << i;
    }

    struct Run
    {
        const char* name;
        // The core is the run without its leads: 20..59 less four samples at each end leaves
        // 24..55, and 100..129 less three at its end leaves 100..126.
        int part, coreFirst, coreLast;
        Extent boxX, boxY;
    };

    // Run 0's diagonal is 0.16 wide but only 0.08 high, so its box is widened to 0.1 in y; run 1
    // lies on y = 0, so its box is 0.1 high, moved up onto the pad.
    const auto y0 = 0.2f + 0.2f * 20.0f / 99.0f, y1 = 0.2f + 0.2f * 59.0f / 99.0f;
    // The boxes span the whole run in the start gesture, leads included, not just the core. For
    // run 0, x goes from about 0.181 to 0.338, while y would go from 0.240 to 0.319 and is widened
    // about its middle to 0.230..0.330.
    const Run runs[] {
        { "run 0", 0, 24, 55, { 0.1f + 0.4f * 20.0f / 99.0f, 0.1f + 0.4f * 59.0f / 99.0f }, { (y0 + y1) / 2 - 0.05f, (y0 + y1) / 2 + 0.05f } },
        { "run 1", 1, 100, 126, { 0.3f, 0.3f + 0.6f * 29.0f / 59.0f }, { 0.0f, 0.1f } },
    };

    for (const auto& run : runs)
    {
        SCOPED_TRACE (run.name);
        const auto core = run.coreLast - run.coreFirst + 1;
        // The part is drawn with as many samples as the core, 32 for run 0, and not as many as the
        // run; another count would resample the path differently.
        const auto part = drawnPart (seed + run.part, DiceStyle::mix, 0.7f, core);
        const auto px = extentOf (part.x, 0, core - 1), py = extentOf (part.y, 0, core - 1);
        // The fit below divides by these extents, so a nearly flat part must end the test first.
        ASSERT_GT (px.hi - px.lo, 1e-3f);
        ASSERT_GT (py.hi - py.lo, 1e-3f);

        for (int i = 0; i < core; ++i)
        {
            const auto k = (size_t) (run.coreFirst + i);
            // Each axis is stretched on its own: the part's lowest value lands on the low side of
            // the box and its highest on the high side, so the part's proportions are not kept.
            EXPECT_NEAR (rolled.x[k], run.boxX.lo + (part.x[(size_t) i] - px.lo) / (px.hi - px.lo) * (run.boxX.hi - run.boxX.lo), 1e-5f) << i;
            EXPECT_NEAR (rolled.y[k], run.boxY.lo + (part.y[(size_t) i] - py.lo) / (py.hi - py.lo) * (run.boxY.hi - run.boxY.lo), 1e-5f) << i;
        }
    }
}

TEST (DiceSelectionRoll, LeadsJoinTheRunToItsNeighbours)
{
    const auto start = twoLinesAndADot();

    struct Lead
    {
        int first, count, from, to; // samples first.., drawn from sample `from` to sample `to`
        bool fromStart, toStart; // whether the end is read from the start gesture
    };

    // Run 0: lead-in 20..23 from 19 to the first rolled sample 24, lead-out 56..59 from 55 to 60.
    // Run 1: no lead-in at its stroke start; lead-out 127..129 from 126 to 130.
    const Lead leads[] { { 20, 4, 19, 24, true, false }, { 56, 4, 55, 60, false, true }, { 127, 3, 126, 130, false, true } };

    // The two styles cover both lead shapes, a straight line and a corner.
    for (const auto style : { DiceStyle::line, DiceStyle::stepped })
    {
        SCOPED_TRACE (DiceStyleText::toText (style));
        MorphCache cache;
        const auto rolled = DiceSelectionRoll::rollGestureSelection (start, twoRuns, 0.4f, seed, style, {}, cache);

        for (const auto& lead : leads)
        {
            SCOPED_TRACE (lead.first);
            // The neighbour outside the run is unselected and read from the start gesture; the one
            // inside is the edge of the rolled core, known only after the roll.
            const auto& fromG = lead.fromStart ? start : rolled;
            const auto& toG = lead.toStart ? start : rolled;
            const juce::Point<float> a { fromG.x[(size_t) lead.from], fromG.y[(size_t) lead.from] };
            const juce::Point<float> b { toG.x[(size_t) lead.to], toG.y[(size_t) lead.to] };

            for (int i = 1; i <= lead.count; ++i)
            {
                // Dividing by count + 1 keeps the lead from repeating either neighbour: four
                // samples lie at 0.2, 0.4, 0.6 and 0.8.
                const auto s = (float) i / (float) (lead.count + 1);
                auto expected = a + (b - a) * s;

                // The first half of the lead covers all of x, the second all of y. At s = 0.4 the
                // pen is 80% across and still at a.y; at 0.6 it is at b.x and 20% of the way to
                // b.y. The middle sample of a lead of three, s = 0.5, falls exactly on the corner.
                if (style == DiceStyle::stepped) // across first, then up
                    expected = 2 * s <= 1 ? juce::Point<float> { a.x + (b.x - a.x) * 2 * s, a.y }
                                          : juce::Point<float> { b.x, a.y + (b.y - a.y) * (2 * s - 1) };

                const auto k = (size_t) (lead.first + i - 1);
                EXPECT_NEAR (rolled.x[k], expected.x, 1e-5f) << i;
                EXPECT_NEAR (rolled.y[k], expected.y, 1e-5f) << i;
            }
        }
    }
}

TEST (DiceSelectionRoll, RunsTooShortStayAndAWholeTinyStrokeRolls)
{
    const auto start = twoLinesAndADot();
    MorphCache cache;

    // Three samples inside a stroke: a lead each side leaves one rolled sample, too few.
    EXPECT_EQ (DiceSelectionRoll::rollGestureSelection (start, { 70, 71, 72 }, 0.5f, seed, DiceStyle::mix, {}, cache), start);
    EXPECT_EQ (DiceSelectionRoll::rollGestureSelection (start, {}, 0.5f, seed, DiceStyle::mix, {}, cache), start);

    // The two-sample stroke at the end needs no leads, so both samples roll; a flat part sits on
    // the box's centre.
    const auto rolled = DiceSelectionRoll::rollGestureSelection (start, { 160, 161 }, 0.5f, seed, DiceStyle::mix, {}, cache);
    // This run lies in the third stroke but is the first of its selection, so it takes part 0 and
    // the plain seed.
    const auto part = drawnPart (seed, DiceStyle::mix, 0.5f, 2);
    for (int i = 0; i < 2; ++i)
    {
        const auto k = (size_t) (160 + i);
        const auto other = (size_t) (1 - i);
        // With two samples, the fit puts the lower value on the low side of the box and the other
        // on the high side. If the two agree within 1e-6 there is no extent to stretch, and the
        // checks below expect the centre.
        const auto expectedX = part.x[(size_t) i] < part.x[other] ? 0.66f : 0.76f; // x box 0.66..0.76 about 0.71
        const auto expectedY = part.y[(size_t) i] < part.y[other] ? 0.65f : 0.75f;
        EXPECT_NEAR (rolled.x[k], std::abs (part.x[0] - part.x[1]) < 1e-6f ? 0.71f : expectedX, 1e-5f);
        EXPECT_NEAR (rolled.y[k], std::abs (part.y[0] - part.y[1]) < 1e-6f ? 0.7f : expectedY, 1e-5f);
    }
}

TEST (DiceSelectionRoll, SnapRoundsOnlyTheRolledRuns)
{
    const auto start = twoLinesAndADot();
    const auto selection = [] {
        auto v = twoRuns;
        v.insert (v.end(), { 70, 71, 72 }); // too short to roll, so not snapped either
        return v;
    }();

    MorphCache cache;
    // The unsnapped roll is the baseline for each row. Seed, style and amount stay the same below,
    // so the snap is the only difference.
    const auto free = DiceSelectionRoll::rollGestureSelection (start, selection, 0.8f, seed, DiceStyle::line, {}, cache);

    struct Row
    {
        const char* name;
        DiceSnap::Settings snap;
        bool snaps;
    };

    const Row rows[] {
        { "off", { false, 8, 8 }, false },
        { "no grids", { true, 0, -3 }, false },
        { "both on 8", { true, 8, 8 }, true },
        { "x on 5", { true, 5, 0 }, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto rolled = DiceSelectionRoll::rollGestureSelection (start, selection, 0.8f, seed, DiceStyle::line, row.snap, cache);
        auto expected = free;
        if (row.snaps)
        {
            // Snapping acts on the finished roll: leads are drawn to the unrounded core and then
            // rounded with it, so the ranges cover whole runs and not just the cores.
            DiceSelectionRoll::snapToGrid (expected, row.snap, 20, 59);
            DiceSelectionRoll::snapToGrid (expected, row.snap, 100, 129);
            // Without this check a snap that changed nothing would still pass the comparison
            // below.
            EXPECT_NE (expected, free);
        }
        EXPECT_EQ (rolled, expected);
    }
}

TEST (DiceSelectionRoll, WaveSelectionRollsTheEnginesDiceWave)
{
    TovrelDrawing start;
    start.wave = WaveShape ({ { 0, 0.2f, 0 }, { 0.2f, 0.5f, 0 }, { 0.4f, 0.8f, 0 }, { 0.6f, 0.3f, 0 }, { 0.8f, 0.6f, 0 }, { 1, 0.4f, 0 } });
    const std::vector<int> selection { 1, 2, 3 };

    struct Row
    {
        const char* name;
        DiceStyle style;
        int stepCount, gridX, gridY;
        bool waveSnap;
        // The style and step count expected in the cache key, which can differ from those asked
        // for.
        DiceStyle rolledAs;
        int steps;
    };

    // A step count above zero wins, then the drawing's gridX, then 16. The grid sets the steps
    // even with the wave snap off, as the second row shows. Polygon becomes line, while curves
    // stays curves.
    const Row rows[] {
        { "no step count and no grid: 16 steps", DiceStyle::stepped, 0, 0, 0, false, DiceStyle::stepped, 16 },
        { "the grid's steps", DiceStyle::stepped, 0, 8, 4, false, DiceStyle::stepped, 8 },
        { "the step count first, snapped", DiceStyle::stepped, 5, 8, 4, true, DiceStyle::stepped, 5 },
        { "polygon rolls as line", DiceStyle::polygon, 0, 0, 0, false, DiceStyle::line, 16 },
        { "mix on the grid", DiceStyle::mix, 0, 8, 4, true, DiceStyle::mix, 8 },
        { "curves, grid off", DiceStyle::curves, 0, 8, 4, false, DiceStyle::curves, 8 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto drawing = start;
        drawing.gridX = row.gridX;
        drawing.gridY = row.gridY;
        DiceSnap::Settings snap;
        snap.waveSnap = row.waveSnap;

        // A new cache for each row, so the key checked below can only come from this row's call.
        MorphCache cache;
        const auto result = DiceSelectionRoll::rollWaveSelection (drawing, selection, 0.75f, seed, row.style, snap, row.stepCount, cache);

        ASSERT_TRUE (cache.waveKey.has_value());
        EXPECT_EQ (*cache.waveKey, (MorphCache::WaveKey { seed, row.rolledAs, row.steps }));
        // An empty selection would let the loop at the end pass without checking a point.
        ASSERT_FALSE (result.selection.empty());

        const auto target = DiceGenerator::rollWaveform (seed, row.rolledAs, row.steps);
        // A stepped target also needs the start wave to be drawn at an amount between the ends;
        // the other kind is drawn from the target alone.
        const auto rolled = target.stepped ? DiceGenerator::steppedWaveformAt (target, start.wave, 0.75f) : DiceGenerator::waveformAt (target, 0.75f);
        // Zero stands for no rounding, so the drawing's grids count here only with the wave snap
        // on.
        const auto grid = row.waveSnap ? row.gridY : 0;
        EXPECT_EQ (result, SelectionReshape::rollSelectedWave (start.wave, rolled, selection, target.stepped, row.steps,
                                                               row.waveSnap ? row.gridX : 0, grid, row.style == DiceStyle::curves));

        // A stepped selection also holds the unrolled wave's points on its edges, so check the
        // spliced rolls only.
        if (grid > 0 && ! target.stepped)
        {
            // The returned selection indexes the returned wave, not the start wave, as the splice
            // may change the number of points.
            for (const auto i : result.selection)
            {
                // On a level of the grid, v times the grid is a whole number: with gridY 4, v =
                // 0.75 gives 3.
                const auto v = result.wave.points()[(size_t) i].v * (float) grid;
                EXPECT_NEAR (v, std::round (v), 1e-4f) << i;
            }
        }
    }
}
