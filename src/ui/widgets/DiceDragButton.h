#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

// The dice and morph button: a click acts with a fixed amount, a drag upwards from the button
// chooses an amount from 0 to 1, shown as a rising fill and reported as it changes; a right-click
// opens a small menu whose first item undoes the last roll. Owned by the engine card and the
// sequencer window; message thread, the menu's answer included.
class DiceDragButton final : public juce::Component
    , public juce::SettableTooltipClient
{
public:
    DiceDragButton();
    ~DiceDragButton() override;

    // A left press began (a Ctrl press counts as one).
    std::function<void()> onPress;
    // The amount chosen, 0 to 1: while dragging, or the click amount for a press without a drag.
    std::function<void (float)> onAmount;
    // Exactly once at the end of every left press, after its amounts.
    std::function<void()> onRelease;
    // The menu's first item; without it the item is shown disabled.
    std::function<void()> onMenuItem;
    // Adds items to the right-click menu; their results are theirs to handle.
    std::function<void (juce::PopupMenu&)> extendMenu;

    // The amount of a click without a drag.
    float clickAmount = 1.0f;
    // Draws the face when there is no label; empty draws the dice icon.
    std::function<void (juce::Graphics&, juce::Rectangle<float>, juce::Colour)> facePainter;
    // Text shown instead of an icon.
    juce::String label;
    juce::String menuItemText { "Undo last roll" };
    // FamilyTint sets it to the palette's icon.
    std::optional<juce::Colour> tint;

    // The width the button needs at `height`.
    int getIdealWidthFor (int height) const;

    float getAmount() const noexcept { return amount; }
    bool isPressed() const noexcept { return pressed; }
    bool isDragging() const noexcept { return dragging; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    void showMenu();

    float amount = 0.0f;
    bool pressed = false, dragging = false, hovered = false, menuShown = false;
    int dragStartY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiceDragButton)
};
