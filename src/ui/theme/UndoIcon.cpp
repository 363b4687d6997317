/*
 * Strokes three quarters of a circle and an arrow head at its start as one path, sized from the
 * area's smaller side.
 */
#include "UndoIcon.h"

#include "GlyphGeometry.h"

namespace UndoIcon
{
void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto radius = 0.32f * GlyphGeometry::smallerSide (area);

    // Written as a negation so that a NaN radius also leaves here.
    if (! (radius > 0.0f) || ! GlyphGeometry::isFinite (area))
        return;

    g.setColour (colour);

    const auto centre = area.getCentre().translated (0.15f * radius, 0.0f);
    const auto pi = juce::MathConstants<float>::pi;

    // From 9 o'clock over the top and down the right side to 6 o'clock.
    juce::Path path;
    path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, -pi / 2.0f, pi, true);

    const juce::Point<float> tip (centre.x - radius, centre.y);
    // At radius 7 the barbs end 3 left, 4 up and 4 right, 2 up of the tip.
    const auto v = radius / 7.0f;
    path.startNewSubPath (tip.translated (-3.0f * v, -4.0f * v));
    path.lineTo (tip);
    path.lineTo (tip.translated (4.0f * v, -2.0f * v));

    g.strokePath (path, GlyphGeometry::roundedStroke (1.2f));
}
} // namespace UndoIcon
