/*
 * Checks the snapping of waves to a grid of columns in t and rows in v, by comparing whole point
 * lists. roundToGrid is tested on single numbers first, since the expected lists below follow its
 * rounding. Both wave functions then thin crowded columns, but by different rules: snapWaveform
 * keeps the first and last point of a column, while snapMorphedWaveform keeps the point nearest to
 * it, unless the wave jumps there.
 */
#include "model/DiceSnap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Points = std::vector<Breakpoint>;
}

TEST (DiceSnap, RoundsToTheNearestGridLineWithHalvesAwayFromZero)
{
    struct Row { float value; int divisions; float expected; };
    // 0.37 * 4 = 1.48 rounds to 1 and gives 0.25, while 0.375 * 4 = 1.5 rounds to 2 and gives 0.5.
    // The 0.125 row (0.5 rounds to 1) is the one that tells this rule from rounding halves to
    // even, which would give 0.
    const Row rows[] = {
        { 0.2f, 4, 0.25f },
        { 0.37f, 4, 0.25f },
        { 0.375f, 4, 0.5f },   // a half goes up
        { 0.125f, 4, 0.25f },
        { 0.9f, 2, 1.0f },
        { 0.33f, 3, 1.0f / 3.0f },
        { 0.37f, 0, 0.37f },   // no grid
        { 0.37f, -5, 0.37f },
    };

    for (const auto& row : rows)
        EXPECT_FLOAT_EQ (DiceSnap::roundToGrid (row.value, row.divisions), row.expected) << row.value << " / " << row.divisions;
}

TEST (DiceSnap, SnapWaveformMovesPointsOntoTheGridAndKeepsCurves)
{
    // The divisions are passed as columns, then rows. Second point: 0.26 * 4 = 1.04 gives column
    // 0.25, and 0.55 * 2 = 1.1 gives level 0.5. The third field passes through untouched.
    const WaveShape wave (Points { { 0.0f, 0.1f, 0.4f }, { 0.26f, 0.55f, -0.2f }, { 0.74f, 0.8f, 0.0f }, { 1.0f, 0.3f, 0.0f } });
    EXPECT_EQ (DiceSnap::snapWaveform (wave, 4, 2).points(),
               (Points { { 0.0f, 0.0f, 0.4f }, { 0.25f, 0.5f, -0.2f }, { 0.75f, 1.0f, 0.0f }, { 1.0f, 0.5f, 0.0f } }));
}

TEST (DiceSnap, SnapWaveformThinsColumnsToTheirEnds)
{
    // Four points land in column 0.5: only the first and last remain, so the jump survives.
    const WaveShape wave (Points { { 0.0f, 0.2f, 0.0f }, { 0.45f, 0.3f, 0.0f }, { 0.48f, 0.6f, 0.0f },
                                   { 0.52f, 0.1f, 0.0f }, { 0.55f, 0.9f, 0.0f }, { 1.0f, 0.4f, 0.0f } });
    EXPECT_EQ (DiceSnap::snapWaveform (wave, 2, 0).points(),
               (Points { { 0.0f, 0.2f, 0.0f }, { 0.5f, 0.3f, 0.0f }, { 0.5f, 0.9f, 0.0f }, { 1.0f, 0.4f, 0.0f } }));

    // With no grids it only thins columns that are already stacked.
    const WaveShape stacked (Points { { 0.0f, 0.0f, 0.0f }, { 0.5f, 0.1f, 0.0f }, { 0.5f, 0.2f, 0.0f }, { 0.5f, 0.3f, 0.0f }, { 1.0f, 1.0f, 0.0f } });
    EXPECT_EQ (DiceSnap::snapWaveform (stacked, 0, 0).points(),
               (Points { { 0.0f, 0.0f, 0.0f }, { 0.5f, 0.1f, 0.0f }, { 0.5f, 0.3f, 0.0f }, { 1.0f, 1.0f, 0.0f } }));

    // All in one column: the first and the last point.
    const WaveShape column (Points { { 0.3f, 0.1f, 0.0f }, { 0.3f, 0.5f, 0.0f }, { 0.3f, 0.7f, 0.0f }, { 0.3f, 0.9f, 0.0f } });
    EXPECT_EQ (DiceSnap::snapWaveform (column, 0, 0).points(), (Points { { 0.3f, 0.1f, 0.0f }, { 0.3f, 0.9f, 0.0f } }));

    EXPECT_TRUE (DiceSnap::snapWaveform (WaveShape {}, 4, 4).empty());
    // A lone point is both the first and the last of its column and must still come out once.
    EXPECT_EQ (DiceSnap::snapWaveform (WaveShape (Points { { 0.3f, 0.6f, 0.0f } }), 4, 4).points(), (Points { { 0.25f, 0.5f, 0.0f } }));
}

