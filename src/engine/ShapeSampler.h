#pragma once

#include "model/ShapeCurves.h"
#include "model/WaveShape.h"

#include <cstddef>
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
// Where a share 0..1 (beyond it, the ends; NaN reads as 0) falls among n > 1 evenly spaced
// values: the value before it and the way on to the next, unless at the last one.
struct Place
{
    std::size_t i = 0;
    float f = 0.0f;
    bool atEnd = false;
};

inline Place placeAmong (std::size_t n, double position) noexcept
{
    const auto clamped = position > 0.0 ? (position < 1.0 ? position : 1.0) : 0.0;
    const auto p = clamped * static_cast<double> (n - 1);
    const auto i = static_cast<std::size_t> (p);
    return { i, static_cast<float> (p - static_cast<double> (i)), i >= n - 1 };
}

// The value at a place found among as many values.
inline float valueAt (const std::vector<float>& values, Place place) noexcept
{
    if (place.atEnd)
        return values.back();

    const auto a = values[place.i];
    const auto b = values[place.i + 1];
    return a + (b - a) * place.f;
}

// Linear interpolation over evenly spaced values: 0 for none, the value for one, the ends beyond
// 0..1 (NaN reads as 0). Inline: every gesture lane calls it twice a tick.
inline float interpolate (const std::vector<float>& values, double position) noexcept
{
    const auto n = values.size();

    if (n == 0)
        return 0.0f;

    if (n == 1)
        return values.front();

    return valueAt (values, placeAmong (n, position));
}

// An LFO engine reads its wave, a Tovrel engine its gesture; the other half stays invalid.
ShapeSample sample (const ShapeCurves& curves, bool lfo, double position) noexcept;

// The drawing's value ranges into s: the part of a sample that stays the same for every position.
inline void takeRanges (const ShapeCurves& curves, ShapeSample& s) noexcept
{
    s.xRange = curves.xRange;
    s.yRange = curves.yRange;
    s.xyRange = curves.xyRange;
    s.waveRange = curves.waveRange;
}

// The rest of the sample into s, whose ranges are the curves' already, with the reader's hint for
// the wave (see WaveShape::EvaluationHint). Inline: every lane calls it once a tick, into a sample
// the output side then reads, and takes the ranges only once a block.
inline void sampleValues (const ShapeCurves& curves, bool lfo, double position, WaveShape::EvaluationHint& hint, ShapeSample& s) noexcept
{
    // Every field written once, as the sample a fresh ShapeSample would be.
    s.position = position;

    if (lfo)
    {
        s.x = 0.0f;
        s.y = 0.0f;
        s.gestureValid = false;
        s.waveValid = ! curves.points.empty();
        s.wave = s.waveValid ? curves.wave.evaluate (position, hint) : 0.0f;
        return;
    }

    s.wave = 0.0f;
    s.waveValid = false;
    const auto& xs = curves.x;
    const auto& ys = curves.y;
    const auto n = xs.size();
    s.gestureValid = n != 0;

    if (n > 1 && ys.size() == n)
    {
        // interpolate() on both, with the place in the arrays found once.
        const auto place = placeAmong (n, position);
        s.x = valueAt (xs, place);
        s.y = valueAt (ys, place);
    }
    else
    {
        s.x = interpolate (xs, position);
        s.y = interpolate (ys, position);
    }
}

// sample() with the reader's hint, into s.
inline void sample (const ShapeCurves& curves, bool lfo, double position, WaveShape::EvaluationHint& hint, ShapeSample& s) noexcept
{
    takeRanges (curves, s);
    sampleValues (curves, lfo, position, hint, s);
}
} // namespace ShapeSampler
