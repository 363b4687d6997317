/*
 * Draws the undo icon through a horizontal mirror.
 */
#include "RedoIcon.h"

#include "GlyphGeometry.h"
#include "UndoIcon.h"

namespace RedoIcon
{
void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    if (! GlyphGeometry::isFinite (area))
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    // x becomes 2 * centreX - x; the saved state takes the mirror off again on return.
    g.addTransform (juce::AffineTransform::scale (-1.0f, 1.0f, area.getCentreX(), 0.0f));
    UndoIcon::draw (g, area, colour);
}
} // namespace RedoIcon
