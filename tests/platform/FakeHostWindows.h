/*
 * A test fills in the public answer fields, runs code that calls HostWindows, then reads back the
 * recorded calls. Windows are plain ints, which the tests use as positions in the windows list.
 */
#pragma once

#include "platform/HostWindows.h"

#include <optional>
#include <vector>

// Answers for the host's windows in tests and records what was asked of them; installed for its
// own lifetime.
class FakeHostWindows final : public HostWindows::Backend
{
public:
    // Keep one alive at a time: the destructor installs nullptr, not whatever backend was there
    // before.
    FakeHostWindows() { HostWindows::setBackendForTests (this); }
    ~FakeHostWindows() override { HostWindows::setBackendForTests (nullptr); }

    std::optional<juce::Point<int>> hostViewSize (juce::Component&) override
    {
        ++viewQueries;
        return view;
    }

    juce::String mainBundleIdentifier() override { return bundle; }
    std::vector<LiveKeyWindow::WindowFacts> applicationWindows (juce::Component&) override { return windows; }

    bool canBecomeMain (int window) override
    {
        return std::find (mainCapable.begin(), mainCapable.end(), window) != mainCapable.end();
    }

    void makeMain (int window) override { madeMain.push_back (window); }
    void makeKey (int window) override { madeKey.push_back (window); }

    // The request is recorded whether or not runningLive lets it succeed.
    bool activateFirstRunning (const juce::String& bundleIdentifier) override
    {
        activated.add (bundleIdentifier);
        return runningLive;
    }

    std::optional<juce::Point<int>> view;
    int viewQueries = 0;
    juce::String bundle;
    std::vector<LiveKeyWindow::WindowFacts> windows;
    std::vector<int> mainCapable;
    bool runningLive = false;

    std::vector<int> madeMain, madeKey;
    juce::StringArray activated;

    // A copy would not install itself, yet its destructor would still remove the backend.
    FakeHostWindows (const FakeHostWindows&) = delete;
    FakeHostWindows& operator= (const FakeHostWindows&) = delete;
};
