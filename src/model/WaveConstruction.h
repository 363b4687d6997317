#pragma once

#include "Breakpoint.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Builders of breakpoint lists: flat lines, points inserted on a curve, pencil simplification,
// curved fits of smooth functions and random steps. Fitted segments take the curve that makes them
// pass through the target at their midpoint, under the curve law of WaveShape::evaluate. Pure
// functions, called on the message thread by the controller, the editors and the generators.
namespace WaveConstruction
{
// A target function of the cycle position 0..1.
using Function = std::function<float (float)>;

// (0, 0.5) to (1, 0.5), straight.
std::vector<Breakpoint> flatLine();

// The curve c under which a segment reaches the fraction e of its rise at its middle, clamped to
// -1..1. e must lie strictly inside 0..1; anything else gives 0 (straight).
float curveThroughMidpoint (double e) noexcept;

// Inserts a point on the existing curve at x (clamped to 0..1) so that the wave's shape is kept,
// and returns its index; a point already within 0.00001 of x is returned instead and nothing is
// inserted. Expects the points sorted by t, as a WaveShape keeps them.
int pointOnCurveAt (std::vector<Breakpoint>& points, float x);

// Which points a Ramer-Douglas-Peucker pass keeps: the ends always, an inner point when it lies
// farther than `tolerance` from the chord of its span.
std::vector<bool> rdpKeepMask (const std::vector<std::pair<float, float>>& points, float tolerance);

// n + 1 breakpoints (n clamped to 1..4096) placed densest where the function bends most, with its
// interior peaks and troughs landing exactly on breakpoints.
std::vector<Breakpoint> fitSmooth (const Function& function, int n);

// One breakpoint per position, valued by the function, each segment curved through the function's
// value at its middle. Values are not clamped (setPoints does that).
std::vector<Breakpoint> fitSegmentsAt (const Function& function, const std::vector<float>& positions);

// fitSegmentsAt at the 25 positions i / 24.
std::vector<Breakpoint> fitSegments (const Function& function);

// Eight random levels joined by straight ramps, ramping back to the first at the cycle's end. The
// generator is seeded with `seed` itself, which stored presets rely on.
std::vector<Breakpoint> randomSteps (std::int64_t seed);
} // namespace WaveConstruction
