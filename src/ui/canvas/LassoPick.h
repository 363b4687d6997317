#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// What a free-form lasso encloses, for both canvases' select tools. Pure function; message thread.
namespace LassoPick
{
// Even-odd crossings of a ray from p along x with the closed polygon: true inside. Fewer than
// three corners enclose nothing.
bool encloses (const std::vector<juce::Point<float>>& polygon, juce::Point<float> p);
} // namespace LassoPick
