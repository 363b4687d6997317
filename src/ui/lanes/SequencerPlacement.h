#pragma once

#include "platform/FloatingWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Where the sequencer window first opens: centred under the Direction box that opened it, 16 px
// below its centre, kept inside the user area of the display that box is on. A pure function of
// screen rectangles. Message thread in practice.
namespace SequencerPlacement
{
// The window's top-left on the desktop; the box's current position when `displays` is empty.
juce::Point<int> topLeft (juce::Rectangle<int> directionBoxOnScreen, const std::vector<FloatingWindows::Display>& displays,
                          juce::Point<int> windowSize);
} // namespace SequencerPlacement
