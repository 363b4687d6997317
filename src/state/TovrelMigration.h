#pragma once

#include "model/TovrelState.h"

#include <juce_core/juce_core.h>

#include <map>
#include <optional>

// Rules that rewrite one map of stored parameter values (ID to plain value) from an older layout
// to the next newer one. They add and overwrite entries and never remove one; the migration of
// saved states and the page reader remove what is left over. Pure; the caller's thread.
namespace TovrelMigration
{
using ParamMap = std::map<juce::String, float>;

// Entry k is the index in today's 26 loop lengths of what the older nine-entry choice k meant
// (1/16, 1/8, 1/4, 1/2, 1 bar, 2, 4, 8 and 16 bars).
inline constexpr int legacyLoopLengthIndices[9] = { 0, 3, 6, 9, 12, 15, 19, 23, 25 };

// Engines of their own for every lane, the old speed as a rate, stepped lanes as held waves.
void toTovrels (TovrelState& state, ParamMap& map);
void toWaveformSources (ParamMap& map);
void toEngineTypes (ParamMap& map);
void toEngineLoops (ParamMap& map);
void toSplitCcs (ParamMap& map);
void toThreeSources (ParamMap& map);
void fillMissingLaneTiming (ParamMap& map);

std::optional<float> findLane (const ParamMap& map, int index, const char* name);
} // namespace TovrelMigration
