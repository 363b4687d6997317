/*
 * Paints selection outlines and grips in the accent colour of the current skin palette, read on
 * each call. The grips are laid over patches of the scope's own colour so that they stand out from
 * the drawing beneath.
 */
#include "SelectionMarks.h"

#include "ScopeSurface.h"
#include "ui/style/Theme.h"

#include <algorithm>

namespace SelectionMarks
{
namespace
{
// Clamped before the cast, since a byte would wrap 256 round to 0.
juce::Colour inkAt (int alpha) { return Theme::skinPalette.accent.withAlpha (static_cast<juce::uint8> (std::clamp (alpha, 0, 255))); }
} // namespace

void paintOutline (juce::Graphics& g, const juce::Path& outline, int fillAlpha)
{
    if (outline.isEmpty())
        return;

    g.setColour (inkAt (fillAlpha));
    g.fillPath (outline);
    ScopeSurface::strokeDashed (g, outline, inkAt (178));
}

void paintGrips (juce::Graphics& g, juce::Rectangle<float> box, juce::Point<float> knob)
{
    const auto& palette = Theme::skinPalette;
    const auto ink = palette.accent;

    // A knob that sits inside the box still gets its stem from the top edge.
    const auto edge = knob.y > box.getBottom() ? box.getBottom() : box.getY();
    g.setColour (inkAt (178));
    g.drawLine ({ knob, { box.getCentreX(), edge } }, 1.0f);

    g.setColour (palette.scopeTop);
    // The 11 px disc shows 1 px beyond the ring, whose 1.5 px line reaches 9 px across.
    g.fillEllipse (juce::Rectangle<float> (11.0f, 11.0f).withCentre (knob));
    g.setColour (ink);
    g.drawEllipse (juce::Rectangle<float> (7.5f, 7.5f).withCentre (knob), 1.5f);

    for (const auto x : { box.getX(), box.getCentreX(), box.getRight() })
        for (const auto y : { box.getY(), box.getCentreY(), box.getBottom() })
        {
            // The 3 x 3 grid less its centre gives the eight handles.
            if (juce::exactlyEqual (x, box.getCentreX()) && juce::exactlyEqual (y, box.getCentreY()))
                continue;
            g.setColour (palette.scopeTop);
            g.fillRect (juce::Rectangle<float> (9.0f, 9.0f).withCentre ({ x, y }));
            g.setColour (ink);
            g.fillRect (juce::Rectangle<float> (6.0f, 6.0f).withCentre ({ x, y }));
        }
}
} // namespace SelectionMarks
