#include "FloatingWindows.h"

namespace FloatingWindows
{
namespace
{
Backend* testBackend = nullptr;
} // namespace

void add (juce::Component& window, int styleFlags)
{
    if (testBackend != nullptr)
        return testBackend->add (window, styleFlags);

    window.setAlwaysOnTop (true);
    window.addToDesktop (styleFlags, nullptr);
}

void remove (juce::Component& window)
{
    if (testBackend != nullptr)
        return testBackend->remove (window);

    window.removeFromDesktop();
}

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
