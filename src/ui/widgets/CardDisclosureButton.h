#pragma once

#include "ui/style/Motion.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Theme
{
// Where a chevron points.
enum class ChevronDirection
{
    Left = 0,
    Right = 1,
    Down = 2,
    Up = 3
};
} // namespace Theme

// The chevron button that folds and opens a card: on = open, off = folded. It turns a quarter turn
// clockwise as the card opens and lights a wash along its left edge on hover. Owned by a
// FoldableCard, which places it on the card and forwards its clicks; message thread.
class CardDisclosureButton final : public juce::Button
{
public:
    // `direction` is where the chevron points while folded; the second direction is accepted for
    // callers' sake and not used.
    CardDisclosureButton (const juce::String& name, Theme::ChevronDirection direction, Theme::ChevronDirection);
    ~CardDisclosureButton() override;

    // Repaints only when the colour changes.
    void setTint (juce::Colour newTint);
    juce::Colour getTint() const noexcept { return tint; }

    // In the button's own coordinates; the chevron is drawn centred on it.
    void setChevronArea (juce::Rectangle<int> area) { chevronArea = area; }
    juce::Rectangle<int> getChevronArea() const noexcept { return chevronArea; }

    Theme::ChevronDirection getDirection() const noexcept { return direction; }

    // 0 folded to 1 open, and the hover emphasis 0 to 1: what the paint code reads.
    const Motion::Tween& getOpenTween() const noexcept { return openTween; }
    const Motion::Tween& getHoverTween() const noexcept { return hoverTween; }
    Motion::Tween& getOpenTween() noexcept { return openTween; }
    Motion::Tween& getHoverTween() noexcept { return hoverTween; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

protected:
    void clicked (const juce::ModifierKeys& modifiers) override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonStateChanged() override;

private:
    float openTarget() const noexcept { return getToggleState() ? 1.0f : 0.0f; }

    Theme::ChevronDirection direction;
    juce::Colour tint;
    juce::Rectangle<int> chevronArea;
    Motion::Tween openTween { *this };
    Motion::Tween hoverTween { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CardDisclosureButton)
};
