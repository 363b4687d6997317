#pragma once

#include "Breakpoint.h"

#include <vector>

// Thinning a run of wave breakpoints while the wave keeps its shape: the waveform editor's
// Simplify. Pure function; message thread.
namespace WaveSimplify
{
inline constexpr float defaultTolerance = 0.012f; // in value units

// The breakpoints first..last with every breakpoint dropped that one curved segment can stand in
// for within the tolerance; vertical jumps, peaks and troughs higher than the tolerance stay. The
// breakpoints outside the range are copied unchanged. A range of fewer than three breakpoints, or
// one outside the list, gives an unchanged copy. The result is not re-sorted or clamped.
std::vector<Breakpoint> simplified (const std::vector<Breakpoint>& points, int first, int last,
                                    float tolerance = defaultTolerance);
} // namespace WaveSimplify
