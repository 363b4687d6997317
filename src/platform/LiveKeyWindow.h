#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Gives the keyboard back to Ableton Live after a click on one of the plug-in's map buttons, so
// that Live's own keys reach Live (and the mapping device) instead of the plug-in's window. Inside
// Live the largest ordinary Live window becomes main and key; inside Max the first running Live is
// brought forward. The windowing work goes through HostWindows. Called by the lanes card's and the
// multimap panel's map buttons; message thread.
namespace LiveKeyWindow
{
inline constexpr const char* liveBundleIdentifier = "com.ableton.live";
inline constexpr const char* maxBundlePrefix = "com.cycling74.";

// One window of the host application, as the choice weighs it.
struct WindowFacts
{
    bool own = false;          // holds the plug-in's editor
    bool visible = false;      // shown and not miniaturised
    bool canBecomeKey = false;
    bool normalLevel = false;  // at the normal window level
    bool isPanel = false;      // a floating palette or utility window
    double area = 0.0;         // frame width times height; 0 for a missing window

    bool operator== (const WindowFacts&) const = default;
};

// The index of the window to hand the keyboard to, or -1: the largest of the visible, key-capable,
// normal-level windows that are neither ours nor panels; on equal areas the first one.
int chooseWindow (const std::vector<WindowFacts>& windows);

// `component` is one of the editor's own, so its window is left out of the choice.
void handBack (juce::Component& component);
} // namespace LiveKeyWindow
