/*
 * Checks the small tool glyphs by painting them onto an off-screen canvas and reading the pixels
 * back. The tests paint through paintTool, and those that check a glyph's form turn fractions of
 * its square into canvas positions with in(). They ask for ink where the drawing must cover the
 * canvas and for zero alpha where it must stay open. The step bars are held to more: their whole
 * picture is compared with plain rectangles. The last test passes unknown enum values and expects
 * an untouched canvas.
 */
#include "ui/glyphs/ToolGlyphs.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

using namespace UiTest;

namespace
{
using Painter = void (*) (juce::Graphics&, juce::Rectangle<float>, juce::Colour);

// A 64 px area; glyphs sit in its square, some inset.
const juce::Rectangle<float> area { 0.0f, 0.0f, 64.0f, 64.0f };

// Maps fractions of the glyph's square to canvas positions, with the same inset on all four sides.
// With inset 2 the side is 60, so (0.33, 0.15) becomes (21.8, 11). The 64 is fixed here, so the
// result fits only glyphs painted into the default area.
juce::Point<float> in (float inset, float a, float b)
{
    const auto side = 64.0f - 2.0f * inset;
    return { inset + a * side, inset + b * side };
}

// Taking a std::function lets plain glyph functions and lambdas that bind an extra shape or axis
// go through the same path. A caller with its own area must choose a size that holds all the
// expected ink, because nothing outside the canvas can be checked.
GlyphCanvas paintTool (const std::function<void (juce::Graphics&, juce::Rectangle<float>, juce::Colour)>& painter,
                       juce::Rectangle<float> where = area, int size = 64)
{
    GlyphCanvas canvas (size, size);
    canvas.paint ([&] (juce::Graphics& g)
                  { painter (g, where, glyphInk); });
    return canvas;
}

TEST (ToolGlyphs, PencilIsAnOutlinedBodyWithAFilledTip)
{
    // Both pencils must pass the same probes. The tip is sought near (5.8, 58.2), while the centre
    // at (32, 32) must have no ink, so a filled body would fail.
    for (const auto painter : { ToolGlyphs::drawPencil, ToolGlyphs::drawWavePencil })
    {
        const auto canvas = paintTool (painter);
        EXPECT_TRUE (showsInk (canvas.strongestNear (in (0, 0.09f, 0.91f)), glyphInk, 250));
        EXPECT_TRUE (showsInk (canvas.strongestNear (in (0, 0.64f, 0.64f))));
        EXPECT_TRUE (showsInk (canvas.strongestNear (in (0, 0.86f, 0.14f))));
        EXPECT_EQ (canvas.alphaNear (in (0, 0.5f, 0.5f)), 0);
        EXPECT_EQ (canvas.alphaNear (in (0, 0.9f, 0.9f)), 0);
    }
}

TEST (ToolGlyphs, CursorIsAFilledArrow)
{
    const auto canvas = paintTool (ToolGlyphs::drawCursor);
    EXPECT_TRUE (showsInk (canvas.strongestNear (in (0, 0.3f, 0.45f), 0.5f), glyphInk, 250));
    EXPECT_TRUE (showsInk (canvas.strongestNear (in (0, 0.55f, 0.85f), 0.5f), glyphInk, 250));
    // These two places lie to the right of the arrow and below its left part; ink here would mean
    // that the shape is too wide or too long.
    EXPECT_EQ (canvas.alphaNear (in (0, 0.8f, 0.2f)), 0);
    EXPECT_EQ (canvas.alphaNear (in (0, 0.3f, 0.95f)), 0);
}

TEST (ToolGlyphs, EraserFillsOnlyItsLowerHalfAndStandsOnAFloor)
{
    const auto canvas = paintTool (ToolGlyphs::drawEraser);
    // The lower half is solid at (22.1, 43.2). The upper half is hollow at (38.1, 27.2), with its
    // outline found at (46.1, 19.2).
    EXPECT_TRUE (showsInk (canvas.strongestNear (in (0, 0.345f, 0.675f), 0.5f), glyphInk, 250));
    EXPECT_TRUE (showsInk (canvas.strongestNear (in (0, 0.72f, 0.3f))));
    EXPECT_EQ (canvas.alphaNear (in (0, 0.595f, 0.425f)), 0);
    // The floor runs along the image's bottom edge, so only its upper half is on the image.
    EXPECT_TRUE (showsInk (canvas.strongestNear (in (0, 0.8f, 1.0f)), glyphInk, 100));
}

TEST (ToolGlyphs, GridLinesAreFaintAndItsDotFull)
{
    const auto canvas = paintTool (ToolGlyphs::drawGrid);

    // Lines at 1/3 and 2/3 of the square inset by 0.6: x = 21.53 covers pixel column 21 fully.
    const auto line = canvas.image.getPixelAt (21, 52);
    // Row 52 lies below the lower horizontal line at y = 42.47, so the sample holds the ink of one
    // line and no crossing adds to it: 0.6 of 255 is 153.
    EXPECT_NEAR (line.getAlpha(), 153, 3); // 0.6 of full
    EXPECT_TRUE (showsInk (line, glyphInk, 140));

    // The dot sits on a crossing, at (42.47, 21.53). The lines alone could not pass: two layers at
    // 0.6 give 0.84 of full, about 214, which is below 250.
    EXPECT_TRUE (showsInk (canvas.strongestNear (in (0.6f, 2.0f / 3.0f, 1.0f / 3.0f), 0.5f), glyphInk, 250));
    EXPECT_GT (canvas.alphaNear (in (0.6f, 0.0f, 0.5f), 0.5f), 100);
    EXPECT_EQ (canvas.alphaNear (in (0.6f, 0.5f, 0.5f), 2.0f), 0);
}

TEST (ToolGlyphs, WavePointsIsAPolylineWithADotOnEachPoint)
{
    const auto canvas = paintTool (ToolGlyphs::drawWavePoints);
    for (const auto& [a, b] : { std::pair { 0.0f, 0.8f }, { 0.33f, 0.15f }, { 0.67f, 0.85f }, { 1.0f, 0.2f } })
        EXPECT_TRUE (showsInk (canvas.strongestNear (in (2.0f, a, b), 0.5f), glyphInk, 250)) << a << ", " << b;
    // The second and third points average to (0.5, 0.5), so the segment between them runs through
    // the centre. The two clear probes above and below show that only a line is drawn there.
    EXPECT_TRUE (showsInk (canvas.strongestNear (in (2.0f, 0.5f, 0.5f))));
    EXPECT_EQ (canvas.alphaNear (in (2.0f, 0.5f, 0.15f)), 0);
    EXPECT_EQ (canvas.alphaNear (in (2.0f, 0.5f, 0.85f)), 0);
}

TEST (ToolGlyphs, ShuffleStrandsCrossInTheMiddle)
{
    const auto canvas = paintTool (ToolGlyphs::drawShuffle);
    // The heights come in pairs that mirror about 0.5: 0.22 with 0.78, and 0.08 with 0.92. Only
    // the crossing lies on the middle itself.
    for (const auto& [a, b] : { std::pair { 0.0f, 0.22f }, { 0.0f, 0.78f }, { 0.5f, 0.5f }, { 1.0f, 0.78f }, { 1.0f, 0.22f }, { 0.84f, 0.92f }, { 0.84f, 0.08f } })
        EXPECT_TRUE (showsInk (canvas.strongestNear (in (1.0f, a, b)))) << a << ", " << b;
    EXPECT_EQ (canvas.alphaNear (in (1.0f, 0.5f, 0.12f)), 0);
    EXPECT_EQ (canvas.alphaNear (in (1.0f, 0.1f, 0.5f)), 0);
}

// The bars expected for one shape, in whole pixels from left to right; pitch runs from one bar's
// left edge to the next. With bars 2 px wide each row spans 14 px: 3 * 4 + 2 for four bars, 4 * 3
// + 2 for five.
struct StepRow
{
    WaveSteps::Shape shape;
    int pitch;
    std::vector<int> heights;
};

const StepRow stepRows[] { { WaveSteps::Shape::Paint, 4, { 6, 12, 4, 9 } }, { WaveSteps::Shape::Ramp, 3, { 2, 5, 7, 10, 12 } }, { WaveSteps::Shape::Triangle, 3, { 2, 7, 12, 7, 2 } }, { WaveSteps::Shape::Sine, 3, { 7, 12, 10, 4, 2 } }, { WaveSteps::Shape::Alternate, 3, { 2, 12, 2, 12, 2 } }, { WaveSteps::Shape::Random, 3, { 7, 2, 10, 6, 11 } } };

TEST (ToolGlyphs, StepBarsAreTwoPixelsWideOnWholePixelsInAnyArea)
{
    // Fractional origins and sizes test the rounding. The last area is only 6 px square, smaller
    // than the 14 px block, so the bars must keep their size and spill over instead of shrinking.
    const juce::Rectangle<float> areas[] { { 0.3f, 0.7f, 16.0f, 16.0f }, { 3.5f, 2.25f, 17.4f, 15.2f }, { 1.0f, 1.0f, 40.0f, 20.0f }, { 9.9f, 4.1f, 6.0f, 6.0f } };

    for (const auto& row : stepRows)
    {
        for (const auto where : areas)
        {
            SCOPED_TRACE (std::to_string (static_cast<int> (row.shape)) + " in " + where.toString().toStdString());
            const auto canvas = paintTool ([&] (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
                                           { ToolGlyphs::drawStepShape (g, a, c, row.shape); },
                                           where, 48);

            // Half of the 14 px block goes to each side of the centre, and rounding comes last.
            // The first area has its centre at (8.3, 8.7), which gives x0 = round (1.3) = 1 and
            // base = round (15.7) = 16; a bar of height 6 then fills rows 10 to 15.
            const auto x0 = juce::roundToInt (where.getCentreX() - 7.0f);
            const auto base = juce::roundToInt (where.getCentreY() + 7.0f);

            // Every pixel is either untouched or fully inked, and the ink is exactly the bars.
            GlyphCanvas expected (48, 48);
            expected.paint ([&] (juce::Graphics& g)
                            {
                                g.setColour (glyphInk);
                                for (std::size_t k = 0; k < row.heights.size(); ++k)
                                    g.fillRect (x0 + row.pitch * static_cast<int> (k), base - row.heights[k], 2, row.heights[k]); });

            // ASSERT ends the test at the first wrong pixel, so a shifted bar doesn't report
            // hundreds of failures.
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x)
                    ASSERT_EQ (canvas.image.getPixelAt (x, y), expected.image.getPixelAt (x, y)) << x << ", " << y;
        }
    }
}

TEST (ToolGlyphs, WaveStepIsThePaintStamp)
{
    const juce::Rectangle<float> where { 2.6f, 3.3f, 20.0f, 20.0f };
    const auto step = paintTool (ToolGlyphs::drawWaveStep, where, 32);
    const auto paint = paintTool ([] (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
                                  { ToolGlyphs::drawStepShape (g, a, c, WaveSteps::Shape::Paint); },
                                  where, 32);
    // Two blank canvases would also match, so the stamp must first be shown to have ink.
    EXPECT_FALSE (step.isEmpty());
    EXPECT_TRUE (step.samePixels (paint));
}

TEST (ToolGlyphs, MirrorShowsOneTriangleWhenOffAndFourCornersForBoth)
{
    struct Row
    {
        MirrorAxis axis;
        std::vector<juce::Point<float>> inked;
        std::vector<juce::Point<float>> clear;
        bool verticalDashes;
        bool horizontalDashes;
    };

    // Points mirror about 0.5: leftRight adds 0.72 to 0.28 across the vertical axis, and topBottom
    // does the same in height. Some clear points are inked in another row, which keeps the modes
    // from passing for one another.
    const Row rows[] {
        { MirrorAxis::off, { { 0.28f, 0.4f } }, { { 0.72f, 0.4f }, { 0.4f, 0.12f } }, true, false },
        { MirrorAxis::leftRight, { { 0.28f, 0.4f }, { 0.72f, 0.4f } }, { { 0.4f, 0.12f } }, true, false },
        { MirrorAxis::topBottom, { { 0.4f, 0.28f }, { 0.4f, 0.72f } }, { { 0.28f, 0.4f }, { 0.72f, 0.4f } }, false, true },
        { MirrorAxis::both, { { 0.1f, 0.1f }, { 0.9f, 0.1f }, { 0.1f, 0.9f }, { 0.9f, 0.9f } }, { { 0.28f, 0.4f }, { 0.4f, 0.28f } }, true, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (MirrorAxisText::toText (row.axis).toStdString());
        const auto canvas = paintTool ([&] (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
                                       { ToolGlyphs::drawMirror (g, a, c, row.axis); });

        for (const auto p : row.inked)
            EXPECT_TRUE (showsInk (canvas.strongestNear (in (0.6f, p.x, p.y), 0.5f), glyphInk, 250)) << p.toString();
        for (const auto p : row.clear)
            EXPECT_EQ (canvas.alphaNear (in (0.6f, p.x, p.y)), 0) << p.toString();

        // The axes lie on x = 32 and y = 32, on pixel edges, so a dash half-covers the pixels
        // beside it. Dashes and gaps of 1.5 px never cover or clear a whole pixel row, but
        // along a dashed line (sampled between the triangles, off the other axis) full dash
        // rows alternate with rows a gap leaves almost clear.
        auto dashed = [&] (bool vertical)
        {
            int strong = 0, weak = 0;
            // The samples lie evenly on both sides of 32 and skip 30 to 33, where the other axis
            // would add its own ink.
            for (const auto i : { 25, 26, 27, 28, 29, 34, 35, 36, 37, 38 })
            {
                const auto alpha = vertical ? canvas.alphaAt (32, i) : canvas.alphaAt (i, 32);
                strong += alpha >= 110 ? 1 : 0;
                weak += alpha <= 40 ? 1 : 0;
            }
            return strong > 0 && weak > 0;
        };
        // A solid line would also make dashed() false, so an absent axis needs this second check
        // that no sample has any ink.
        auto anyInk = [&] (bool vertical)
        {
            int ink = 0;
            for (const auto i : { 25, 26, 27, 28, 29, 34, 35, 36, 37, 38 })
                ink += (vertical ? canvas.alphaAt (32, i) : canvas.alphaAt (i, 32)) > 0 ? 1 : 0;
            return ink > 0;
        };

        EXPECT_EQ (dashed (true), row.verticalDashes);
        EXPECT_EQ (anyInk (true), row.verticalDashes);
        EXPECT_EQ (dashed (false), row.horizontalDashes);
        EXPECT_EQ (anyInk (false), row.horizontalDashes);
    }
}

TEST (ToolGlyphs, UnknownStepShapesAndMirrorModesDrawNothing)
{
    const auto shape = paintTool ([] (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
                                  { ToolGlyphs::drawStepShape (g, a, c, static_cast<WaveSteps::Shape> (6)); });
    EXPECT_TRUE (shape.isEmpty());

    // A negative and a positive value are both tried, so a range check on one side only would show
    // up here.
    for (const auto axis : { -1, 4 })
    {
        const auto mirror = paintTool ([axis] (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
                                       { ToolGlyphs::drawMirror (g, a, c, static_cast<MirrorAxis> (axis)); });
        EXPECT_TRUE (mirror.isEmpty());
    }
}
} // namespace
