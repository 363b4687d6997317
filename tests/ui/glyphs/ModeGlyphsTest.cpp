#include "ui/glyphs/ModeGlyphs.h"

#include "ui/support/UiTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
GlyphCanvas paintMode (void (*painter) (juce::Graphics&, juce::Rectangle<float>, juce::Colour), juce::Rectangle<float> area)
{
    GlyphCanvas canvas (static_cast<int> (area.getRight()) + 4, static_cast<int> (area.getBottom()) + 4);
    canvas.paint ([&] (juce::Graphics& g)
                  { painter (g, area, glyphInk); });
    return canvas;
}

TEST (ModeGlyphs, ScribbleFillsTheAreaLessItsMarginAndEndsInADot)
{
    const juce::Rectangle<float> area { 0.0f, 0.0f, 16.0f, 16.0f };
    const auto canvas = paintMode (ModeGlyphs::drawGesture, area);

    // The scribble's points fit the 13 px square inside the margin, one axis filling it; the
    // stroke and the dot reach at most 1.5 px beyond.
    const auto ink = canvas.inkBounds();
    EXPECT_TRUE (area.toNearestInt().contains (ink)) << ink.toString();
    EXPECT_GE (std::max (ink.getWidth(), ink.getHeight()), 14);
    EXPECT_NEAR (ink.toFloat().getCentreX(), 8.0f, 1.0f);
    EXPECT_NEAR (ink.toFloat().getCentreY(), 8.0f, 1.0f);

    // The last of the 29 points, before fitting: theta = 2 pi 0.94, turned by 0.2 radians.
    const auto theta = 2.0f * juce::MathConstants<float>::pi * 0.94f;
    const auto px = (1.0f + 0.15f * std::sin (theta)) * std::cos (theta);
    const auto py = 0.75f * std::sin (2.0f * theta);
    const juce::Point<float> last { px * std::cos (0.2f) + py * std::sin (0.2f), py * std::cos (0.2f) - px * std::sin (0.2f) };

    // It lies right of the centre and above it once fitted (y is not flipped): the dot is there.
    ASSERT_GT (last.x, 0.0f);
    ASSERT_LT (last.y, 0.0f);
    int dots = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            dots += showsInk (canvas.image.getPixelAt (x, y), glyphInk, 250) ? 1 : 0;
    EXPECT_GT (dots, 0);
}

TEST (ModeGlyphs, SineRisesFirstAndPeaksTwoPixelsInsideTheEdges)
{
    const auto canvas = paintMode (ModeGlyphs::drawWaveform, { 0.0f, 0.0f, 16.0f, 16.0f });

    // Peak at k = 7: (1.5 + 13 * 7 / 28, 8 - 6); trough at k = 21.
    EXPECT_TRUE (showsInk (canvas.strongestNear ({ 4.75f, 2.0f })));
    EXPECT_TRUE (showsInk (canvas.strongestNear ({ 11.25f, 14.0f })));
    EXPECT_EQ (canvas.alphaNear ({ 4.75f, 14.0f }), 0);
    EXPECT_EQ (canvas.alphaNear ({ 11.25f, 2.0f }), 0);

    EXPECT_EQ (canvas.inkedPixels ({ 0, 0, 16, 1 }), 0);
    EXPECT_EQ (canvas.inkedPixels ({ 0, 15, 16, 1 }), 0);
    EXPECT_GT (canvas.inkedPixels ({ 0, 1, 16, 1 }), 0);
    EXPECT_GT (canvas.inkedPixels ({ 0, 14, 16, 1 }), 0);
}

TEST (ModeGlyphs, SineBaselineIsAFaintLineAcrossTheArea)
{
    // Centre line at y = 8.5 covers pixel row 8 exactly; sampled where the sine is far from it.
    const auto canvas = paintMode (ModeGlyphs::drawWaveform, { 0.0f, 0.0f, 16.0f, 17.0f });

    for (const auto x : { 3, 4, 5, 11, 12 })
    {
        SCOPED_TRACE (x);
        const auto pixel = canvas.image.getPixelAt (x, 8);
        EXPECT_NEAR (pixel.getAlpha(), 115, 2); // 0.45 of full
        EXPECT_TRUE (showsInk (pixel, glyphInk, 100));
    }
}

// A tab repaints its glyph on every frame of its pulse, and the type menu paints the same glyphs
// elsewhere and at other sizes meanwhile: each paint shows the glyph of its own area and scale,
// the same pixels every time.
TEST (ModeGlyphs, PaintedAgainAmongOthersAGlyphComesOutTheSame)
{
    using Painter = void (*) (juce::Graphics&, juce::Rectangle<float>, juce::Colour);
    const auto paintAt = [] (Painter painter, juce::Rectangle<float> area, float scale)
    {
        juce::Image image (juce::Image::ARGB, 64, 48, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        painter (g, area, glyphInk);
        return image;
    };
    const auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };

    const juce::Rectangle<float> tab { 20.5f, 7.0f, 16.0f, 11.0f }, menu { 2.0f, 3.0f, 13.0f, 13.0f };

    for (const Painter painter : { static_cast<Painter> (ModeGlyphs::drawGesture), static_cast<Painter> (ModeGlyphs::drawWaveform) })
    {
        const auto first = paintAt (painter, tab, 1.25f);
        const auto elsewhere = paintAt (painter, menu, 1.25f);
        const auto scaled = paintAt (painter, tab, 2.0f);

        EXPECT_TRUE (same (paintAt (painter, tab, 1.25f), first));
        EXPECT_FALSE (same (elsewhere, first)) << "another area shows its own glyph";
        EXPECT_FALSE (same (scaled, first)) << "another scale shows its own glyph";
        EXPECT_TRUE (same (paintAt (painter, menu, 1.25f), elsewhere));
        EXPECT_TRUE (same (paintAt (painter, tab, 2.0f), scaled));
    }
}
} // namespace
