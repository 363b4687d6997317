#pragma once

#include "GestureData.h"

#include <vector>

// Finding the straight runs of a gesture that the pad's bend, corner and line-end tools can grab.
// Pure function; message thread.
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

// Each stroke split at the sample farthest from its chord until every piece lies within
// maxDeviation of its chord; the pieces long enough and with enough samples come back in order
// along the gesture. Samples before the first flagged one count as a stroke of their own.
std::vector<Run> findStraightRuns (const GestureData& gesture, const Limits& limits);
} // namespace GestureBend
