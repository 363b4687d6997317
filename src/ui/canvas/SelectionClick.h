#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Whether a marquee or lasso pick on either canvas was only a click, which selects nothing: a
// pick is measured by its points (a marquee's two corners, every point of a lasso) against 6 px.
// The canvases measure differently, so each names its measure. Pure; message thread.
namespace SelectionClick
{
enum class Measure
{
    extent, // the box round the points, its width plus its height, is at most the size
    reach   // every point stayed less than the size from the press on both axes
};

struct Rule
{
    Measure measure = Measure::extent;
    float size = 6.0f;
};

bool isClick (juce::Point<float> press, const std::vector<juce::Point<float>>& pick, Rule rule);
} // namespace SelectionClick
