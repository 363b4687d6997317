/*
 * Draws the given glyph in a colour worked out afresh in each paint from the button's state, and
 * runs onClick on a release inside. A click starts a flash by storing the current time, and
 * flashLevel derives its strength from the clock. The ticks of flashTicker carry no level: they
 * request repaints and stop the ticker when the flash is over.
 */
#include "IconActionButton.h"

#include "ClickModifiers.h"
#include "ui/style/Theme.h"

#include <utility>

namespace
{
// Each channel x becomes 255 - 0.8 (255 - x): the lit colour, a little lighter than its base.
juce::Colour lit (juce::Colour base)
{
    // 51 is a fifth of 255, so 0 becomes 51, 100 becomes 131 and 255 stays 255; the result cannot
    // overflow a byte.
    auto channel = [] (juce::uint8 x) { return static_cast<juce::uint8> (51.0f + 0.8f * (float) x); };
    return juce::Colour (channel (base.getRed()), channel (base.getGreen()), channel (base.getBlue()), base.getAlpha());
}
} // namespace

IconActionButton::IconActionButton (GlyphPainterFunction drawIcon)
    : draw (drawIcon)
{
}

IconActionButton::~IconActionButton() = default;

void IconActionButton::flash()
{
    flashStartMs = Motion::nowMs();
    flashTicker.start();
    repaint();
}

float IconActionButton::flashLevel() const
{
    const double elapsed = Motion::nowMs() - flashStartMs;

    // A length of 0 turns the flash off and would otherwise divide by zero. Before the first flash
    // the start time lies so far back that the level below comes out as 0.
    if (flashMs <= 0 || elapsed < 0.0)
        return 0.0f;

    // Falls steeply at first: 60 ms into a 120 ms flash u is 0.5 and the level 0.125.
    const float u = 1.0f - juce::jmin ((float) (elapsed / flashMs), 1.0f);
    return u * u * u;
}

void IconActionButton::flashTick()
{
    const double elapsed = Motion::nowMs() - flashStartMs;

    // Written as the negation of "still running", so a length of 0 or a clock behind the start
    // stops the ticker too. The repaint after it draws the last frame without the flash.
    if (! (flashMs > 0 && elapsed >= 0.0 && Motion::easeOut ((float) (elapsed / flashMs)) < 1.0f))
        flashTicker.stop();

    repaint();
}

void IconActionButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void IconActionButton::mouseExit (const juce::MouseEvent&)
{
    pressed = hovered = false;
    repaint();
}

void IconActionButton::enablementChanged() { repaint(); }

void IconActionButton::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // Returns before pressed is set, so the release of this press is no click.
    if (ClickModifiers::contextClick (e.mods))
    {
        if (onRightClick)
            onRightClick();

        return;
    }

    pressed = true;
    repaint();
}

void IconActionButton::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const bool wasPressed = std::exchange (pressed, false);
    repaint();

    const auto at = e.position;

    // A press dragged off and released outside is no click.
    if (! wasPressed || at.x < 0.0f || at.y < 0.0f || at.x >= (float) getWidth() || at.y >= (float) getHeight())
        return;

    // Started before onClick, so nothing here touches the button once the owner's callback has
    // run.
    flash();

    if (onClick)
        onClick();
}

void IconActionButton::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    const float w = (float) getWidth(), h = (float) getHeight();
    const bool enabled = isEnabled();

    const float hover = hoverFade.advance (hovered ? 1.0f : 0.0f, pressed);
    const float f = flashLevel();

    juce::Colour colour;

    // The lit state ignores muted, tint and hover. Otherwise muted changes only the resting
    // colour, and hovering blends towards the full tint or the text colour.
    if (alternate)
    {
        colour = lit (ownColour.value_or (palette.text));
    }
    else
    {
        const auto resting = muted ? palette.neutral : (tint ? tint->withAlpha (static_cast<juce::uint8> (0xCC)) : palette.icon);
        const auto hoverColour = tint ? tint->withAlpha (1.0f) : palette.text;
        colour = resting.interpolatedWith (hoverColour, hover);
    }

    // Disabled wins over pressed, and pressed over the flash, which mixes in the accent by its
    // level.
    if (! enabled)
        colour = palette.neutral;
    else if (pressed)
        colour = palette.accent;
    else
        colour = colour.interpolatedWith (palette.accent, f);

    if (hoverWash && enabled && hover > 0.0f)
    {
        g.setColour (palette.ink.withAlpha (0.06f * hover));
        g.fillRoundedRectangle (juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f)), 6.0f);
    }

    if (draw != nullptr)
        draw (g, juce::Rectangle<float> (2.0f, 2.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 4.0f, 0.0f)), colour);
}
