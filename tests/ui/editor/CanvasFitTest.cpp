// Where the editor draws its canvas in windows of every shape.
#include "ui/editor/CanvasFit.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
using Size = juce::Point<int>;

// The canvas rectangle as it lands in the window, in window pixels: place picks scale and offset,
// and transformFor turns them into the transform applied here.
juce::Rectangle<float> shownArea (Size window, Size canvas)
{
    const auto fit = CanvasFit::place (window, canvas);
    return juce::Rectangle<float> ((float) canvas.x, (float) canvas.y).transformedBy (CanvasFit::transformFor (fit));
}
} // namespace

TEST (CanvasFitTest, AWindowOfTheCanvasShapeIsFilledByWidth)
{
    // Scaled heights needn't match to the pixel: 1234 / 900 times 379 is 519.65, which still
    // counts as filling a height of 520, with no offset.
    for (const auto& [window, canvas] : { std::pair { Size { 900, 820 }, Size { 900, 820 } }, { { 630, 574 }, { 900, 820 } },
                                          { { 1800, 332 }, { 900, 166 } }, { { 1234, 520 }, { 900, 379 } } })
    {
        SCOPED_TRACE (window.toString() + " for " + canvas.toString());
        const auto fit = CanvasFit::place (window, canvas);
        EXPECT_FLOAT_EQ (fit.scale, (float) window.x / (float) canvas.x);
        EXPECT_EQ (fit.offset, juce::Point<float>());
    }
}

TEST (CanvasFitTest, AWindowOfAnotherShapeShowsTheWholeCanvasCentred)
{
    // spansWidth says which side limits the scale. For 600 x 500 the width would allow 0.667 but
    // the height only 0.610, so the height decides and margins appear left and right. At 900 x 822
    // the width decides, and the two spare pixels become margins of one each.
    const struct
    {
        const char* name;
        Size window, canvas;
        bool spansWidth;
    } rows[] = {
        { "narrowAndShort", { 600, 500 }, { 900, 820 }, false },
        { "wideAndShort", { 1500, 700 }, { 900, 820 }, false },
        { "narrowButTall", { 600, 1000 }, { 900, 820 }, true },
        { "allFoldedInASquare", { 800, 800 }, { 900, 166 }, true },
        { "twoPixelsTooTall", { 900, 822 }, { 900, 820 }, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto window = juce::Rectangle<float> ((float) row.window.x, (float) row.window.y);
        const auto shown = shownArea (row.window, row.canvas);

        EXPECT_TRUE (window.contains (shown)) << shown.toString();
        EXPECT_NEAR (shown.getWidth() / shown.getHeight(), (float) row.canvas.x / (float) row.canvas.y, 1.0e-4f);

        // As large as fits: one pair of sides touches the window, the other has even margins.
        if (row.spansWidth)
        {
            EXPECT_FLOAT_EQ (shown.getWidth(), window.getWidth());
            // The margins may differ by up to a pixel because the offset is whole. In the 600 x
            // 500 row the canvas is 548.8 wide, so 26 pixels lie to its left and 25.2 to its
            // right.
            EXPECT_NEAR (shown.getY(), window.getBottom() - shown.getBottom(), 1.0f);
        }
        else
        {
            EXPECT_FLOAT_EQ (shown.getHeight(), window.getHeight());
            EXPECT_NEAR (shown.getX(), window.getRight() - shown.getRight(), 1.0f);
        }

        // On whole pixels, so the edges stay sharp.
        EXPECT_EQ (shown.getX(), std::round (shown.getX()));
        EXPECT_EQ (shown.getY(), std::round (shown.getY()));
    }
}

TEST (CanvasFitTest, NothingToPlaceWithoutSizes)
{
    // A zero or negative width on either side, or a negative canvas height, gives the default
    // placement, so no scale is worked out from such sizes. A missing window height alone is
    // treated differently, as the last check shows.
    for (const auto& [window, canvas] : { std::pair { Size { 0, 500 }, Size { 900, 820 } }, { { 600, 500 }, { 0, 820 } },
                                          { { 600, 500 }, { 900, -1 } }, { { -5, -5 }, { 900, 820 } } })
    {
        SCOPED_TRACE (window.toString() + " for " + canvas.toString());
        EXPECT_EQ (CanvasFit::place (window, canvas), CanvasFit::Placement());
    }

    // A window without a height yet keeps its width's scale.
    EXPECT_FLOAT_EQ (CanvasFit::place ({ 450, 0 }, { 900, 820 }).scale, 0.5f);
}
