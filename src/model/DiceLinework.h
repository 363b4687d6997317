#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The two polyline builders of the dice: a jagged line along a baseline and the rectangle figure.
// Called by the dice composer and the dice gesture generator; message thread, pure functions.
namespace DiceLinework
{
using Point = juce::Point<float>;

// One vertex per offset, spread evenly from a to b and pushed along the baseline's left normal by
// offset x amount; (0, 1) is the normal of a baseline shorter than 1e-6. Fewer than two offsets
// give the ends of the baseline alone.
std::vector<Point> jaggedAlong (Point a, Point b, const std::vector<float>& offsets, float amount);

// A closed outline of 5 points (starting on a corner, odd start) or 6 (starting mid-side, even
// start) around the ring (0, h), (-w, h), (-w, 0), (-w, -h), (0, -h), (w, -h), (w, 0), (w, h),
// counter-clockwise with y up. A start outside 0..7 is taken as 7.
std::vector<Point> rectangle (float halfWidth, float halfHeight, int start);
} // namespace DiceLinework
