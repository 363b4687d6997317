/*
 * Builds ring, hook and stem as one path and strokes it once, then fills the dot below.
 */
#include "QuestionIcon.h"

#include "GlyphGeometry.h"

namespace QuestionIcon
{
void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const GlyphGeometry::IconGrid grid (area);

    if (! grid.drawable() || ! GlyphGeometry::isFinite (area))
        return;

    g.setColour (colour);

    const auto c = grid.centre;
    const auto u = grid.unit;
    const auto pi = juce::MathConstants<float>::pi;

    juce::Path path;
    const auto ring = 7.25f * u;
    path.addCentredArc (c.x, c.y, ring, ring, 0.0f, 0.0f, 2.0f * pi, true);

    const auto hook = 2.4f * u;
    // Angles run clockwise from 12 o'clock, so the hook goes from about -76 to 99 degrees. The
    // final true starts a new sub-path; without it a line would join the hook to the ring.
    path.addCentredArc (c.x, c.y - 1.9f * u, hook, hook, 0.0f, -0.42f * pi, 0.55f * pi, true);
    path.quadraticTo (c.x, c.y - 0.4f * u, c.x, c.y + 0.6f * u);
    path.lineTo (c.x, c.y + 1.4f * u);

    g.strokePath (path, GlyphGeometry::roundedStroke (1.2f));

    // A fixed pixel size: the dot stays a dot at every scale.
    constexpr auto dot = 0.81f;
    g.fillEllipse (c.x - dot, c.y + 4.0f * u - dot, 2.0f * dot, 2.0f * dot);
}
} // namespace QuestionIcon
