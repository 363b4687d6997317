#pragma once

#include "LiveKeyWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// What the editor needs of the host application's own windows: the size of the host view that
// holds the editor's native view, the host's bundle identifier, its windows as LiveKeyWindow
// weighs them, and the calls that make one of them main and key or bring another application
// forward. Only AppKit could answer these, and no AppKit side is written: native code that was
// never built or run here could crash a host. So on every system, macOS included, each question
// answers "nothing" and each request does nothing. Tests install a Backend of their own and answer
// for the system. Message thread.
namespace HostWindows
{
// Replaces the system in tests; each call of the namespace goes to the installed backend.
class Backend
{
public:
    virtual ~Backend() = default;

    // The host view's size around `editor`'s native view, or nothing while there is none yet.
    virtual std::optional<juce::Point<int>> hostViewSize (juce::Component& editor) = 0;
    // The main bundle's identifier; empty when the process has none.
    virtual juce::String mainBundleIdentifier() = 0;
    // The application's windows in its own order; `own` marks the one that holds `component`.
    virtual std::vector<LiveKeyWindow::WindowFacts> applicationWindows (juce::Component& component) = 0;
    // Window indices are positions in the latest applicationWindows list.
    virtual bool canBecomeMain (int window) = 0;
    virtual void makeMain (int window) = 0;
    virtual void makeKey (int window) = 0;
    // Activates the first running application with exactly this identifier; false when none runs.
    virtual bool activateFirstRunning (const juce::String& bundleIdentifier) = 0;
};

std::optional<juce::Point<int>> hostViewSize (juce::Component& editor);
juce::String mainBundleIdentifier();
std::vector<LiveKeyWindow::WindowFacts> applicationWindows (juce::Component& component);
bool canBecomeMain (int window);
void makeMain (int window);
void makeKey (int window);
bool activateFirstRunning (const juce::String& bundleIdentifier);

// Tests only: the backend stays the caller's and must outlive its use; nullptr restores the system.
void setBackendForTests (Backend* backend);
} // namespace HostWindows
