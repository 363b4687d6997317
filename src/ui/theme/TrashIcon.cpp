/*
 * Collects lid, handle, can and ribs as sub-paths on the icon grid and strokes them once, so a
 * translucent colour does not darken where they touch.
 */
#include "TrashIcon.h"

#include "GlyphGeometry.h"

namespace TrashIcon
{
void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const GlyphGeometry::IconGrid grid (area);

    if (! grid.drawable() || ! GlyphGeometry::isFinite (area))
        return;

    g.setColour (colour);

    juce::Path path;
    // The parts are symmetric about x = 8: the lid spans 2 to 14, the top of the can 3.5 to 12.5.
    path.startNewSubPath (grid (2.0f, 4.0f)); // lid
    path.lineTo (grid (14.0f, 4.0f));

    path.startNewSubPath (grid (6.0f, 4.0f)); // handle
    path.lineTo (grid (6.5f, 1.5f));
    path.lineTo (grid (9.5f, 1.5f));
    path.lineTo (grid (10.0f, 4.0f));

    path.startNewSubPath (grid (3.5f, 4.0f)); // can
    path.lineTo (grid (4.5f, 15.0f));
    path.lineTo (grid (11.5f, 15.0f));
    path.lineTo (grid (12.5f, 4.0f));

    path.startNewSubPath (grid (6.75f, 7.0f)); // ribs
    path.lineTo (grid (7.0f, 12.5f));
    path.startNewSubPath (grid (9.25f, 7.0f));
    path.lineTo (grid (9.0f, 12.5f));

    g.strokePath (path, GlyphGeometry::roundedStroke (1.5f));
}
} // namespace TrashIcon
