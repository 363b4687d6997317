/*
 * Checks the lettering by painting it off-screen and comparing the pixels with positions and
 * outlines worked out separately from JUCE's own glyph measurements. The coloured run is tested
 * for the colour of each letter, the end position it returns, the colour it leaves set and its
 * rounding to whole pixels. The outlined capitals are tested for a white body with a grey rim
 * outside it. Both are also given empty text.
 */
#include "ui/glyphs/ZarovaLettering.h"

#include "ui/style/Theme.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

using namespace UiTest;

namespace
{
// The negative kerning factor shortens the advances, so the expected positions must be measured
// with this same font, kerning included.
juce::Font wordFont() { return Theme::lexendAtPoint (26.0f, false).withExtraKerningFactor (-0.02f); }
juce::Font suffixFont() { return Theme::lexendAtPoint (27.0f, true).withExtraKerningFactor (-0.06f); }

// The fully covered pixels of columns [x0, x1): antialiased edges blend, solid ink does not.
std::vector<juce::Colour> solidPixels (const GlyphCanvas& canvas, int x0, int x1)
{
    // The column range is clamped to the image, so a letter near the edge is safe to ask for; an
    // empty or reversed range gives an empty result.
    std::vector<juce::Colour> found;
    for (int y = 0; y < canvas.image.getHeight(); ++y)
        for (int x = std::max (0, x0); x < std::min (x1, canvas.image.getWidth()); ++x)
            if (canvas.alphaAt (x, y) == 255)
                found.push_back (canvas.image.getPixelAt (x, y));
    return found;
}

// Paints `text` with drawCoatedRun and checks that the solid ink in the middle of each letter's
// advance is that letter's colour.
void expectLetterColours (const juce::String& text, std::initializer_list<juce::Colour> colours,
                          const std::vector<juce::Colour>& expected)
{
    // expected needs at least one entry for each letter of text, as it is indexed by letter. A
    // failed ASSERT in this helper returns from the helper only, and the calling test goes on.
    GlyphCanvas canvas (400, 60);
    const juce::Point<float> start (12.0f, 40.0f);
    canvas.paint ([&] (juce::Graphics& g) { ZarovaLettering::drawCoatedRun (g, wordFont(), text, colours, start); });

    // x keeps the exact position and is rounded afresh for each letter. Adding up rounded values
    // instead would let the error grow along the word.
    auto x = start.x;
    for (int i = 0; i < text.length(); ++i)
    {
        SCOPED_TRACE (juce::String ("letter ") + text[i]);
        const auto width = juce::GlyphArrangement::getStringWidth (wordFont(), juce::String::charToString (text[i]));
        const auto left = juce::roundToInt (x);
        // Only the middle half of the advance is read, to keep clear of neighbouring letters. With
        // left = 12 and a width of 16, the columns are 16 to 23.
        const auto middle = solidPixels (canvas, left + juce::roundToInt (width * 0.25f), left + juce::roundToInt (width * 0.75f));
        // Without this check a letter that left no solid ink would pass, since the loop below
        // would have nothing to compare.
        ASSERT_FALSE (middle.empty());
        for (auto pixel : middle)
            ASSERT_EQ (pixel, expected[static_cast<size_t> (i)]);
        x += width;
    }
}
} // namespace

TEST (ZarovaLettering, EachLetterTakesItsOwnColourAndTheLastServesTheRest)
{
    using namespace Theme;
    expectLetterColours ("zarova", { zarovaMint, zarovaLilac, zarovaLilac, zarovaLilac, zarovaCoral, zarovaSky },
                         { zarovaMint, zarovaLilac, zarovaLilac, zarovaLilac, zarovaCoral, zarovaSky });
    // Two colours for seven letters: the first takes mint, and coral serves the other six.
    expectLetterColours ("tovrevo", { zarovaMint, zarovaCoral },
                         { zarovaMint, zarovaCoral, zarovaCoral, zarovaCoral, zarovaCoral, zarovaCoral, zarovaCoral });
}

TEST (ZarovaLettering, RunReturnsTheExactEndAndLeavesTheLastColourCurrent)
{
    GlyphCanvas canvas (300, 60);
    float end = 0.0f;
    juce::Colour current;
    canvas.paint ([&] (juce::Graphics& g)
                  {
                      // The text has more letters than colours, so the colour left behind must be
                      // the last one given, not one picked by the letter count. The fractional
                      // start shows whether the returned end has been rounded.
                      end = ZarovaLettering::drawCoatedRun (g, wordFont(), "tovre", { Theme::zarovaMint, Theme::zarovaSky }, { 5.25f, 40.0f });
                      // The current colour shows in what the context fills next.
                      g.fillRect (0, 0, 2, 2);
                  });

    float expected = 5.25f;
    for (auto letter : { "t", "o", "v", "r", "e" })
        expected += juce::GlyphArrangement::getStringWidth (wordFont(), letter);

    EXPECT_FLOAT_EQ (end, expected);
    EXPECT_EQ (canvas.image.getPixelAt (0, 0), Theme::zarovaSky);
}

