/*
 * Sends fake pointer and keyboard input to the X server through XTEST, on a connection separate
 * from the framework's, and runs the framework's message loop so that its windows can react.
 * click() and press() queue their events, push them out with XSync and then pump. Both need an
 * open connection, which a true hasWindowManager() proves.
 */
#include "RealDisplay.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace UiTest
{
// A connection of the test's own, beside the framework's.
struct RealDisplay::Connection
{
    ::Display* handle = XOpenDisplay (nullptr);

    ~Connection()
    {
        if (handle != nullptr)
            XCloseDisplay (handle);
    }
};

RealDisplay::RealDisplay() : connection (std::make_unique<Connection>()) {}
RealDisplay::~RealDisplay() = default;

bool RealDisplay::windowManagerExpected() { return std::getenv ("TOVREL_WINDOW_MANAGER") != nullptr; }

bool RealDisplay::hasWindowManager() const
{
    auto* d = connection->handle;

    if (d == nullptr)
        return false;

    // True looks the atom up without creating it; None means nobody has named it on this server,
    // so the property cannot exist.
    const Atom check = XInternAtom (d, "_NET_SUPPORTING_WM_CHECK", True);

    if (check == None)
        return false;

    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty (d, DefaultRootWindow (d), check, 0, 1, False, AnyPropertyType, &type, &format,
                                           &count, &after, &data)
                           == Success
                       && count == 1;

    // Xlib allocates this buffer and the caller frees it, whatever the count was.
    if (data != nullptr)
        XFree (data);

    return found;
}

void RealDisplay::pump (int ms)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + ms;

    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        // Drains the whole queue before each sleep, so a burst of events is not spread over 2 ms
        // steps.
        while (juce::detail::dispatchNextMessageOnSystemQueue (true))
        {
        }

        juce::Thread::sleep (2);
    }
}

// Tests the condition before the deadline, so it runs at least once even with ms 0.
bool RealDisplay::pumpUntil (const std::function<bool()>& condition, int ms)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + ms;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        pump (10);
    }

    return true;
}

void RealDisplay::click (juce::Point<int> screen)
{
    auto* d = connection->handle;
    // Held and paced as a hand does: a menu follows the pointer by polling it.
    XTestFakeMotionEvent (d, -1, screen.x, screen.y, CurrentTime);
    XSync (d, False);
    pump (150);
    XTestFakeButtonEvent (d, 1, True, CurrentTime);
    XSync (d, False);
    pump (100);
    XTestFakeButtonEvent (d, 1, False, CurrentTime);
    XSync (d, False);
    pump (80);
}

void RealDisplay::press (Key key)
{
    // Indexed by Key, so the order must match the enum: Key::down is 2 and picks XK_Down.
    const KeySym symbols[] = { XK_Escape, XK_Right, XK_Down, XK_Return };
    auto* d = connection->handle;
    const auto code = XKeysymToKeycode (d, symbols[static_cast<int> (key)]);
    // Let go at once: in a slow build a held key would repeat.
    XTestFakeKeyEvent (d, code, True, CurrentTime);
    XTestFakeKeyEvent (d, code, False, CurrentTime);
    XSync (d, False);
    pump (80);
}
} // namespace UiTest
