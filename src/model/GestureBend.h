#pragma once

#include "GestureData.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Finding the straight runs of a gesture that the pad's bend, corner and line-end tools can grab,
// and bending a run or a whole stroke into a circular arc through its ends (the controller's bend
// previews). Pure functions; message thread.
namespace GestureBend
{
// Sample indices of a run within one stroke, both inclusive.
struct Run
{
    int first = 0;
    int last = 0;

    bool operator== (const Run&) const = default;
};

struct Limits
{
    float maxDeviation = 0.0f; // largest distance (gesture units) of a sample from the chord
    float minLength = 0.0f;    // smallest distance between a run's end samples
    int minSamples = 0;        // fewest samples a run holds

    bool operator== (const Limits&) const = default;
};

// The stroke holding sample i: from the nearest stroke start at or before it (sample 0 when none)
// to the sample before the next stroke start (or the last sample). i must lie in the gesture.
Run strokeOf (const GestureData& gesture, int i);

// Each stroke split at the sample farthest from its chord until every piece lies within
// maxDeviation of its chord; the pieces long enough and with enough samples come back in order
// along the gesture. Samples before the first flagged one count as a stroke of their own.
std::vector<Run> findStraightRuns (const GestureData& gesture, const Limits& limits);

// The arc through the run's end samples that bulges by the drag's component across the chord (the
// part along it does nothing). Measured with x multiplied by xScale, the plot's width over its
// height, so the arc looks round on the pad. The ends stay put and moved coordinates are clamped
// into 0..1. The gesture comes back unchanged for a run outside it or under 3 samples, a chord
// of length 0, xScale not above 0 or a drag that does not leave the chord.
//
// bentRun places the inner samples evenly by index on the arc (a straight run becomes the arc);
// bentStroke moves each inner sample by the arc's offset from the chord at its share of the
// stroke's length, so a hand-drawn stroke keeps its own wiggles riding on the arc.
GestureData bentRun (const GestureData& gesture, Run run, juce::Point<float> drag, float xScale);
GestureData bentStroke (const GestureData& gesture, Run stroke, juce::Point<float> drag, float xScale);
} // namespace GestureBend
