#pragma once

#include "GestureData.h"

#include <juce_graphics/juce_graphics.h>

// Whether a stroke end stands free, so the pad's line-end tool may drag it without snapping onto
// or closing against other ink; the grab that tool hands to the controller's preview, and the
// gesture with the end pulled. Pure functions; message thread.
namespace GestureLineEnds
{
// The sample being dragged and the sample the drag pivots about (built by the line-end tool).
struct Grab
{
    int end = 0;
    int anchor = 0;

    bool operator== (const Grab&) const = default;
};

// True when sample i is the first or last sample of a stroke of at least two samples and, with x
// multiplied by aspect, no sample of another stroke, not the stroke's other end, and no sample of
// its own stroke more than three radii of path away lies within radius of it. Samples before the
// first flagged one count as a stroke of their own.
bool isFree (const GestureData& gesture, int i, float radius, float aspect);

// The end pulled by displacement (units) like a rubber band: each sample from the anchor to the end
// moves by its share of the path length from the anchor (by index when that length is 0), so the
// end moves by all of it and a straight stretch stays straight. The anchor and what lies beyond it
// stay; coordinates are clamped into 0..1. Unchanged unless end and anchor are different samples
// of the gesture.
GestureData withEndMoved (const GestureData& gesture, Grab grab, juce::Point<float> displacement);
} // namespace GestureLineEnds
