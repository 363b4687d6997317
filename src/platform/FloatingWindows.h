#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The editor's floating windows (the lane sequencer) go on and off the desktop through here, and
// read the displays they may be placed on. The system does it by default; tests install a Backend
// that records the calls and answers with displays of their own. Message thread.
namespace FloatingWindows
{
struct Display
{
    juce::Rectangle<int> totalArea, userArea;

    bool operator== (const Display&) const = default;
};

class Backend
{
public:
    virtual ~Backend() = default;
    virtual void add (juce::Component& window, int styleFlags) = 0;
    virtual void remove (juce::Component& window) = 0;
    virtual std::vector<Display> displays() = 0;
};

// Adds `window` to the desktop as a window of its own, always on top, with `styleFlags`.
void add (juce::Component& window, int styleFlags);
void remove (juce::Component& window);
// Whether `window` is on the desktop through add().
bool isFloating (const juce::Component& window);
// The connected displays in the system's order.
std::vector<Display> displays();

// Tests only: the backend stays the caller's and must outlive its use; nullptr restores the system.
void setBackendForTests (Backend* backend);
} // namespace FloatingWindows
