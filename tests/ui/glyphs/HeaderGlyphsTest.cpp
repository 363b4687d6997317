/*
 * Paints each header glyph into a 64 px canvas and probes single points, expecting ink where a
 * stroke runs and full transparency where a gap belongs. Most probes are given in icon grid units
 * and turned into pixels by one helper, while the folder has its own fractional coordinates. Two
 * tests compare whole canvases instead: the chevrons against each other's mirror image, and the
 * random glyph against a dice drawn directly. The blank probes matter as much as the inked ones,
 * since a filled or misplaced shape could satisfy the latter alone.
 */
#include "ui/glyphs/HeaderGlyphs.h"

#include "ui/glyphs/DiceIcon.h"
#include "ui/glyphs/GlyphPainter.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
const juce::Rectangle<float> area { 0.0f, 0.0f, 64.0f, 64.0f };

juce::Point<float> grid (float a, float b) { return iconGridPoint (area, a, b); }

// The canvas stays 64 x 64 whatever area is passed, so an area must lie within it for its ink to
// be seen.
GlyphCanvas paintIn (GlyphPainterFunction painter, juce::Rectangle<float> where = area)
{
    GlyphCanvas canvas (64, 64);
    canvas.paint ([&] (juce::Graphics& g)
                  { painter (g, where, glyphInk); });
    return canvas;
}

TEST (HeaderGlyphs, BackAndNextChevronsPointOppositeWays)
{
    const auto back = paintIn (HeaderGlyphs::drawBackGlyph);
    const auto next = paintIn (HeaderGlyphs::drawNextGlyph);

    // Back: arms from (10, 3.5) and (10, 12.5) meet at (5.5, 8); next mirrors it about x = 8.
    EXPECT_TRUE (showsInk (back.strongestNear (grid (5.5f, 8.0f))));
    EXPECT_TRUE (showsInk (back.strongestNear (grid (10.0f, 3.5f))));
    EXPECT_TRUE (showsInk (back.strongestNear (grid (10.0f, 12.5f))));
    // The other chevron's tip would be here, so ink would mean the glyph points the wrong way.
    EXPECT_EQ (back.alphaNear (grid (10.5f, 8.0f)), 0);

    EXPECT_TRUE (showsInk (next.strongestNear (grid (10.5f, 8.0f))));
    EXPECT_TRUE (showsInk (next.strongestNear (grid (6.0f, 3.5f))));
    EXPECT_EQ (next.alphaNear (grid (5.5f, 8.0f)), 0);

    // The canvas is 64 px wide, so its middle falls on the edge between pixels 31 and 32 and
    // column x pairs with 63 - x: 0 with 63, 31 with 32. Two alpha levels are allowed for rounding
    // in the anti-aliasing.
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            worst = std::max (worst, std::abs (back.alphaAt (x, y) - next.alphaAt (63 - x, y)));
    EXPECT_LE (worst, 2);
}

TEST (HeaderGlyphs, RandomIsTheDiceInSeventyTwoPercentOfTheSmallerSide)
{
    // The smaller side is 40, and 0.72 * 40 = 28.8 gives the side of the reference dice, centred
    // at (32, 30).
    const juce::Rectangle<float> wide { 0.0f, 10.0f, 64.0f, 40.0f };
    GlyphCanvas dice (64, 64);
    dice.paint ([&] (juce::Graphics& g)
                { DiceIcon::draw (g, juce::Rectangle<float> (28.8f, 28.8f).withCentre (wide.getCentre()), glyphInk, 0, 1.2f); });

    const auto random = paintIn (HeaderGlyphs::drawRandomGlyph, wide);
    // Two blank canvases would also match, so ink is required first.
    EXPECT_FALSE (random.isEmpty());
    EXPECT_TRUE (random.samePixels (dice));
}

