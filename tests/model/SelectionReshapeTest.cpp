/*
 * Checks how a selection is split into runs along a gesture, how levels snap to a grid, and how a
 * freshly rolled wave replaces the selected part of an existing one. Most tests are tables: each
 * row feeds one call and states the wave and the selected indices it must give back. The wave
 * tests follow three outcomes of one function: the roll spliced into the selection's span, only
 * the selected levels changed where splicing can't work, and a wave rebuilt in held steps. The
 * returned selection is checked along with the wave, because its indices refer to the new points,
 * not the old ones.
 */
#include "model/SelectionReshape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

// A run is a pair of first and last index, both included, so a lone sample gives { 5, 5 }. Indices
// 3, 4, 5 are consecutive, yet 5 opens the second stroke and must begin a run of its own.
TEST (SelectionReshape, RunsNeverCrossAStrokeStart)
{
    // Strokes start at 0 and 5.
    GestureData g;
    // Nine samples make 0 to 8 the valid indices, so the last row's -2 and 9 lie just outside or
    // below them. The 9 stands between 1 and 2 there, and skipping it must not break the run.
    for (int i = 0; i < 9; ++i)
        g.append (0.5f, 0.5f, i == 0 || i == 5);

    using Runs = std::vector<std::pair<int, int>>;
    struct Row
    {
        const char* name;
        std::vector<int> selected;
        Runs runs;
    };

    // Runs come out in the order the indices were given: the 0 at the end of the fourth row stays
    // a separate last run instead of being sorted in front of 1 and 2.
    const Row rows[] {
        { "empty", {}, {} },
        { "up to a stroke start", { 3, 4, 5 }, { { 3, 4 }, { 5, 5 } } },
        { "from a stroke start", { 5, 6, 7 }, { { 5, 7 } } },
        { "gaps and given order", { 1, 2, 7, 8, 0 }, { { 1, 2 }, { 7, 8 }, { 0, 0 } } },
        { "out-of-range indices skipped", { -2, 1, 9, 2 }, { { 1, 2 } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (SelectionReshape::runsOf (g, row.selected), row.runs);
    }
}

// A grid of n puts levels on multiples of 1/n: 0.26 on 4 is 1.04 steps, so it becomes 1/4. A grid
// of 0 or below doesn't snap, but the result is still held to 0..1, as 1.3 giving 1 shows. NaN has
// to come out as 0, and infinity as the top level.
TEST (SelectionReshape, RolledValuesSnapToTheValueGrid)
{
    struct Row
    {
        float value;
        int grid;
        float expected;
    };

    const Row rows[] {
        { 0.3f, 0, 0.3f }, { 1.3f, 0, 1.0f }, { -0.2f, 8, 0.0f }, { 0.26f, 4, 0.25f },
        { 0.375f, 4, 0.5f }, // 1.5 steps round away from zero
        { 0.124f, 8, 0.125f }, { 0.9f, 1, 1.0f }, { 0.4f, 1, 0.0f }, { 0.3f, -3, 0.3f },
        { std::numeric_limits<float>::quiet_NaN(), 4, 0.0f }, { std::numeric_limits<float>::infinity(), 4, 1.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.value << " on " << row.grid);
        EXPECT_FLOAT_EQ (SelectionReshape::quantiseValue (row.value, row.grid), row.expected);
    }
}

namespace
{
WaveShape waveOf (std::vector<Breakpoint> points)
{
    return WaveShape (std::move (points));
}

// The flat-topped ramp 0..1 in n points, so that no two points share a column.
WaveShape rampOf (int n)
{
    std::vector<Breakpoint> points;
    // Level equals time at every point, so a value read from the ramp tells where it was read. n
    // must be at least 2, or the division is 0 / 0.
    for (int i = 0; i < n; ++i)
        points.push_back ({ (float) i / (float) (n - 1), (float) i / (float) (n - 1), 0.0f });
    return waveOf (std::move (points));
}

// The size check comes first because the loop indexes both lists. A failed ASSERT leaves only this
// helper, so the calling test still goes on to compare the selection.
void expectWave (const WaveShape& actual, const std::vector<Breakpoint>& expected)
{
    ASSERT_EQ (actual.size(), (int) expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (testing::Message() << "point " << i);
        EXPECT_NEAR (actual.points()[i].t, expected[i].t, 1e-6f);
        EXPECT_NEAR (actual.points()[i].v, expected[i].v, 1e-6f);
        EXPECT_NEAR (actual.points()[i].c, expected[i].c, 1e-6f);
    }
}
} // namespace

TEST (SelectionReshape, RolledWaveSplicesIntoTheSelectionsSpan)
{
    // Five points on 0.5 at quarters; the middle three are selected.
    const auto original = waveOf ({ { 0, 0.5f, 0 }, { 0.25f, 0.5f, 0 }, { 0.5f, 0.5f, 0.2f }, { 0.75f, 0.5f, 0 }, { 1, 0.5f, 0 } });
    // Out of order on purpose: the span runs from the earliest to the latest selected point, here
    // 0.25 to 0.75, whatever order the indices come in.
    const std::vector<int> middle { 3, 1, 2 };

    // In each row a grid of 0 means no snapping, and selection holds the indices of the rolled
    // points in the new wave. The kept edge points are not part of it.
    struct Row
    {
        const char* name;
        WaveShape rolled;
        std::vector<int> selected;
        int gridX, gridY;
        bool curves;
        std::vector<Breakpoint> wave;
        std::vector<int> selection;
    };

    // A rolled time t lands at 0.25 + 0.5 t, so 0.3 becomes 0.4, which is 3.2 steps of 1/8 and
    // snaps to 3/8. The original points at 0.25 and 0.75 stay outside the rolled ones, which keeps
    // the wave beyond the span unchanged and leaves a vertical jump at each border. In the last
    // row only 1 and 3 are valid, yet the unselected point 2 between them is replaced as well.
    const Row rows[] {
        { "squeezed between the kept edges, curves kept",
          waveOf ({ { 0, 0, 0.4f }, { 0.5f, 1, -0.3f }, { 1, 0, 0 } }), middle, 0, 0, false,
          { { 0, 0.5f, 0 }, { 0.25f, 0.5f, 0 }, { 0.25f, 0, 0.4f }, { 0.5f, 1, -0.3f }, { 0.75f, 0, 0 }, { 0.75f, 0.5f, 0 }, { 1, 0.5f, 0 } },
          { 2, 3, 4 } },
        { "values on the Y grid, halves up",
          waveOf ({ { 0, 0.3f, 0 }, { 0.5f, 0.375f, 0 }, { 1, 0.9f, 0 } }), middle, 0, 4, false,
          { { 0, 0.5f, 0 }, { 0.25f, 0.5f, 0 }, { 0.25f, 0.25f, 0 }, { 0.5f, 0.5f, 0 }, { 0.75f, 1, 0 }, { 0.75f, 0.5f, 0 }, { 1, 0.5f, 0 } },
          { 2, 3, 4 } },
        { "times on the X grid",
          // 0.4 -> 3/8, 0.55 -> 4/8
          waveOf ({ { 0, 0, 0 }, { 0.3f, 1, 0 }, { 0.6f, 0.2f, 0 }, { 1, 0, 0 } }), middle, 8, 0, false,
          { { 0, 0.5f, 0 }, { 0.25f, 0.5f, 0 }, { 0.25f, 0, 0 }, { 0.375f, 1, 0 }, { 0.5f, 0.2f, 0 }, { 0.75f, 0, 0 }, { 0.75f, 0.5f, 0 }, { 1, 0.5f, 0 } },
          { 2, 3, 4, 5 } },
        { "a column of three keeps its first and last",
          // 0.40, 0.415 and 0.43 all land on 3/8
          waveOf ({ { 0, 0, 0 }, { 0.3f, 1, 0 }, { 0.33f, 0.8f, 0 }, { 0.36f, 0.6f, 0 }, { 1, 0, 0 } }), middle, 8, 0, false,
          { { 0, 0.5f, 0 }, { 0.25f, 0.5f, 0 }, { 0.25f, 0, 0 }, { 0.375f, 1, 0 }, { 0.375f, 0.6f, 0 }, { 0.75f, 0, 0 }, { 0.75f, 0.5f, 0 }, { 1, 0.5f, 0 } },
          { 2, 3, 4, 5 } },
        { "a smooth roll keeps the point the grid moved least",
          waveOf ({ { 0, 0, 0 }, { 0.3f, 1, 0 }, { 0.33f, 0.8f, 0 }, { 0.36f, 0.6f, 0 }, { 1, 0, 0 } }), middle, 8, 0, true,
          { { 0, 0.5f, 0 }, { 0.25f, 0.5f, 0 }, { 0.25f, 0, 0 }, { 0.375f, 1, 0 }, { 0.75f, 0, 0 }, { 0.75f, 0.5f, 0 }, { 1, 0.5f, 0 } },
          { 2, 3, 4 } },
        { "the selection's ends at the wave's ends have no edge to keep",
          waveOf ({ { 0, 0.1f, 0 }, { 1, 0.9f, 0 } }), { 0, 1, 2, 3, 4 }, 0, 0, false,
          { { 0, 0.1f, 0 }, { 1, 0.9f, 0 } },
          { 0, 1 } },
        { "out-of-range and repeated indices are ignored",
          waveOf ({ { 0, 0, 0 }, { 1, 1, 0 } }), { 7, 3, -1, 1, 3 }, 0, 0, false,
          { { 0, 0.5f, 0 }, { 0.25f, 0.5f, 0 }, { 0.25f, 0, 0 }, { 0.75f, 1, 0 }, { 0.75f, 0.5f, 0 }, { 1, 0.5f, 0 } },
          { 2, 3 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto result = SelectionReshape::rollSelectedWave (original, row.rolled, row.selected, false, 16, row.gridX, row.gridY, row.curves);
        expectWave (result.wave, row.wave);
        EXPECT_EQ (result.selection, row.selection);
    }
}

TEST (SelectionReshape, RolledIndicesFollowAPointTheGridMovedBeforeTheKeptEdge)
{
    // The selection starts just past 1/4; the grid's slack lets the first rolled point land on
    // 1/4 itself, ahead of the kept edge point.
    const auto original = waveOf ({ { 0, 0.5f, 0 }, { 0.2f, 0.5f, 0 }, { 0.25002f, 0.5f, 0 }, { 0.6f, 0.5f, 0 }, { 1, 0.5f, 0 } });
    // The rolled ends fall on 0.25002 and 0.6, and the grid of 4 moves them to 0.25 and 0.5. The
    // first now sorts ahead of the kept edge at 0.25002, so the rolled points are no longer
    // neighbours: the selection has to be 2 and 4, with the kept edge at 3 left out.
    const auto result = SelectionReshape::rollSelectedWave (original, waveOf ({ { 0, 0, 0 }, { 1, 1, 0 } }), { 2, 3 }, false, 16, 4, 0, false);

    expectWave (result.wave, { { 0, 0.5f, 0 }, { 0.2f, 0.5f, 0 }, { 0.25f, 0, 0 }, { 0.25002f, 0.5f, 0 }, { 0.5f, 1, 0 }, { 0.6f, 0.5f, 0 }, { 1, 0.5f, 0 } });
    EXPECT_EQ (result.selection, (std::vector<int> { 2, 4 }));
}

TEST (SelectionReshape, RolledWaveFallsBackToValuesWhereItCannotBeSpliced)
{
    // A vertical jump at 0.5 in the rolled wave, so reading exactly at 0.5 would give its top.
    const auto jumpUp = waveOf ({ { 0, 0, 0 }, { 0.5f, 0, 0 }, { 0.5f, 1, 0 }, { 1, 1, 0 } });

    struct Row
    {
        const char* name;
        WaveShape original;
        std::vector<int> selected;
        int gridX, gridY;
        std::vector<Breakpoint> wave;
    };

    // Here the points keep their times and curves and only take new levels. The rolled wave is
    // read at a point's time in the whole wave, not stretched over the span: with no grid line
    // between 0.26 and 0.36, both read 0, while a stretched roll would give the second one 1. Two
    // points on one jump can't share a reading, or the jump would vanish, so one reads the low
    // side and the other the high side.
    const Row rows[] {
        { "a single point reads its own time",
          waveOf ({ { 0, 0.5f, 0 }, { 0.75f, 0.5f, 0.3f }, { 1, 0.5f, 0 } }), { 1 }, 0, 0,
          { { 0, 0.5f, 0 }, { 0.75f, 1, 0.3f }, { 1, 0.5f, 0 } } },
        { "a jump's points read just beside it",
          waveOf ({ { 0, 0.2f, 0 }, { 0.5f, 0.2f, 0 }, { 0.5f, 0.8f, 0 }, { 1, 0.8f, 0 } }), { 1, 2 }, 0, 0,
          { { 0, 0.2f, 0 }, { 0.5f, 0, 0 }, { 0.5f, 1, 0 }, { 1, 0.8f, 0 } } },
        { "a span below 0.0001 keeps its times",
          waveOf ({ { 0, 0.5f, 0 }, { 0.49f, 0.3f, 0 }, { 0.49005f, 0.7f, 0 }, { 1, 0.5f, 0 } }), { 1, 2 }, 0, 0,
          { { 0, 0.5f, 0 }, { 0.49f, 0, 0 }, { 0.49005f, 0, 0 }, { 1, 0.5f, 0 } } },
        { "no grid line inside the span",
          waveOf ({ { 0, 0.5f, 0 }, { 0.26f, 0.3f, 0 }, { 0.36f, 0.7f, 0 }, { 0.8f, 0.4f, 0 }, { 1, 0.5f, 0 } }), { 1, 2 }, 2, 0,
          { { 0, 0.5f, 0 }, { 0.26f, 0, 0 }, { 0.36f, 0, 0 }, { 0.8f, 0.4f, 0 }, { 1, 0.5f, 0 } } },
        { "values still go on the Y grid",
          waveOf ({ { 0, 0.5f, 0 }, { 0.7f, 0.5f, 0 }, { 1, 0.5f, 0 } }), { 1 }, 0, 3,
          { { 0, 0.5f, 0 }, { 0.7f, 1, 0 }, { 1, 0.5f, 0 } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto result = SelectionReshape::rollSelectedWave (row.original, jumpUp, row.selected, false, 16, row.gridX, row.gridY, false);
        expectWave (result.wave, row.wave);
        // No point is added or removed in the fallback, so the selection comes back as it was
        // given.
        EXPECT_EQ (result.selection, row.selected);
    }
}

TEST (SelectionReshape, RolledWaveKeepsTo256PointsAndHeldLevelsStayLevel)
{
    // 100 points on a zigzag; 10 and 11 hold one level. Spliced, the selection from 10 to 50
    // keeps 10 points before it, both edges, 49 after it and every rolled point.
    std::vector<Breakpoint> points;
    // Point 12 is at 0.3 too, next to the held pair but not selected, so the final loop also
    // proves that a held level doesn't pull in unselected neighbours.
    for (int i = 0; i < 100; ++i)
        points.push_back ({ (float) i / 99.0f, i == 11 ? 0.3f : (i % 2 == 0 ? 0.3f : 0.6f), 0.0f });
    const auto original = waveOf (points);
    const std::vector<int> selected { 10, 11, 50 };

    // The kept points number 10 + 2 + 49 = 61, so 195 rolled ones reach exactly 256 and 196 would
    // make 257. The rolled part starts at index 11, after points 0 to 9 and the edge at 10.
    const auto atLimit = SelectionReshape::rollSelectedWave (original, rampOf (195), selected, false, 16, 0, 0, false);
    EXPECT_EQ (atLimit.wave.size(), 256);
    EXPECT_EQ (atLimit.selection.size(), 195u);
    EXPECT_EQ (atLimit.selection.front(), 11);

    // One point too many changes to the fallback rather than thinning the roll: the wave keeps its
    // 100 points and the selection its three indices.
    const auto over = SelectionReshape::rollSelectedWave (original, rampOf (196), selected, false, 16, 0, 0, false);
    ASSERT_EQ (over.wave.size(), 100);
    EXPECT_EQ (over.selection, selected);

    // The ramp's value is its time: the held pair reads the middle of its span, 50 its own time.
    EXPECT_NEAR (over.wave.points()[10].v, 10.5f / 99.0f, 1e-5f);
    // Read at their own times, the two would get 10/99 and 11/99 and the level would tilt. One
    // shared reading keeps it flat.
    EXPECT_NEAR (over.wave.points()[11].v, 10.5f / 99.0f, 1e-5f);
    EXPECT_NEAR (over.wave.points()[50].v, 50.0f / 99.0f, 1e-5f);
    for (int i = 0; i < 100; ++i)
    {
        if (i != 10 && i != 11 && i != 50)
        {
            EXPECT_EQ (over.wave.points()[(size_t) i], original.points()[(size_t) i]) << i;
        }
    }
}

TEST (SelectionReshape, SteppedRollTakesTheLevelsOfTheSelectedSteps)
{
    // Rolled levels 0.1, 0.9, 0.3, 0.7 on quarters; the original is a ramp with a point inside
    // each quarter.
    const auto rolled = WaveShape::heldSteps ({ 0.1f, 0.9f, 0.3f, 0.7f });
    const auto original = waveOf ({ { 0, 0, 0 }, { 0.1f, 0.1f, 0 }, { 0.3f, 0.3f, 0 }, { 0.6f, 0.6f, 0 }, { 0.9f, 0.9f, 0 }, { 1, 1, 0 } });

    // A stepped roll rebuilds the whole wave in steps. Steps without a selected point hold the
    // original's level at their centre, 0.125 or 0.875 on the outer quarters of the ramp.
    struct Row
    {
        const char* name;
        std::vector<int> selected;
        int steps, gridY;
        std::vector<float> stepLevels; // the new wave at each quarter's centre
        float selectedFrom, selectedTo;
    };

    // A point's time picks its step: 0.3 of 4 steps is 1.2, so step 1. Time 1 would give step 4
    // and has to fall back to step 3. On the Y grid only rolled levels snap, 0.9 to 1 and 0.3 to
    // 0.25, while 0.125 stays off the grid.
    const Row rows[] {
        { "the steps under the selection", { 2, 3 }, 4, 0, { 0.125f, 0.9f, 0.3f, 0.875f }, 0.25f, 0.75f },
        { "on the Y grid", { 3, 2 }, 4, 4, { 0.125f, 1.0f, 0.25f, 0.875f }, 0.25f, 0.75f },
        { "one point rolls its step", { 1 }, 4, 0, { 0.1f, 0.375f, 0.625f, 0.875f }, 0.0f, 0.25f },
        { "the last point's step is the last step", { 5 }, 4, 0, { 0.125f, 0.375f, 0.625f, 0.7f }, 0.75f, 1.0f },
        { "no steps are one step", { 2 }, 0, 0, { 0.3f, 0.3f, 0.3f, 0.3f }, 0.0f, 1.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto result = SelectionReshape::rollSelectedWave (original, rolled, row.selected, true, row.steps, 0, row.gridY, false);

        // steps 0: the one step's centre 0.5 is a boundary of the rolled quarters, where the
        // rolled wave already holds the next level, 0.3.
        for (size_t q = 0; q < 4; ++q)
            EXPECT_NEAR (result.wave.evaluate ((q + 0.5) / 4.0), row.stepLevels[q], 1e-5f) << "quarter " << q;

        ASSERT_FALSE (result.selection.empty());
        for (int i = 0; i < result.wave.size(); ++i)
        {
            const auto t = result.wave.points()[(size_t) i].t;
            // Points on the border of the rolled steps count as inside, whichever step they belong
            // to; the tolerance absorbs rounding in the step times.
            const auto inside = t >= row.selectedFrom - 1e-6f && t <= row.selectedTo + 1e-6f;
            EXPECT_EQ (std::find (result.selection.begin(), result.selection.end(), i) != result.selection.end(), inside) << "point " << i;
        }
    }
}

TEST (SelectionReshape, SteppedRollBeyondTheLevelLimitUsesTheLimit)
{
    const auto original = waveOf ({ { 0, 0.5f, 0 }, { 0.999f, 0.5f, 0 }, { 1, 0.5f, 0 } });
    const auto rolled = waveOf ({ { 0, 0.2f, 0 }, { 1, 0.2f, 0 } });

    // 1000 steps would put the last point on step 999 of a roll that holds 128 levels.
    const auto result = SelectionReshape::rollSelectedWave (original, rolled, { 2 }, true, 1000, 0, 0, false);

    // With 128 levels the last step covers 127/128 to 1 and this reads its centre. The middle of
    // the wave, far from the selected point, must still hold 0.5.
    EXPECT_NEAR (result.wave.evaluate (1.0 - 0.5 / 128.0), 0.2f, 1e-5f);
    EXPECT_NEAR (result.wave.evaluate (0.5), 0.5f, 1e-5f);
    // Stops the test before front() is called on an empty selection.
    ASSERT_FALSE (result.selection.empty());
    EXPECT_GE (result.wave.points()[(size_t) result.selection.front()].t, 127.0f / 128.0f - 1e-6f);
}

TEST (SelectionReshape, RollingNothingLeavesTheWave)
{
    const auto original = waveOf ({ { 0, 0.2f, 0 }, { 1, 0.8f, 0 } });
    for (const auto stepped : { false, true })
    {
        // Both indices miss the two-point wave, so nothing is selected. The grids of 4 are set to
        // show that the wave isn't processed at all: snapping would turn 0.2 into 0.25, and a
        // stepped rebuild would replace the ramp.
        const auto result = SelectionReshape::rollSelectedWave (original, rampOf (5), { -1, 2 }, stepped, 4, 4, 4, false);
        EXPECT_EQ (result.wave, original);
        EXPECT_TRUE (result.selection.empty());
    }
}
