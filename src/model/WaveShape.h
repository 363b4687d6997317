#pragma once

#include "Breakpoint.h"
#include "ShapePreset.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// One cycle of an LFO wave: at most 256 breakpoints kept sorted by t (equal t allowed, a vertical
// jump, in the order given). An empty wave evaluates to 0.5. A plain value; evaluate() runs on the
// audio thread and never allocates.
class WaveShape
{
public:
    static constexpr int maxPoints = 256;

    WaveShape() = default;
    explicit WaveShape (std::vector<Breakpoint> newPoints) { setPoints (std::move (newPoints)); }

    // Clamps t and v to 0..1 and c to -1..1, sorts stably by t and keeps the first 256.
    void setPoints (std::vector<Breakpoint> newPoints);

    float evaluate (double x) const noexcept { return evaluate (pts, x); }

    // The same on points already kept as setPoints keeps them, such as a snapshot's copy, which
    // the audio thread evaluates without building a WaveShape.
    static float evaluate (const std::vector<Breakpoint>& points, double x) noexcept;

    // What one reader's last evaluation found: the segment and its curve's exponent. A reader
    // that moves on little from tick to tick then skips the search and the exponent. Only a
    // guess: it is checked against the points each time, so any points may be evaluated with it.
    struct EvaluationHint
    {
        std::size_t segment = 0; // index of the point ending the segment (PreparedWave: of its segment)
        float curve = 0.0f;
        float exponent = 1.0f;   // 2^(-2 curve)
    };

    // The same value as evaluate (points, x).
    static float evaluate (const std::vector<Breakpoint>& points, double x, EvaluationHint& hint) noexcept;

    const std::vector<Breakpoint>& points() const noexcept { return pts; }
    int size() const noexcept { return static_cast<int> (pts.size()); }
    bool empty() const noexcept { return pts.empty(); }

    // Construction of waves from templates, pencil strokes, levels and seeds. Pure functions.
    static WaveShape makePreset (ShapePreset preset, std::int64_t seed, int steps);
    static WaveShape makePreset (int preset, std::int64_t seed, int steps);
    static WaveShape simplifyPencil (std::vector<std::pair<float, float>> stroke, float tolerance);
    static WaveShape heldSteps (const std::vector<float>& levels);
    static WaveShape makeStartingWave (std::int64_t seed);

    bool operator== (const WaveShape&) const = default;

private:
    std::vector<Breakpoint> pts;
};