TEST (DiceSnap, SnapMorphedKeepsThePointNearestEachCell)
{
    // The three points share the cell around 0.25 at distances 0.05, 0.01 and 0.05. The middle one
    // wins and brings its own level and curve along.
    const WaveShape wave (Points { { 0.2f, 0.1f, 0.3f }, { 0.26f, 0.6f, -0.4f }, { 0.3f, 0.9f, 0.0f } });
    EXPECT_EQ (DiceSnap::snapMorphedWaveform (wave, 4, 0).points(), (Points { { 0.25f, 0.6f, -0.4f } }));

    // Equally near on both sides: the earlier one.
    const WaveShape tie (Points { { 0.2f, 0.1f, 0.0f }, { 0.3f, 0.9f, 0.0f } });
    EXPECT_EQ (DiceSnap::snapMorphedWaveform (tie, 4, 0).points(), (Points { { 0.25f, 0.1f, 0.0f } }));
}

TEST (DiceSnap, SnapMorphedKeepsBothEndsOfAJumpInACell)
{
    // Two points at t = 0.3 make a jump, so the cell keeps its first and last point, 0.2 and 0.7.
    // The 0.8 between them goes.
    const WaveShape wave (Points { { 0.0f, 0.5f, 0.0f }, { 0.3f, 0.2f, 0.1f }, { 0.3f, 0.8f, 0.2f }, { 0.32f, 0.7f, 0.3f }, { 1.0f, 0.5f, 0.0f } });
    EXPECT_EQ (DiceSnap::snapMorphedWaveform (wave, 4, 10).points(),
               (Points { { 0.0f, 0.5f, 0.0f }, { 0.25f, 0.2f, 0.1f }, { 0.25f, 0.7f, 0.3f }, { 1.0f, 0.5f, 0.0f } }));
}

TEST (DiceSnap, SnapMorphedWithoutAnXGridOnlySnapsValuesAndThins)
{
    const WaveShape wave (Points { { 0.0f, 0.12f, 0.0f }, { 0.4f, 0.3f, 0.0f }, { 0.4f, 0.5f, 0.0f }, { 0.4f, 0.61f, 0.0f }, { 1.0f, 0.88f, 0.0f } });
    // Zero and negative divisions both mean no grid in t.
    for (int gridX : { 0, -1 })
        EXPECT_EQ (DiceSnap::snapMorphedWaveform (wave, gridX, 4), DiceSnap::snapWaveform (wave, 0, 4));

    EXPECT_EQ (DiceSnap::snapMorphedWaveform (wave, 0, 4).points(),
               (Points { { 0.0f, 0.0f, 0.0f }, { 0.4f, 0.25f, 0.0f }, { 0.4f, 0.5f, 0.0f }, { 1.0f, 1.0f, 0.0f } }));
    EXPECT_TRUE (DiceSnap::snapMorphedWaveform (WaveShape {}, 8, 8).empty());
}

TEST (DiceSnap, SnappedSmoothWaveHasOnePointPerColumn)
{
    const auto sine = WaveShape::makePreset (ShapePreset::sine, 0, 0);
    const auto snapped = DiceSnap::snapMorphedWaveform (sine, 16, 8);

    // Sixteen divisions have 17 grid lines, both ends included. The assertion also guards the
    // indexing below.
    ASSERT_EQ (snapped.size(), 17);
    for (int i = 0; i <= 16; ++i)
    {
        const auto& p = snapped.points()[static_cast<std::size_t> (i)];
        EXPECT_FLOAT_EQ (p.t, static_cast<float> (i) / 16.0f);
        EXPECT_FLOAT_EQ (p.v * 8.0f, std::round (p.v * 8.0f));
    }
}
