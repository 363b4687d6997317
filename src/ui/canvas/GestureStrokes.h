#pragma once

#include "model/GestureData.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <utility>
#include <vector>

// A gesture's strokes as plain paths for ordinary stroking, and the sample ranges they come from.
// Used by the gesture pad's and the waveform editor's painting. Message thread, from paint.
namespace GestureStrokes
{
using ToScreen = std::function<juce::Point<float> (float, float)>;

// [first, end) of every stroke: from one set stroke-start flag to the sample before the next.
// Samples before the first flag belong to no stroke. Mismatched sample arrays count only as far
// as all three reach.
std::vector<std::pair<int, int>> strokeRanges (const GestureData& gesture);

// One path per stroke of at least two samples. After the first, a sample is added only when it
// lies at least `spacing` px from the last one added, or is the stroke's last, which keeps long
// slow strokes from costing one segment per millisecond.
void forEachStroke (const GestureData& gesture, const ToScreen& toScreen,
                    const std::function<void (const juce::Path&)>& onStroke, float spacing);
} // namespace GestureStrokes
