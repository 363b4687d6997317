#pragma once

#include "model/GestureData.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// The gesture pad's selection clipboard document: one line of JSON with the tag, the version and
// the copied samples' x, y and stroke-start lists, so a selection pasted into another engine or
// another instance keeps its strokes. The text is read back from the system clipboard, where any
// program may have written anything, so reading trusts nothing in it. Pure functions; message
// thread.
namespace SelectionClipboard
{
inline constexpr int version = 1;

// The samples at the indices (sorted, duplicates dropped, those outside the gesture skipped), each
// keeping its own stroke-start flag, and starting a stroke wherever it does not directly follow the
// previously copied index: the first always does.
GestureData fragmentOf (const GestureData& gesture, std::vector<int> indices);

// {"tovrelLFO":"selection","version":1,"x":[...],"y":[...],"start":[...]}, coordinates with five
// decimals.
juce::String textOf (const GestureData& fragment);

// The fragment the text holds, the first sample always starting a stroke; absent unless the text
// is a version 1 selection of 1 to 60000 finite numbers per list, all three lists of one length.
std::optional<GestureData> read (const juce::String& text);

// Where a pasted fragment goes from where it was copied: one grid step (or 0.05 without one) up
// and to the right, or back where the edge is too near, per axis.
juce::Point<float> pasteOffset (const GestureData& fragment, int xDivisions, int yDivisions);
} // namespace SelectionClipboard
