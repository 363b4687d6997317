// The icons drawn on the 16-unit grid: where their strokes fall, and how they scale and centre.
#include "ui/glyphs/DiceIcon.h"
#include "ui/glyphs/GlyphPainter.h"
#include "ui/glyphs/GridIcons.h"
#include "ui/glyphs/HeaderGlyphs.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
const juce::Rectangle<float> area { 0.0f, 0.0f, 64.0f, 64.0f };
const float u = 0.72f * 64.0f / 16.0f;

juce::Point<float> grid (float a, float b) { return iconGridPoint (area, a, b); }

GlyphCanvas paintIn (GlyphPainterFunction painter, juce::Rectangle<float> where = area, int width = 64, int height = 64)
{
    GlyphCanvas canvas (width, height);
    canvas.paint ([&] (juce::Graphics& g)
                  { painter (g, where, glyphInk); });
    return canvas;
}

TEST (GridIcons, ScaleWithTheSmallerSideAndStayCentred)
{
    struct Row
    {
        const char* name;
        GlyphPainterFunction painter;
    };

    const Row rows[] { { "Undo", GridIcons::drawUndo },
                       { "Trash", GridIcons::drawTrash },
                       { "Morph", GridIcons::drawMorph },
                       { "Question", GridIcons::drawQuestion },
                       { "Keyboard", GridIcons::drawKeyboard },
                       { "Back", HeaderGlyphs::drawBackGlyph },
                       { "Random", HeaderGlyphs::drawRandomGlyph },
                       { "Save", HeaderGlyphs::drawSaveGlyph },
                       { "Files", HeaderGlyphs::drawFilesGlyph },
                       { "Copy", HeaderGlyphs::drawCopyGlyph },
                       { "Paste", HeaderGlyphs::drawPasteGlyph },
                       { "Dice", [] (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
                         { DiceIcon::draw (g, a, c, 0, 1.2f); } } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);

        // The same 48 px picture, moved by whole pixels into the middle of wider and taller areas.
        const auto square = paintIn (row.painter, { 0.0f, 0.0f, 48.0f, 48.0f }, 144, 144);
        const auto wide = paintIn (row.painter, { 0.0f, 0.0f, 144.0f, 48.0f }, 144, 144);
        const auto tall = paintIn (row.painter, { 0.0f, 0.0f, 48.0f, 144.0f }, 144, 144);
        const auto doubled = paintIn (row.painter, { 0.0f, 0.0f, 96.0f, 96.0f }, 144, 144);

        const auto ink = square.inkBounds();
        ASSERT_FALSE (ink.isEmpty());
        EXPECT_EQ (wide.inkBounds(), ink.translated (48, 0));
        EXPECT_EQ (tall.inkBounds(), ink.translated (0, 48));

        // Curves flatten a little differently at other coordinates, which moves anti-aliasing
        // by a few levels here and there, never the amount of ink.
        EXPECT_NEAR (static_cast<double> (wide.totalAlpha()), static_cast<double> (square.totalAlpha()), 0.005 * static_cast<double> (square.totalAlpha()));
        EXPECT_NEAR (static_cast<double> (tall.totalAlpha()), static_cast<double> (square.totalAlpha()), 0.005 * static_cast<double> (square.totalAlpha()));

        // Twice the side: every edge of the ink lies twice as far from the centre. The strokes
        // keep their thickness, so allow for them and for whole-pixel bounds.
        const auto big = doubled.inkBounds();
        EXPECT_NEAR (big.getX() - 48, 2 * (ink.getX() - 24), 3);
        EXPECT_NEAR (big.getY() - 48, 2 * (ink.getY() - 24), 3);
        EXPECT_NEAR (big.getRight() - 48, 2 * (ink.getRight() - 24), 3);
        EXPECT_NEAR (big.getBottom() - 48, 2 * (ink.getBottom() - 24), 3);
    }
}

