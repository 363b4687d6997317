/*
 * Draws a button as a rounded pill fitted to its text. pillBounds measures the text in the font
 * and capitals that paintButton draws it with, so a change to either has to be made in both
 * places.
 */
#include "PillToggleButton.h"

#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"

#include <cmath>

namespace
{
juce::Font pillFont() { return Theme::monoAtPoint (10.0f, true); }
} // namespace

juce::Rectangle<float> PillToggleButton::pillBounds() const
{
    const int w = getWidth(), h = getHeight();
    const float textWidth = TextWidth::of (pillFont(), getButtonText().toUpperCase());
    // Leaves 8 px on each side of the text. A 30.2 px text makes a 47 px pill; the half-pixel
    // offset and the pixel taken off below keep its 1 px outline inside that size.
    const int pw = juce::jmin (w, (int) std::ceil (textWidth + 16.0f));
    const int ph = juce::jmin (h, 20);

    return { (float) (w - pw) / 2.0f + 0.5f, (float) (h - ph) / 2.0f + 0.5f, (float) juce::jmax (pw - 1, 0),
             (float) juce::jmax (ph - 1, 0) };
}

void PillToggleButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& palette = Theme::skinPalette;
    const bool enabled = isEnabled();
    const bool on = getToggleState();
    const auto pill = pillBounds();
    const float radius = pill.getHeight() / 2.0f;

    // A disabled pill is not filled even when on, and gets the muted outline.
    if (on && enabled)
    {
        g.setColour (palette.accent);
        g.fillRoundedRectangle (pill, radius);
    }

    if (on && enabled)
        g.setColour (palette.accent);
    else if (enabled && (highlighted || down))
        g.setColour (palette.neutral);
    else
        g.setColour (palette.controlMuted);

    g.drawRoundedRectangle (pill, radius, 1.0f);

    if (! enabled)
        g.setColour (palette.neutral);
    else if (on)
        g.setColour (palette.onAccent);
    else if (highlighted || down)
        g.setColour (palette.text);
    else
        g.setColour (palette.textDim);

    g.setFont (pillFont());
    g.drawText (getButtonText().toUpperCase(), pill, juce::Justification::centred, false);
}
