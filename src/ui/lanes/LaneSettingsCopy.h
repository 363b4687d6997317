#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <map>

// Copy and paste of one lane's settings between lanes: what the engine reads and how the lane
// shapes and times it, but not whether and where it sends (on switch, channel, CC, split), its
// mapping or its step sequence. The copy lives in the lanes card only. Message thread.
namespace LaneSettingsCopy
{
// The parameter names the copy carries, in the order it takes them.
inline constexpr std::array<const char*, 13> copiedLaneSuffixes { "tovrel", "source", "min", "max", "amount",
                                                                   "polarity", "invert", "clock", "phase",
                                                                   "direction", "quantise", "delay", "smooth" };

// Plain values (choice indexes, 0 or 1 for switches, milliseconds, percent) by suffix.
using Settings = std::map<juce::String, float>;

// The lane's current settings; a suffix without a parameter is skipped.
Settings copy (const juce::AudioProcessorValueTreeState& tree, int lane);

// Sets each stored setting on `lane`, each as its own host gesture; missing parameters skipped.
void paste (juce::AudioProcessorValueTreeState& tree, int lane, const Settings& settings);
} // namespace LaneSettingsCopy
