/*
 * Puts windows on and off the desktop, through the test backend when one is installed. A property
 * on the component itself records the state, so no list of windows is kept here.
 */
#include "FloatingWindows.h"

namespace FloatingWindows
{
namespace
{
Backend* testBackend = nullptr;
const juce::Identifier floatingProperty { "tovrelFloatingWindow" };
} // namespace

void add (juce::Component& window, int styleFlags)
{
    // Set before the backend is chosen, so isFloating() answers the same in tests as on a real
    // desktop.
    window.getProperties().set (floatingProperty, true);

    if (testBackend != nullptr)
        return testBackend->add (window, styleFlags);

    // Set before addToDesktop() so that the native window is created on top.
    window.setAlwaysOnTop (true);
    window.addToDesktop (styleFlags, nullptr);
}

void remove (juce::Component& window)
{
    window.getProperties().remove (floatingProperty);

    if (testBackend != nullptr)
        return testBackend->remove (window);

    window.removeFromDesktop();
}

bool isFloating (const juce::Component& window) { return window.getProperties().contains (floatingProperty); }

std::vector<Display> displays()
{
    if (testBackend != nullptr)
        return testBackend->displays();

    std::vector<Display> out;

    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
        out.push_back ({ d.totalArea, d.userArea });

    return out;
}

void setBackendForTests (Backend* backend) { testBackend = backend; }
} // namespace FloatingWindows
