/*
 * Works out where an overlay's card sits and paints it over the dimmed canvas. Callers pass the
 * rectangle from centredCard to paintBackdrop, which dims and then hands over to paintCard;
 * nothing is kept between calls.
 */
#include "OverlayCard.h"

#include "ui/style/Theme.h"

#include <algorithm>

namespace OverlayCard
{
juce::Rectangle<int> centredCard (juce::Rectangle<int> canvas, int maxWidth, int maxHeight)
{
    // The 40 comes off after the cap: a canvas 1000 wide with maxWidth 640 gives a card 600 wide
    // at x 200.
    const auto width = std::min (canvas.getWidth(), maxWidth) - 40;
    const auto height = std::min (canvas.getHeight(), maxHeight) - 40;
    return { (canvas.getWidth() - width) / 2, (canvas.getHeight() - height) / 2, width, height };
}

void paintBackdrop (juce::Graphics& g, juce::Rectangle<int> canvas, juce::Rectangle<int> card)
{
    const auto& palette = Theme::skinPalette;
    g.setColour (palette.shadow.withAlpha (static_cast<juce::uint8> (0x8C)));
    g.fillRect (canvas);

    // At 40 or less, centredCard's size is zero or negative, so only the dimming is drawn.
    if (canvas.getWidth() <= 40 || canvas.getHeight() <= 40)
        return;

    paintCard (g, card);
}

void paintCard (juce::Graphics& g, juce::Rectangle<int> card)
{
    const auto& palette = Theme::skinPalette;
    const auto c = card.toFloat();

    if (palette.panelShadows)
    {
        g.setColour (palette.shadow.withAlpha (static_cast<juce::uint8> (0x1A)));

        // The faint layers overlap and add up, fading outwards; the last reaches 2 past each side
        // and 4.5 below.
        for (int i = 1; i <= 5; ++i)
        {
            const auto f = static_cast<float> (i);
            g.fillRoundedRectangle (c.getX() - 0.4f * f, c.getY() + 0.9f * f, std::max (0.0f, c.getWidth() + 0.8f * f),
                                    std::max (0.0f, c.getHeight()), 6.0f);
        }
    }

    Theme::drawPanelFrame (g, c, 6.0f, true, palette.frameAccent);
}

bool isPlainEscape (const juce::KeyPress& key)
{
    // Only modifier keys are tested, so a held mouse button doesn't matter.
    const auto mods = key.getModifiers();
    return key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown()
           && ! mods.isCommandDown();
}
} // namespace OverlayCard
