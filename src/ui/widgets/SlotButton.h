#pragma once

#include "ui/style/Motion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One of the header bar's eight page buttons ("1" to "8"). Its toggle state says the page holds a
// setup worth keeping (a short bar under the number unless it is the active page); a dot marks the
// active page as modified; storing or copying into the page flashes it. A right-click or
// Ctrl-click goes to the page menu instead of pressing it. Owned by the header bar, which sets the
// text, tooltip, callbacks and states; message thread.
class SlotButton final : public juce::TextButton
{
public:
    SlotButton();
    ~SlotButton() override;

    // A right-button or Ctrl press; the button is not pressed and no click follows.
    std::function<void()> onRightClick;
    // The page is active and modified since it was loaded.
    bool modified = false;
    // The page is the active one.
    bool active = false;

    // Restarts the 120 ms flash at full strength.
    void flash();

    double getFlashStartMs() const noexcept { return flashStartMs; }
    bool isFlashing() const noexcept { return flashTicker.isRunning(); }
    // Tests deliver ticks through it.
    Motion::Ticker& getFlashTicker() noexcept { return flashTicker; }

    void mouseDown (const juce::MouseEvent& e) override;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void flashTick();

    double flashStartMs = -1.0e12;
    Motion::Ticker flashTicker { *this, [this] { flashTick(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotButton)
};