TEST (ZarovaLettering, EmptyTextDrawsNothing)
{
    GlyphCanvas canvas (200, 60);
    float end = 0.0f;
    canvas.paint ([&] (juce::Graphics& g)
                  {
                      // With no letters the end is the start, 17.5. As end begins at 0, a call
                      // that returned nothing useful would fail. Both functions paint on one
                      // canvas, so the single emptiness check covers them both.
                      end = ZarovaLettering::drawCoatedRun (g, wordFont(), {}, { Theme::zarovaMint }, { 17.5f, 40.0f });
                      ZarovaLettering::drawOutlinedCaps (g, suffixFont(), {}, { 17.5f, 40.0f }, 1.6f);
                  });

    EXPECT_FLOAT_EQ (end, 17.5f);
    EXPECT_TRUE (canvas.isEmpty());
}

// Letters land on whole pixels: a fractional start draws the same first letter as its rounded
// start, and the baseline is rounded too; only the returned end keeps the fraction.
TEST (ZarovaLettering, LettersSitOnWholePixels)
{
    auto draw = [] (juce::Point<float> at, float& end)
    {
        GlyphCanvas canvas (300, 60);
        canvas.paint ([&] (juce::Graphics& g) { end = ZarovaLettering::drawCoatedRun (g, wordFont(), "z", { Theme::zarovaMint }, at); });
        return canvas;
    };

    // Both starts round to (20, 40), so the pictures must be identical, while the returned ends
    // still differ by the 0.4 in x.
    float exactEnd = 0.0f, shiftedEnd = 0.0f;
    const auto exact = draw ({ 20.0f, 40.0f }, exactEnd);
    const auto shifted = draw ({ 20.4f, 40.4f }, shiftedEnd);

    EXPECT_TRUE (exact.samePixels (shifted));
    EXPECT_NEAR (shiftedEnd - exactEnd, 0.4f, 1.0e-4f);
}

// The white fill covers the glyphs and the grey edge shows only outside them, by half the stroke.
TEST (ZarovaLettering, OutlinedCapsAreWhiteWithAGreyOuterEdge)
{
    const juce::Point<float> at (20.0f, 50.0f);
    const float stroke = 3.0f;
    GlyphCanvas canvas (200, 70);
    canvas.paint ([&] (juce::Graphics& g) { ZarovaLettering::drawOutlinedCaps (g, suffixFont(), "DSP", at, stroke); });

    // The reference outline uses the same font, text and baseline as the painted capitals, so its
    // bounds are where the letters lie before any stroke is added.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (suffixFont(), "DSP", at.x, at.y);
    juce::Path outline;
    glyphs.createPath (outline);
    const auto shape = outline.getBounds();

    int white = 0, grey = 0;
    for (int y = 0; y < canvas.image.getHeight(); ++y)
        for (int x = 0; x < canvas.image.getWidth(); ++x)
        {
            const auto pixel = canvas.image.getPixelAt (x, y);
            // A pixel is tested at its centre, half a pixel in from its corner coordinates.
            const juce::Point<float> centre (x + 0.5f, y + 0.5f);
            if (pixel == Theme::zarovaPaper)
                ++white;
            if (pixel == Theme::zarovaPaperEdge)
            {
                ++grey;
                // Solid grey never lies well inside a letter.
                ASSERT_FALSE (outline.contains (centre) && outline.contains (centre.translated (1.0f, 0.0f))
                              && outline.contains (centre.translated (-1.0f, 0.0f)) && outline.contains (centre.translated (0.0f, 1.0f))
                              && outline.contains (centre.translated (0.0f, -1.0f)));
            }
        }

    // Solid pixels of both colours must really occur; otherwise the check inside the loop could
    // pass without ever running.
    EXPECT_GT (white, 100);
    EXPECT_GT (grey, 20);

    // A stroke centred on the outline reaches half its width outwards, here 1.5 px on each side.
    // The tolerance of 1 px allows for ink bounds that end on whole pixels.
    const auto ink = canvas.inkBounds().toFloat();
    EXPECT_NEAR (ink.getX(), shape.getX() - stroke / 2.0f, 1.0f);
    EXPECT_NEAR (ink.getRight(), shape.getRight() + stroke / 2.0f, 1.0f);
    EXPECT_NEAR (ink.getY(), shape.getY() - stroke / 2.0f, 1.0f);
    EXPECT_NEAR (ink.getBottom(), shape.getBottom() + stroke / 2.0f, 1.0f);
}
