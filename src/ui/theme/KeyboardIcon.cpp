/*
 * Strokes a rounded board about the grid's centre, with two rows of four dots and a bar inside it,
 * or draws nothing if the grid is not drawable.
 */
#include "KeyboardIcon.h"

#include "GlyphGeometry.h"

namespace KeyboardIcon
{
void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const GlyphGeometry::IconGrid grid (area);

    if (! grid.drawable() || ! GlyphGeometry::isFinite (area))
        return;

    g.setColour (colour);

    const auto u = grid.unit;
    const auto board = juce::Rectangle<float> (18.0f * u, 12.0f * u).withCentre (grid.centre);
    g.drawRoundedRectangle (board, 2.0f * u, 1.2f);

    // In pixels, not grid units: the dots keep their size while their spacing scales.
    constexpr auto key = 0.72f;
    for (int i = 1; i <= 4; ++i)
    {
        // Columns sit at 3.6, 7.2, 10.8 and 14.4 of 18 units.
        const auto x = board.getX() + 3.6f * u * static_cast<float> (i);
        for (const auto row : { 3.4f, 6.2f })
            g.fillEllipse (x - key, board.getY() + row * u - key, 2.0f * key, 2.0f * key);
    }

    juce::Path space;
    space.startNewSubPath (board.getX() + 5.5f * u, board.getY() + 9.0f * u);
    space.lineTo (board.getX() + 12.5f * u, board.getY() + 9.0f * u);
    g.strokePath (space, GlyphGeometry::roundedStroke (1.2f));
}
} // namespace KeyboardIcon
