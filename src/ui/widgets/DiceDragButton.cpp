/*
 * Turns one left press into a run of owner callbacks: onPress at the start, onAmount while the
 * pointer moves (or once on release for a plain click), then onRelease. The mouse methods share
 * pressed, dragging, amount and dragStartY, and paint turns amount into the height of the fill. A
 * right press goes to showMenu instead, and menuShown makes its release do nothing.
 */
#include "DiceDragButton.h"

#include "ClickModifiers.h"
#include "platform/PopupMenus.h"
#include "ui/glyphs/DiceIcon.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"

#include <cmath>

namespace
{
constexpr float labelPoints = 11.0f;
// Pixels upwards for the full amount, and the dead zone before a press becomes a drag.
constexpr float fullDragPixels = 80.0f;
constexpr int deadZone = 3;
constexpr int undoItemId = 1;
} // namespace

DiceDragButton::DiceDragButton() = default;

DiceDragButton::~DiceDragButton() = default;

// Adds 12 px to the content: the label's width in the font paint uses, or an icon side of height -
// 4 capped at 16. A height of 24 gives 16 + 12 = 28, a height of 16 gives 12 + 12 = 24.
int DiceDragButton::getIdealWidthFor (int height) const
{
    if (label.isNotEmpty())
        return (int) std::ceil (TextWidth::of (Theme::sansAtPoint (labelPoints, false), label) + 12.0f);

    return (int) std::ceil ((float) juce::jmin (height - 4, 16) + 12.0f);
}

void DiceDragButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void DiceDragButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void DiceDragButton::showMenu()
{
    juce::PopupMenu menu;
    menu.addItem (undoItemId, menuItemText, onMenuItem != nullptr);

    // The answer is matched by id alone, so an added item with id 1 would run onMenuItem as well.
    if (extendMenu)
        extendMenu (menu);

    const auto options = juce::PopupMenu::Options().withParentComponent (getTopLevelComponent()).withTargetComponent (this);

    // The menu answers after this method has returned, when the button may be gone or its callback
    // cleared, so both are checked again. Dismissing the menu gives 0, which matches no item.
    PopupMenus::showAsync (std::move (menu), options,
                           [safe = juce::Component::SafePointer<DiceDragButton> (this)] (int result)
                           {
                               if (result == undoItemId && safe != nullptr && safe->onMenuItem)
                                   safe->onMenuItem();
                           });
}

void DiceDragButton::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // Only the right button opens the menu: a Ctrl press rolls like any other.
    if (ClickModifiers::rightButton (e.mods))
    {
        showMenu();
        menuShown = true;
        return;
    }

    pressed = true;
    dragging = false;
    // If a menu press never got its release, a leftover mark would swallow the release of this
    // press.
    menuShown = false;
    dragStartY = e.y;
    amount = 0.0f;

    if (onPress)
        onPress();

    repaint();
}

void DiceDragButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressed)
        return;

    const int dy = dragStartY - e.y;

    // The dead zone holds back only the start of a drag, in either direction. Once dragging, the
    // pointer can come back to where it began and report 0.
    if (! dragging && std::abs (dy) < deadZone)
        return;

    dragging = true;
    // y grows downwards, so dy is positive above the press point: 20 px up gives 20 / 80 = 0.25,
    // 80 px or more gives 1, and anything below the start gives 0.
    amount = juce::jlimit (0.0f, 1.0f, (float) dy / fullDragPixels);

    if (onAmount)
        onAmount (amount);

    repaint();
}

void DiceDragButton::mouseUp (const juce::MouseEvent&)
{
    if (menuShown)
    {
        menuShown = false;
        return;
    }

    if (! pressed)
        return;

    // The owner's callbacks may delete the button.
    juce::Component::SafePointer<DiceDragButton> safe (this);

    // The press never left the dead zone, so no amount has been reported yet; the click amount
    // goes out now, ahead of onRelease.
    if (! dragging)
    {
        amount = clickAmount;

        if (onAmount)
            onAmount (amount);

        if (safe == nullptr)
            return;
    }

    if (onRelease)
        onRelease();

    if (safe == nullptr)
        return;

    // Cleared only after the callbacks, so isPressed, isDragging and getAmount still describe the
    // gesture inside onRelease.
    pressed = dragging = false;
    amount = 0.0f;
    repaint();
}

void DiceDragButton::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    const float w = (float) getWidth(), h = (float) getHeight();
    const float rw = juce::jmax (w - 1.0f, 0.0f), rh = juce::jmax (h - 1.0f, 0.0f);
    const juce::Rectangle<float> r (0.5f, 0.5f, rw, rh);
    const bool enabled = isEnabled();
    const bool hot = hovered && enabled;

    Theme::drawRailPill (g, r, hot ? palette.controlHover : palette.control, palette.neutral, 0.0f);

    // The fill grows from the bottom edge: with rh = 20 and amount = 0.5 it is 10 px high and
    // starts at y = 10.5.
    if (amount > 0.005f)
    {
        const float right = 0.5f + rw, bottom = 0.5f + rh;
        g.setColour (palette.accent.withAlpha (static_cast<juce::uint8> (0x59)));
        g.fillRoundedRectangle (juce::Rectangle<float> (2.5f, bottom - rh * amount, juce::jmax (right - 2.5f, 0.0f), rh * amount), 6.0f);
    }

    if (pressed)
    {
        g.setColour (palette.thumb);
        g.drawRoundedRectangle (r, 6.0f, 1.0f);
    }

    juce::Colour content;

    if (! enabled)
        content = palette.text.withAlpha (static_cast<juce::uint8> (0x40));
    else if (tint)
        content = tint->withAlpha (hot ? 1.0f : 0.8f);
    else
        content = hot ? palette.text : palette.icon;

    if (label.isNotEmpty())
    {
        g.setColour (content);
        g.setFont (Theme::sansAtPoint (labelPoints, false));
        g.drawFittedText (label, juce::Rectangle<int> (6, 0, juce::jmax (getWidth() - 9, 0), juce::roundToInt (rh)),
                          juce::Justification::centred, 1, 0.85f);
        return;
    }

    // The face is a centred square that leaves 4 px of height free, up to a side of 16: rh = 24
    // gives s = 16 at y = 4.5. A tiny button gives 0, not a negative size.
    const float s = juce::jmax (juce::jmin (rh - 4.0f, 16.0f), 0.0f);
    const juce::Rectangle<float> face ((rw - s) / 2.0f + 0.5f, (rh - s) / 2.0f + 0.5f, s, s);

    if (facePainter)
        facePainter (g, face, content);
    else
        DiceIcon::draw (g, face, content, 0, 1.5f);
}
