#pragma once

#include "GestureData.h"

// Whether a stroke end stands free, so the pad's line-end tool may drag it without snapping onto
// or closing against other ink; and the grab that tool hands to the controller's preview.
// Pure function; message thread.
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
} // namespace GestureLineEnds
