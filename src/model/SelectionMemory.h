#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <utility>
#include <vector>

// A selection remembered when a scale or transform drag starts: its points as they were, the
// transform applied to them since, and per axis what the transform was before the selection was
// squashed flat on that axis, so that scaling it out again brings the shape back. Kept by the
// gesture pad's and the waveform editor's select tools; a plain value, message thread.
struct SelectionMemory
{
    enum class Axis : int
    {
        X = 0, // the row mat00, mat01, mat02
        Y = 1  // the row mat10, mat11, mat12
    };

    // One axis row divided by the span the selection had before it was squashed flat.
    struct AxisMemory
    {
        std::array<float, 2> scale {};
        float offset = 0.0f; // the row's translation minus the pivot, divided by the span
        bool held = false;

        bool operator== (const AxisMemory&) const = default;
    };

    std::vector<juce::Point<float>> points; // x and y in 0..1 when remembered
    juce::AffineTransform transform;
    std::array<AxisMemory, 2> collapsed {}; // X first, then Y

    // Every remembered point through the transform, not clamped.
    std::vector<juce::Point<float>> current() const;

    // The lowest and highest transformed coordinate on the axis; (0, 0) without points.
    std::pair<float, float> spanOn (Axis axis) const;

    // A copy whose axis row is scaled about the pivot from one extent to another. Squashing to a
    // span of 0 remembers the row; scaling a flat selection out again rebuilds it from there. The
    // other axis is copied unchanged.
    SelectionMemory scaledAxis (Axis axis, float pivot, float fromSpan, float toSpan) const;

    bool operator== (const SelectionMemory&) const = default;
};
