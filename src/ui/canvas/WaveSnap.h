#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The wave grid's snap switch: points, pencil and step levels of the waveform editor, and rolled
// or morphed waves, land on the active engine's wave grid. A root property of the processor's
// state tree, written by the wave grid menu without undo. Message thread.
namespace WaveSnap
{
// "waveSnap".
const juce::Identifier& propertyID();

// A missing property reads as on; reading never creates it.
bool read (const juce::ValueTree& tree);

// value on the nearest of `divisions` steps of 0..1 (divisions above 0).
float onGrid (float value, int divisions);
} // namespace WaveSnap
