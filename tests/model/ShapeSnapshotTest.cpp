/*
 * Checks the curves measured from a drawing and the snapshot that gathers them for all engines.
 * ShapeCurves takes over the gesture samples and wave points and works out a range for x, y, their
 * average and the wave. ShapeSnapshot::fromState does this for each of the four drawings, copies
 * the sequences and stores the active engine index. Whatever cannot be measured falls back to the
 * range 0 to 1.
 */
#include "model/ShapeSnapshot.h"

#include <gtest/gtest.h>

namespace
{
using Range = ShapeCurves::Range;

GestureData gestureOf (std::vector<float> x, std::vector<float> y)
{
    GestureData g;
    g.x = std::move (x);
    g.y = std::move (y);
    // The length comes from g.x because the parameter x has already been moved from. All three
    // arrays must have one entry per sample.
    g.strokeStarts.assign (g.x.size(), 0);
    return g;
}
} // namespace

TEST (ShapeCurves, DefaultsAndEmptyDrawingsMeasureZeroToOne)
{
    const ShapeCurves defaults;
    EXPECT_TRUE (defaults.x.empty() && defaults.y.empty() && defaults.points.empty());
    for (const auto& r : { defaults.xRange, defaults.yRange, defaults.xyRange, defaults.waveRange })
        EXPECT_EQ (r, (Range { 0.0f, 1.0f }));

    EXPECT_EQ (ShapeCurves::fromDrawing (TovrelDrawing {}), defaults);
}

TEST (ShapeCurves, GestureRanges)
{
    TovrelDrawing drawing;
    drawing.gesture = gestureOf ({ 0.2f, 0.4f }, { 0.8f, 1.0f });
    drawing.gesture.strokeStarts[0] = 1;
    // A grid must not affect the measurement: the expected ranges below keep the raw 0.2 and 0.4.
    drawing.gridX = 8;

    const auto curves = ShapeCurves::fromDrawing (drawing);
    EXPECT_EQ (curves.x, drawing.gesture.x);
    EXPECT_EQ (curves.y, drawing.gesture.y);
    EXPECT_EQ (curves.xRange, (Range { 0.2f, 0.4f }));
    EXPECT_EQ (curves.yRange, (Range { 0.8f, 1.0f }));
    // The average is taken sample by sample: (0.2 + 0.8) / 2 = 0.5 and (0.4 + 1.0) / 2 = 0.7.
    EXPECT_FLOAT_EQ (curves.xyRange.min, 0.5f);
    EXPECT_FLOAT_EQ (curves.xyRange.max, 0.7f);
    EXPECT_EQ (curves.waveRange, (Range { 0.0f, 1.0f })); // the wave is empty

    // The X&Y source is unmeasurable when the arrays disagree in length.
    EXPECT_EQ (ShapeCurves::averageRangeOf ({ 0.2f, 0.4f }, { 0.8f }), (Range { 0.0f, 1.0f }));
    // A flat curve gives a range of zero width, so code that divides by max - min has to allow for
    // it.
    EXPECT_EQ (ShapeCurves::averageRangeOf ({ 0.3f }, { 0.3f }), (Range { 0.3f, 0.3f }));
}

TEST (ShapeCurves, WaveRangeIsTheRangeOfEvaluate)
{
    // Where several points share one time, only the first and last count: the jump arrives at 0.4
    // and leaves from 0.6, so 0.95 stays out of the range.
    struct Row { const char* name; std::vector<Breakpoint> points; Range expected; };
    const Row rows[] = {
        { "three points", { { 0.0f, 0.3f, 0.0f }, { 0.5f, 0.9f, 0.5f }, { 1.0f, 0.1f, 0.0f } }, { 0.1f, 0.9f } },
        { "one point", { { 0.4f, 0.6f, 0.0f } }, { 0.6f, 0.6f } },
        // The middle of three points at one time is never reached by evaluate.
        { "vertical jump", { { 0.0f, 0.5f, 0.0f }, { 0.5f, 0.4f, 0.0f }, { 0.5f, 0.95f, 0.0f }, { 0.5f, 0.6f, 0.0f }, { 1.0f, 0.5f, 0.0f } }, { 0.4f, 0.6f } },
        { "all at one time", { { 0.3f, 0.2f, 0.0f }, { 0.3f, 0.7f, 0.0f }, { 0.3f, 0.5f, 0.0f } }, { 0.2f, 0.5f } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const WaveShape wave (row.points);
        const auto range = ShapeCurves::waveRangeOf (wave.points());
        EXPECT_EQ (range, row.expected);

        // Starting from the opposite ends lets the first sample replace both values.
        auto lo = 1.0f, hi = 0.0f;
        for (int i = 0; i <= 10000; ++i)
        {
            const auto v = wave.evaluate (i / 10000.0);
            lo = std::min (lo, v);
            hi = std::max (hi, v);
        }
        // Only containment is checked here, since evenly spaced samples can miss the exact
        // extremes.
        EXPECT_GE (lo, range.min);
        EXPECT_LE (hi, range.max);
    }
}

TEST (ShapeSnapshot, DefaultHoldsTheDefaultSequences)
{
    const ShapeSnapshot snapshot;
    for (const auto& s : snapshot.sequences)
        EXPECT_EQ (s, LaneSequence::makeDefault());
    for (const auto& c : snapshot.curves)
        EXPECT_EQ (c, ShapeCurves {});
    EXPECT_EQ (snapshot.activeEngine, 0);
}

TEST (ShapeSnapshot, CopiesEveryDrawingAndSequence)
{
    auto state = TovrelState::makeDefault();
    state.drawings[2].gesture = gestureOf ({ 0.1f, 0.9f, 0.5f }, { 0.0f, 0.2f, 0.4f });
    state.drawings[3].wave = WaveShape::makePreset (ShapePreset::sawDown, 0, 0);
    state.sequences[1].steps = 3;
    // Position 14 is beyond the three active steps but must be copied as well.
    state.sequences[1].positions[14] = 0.3f;

    const auto snapshot = ShapeSnapshot::fromState (state, 2);
    ASSERT_NE (snapshot, nullptr);
    EXPECT_EQ (snapshot->activeEngine, 2);
    EXPECT_EQ (snapshot->sequences, state.sequences);

    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ (snapshot->curves[i], ShapeCurves::fromDrawing (state.drawings[i])) << i;

    EXPECT_EQ (snapshot->curves[2].xRange, (Range { 0.1f, 0.9f }));
    EXPECT_EQ (snapshot->curves[3].points, state.drawings[3].wave.points());
}

TEST (ShapeSnapshot, ClampsTheActiveIndex)
{
    const auto state = TovrelState::makeDefault();
    struct Row { int index; int stored; };
    // The stored index must fit the four engines, so 7 becomes 3 and -1 becomes 0.
    for (const auto row : { Row { 7, 3 }, Row { -1, 0 }, Row { 3, 3 }, Row { 0, 0 }, Row { 1 << 30, 3 } })
        EXPECT_EQ (ShapeSnapshot::fromState (state, row.index)->activeEngine, row.stored) << row.index;
}
