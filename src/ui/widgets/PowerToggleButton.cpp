/*
 * Draws a power symbol and keeps context presses from juce::Button while a callback is set;
 * without one they are passed on like other presses. Painting also moves the animation along:
 * paintButton gives the hover and toggle targets to two fades and mixes its colours by the levels
 * they return.
 */
#include "PowerToggleButton.h"

#include "ClickModifiers.h"
#include "ui/style/Theme.h"

PowerToggleButton::PowerToggleButton()
    : juce::Button (juce::String())
{
}

PowerToggleButton::~PowerToggleButton() = default;

void PowerToggleButton::setOnColour (juce::Colour colour)
{
    // An unset colour equals no colour, so the first call always stores and repaints.
    if (onColour == colour)
        return;

    onColour = colour;
    repaint();
}

bool PowerToggleButton::takesContextClick (const juce::MouseEvent& e) const
{
    return ClickModifiers::contextClick (e.mods) && onRightClick != nullptr;
}

void PowerToggleButton::mouseDown (const juce::MouseEvent& e)
{
    if (takesContextClick (e))
    {
        onRightClick();
        return;
    }

    juce::Button::mouseDown (e);
}

void PowerToggleButton::mouseUp (const juce::MouseEvent& e)
{
    if (takesContextClick (e))
        return;

    juce::Button::mouseUp (e);
}

void PowerToggleButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& palette = Theme::skinPalette;
    const float w = (float) getWidth(), h = (float) getHeight();

    const float hover = hoverFade.advance (highlighted ? 1.0f : 0.0f, down);
    const float on = onFade.advance (getToggleState() ? 1.0f : 0.0f, down);

    const auto offColour = palette.neutral.interpolatedWith (palette.text, hover);
    const auto onColourNow = onColour.value_or (palette.accent);

    if (hover > 0.0f)
    {
        const float d = juce::jmin (24.0f, w, h);
        const auto disc = palette.controlHover;
        g.setColour (disc.withAlpha (static_cast<juce::uint8> (juce::jmin (255, juce::roundToInt (disc.getAlpha() * hover)))));
        g.fillEllipse ((w - d) / 2.0f, (h - d) / 2.0f, d, d);
    }

    // A fixed 16 px symbol, centred; a smaller button cuts it off rather than shrinking it.
    const float x0 = (w - 16.0f) / 2.0f, y0 = (h - 16.0f) / 2.0f;
    const juce::Point<float> c (x0 + 8.0f, y0 + 8.0f);
    constexpr float pi = juce::MathConstants<float>::pi;

    // The on level is mixed in last, so once it reaches 1 hovering changes only the disc, not the
    // symbol.
    g.setColour (offColour.interpolatedWith (onColourNow, on));

    juce::Path ring;
    // JUCE measures these angles clockwise from the top, so the arc runs from 63 to 297 degrees
    // and leaves a gap at the top for the line.
    ring.addCentredArc (c.x, c.y, 8.0f, 8.0f, 0.0f, 0.35f * pi, 1.65f * pi, true);
    g.strokePath (ring, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.drawLine (c.x, y0 - 1.0f, c.x, c.y, 2.0f);
}
