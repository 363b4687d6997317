#pragma once

#include "Breakpoint.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// Making a wave symmetric about the middle of its cycle, and the waveform editor's stored mirror
// switch. Called by the waveform editor and the controller's pencil preview. Pure functions;
// message thread.
namespace WaveMirror
{
// One half of the wave (keepLeft: t < 0.4999, else t > 0.5001), at most its 127 breakpoints
// farthest from the middle, reflected about t = 0.5 around a centre breakpoint: at most 255
// breakpoints. A reflected segment runs the other way, so its curve is negated. Empty stays empty.
std::vector<Breakpoint> symmetric (const std::vector<Breakpoint>& points, bool keepLeft);

// The property "waveMirror" of the editor settings tree.
const juce::Identifier& propertyID();

// The stored switch; a missing property reads as off.
bool read (const juce::ValueTree& tree);
} // namespace WaveMirror
