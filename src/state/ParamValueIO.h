#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <vector>

// Captures the preset parameters into a map of plain values and applies such a map back, one
// change gesture per parameter so the host records each as a user change. Message thread.
namespace ParamValueIO
{
std::map<juce::String, float> capture (const juce::AudioProcessorValueTreeState& tree);

// Whether capture (tree) would give anything but these values, found without building the map:
// the header asks ten times a second whether the page shown was edited.
bool differsFrom (const juce::AudioProcessorValueTreeState& tree, const std::map<juce::String, float>& values);

// Every parameter's normalised value, in the processor's order, into `into` (its room kept).
void readNormalised (const juce::AudioProcessorValueTreeState& tree, std::vector<float>& into);

// As differsFrom, for the values readNormalised read: a caller that keeps them can tell that
// nothing changed without asking again.
bool differsFrom (const juce::AudioProcessorValueTreeState& tree, const std::vector<float>& normalised,
                  const std::map<juce::String, float>& values);

// IDs that presets do not hold, or that the tree lacks (retired ones in old pages), are skipped;
// parameters the map does not name keep their values.
void apply (juce::AudioProcessorValueTreeState& tree, const std::map<juce::String, float>& values);
} // namespace ParamValueIO
