#pragma once

#include <juce_core/juce_core.h>

// One wave point: position t and value v in 0..1, and the curve c (-1..1) of the segment that
// starts here; positive c moves fast first and slowly at the end. A plain value.
struct Breakpoint
{
    float t = 0.0f;
    float v = 0.0f;
    float c = 0.0f;

    // Exact, as a defaulted comparison would be: a NaN equals nothing.
    bool operator== (const Breakpoint& other) const noexcept
    {
        return juce::exactlyEqual (t, other.t) && juce::exactlyEqual (v, other.v) && juce::exactlyEqual (c, other.c);
    }
};
