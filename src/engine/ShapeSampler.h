#pragma once

#include "model/ShapeCurves.h"
#include "model/WaveShape.h"

#include <vector>

// What a lane read from its engine's drawing at one tick, with the drawing's value ranges so that
// a unipolar lane can stretch the drawing over its whole CC range. A plain value.
struct ShapeSample
{
    float x = 0.0f;
    float y = 0.0f;
    float wave = 0.0f;
    bool gestureValid = false;
    bool waveValid = false;
    double position = 0.0; // the share of the drawing sampled

    ShapeCurves::Range xRange;
    ShapeCurves::Range yRange;
    ShapeCurves::Range xyRange;
    ShapeCurves::Range waveRange;

    bool operator== (const ShapeSample&) const = default;
};

// Reads a snapshot's playable curves at a share of the drawing. Pure; the control engine calls it
// on the audio thread, so nothing here allocates.
namespace ShapeSampler
{
// Linear interpolation over evenly spaced values: 0 for none, the value for one, the ends beyond
// 0..1 (NaN reads as 0).
float interpolate (const std::vector<float>& values, double position) noexcept;

// An LFO engine reads its wave, a Tovrel engine its gesture; the other half stays invalid.
ShapeSample sample (const ShapeCurves& curves, bool lfo, double position) noexcept;

// The same, with the reader's hint for the wave (see WaveShape::EvaluationHint).
ShapeSample sample (const ShapeCurves& curves, bool lfo, double position, WaveShape::EvaluationHint& hint) noexcept;
} // namespace ShapeSampler
