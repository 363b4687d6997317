/*
 * Stateless helpers that adjust alpha, turn a share into a readout number, place a readout box and
 * fill many shapes at once. The two fills build their path from all centres and return early on an
 * empty list, leaving the graphics colour untouched.
 */
#include "WavePaint.h"

#include "ui/canvas/ScopeSurface.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <cmath>

namespace WavePaint
{
// Clamped before the cast: 300 would otherwise wrap to 44.
juce::Colour withByte (juce::Colour c, int alpha) { return c.withAlpha (static_cast<juce::uint8> (std::clamp (alpha, 0, 255))); }

juce::Colour timesAlpha (juce::Colour c, float factor) { return ScopeSurface::atAlpha (c, c.getFloatAlpha() * factor); }

// 0.5 gives 63.5, which goes to 64.
int to127 (float share) { return static_cast<int> (std::nearbyint (std::clamp (share, 0.0f, 1.0f) * 127.0f)); }

float textWidth (const juce::String& text) { return TextWidth::of (Theme::monoAtPoint (8.0f, false), text); }

juce::Rectangle<float> readoutBeside (juce::Point<float> at, float width, float right, float top, juce::Rectangle<float> inside)
{
    juce::Rectangle<float> box { at.x + 8.0f, at.y - 22.0f, width, 14.0f };
    if (box.getRight() > right)
        box.setX (at.x - 8.0f - width);
    if (box.getY() < top)
        box.setY (at.y + 8.0f);
    // The left edge wins: a box wider than inside starts at its left and overhangs on the right.
    box.setX (std::max (inside.getX(), std::min (box.getX(), inside.getRight() - width)));
    box.setY (std::max (inside.getY(), std::min (box.getY(), inside.getBottom() - 14.0f)));
    return box;
}

void fillDiscs (juce::Graphics& g, const std::vector<juce::Point<float>>& centres, float radius, juce::Colour colour)
{
    if (centres.empty())
        return;
    juce::Path discs;
    for (const auto& c : centres)
        discs.addEllipse (c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius);
    g.setColour (colour);
    g.fillPath (discs);
}

void fillRings (juce::Graphics& g, const std::vector<juce::Point<float>>& centres, float radius, float thickness, juce::Colour colour)
{
    if (centres.empty())
        return;
    // Radius 2.75 and thickness 1.5 give edges at 3.5 and 2.
    const auto outer = radius + thickness / 2.0f, inner = radius - thickness / 2.0f;
    juce::Path rings;
    // Even-odd filling makes the inner ellipse a hole; with non-zero winding both would fill.
    rings.setUsingNonZeroWinding (false);
    for (const auto& c : centres)
    {
        rings.addEllipse (c.x - outer, c.y - outer, 2.0f * outer, 2.0f * outer);
        rings.addEllipse (c.x - inner, c.y - inner, 2.0f * inner, 2.0f * inner);
    }
    g.setColour (colour);
    g.fillPath (rings);
}
} // namespace WavePaint
