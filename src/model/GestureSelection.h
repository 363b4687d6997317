#pragma once

#include "GestureData.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Geometry of a selection of gesture samples and the gesture left when samples are taken out.
// Called by the gesture edits, the controller's delete and erase, and the pad's select tool.
// Pure functions; message thread.
namespace GestureSelection
{
// The bounding box (unit coordinates) of the samples at the valid indices; an empty rectangle at
// (0, 0) when no index names a sample.
juce::Rectangle<float> bounds (const GestureData& gesture, const std::vector<int>& indices);

// The gesture without the listed samples (out-of-range indices ignored). A gap splits a stroke:
// the first sample kept after a removed one starts a new stroke.
GestureData withoutSamples (const GestureData& gesture, const std::vector<int>& indices);
} // namespace GestureSelection
