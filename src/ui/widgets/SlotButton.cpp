/*
 * Draws a button in layers: hover or press wash, bar, flash, text and dot, so the flash never
 * covers the text. flash() stores the start time and starts the ticker, each tick repaints, and
 * paintButton works out the flash's strength from the stored time.
 */
#include "SlotButton.h"

#include "ClickModifiers.h"
#include "ui/style/Theme.h"

#include <cmath>

namespace
{
constexpr double flashMs = 120.0;
constexpr float cornerRadius = 6.0f;

// 1 at the start of a flash, 0 when it is over or not begun.
float flashLevel (double startMs)
{
    // Halfway, at 60 ms, the level is 0.5 cubed, 0.125. The far past that flashStartMs starts with
    // is limited to 1 below and gives 0.
    const double t = (Motion::nowMs() - startMs) / flashMs;

    if (t < 0.0)
        return 0.0f;

    const float u = 1.0f - (float) juce::jmin (t, 1.0);
    return u * u * u;
}
} // namespace

SlotButton::SlotButton() = default;

SlotButton::~SlotButton() = default;

void SlotButton::flash()
{
    flashStartMs = Motion::nowMs();
    flashTicker.start();
    repaint();
}

void SlotButton::flashTick()
{
    // Repainting before the stop test gives the last tick a frame too, which clears the flash.
    repaint();

    const double elapsed = Motion::nowMs() - flashStartMs;

    if (elapsed < 0.0 || Motion::easeOut ((float) (elapsed / flashMs)) >= 1.0f)
        flashTicker.stop();
}

void SlotButton::mouseDown (const juce::MouseEvent& e)
{
    if (ClickModifiers::contextClick (e.mods))
    {
        if (onRightClick)
            onRightClick();

        return;
    }

    juce::TextButton::mouseDown (e);
}

void SlotButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& palette = Theme::skinPalette;
    const float w = (float) getWidth(), h = (float) getHeight();
    const float rw = juce::jmax (w - 1.0f, 0.0f), rh = juce::jmax (h - 1.0f, 0.0f);
    const juce::Rectangle<float> r (0.5f, 0.5f, rw, rh);

    if (isEnabled() && (highlighted || down))
    {
        g.setColour (palette.ink.withAlpha (static_cast<juce::uint8> (down ? 0x1A : 0x0F)));
        g.fillRoundedRectangle (r, cornerRadius);
    }

    if (getToggleState() && ! active)
    {
        g.setColour (findColour (juce::TextButton::buttonOnColourId));
        // The offset of 4.5 makes up for the pixel missing from rw and centres the bar: in a 40 px
        // button it runs from x 15 to 25.
        g.fillRoundedRectangle (juce::Rectangle<float> (0.5f * rw - 4.5f, rh - 4.5f, 10.0f, 2.0f), 1.0f);
    }

    if (const float f = flashLevel (flashStartMs); f > 0.0f)
    {
        g.setColour (findColour (juce::TextButton::buttonColourId).withAlpha (0.35f * f));
        g.fillRoundedRectangle (r, cornerRadius);
    }

    getLookAndFeel().drawButtonText (g, *this, highlighted, down);

    if (modified)
    {
        g.setColour (palette.text);
        g.fillEllipse (w - 7.0f, 3.0f, 4.0f, 4.0f);
    }
}
