#pragma once

#include "WaveShape.h"

#include <vector>

// A wave laid out for the audio thread, which evaluates it once per lane tick: each segment keeps
// its ends' t as double, its rise and its curve's exponent, so a tick converts, clamps and caches
// nothing. Built with the snapshot on the message thread (it allocates), then only read. A plain
// value; it evaluates exactly as the WaveShape it was made from.
class PreparedWave
{
public:
    PreparedWave() = default;
    explicit PreparedWave (const WaveShape& wave);

    // The same value as WaveShape::evaluate (wave.points(), x), bit for bit, whatever the hint
    // holds: the hint (its segment only, an index of this wave's) just spares the search when x
    // moves on little. Audio thread; never allocates.
    float evaluate (double x, WaveShape::EvaluationHint& hint) const noexcept;

    bool operator== (const PreparedWave&) const = default;

private:
    // From one point to the next at a later t; a vertical jump holds no x, so it has none.
    struct Segment
    {
        double start = 0.0;
        double end = 0.0;
        float value = 0.0f; // at the start
        float rise = 0.0f; // to the end's value
        float exponent = 1.0f; // of the curve, 2^(-2 c)
        bool curved = false; // false where WaveShape draws a straight line (|c| < 0.001)

        bool operator== (const Segment&) const = default;
    };

    // An empty wave's 0.5 at both ends, with the ends at 0, evaluates as WaveShape's does.
    double first = 0.0;
    double last = 0.0;
    float firstValue = 0.5f;
    float lastValue = 0.5f;
    std::vector<Segment> segments; // in order of t, each one's end the next one's start
};
