#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace UiTest
{
// The X server as a user meets it, for the tests that need a window manager's focus and sizing:
// the real pointer and keyboard through the XTEST extension, and the message loop run for a while
// so that the server's answers arrive. These tests run on a display of their own with openbox on
// it (tests/support/with-window-manager, which sets TOVREL_WINDOW_MANAGER); on the shared test
// display, which has none, they are skipped. Message thread.
class RealDisplay
{
public:
    enum class Key
    {
        escape,
        right,
        down,
        enter
    };

    RealDisplay();
    ~RealDisplay();

    // True when the run promised a window manager, so that a missing one fails instead of skipping.
    static bool windowManagerExpected();
    // An EWMH window manager announces itself on the root window.
    bool hasWindowManager() const;

    // Runs the message loop, window system events included, for `ms`.
    static void pump (int ms);
    // Runs the message loop until `condition` holds, for at most `ms`; whether it held.
    static bool pumpUntil (const std::function<bool()>& condition, int ms = 3000);

    // The pointer to a point of the screen, then a left click there.
    void click (juce::Point<int> screen);
    void clickOn (juce::Component& c) { click (c.getScreenBounds().getCentre()); }
    // A key pressed and let go, as the keyboard sends it to the window with the input focus.
    void press (Key key);

private:
    struct Connection;
    std::unique_ptr<Connection> connection;

    JUCE_DECLARE_NON_COPYABLE (RealDisplay)
};

// Tests on the real display with a window manager; skipped without one unless the run promised it.
class WindowManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! display.hasWindowManager())
        {
            if (RealDisplay::windowManagerExpected())
                FAIL() << "no window manager on the display";

            GTEST_SKIP() << "needs a window manager: runs through tests/support/with-window-manager";
        }
    }

    RealDisplay display;
};
} // namespace UiTest
