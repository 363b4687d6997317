#include "ui/glyphs/GridIcons.h"

#include "ui/support/UiTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
const juce::Rectangle<float> area { 0.0f, 0.0f, 64.0f, 64.0f };

// The arc's circle: radius 0.32 of the smaller side, centre moved right by 0.15 of the radius.
const float radius = 0.32f * 64.0f;
const juce::Point<float> centre { 32.0f + 0.15f * radius, 32.0f };

juce::Point<float> onCircle (float clockRadians)
{
    return { centre.x + radius * std::sin (clockRadians), centre.y - radius * std::cos (clockRadians) };
}

TEST (UndoIcon, ArcRunsFromNineOClockOverTheTopToSixWithTheHeadAtItsStart)
{
    GlyphCanvas canvas (64, 64);
    canvas.paint ([] (juce::Graphics& g)
                  { GridIcons::drawUndo (g, area, glyphInk); });

    const auto pi = juce::MathConstants<float>::pi;
    for (const auto clock : { -pi / 2.0f, -pi / 4.0f, 0.0f, pi / 2.0f, 0.75f * pi, pi })
    {
        SCOPED_TRACE (clock);
        EXPECT_TRUE (showsInk (canvas.strongestNear (onCircle (clock))));
    }

    // The lower-left quarter, from 6 to 9 o'clock, is open, and the centre is clear.
    EXPECT_EQ (canvas.alphaNear (onCircle (1.25f * pi)), 0);
    EXPECT_EQ (canvas.alphaNear (centre, 3.0f), 0);

    // The head's two strokes leave the tip up-left and up-right.
    const juce::Point<float> tip { centre.x - radius, centre.y };
    const auto v = radius / 7.0f;
    EXPECT_TRUE (showsInk (canvas.strongestNear (tip.translated (-3.0f * v, -4.0f * v))));
    EXPECT_TRUE (showsInk (canvas.strongestNear (tip.translated (4.0f * v, -2.0f * v))));
    EXPECT_EQ (canvas.alphaNear (tip.translated (0.0f, 3.0f * v)), 0);
}

TEST (UndoIcon, RedoIsTheExactMirrorImage)
{
    // An even width puts the mirror axis on a pixel edge, so pixel x mirrors onto 63 - x.
    const juce::Rectangle<float> wide { 0.0f, 0.0f, 64.0f, 40.0f };
    GlyphCanvas undo (64, 40), redo (64, 40);
    undo.paint ([&] (juce::Graphics& g)
                { GridIcons::drawUndo (g, wide, glyphInk); });
    redo.paint ([&] (juce::Graphics& g)
                { GridIcons::drawRedo (g, wide, glyphInk); });

    ASSERT_FALSE (undo.isEmpty());
    int worst = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x)
            worst = std::max (worst, std::abs (redo.alphaAt (x, y) - undo.alphaAt (63 - x, y)));

    // Anti-aliasing may round an edge pixel differently once flipped, never more.
    EXPECT_LE (worst, 2);
}

TEST (UndoIcon, AnEmptyAreaDrawsNothing)
{
    for (const auto empty : { juce::Rectangle<float> (20.0f, 20.0f, 0.0f, 0.0f), juce::Rectangle<float> (20.0f, 20.0f, 30.0f, 0.0f) })
    {
        GlyphCanvas canvas (64, 64);
        canvas.paint ([&] (juce::Graphics& g)
                      {
                          GridIcons::drawUndo (g, empty, glyphInk);
                          GridIcons::drawRedo (g, empty, glyphInk); });
        EXPECT_TRUE (canvas.isEmpty());
    }
}
} // namespace
