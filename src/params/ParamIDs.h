#pragma once

#include <juce_core/juce_core.h>

// The IDs of the host parameters. Per-lane and per-engine parameters share one prefix: "lane",
// the 1-based number, "_", the name. Used by the processor, the parameter reader, the saved state
// and its migration, and the editors; any thread (lane() builds a string, so not the audio thread).
namespace ParamIDs
{
// index is 0-based (0..3 for lanes and for engines): lane (0, "cc") is "lane1_cc".
juce::String lane (int index, const char* name);

inline constexpr const char* timing = "timing";
inline constexpr const char* rate = "rate";
inline constexpr const char* loopLength = "loopLength";
inline constexpr const char* swingAmount = "swingAmount";
inline constexpr const char* swingGrid = "swingGrid";
inline constexpr const char* retriggerSource = "retriggerSource";
inline constexpr const char* retriggerMode = "retriggerMode";
inline constexpr const char* retrigger = "retrigger";
inline constexpr const char* drift = "drift";
inline constexpr const char* transportRequest = "transportRequest";
inline constexpr const char* slotEdit = "slotEdit";
inline constexpr const char* skinReport = "skinReport";
} // namespace ParamIDs
