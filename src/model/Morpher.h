#pragma once

#include "Breakpoint.h"
#include "CycleSwell.h"
#include "GestureData.h"
#include "WaveShape.h"

#include <cstdint>
#include <vector>

// Varies the drawing the user already has by a seeded, smooth random change whose size grows with
// the amount: gestures through a displacement field with a small rotation and scaling, waves by
// moving their levels along the turning points and, unless the steps are kept, their breakpoint
// times and curves. Pure functions of (drawing, amount, seed), so a drag recomputes each step from
// the drawing at drag start. Called by the engine card's Morph control; message thread.
namespace Morpher
{
// Same sample count and stroke flags, new x and y within 0..1. An amount of 0 or below (or NaN)
// returns the gesture unchanged; above 1 acts as 1.
GestureData morphGesture (const GestureData& gesture, float amount, std::int64_t seed);

// keepSteps moves levels only, leaving every time and curve. An amount of 0 or below (or NaN), or
// a wave without points, returns the wave unchanged.
WaveShape morphWaveform (const WaveShape& wave, float amount, std::int64_t seed, bool keepSteps);

// Moves the levels of out (a copy of source) by strength x swell at its turning points and bends
// the runs between them, never reversing a run's direction.
void morphLevelsAlongTurns (std::vector<Breakpoint>& out, const std::vector<Breakpoint>& source,
                            const CycleSwell& swell, float strength);

// Gives out the peak-to-peak depth of source around out's own middle, moving no level more than
// limit from its source level.
void keepDepth (std::vector<Breakpoint>& out, const std::vector<Breakpoint>& source, float limit);
} // namespace Morpher
