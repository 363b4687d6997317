#pragma once

// One wave point: position t and value v in 0..1, and the curve c (-1..1) of the segment that
// starts here; positive c moves fast first and slowly at the end. A plain value.
struct Breakpoint
{
    float t = 0.0f;
    float v = 0.0f;
    float c = 0.0f;

    bool operator== (const Breakpoint&) const = default;
};
