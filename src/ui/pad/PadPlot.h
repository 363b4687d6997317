#pragma once

#include "model/GestureData.h"
#include "model/GestureMirror.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

// The pad's plot mapping as its tools use it: unit points (y up) to screen pixels (y down) in a
// plot area and back, and the aspect factor that makes shapes measure true on a non-square pad.
// An empty plot divides by 1, so nothing turns infinite. Pure functions; message thread.
namespace PadPlot
{
inline juce::Point<float> toScreen (juce::Rectangle<float> area, float u, float v)
{
    return { area.getX() + u * area.getWidth(), area.getBottom() - v * area.getHeight() };
}

inline juce::Point<float> sampleOnScreen (juce::Rectangle<float> area, const GestureData& g, int i)
{
    return toScreen (area, g.x[(size_t) i], g.y[(size_t) i]);
}

// Not clamped.
inline juce::Point<float> toUnit (juce::Rectangle<float> area, juce::Point<float> p)
{
    return { (p.x - area.getX()) / std::max (area.getWidth(), 1.0f), (area.getBottom() - p.y) / std::max (area.getHeight(), 1.0f) };
}

// Width over height: x is multiplied by it to measure in units of plot height.
inline float aspect (juce::Rectangle<float> area) { return area.getWidth() / std::max (area.getHeight(), 1.0f); }

// A length of px pixels on the plot's longer side, in units.
inline float unitsOnLongerSide (juce::Rectangle<float> area, float px)
{
    return px / std::max (area.getHeight(), std::max (area.getWidth(), 1.0f));
}

// A length of px pixels of plot height, in units.
inline float unitsOfHeight (juce::Rectangle<float> area, float px) { return px / std::max (area.getHeight(), 1.0f); }

// Halves to even, as the numbers shown to the user round.
inline int nearestEven (double v) { return static_cast<int> (std::nearbyint (v)); }

// A unit point as one of the mirror's copies shows it.
inline juce::Point<float> reflected (juce::Point<float> u, const GestureMirror::Reflection& r)
{
    return { r.flipX ? 1.0f - u.x : u.x, r.flipY ? 1.0f - u.y : u.y };
}
} // namespace PadPlot
