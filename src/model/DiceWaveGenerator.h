#pragma once

#include "DiceStyle.h"
#include "WaveShape.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// The wave side of the dice: rolls a target from a seed (twelve breakpoints that appear two at a
// time as the drag goes on, or a list of held levels for the stepped style) and draws it at a drag
// position. MorphCache keeps the roll for a drag. Message thread; pure functions.
namespace DiceGenerator
{
struct WaveformMorph
{
    struct Point
    {
        float t = 0.0f;
        float v = 0.0f;
        float c = 0.0f;
        int rank = 0;      // 0: always there; 1..4: appears in that quarter of the drag
        bool jump = false; // the wave holds the previous level until t, then jumps (mix only)

        bool operator== (const Point&) const = default;
    };

    std::vector<Point> points; // sorted by t; empty for a stepped roll
    std::vector<float> levels; // the held levels of a stepped roll, 1 to 128
    bool stepped = false;
    bool smooth = false; // drawn as a monotone spline (the curves style)

    bool operator== (const WaveformMorph&) const = default;
};

// Where a drag position falls among the four rounds: rank 0..3 and the fraction of the next round.
struct LevelSpan
{
    int rank = 0;
    float fraction = 0.0f;

    bool operator== (const LevelSpan&) const = default;
};

LevelSpan levelSpanAt (float t);

// A monotone cubic through (t, v) points: one tangent per point, wrapping around the cycle.
struct MonotoneCurve
{
    std::vector<float> t, v, tangents;

    float evaluate (float x) const noexcept;
};

// The roll behind MorphCache::waveformFor: polygon rolls as line; steps (held levels of a stepped
// roll) is limited to 1..128.
WaveformMorph rollWaveform (std::int64_t seed, DiceStyle style, int steps);

// The roll drawn at drag position t (clamped to 0..1).
WaveShape waveformAt (const WaveformMorph& morph, float t);

// The stepped roll drawn from the step levels of start: at t = 0 start's own levels (sampled at
// each step's middle), at t = 1 the rolled ones.
WaveShape steppedWaveformAt (const WaveformMorph& morph, const WaveShape& start, float t);

// A level in 0..1 at least gap away from each of levels while the free room allows it.
float levelAwayFrom (juce::Random& rng, const std::vector<float>& levels, float gap);

// The spline through the points of rank at most rank.
MonotoneCurve smoothCurveUpTo (const WaveformMorph& morph, int rank);
} // namespace DiceGenerator
