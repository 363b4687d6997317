#include "HostWindows.h"

namespace HostWindows
{
namespace
{
// No platform but macOS has a host view around the plug-in's view or a bundle to ask, so this is
// the whole of the system's side here: there is never a view to fit into or a window to raise.
class NoHostWindows final : public Backend
{
public:
    std::optional<juce::Point<int>> hostViewSize (juce::Component&) override { return std::nullopt; }
    juce::String mainBundleIdentifier() override { return {}; }
    std::vector<LiveKeyWindow::WindowFacts> applicationWindows (juce::Component&) override { return {}; }
    bool canBecomeMain (int) override { return false; }
    void makeMain (int) override {}
    void makeKey (int) override {}
    bool activateFirstRunning (const juce::String&) override { return false; }
};

Backend*& testBackend()
{
    static Backend* backend = nullptr;
    return backend;
}

Backend& backend()
{
    static NoHostWindows system;

    if (auto* replaced = testBackend())
        return *replaced;

    return system;
}
} // namespace

std::optional<juce::Point<int>> hostViewSize (juce::Component& editor) { return backend().hostViewSize (editor); }
juce::String mainBundleIdentifier() { return backend().mainBundleIdentifier(); }

std::vector<LiveKeyWindow::WindowFacts> applicationWindows (juce::Component& component)
{
    return backend().applicationWindows (component);
}

bool canBecomeMain (int window) { return backend().canBecomeMain (window); }
void makeMain (int window) { backend().makeMain (window); }
void makeKey (int window) { backend().makeKey (window); }

bool activateFirstRunning (const juce::String& bundleIdentifier)
{
    return backend().activateFirstRunning (bundleIdentifier);
}

void setBackendForTests (Backend* replacement) { testBackend() = replacement; }
} // namespace HostWindows
