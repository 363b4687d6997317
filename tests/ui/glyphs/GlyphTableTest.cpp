// Every icon and glyph painter, painted into a square and a wide area: each puts ink inside its
// area and none outside it.
#include "model/GestureShapes.h"
#include "ui/glyphs/DiceIcon.h"
#include "ui/glyphs/DirectionGlyph.h"
#include "ui/glyphs/GlyphPainter.h"
#include "ui/glyphs/GridIcons.h"
#include "ui/glyphs/HeaderGlyphs.h"
#include "ui/glyphs/ModeGlyphs.h"
#include "ui/glyphs/ShapeGlyphs.h"
#include "ui/glyphs/ToolGlyphs.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace UiTest;

namespace
{
// One table entry. The name only labels failures, and rows that leave out the last field keep its
// default of 0, so their ink must stay strictly inside the area.
struct GlyphRow
{
    std::string name;
    GlyphPainter painter;
    // Pixels the glyph may reach past its area, where its outline runs along the area's edge and
    // half the stroke (and a miter) lies beyond it.
    int spill = 0;
};

std::vector<GlyphRow> allGlyphs()
{
    // Painters whose signature already matches go in directly. The dice needs two more arguments,
    // so a lambda fixes them at 0 and 1.5.
    std::vector<GlyphRow> rows {
        { "UndoIcon", GridIcons::drawUndo },
        { "RedoIcon", GridIcons::drawRedo },
        { "TrashIcon", GridIcons::drawTrash },
        { "DiceIcon", [] (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
          { DiceIcon::draw (g, a, c, 0, 1.5f); } },
        { "MorphIcon", GridIcons::drawMorph },
        { "QuestionIcon", GridIcons::drawQuestion },
        { "KeyboardIcon", GridIcons::drawKeyboard },
        { "BackGlyph", HeaderGlyphs::drawBackGlyph },
        { "NextGlyph", HeaderGlyphs::drawNextGlyph },
        { "RandomGlyph", HeaderGlyphs::drawRandomGlyph },
        { "SaveGlyph", HeaderGlyphs::drawSaveGlyph },
        { "FilesGlyph", HeaderGlyphs::drawFilesGlyph },
        { "CopyGlyph", HeaderGlyphs::drawCopyGlyph },
        { "PasteGlyph", HeaderGlyphs::drawPasteGlyph },
        { "ModeGesture", ModeGlyphs::drawGesture },
        { "ModeWaveform", ModeGlyphs::drawWaveform },
        { "Pencil", ToolGlyphs::drawPencil, 1 },
        { "Cursor", ToolGlyphs::drawCursor },
        { "Eraser", ToolGlyphs::drawEraser, 1 },
        { "Grid", ToolGlyphs::drawGrid },
        { "WavePoints", ToolGlyphs::drawWavePoints },
        { "WavePencil", ToolGlyphs::drawWavePencil, 1 },
        { "WaveStep", ToolGlyphs::drawWaveStep },
        { "Shuffle", ToolGlyphs::drawShuffle },
    };

    // The lambda captures d by value, because it is called long after the loop has ended.
    for (int d = 0; d <= 5; ++d)
        rows.push_back ({ "Direction" + std::to_string (d), [d] (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
                          { DirectionGlyph::draw (g, a, static_cast<DirectionGlyph::PlayDirection> (d), c); } });

    for (auto shape : WaveSteps::shapes)
        rows.push_back ({ "StepShape" + std::to_string (static_cast<int> (shape)), [shape] (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
                          { ToolGlyphs::drawStepShape (g, a, c, shape); } });

    // The axis runs through 0 to 3 inclusive and is cast back to the enum only when the row is
    // painted.
    for (int axis = 0; axis <= 3; ++axis)
        rows.push_back ({ "Mirror" + std::to_string (axis), [axis] (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
                          { ToolGlyphs::drawMirror (g, a, c, static_cast<MirrorAxis> (axis)); } });

    // menuGlyph already returns a painter bound to its preset, so no wrapping lambda is needed
    // here.
    for (auto preset : GestureShapes::allPresets())
        rows.push_back ({ "GestureMenuGlyph" + std::to_string (static_cast<int> (preset)), ShapeGlyphs::menuGlyph (preset) });

    for (int preset = 0; preset < numShapePresets; ++preset)
        rows.push_back ({ "WaveMenuGlyph" + std::to_string (preset), ShapeGlyphs::menuGlyph (static_cast<ShapePreset> (preset)) });

    return rows;
}

TEST (GlyphTable, EveryGlyphInksInsideItsAreaAndNothingOutside)
{
    // A square, a 2:1 and a small square area, all starting at (12, 12). On the 72 x 56 canvas the
    // widest ends at x = 60 and the tallest at y = 44, so at least 12 px stay free on every side
    // and stray ink lands where it can be counted.
    const juce::Rectangle<int> areas[] { { 12, 12, 32, 32 }, { 12, 12, 48, 24 }, { 12, 12, 16, 16 } };

    for (const auto& row : allGlyphs())
    {
        for (const auto area : areas)
        {
            SCOPED_TRACE (row.name + " in " + area.toString().toStdString());

            // A fresh canvas for each pair, so ink from one glyph cannot count for the next.
            GlyphCanvas canvas (72, 56);
            canvas.paint ([&] (juce::Graphics& g)
                          { row.painter (g, area.toFloat(), glyphInk); });

            // Without this check a painter that draws nothing would pass the one below.
            EXPECT_GT (canvas.inkedPixels (area), 0);
            // With a spill of 1 the area (12, 12, 32, 32) grows to (11, 11, 34, 34) before the
            // outside pixels are counted.
            EXPECT_EQ (canvas.inkedPixelsOutside (area.expanded (row.spill)), 0) << "ink bounds " << canvas.inkBounds().toString();
        }
    }
}
} // namespace
