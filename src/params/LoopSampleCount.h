#pragma once

#include "EngineSettings.h"

// How many samples at 1 kHz one loop of the engines lasts: the length of a starting gesture, a
// straight line or a stamped shape. Pure; any thread.
namespace LoopSampleCount
{
// Synced: the loop length in quarter notes (bars times beatsPerBar, 4 when not above 0) at
// tempoBpm (120 when not above 0); free: one cycle of the rate (1 s below 0.0001 Hz). Rounded
// half away from zero into 1..GestureData::maxSamples.
int of (const EngineSettings& settings, double tempoBpm, double beatsPerBar);
} // namespace LoopSampleCount