TEST (GridIcons, TrashHasLidHandleCanAndTwoRibs)
{
    const auto canvas = paintIn (GridIcons::drawTrash);

    for (const auto& [a, b] : { std::pair { 2.5f, 4.0f }, { 13.5f, 4.0f }, { 8.0f, 1.5f }, { 6.25f, 2.75f }, { 8.0f, 15.0f }, { 4.0f, 9.5f }, { 12.0f, 9.5f }, { 6.87f, 9.75f }, { 9.12f, 9.75f } })
        EXPECT_TRUE (showsInk (canvas.strongestNear (grid (a, b)))) << a << ", " << b;

    // Between the ribs, beside the can, and above the handle.
    EXPECT_EQ (canvas.alphaNear (grid (8.0f, 10.0f)), 0);
    EXPECT_EQ (canvas.alphaNear (grid (1.0f, 10.0f)), 0);
    EXPECT_EQ (canvas.alphaNear (grid (8.0f, 0.0f)), 0);
}

TEST (GridIcons, MorphDrawsThePlainWaveFaintAndTheMorphedWaveFull)
{
    const auto canvas = paintIn (GridIcons::drawMorph);
    const auto square = juce::Rectangle<float> (61.0f, 61.0f).withCentre (area.getCentre());
    auto at = [&] (float a, float b)
    { return juce::Point<float> (square.getX() + a * 61.0f, square.getY() + b * 61.0f); };

    // Halfway along their first segments: the plain wave dips to 0.35, the morphed one to 0.0875.
    const auto plain = canvas.strongestNear (at (0.15f, 0.35f));
    EXPECT_TRUE (showsInk (plain, glyphInk, 60));
    EXPECT_LE (plain.getAlpha(), 103); // 0.4 of full

    EXPECT_TRUE (showsInk (canvas.strongestNear (at (0.15f, 0.0875f))));
    EXPECT_EQ (canvas.alphaNear (at (0.5f, 0.1f)), 0);

    EXPECT_TRUE (paintIn (GridIcons::drawMorph, { 0.0f, 0.0f, 7.9f, 20.0f }).isEmpty());
    EXPECT_FALSE (paintIn (GridIcons::drawMorph, { 0.0f, 0.0f, 8.0f, 20.0f }).isEmpty());
}

TEST (GridIcons, QuestionMarkSitsInItsRing)
{
    const auto canvas = paintIn (GridIcons::drawQuestion);
    const auto c = area.getCentre();

    for (const auto p : { c.translated (0.0f, -7.25f * u), c.translated (7.25f * u, 0.0f), c.translated (0.0f, 7.25f * u),
                          c.translated (0.0f, -4.3f * u), c.translated (0.0f, 1.0f * u), c.translated (0.0f, 4.0f * u) })
        EXPECT_TRUE (showsInk (canvas.strongestNear (p))) << p.toString();

    // Left of the hook inside the ring, and between the hook's stem and the dot.
    EXPECT_EQ (canvas.alphaNear (c.translated (-4.5f * u, 0.0f)), 0);
    EXPECT_EQ (canvas.alphaNear (c.translated (0.0f, 2.7f * u), 0.5f), 0);

    EXPECT_TRUE (paintIn (GridIcons::drawQuestion, { 30.0f, 30.0f, 0.0f, 0.0f }).isEmpty());
}

TEST (GridIcons, KeyboardHasEightKeysAndASpaceBar)
{
    const auto canvas = paintIn (GridIcons::drawKeyboard);
    const auto board = juce::Rectangle<float> (18.0f * u, 12.0f * u).withCentre (area.getCentre());

    for (int i = 1; i <= 4; ++i)
        for (const auto row : { 3.4f, 6.2f })
            EXPECT_TRUE (showsInk (canvas.strongestNear ({ board.getX() + 3.6f * u * static_cast<float> (i), board.getY() + row * u }, 0.5f), glyphInk, 120));

    EXPECT_TRUE (showsInk (canvas.strongestNear ({ board.getCentreX(), board.getY() + 9.0f * u })));
    EXPECT_TRUE (showsInk (canvas.strongestNear ({ board.getCentreX(), board.getY() })));
    EXPECT_TRUE (showsInk (canvas.strongestNear ({ board.getX(), board.getCentreY() })));

    // Between two keys, and beside the space bar.
    EXPECT_EQ (canvas.alphaNear ({ board.getX() + 5.4f * u, board.getY() + 4.8f * u }), 0);
    EXPECT_EQ (canvas.alphaNear ({ board.getX() + 3.0f * u, board.getY() + 9.0f * u }), 0);
}
} // namespace
