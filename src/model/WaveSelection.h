#pragma once

#include "Breakpoint.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// How far a selection of wave breakpoints may be dragged or nudged. Called by the waveform
// editor's point and selection tools. Pure function; message thread.
namespace WaveSelection
{
// The part of the wished move (x in time, y in value) that keeps every selected value in 0..1 and
// every selected time at least 0.001 from its unselected neighbours. A selection holding the first
// or last breakpoint moves only in value; an empty selection (or one naming no breakpoint) not at
// all. Selected indices are expected ascending; invalid ones are skipped.
juce::Point<float> clampMove (const std::vector<Breakpoint>& points, const std::vector<int>& selected,
                              juce::Point<float> wished);
} // namespace WaveSelection
