#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Tells whether the plug-in runs inside Ableton Live or inside Max, where the mapping device, the
// fixed CC pairs and the compact saved state apply. The processor asks at construction and again on
// its timer; tests force the answer, since the real one depends on the process that loaded us.
// Any thread: the override is an atomic and the host lookups only read process-wide values.
namespace HostDetect
{
// True for any Live version the framework recognises, or a host path containing "/Max.app/" in
// any letter case. A forced answer wins over both, then the environment variable
// TOVREL_FORCE_LIVE_OR_MAX set to "1" or "0".
bool isLiveOrMax();

// The path rule alone: a host application inside a Max bundle.
bool isMaxPath (const juce::String& hostPath);

// Tests only: std::nullopt goes back to asking the framework.
void forceForTests (std::optional<bool> answer);
} // namespace HostDetect