TEST (HeaderGlyphs, SaveIsAFloppyWithItsTopRightCornerCut)
{
    const auto canvas = paintIn (HeaderGlyphs::drawSaveGlyph);

    for (const auto& [a, b] : { std::pair { 1.5f, 8.0f }, { 14.5f, 10.0f }, { 8.0f, 14.5f }, { 13.0f, 3.0f }, { 7.5f, 5.5f }, { 5.0f, 3.5f }, { 8.0f, 9.5f }, { 4.5f, 12.0f } })
        EXPECT_TRUE (showsInk (canvas.strongestNear (grid (a, b)))) << a << ", " << b;

    // An uncut corner would put the outline here.
    EXPECT_EQ (canvas.alphaNear (grid (14.5f, 1.5f)), 0);
    EXPECT_EQ (canvas.alphaNear (grid (12.5f, 8.0f)), 0);
}

TEST (HeaderGlyphs, FilesIsAFolderWithATabAndAFold)
{
    const auto canvas = paintIn (HeaderGlyphs::drawFilesGlyph);
    // The folder's side is 0.72 * 64 - 2.4 = 43.68 px, and the probes below are fractions of it
    // from its top-left corner.
    const auto d = 0.72f * 64.0f - 2.4f;
    const auto folder = juce::Rectangle<float> (d, d).withCentre (area.getCentre());
    auto at = [&] (float a, float b)
    { return juce::Point<float> (folder.getX() + a * d, folder.getY() + b * d); };

    for (const auto& [a, b] : { std::pair { 0.18f, 0.0f }, { 0.44f, 0.08f }, { 0.76f, 0.16f }, { 1.0f, 0.6f }, { 0.5f, 1.0f }, { 0.0f, 0.5f }, { 0.5f, 0.48f } })
        EXPECT_TRUE (showsInk (canvas.strongestNear (at (a, b)))) << a << ", " << b;

    // Above the folder's right part, where the tab is not.
    EXPECT_EQ (canvas.alphaNear (at (0.76f, 0.03f)), 0);
    EXPECT_EQ (canvas.alphaNear (at (0.5f, 0.75f)), 0);

    // The folder goes once 72 % of the smaller side falls below 8 px.
    EXPECT_TRUE (paintIn (HeaderGlyphs::drawFilesGlyph, { 0.0f, 0.0f, 40.0f, 11.0f }).isEmpty());
    // 0.72 * 11 = 7.92 falls short of 8, while 0.72 * 11.2 = 8.064 reaches it.
    EXPECT_FALSE (paintIn (HeaderGlyphs::drawFilesGlyph, { 0.0f, 0.0f, 40.0f, 11.2f }).isEmpty());
}

TEST (HeaderGlyphs, CopyAndPasteOutlinesBothStayVisible)
{
    const auto copy = paintIn (HeaderGlyphs::drawCopyGlyph);

    // Each sheet's edge where it runs inside the other, and their far edges.
    for (const auto& [a, b] : { std::pair { 5.5f, 8.0f }, { 10.5f, 8.0f }, { 1.5f, 13.0f }, { 14.5f, 3.0f }, { 6.0f, 15.5f }, { 10.0f, 0.5f } })
        EXPECT_TRUE (showsInk (copy.strongestNear (grid (a, b)))) << a << ", " << b;
    // Left of one sheet and above the other, so neither outline passes here.
    EXPECT_EQ (copy.alphaNear (grid (3.5f, 2.5f)), 0);
    // Inside the overlap, between the two edges at x = 5.5 and x = 10.5.
    EXPECT_EQ (copy.alphaNear (grid (8.0f, 10.0f)), 0);

    const auto paste = paintIn (HeaderGlyphs::drawPasteGlyph);
    for (const auto& [a, b] : { std::pair { 8.0f, 0.0f }, { 8.0f, 3.0f }, { 2.5f, 9.0f }, { 13.5f, 9.0f }, { 8.0f, 16.0f }, { 4.0f, 2.0f } })
        EXPECT_TRUE (showsInk (paste.strongestNear (grid (a, b)))) << a << ", " << b;
    // The middle of the board stays open, so it is outlined and not filled.
    EXPECT_EQ (paste.alphaNear (grid (8.0f, 9.0f)), 0);
    EXPECT_EQ (paste.alphaNear (grid (3.5f, 0.5f)), 0);
}
} // namespace
