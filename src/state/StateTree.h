#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The saved plug-in state as a value tree: its layout, the writers and lenient readers of the
// drawing model and the page bank, and the text codings of the drawing arrays. Message thread,
// or the thread of the host's state calls.
namespace StateTree
{
// Float-array coding: 4-byte little-endian IEEE-754 floats, standard Base64. Empty gives "".
juce::String encodeFloats (const std::vector<float>& values);

// Standard Base64 of bytes (the stroke-start flag coding).
juce::String encodeBytes (const void* data, size_t size);

// Standard Base64 decoding of the whole text; empty when any character is outside the alphabet
// and the padding, or the text ends inside a group (never partial bytes).
juce::MemoryBlock decodeBase64 (const juce::String& text);

// At most 60000 values; NaN and infinities become 0.5, the rest is clamped to 0..1.
std::vector<float> decodeUnitFloats (const juce::String& text);
} // namespace StateTree
