#pragma once

#include "model/Breakpoint.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// The one-shot edits of the wave's Edit menu and letter keys, on the selected breakpoints or the
// whole wave, and the turn of the whole cycle in time: worked out on a copy, so the waveform
// editor only installs and commits what they give. Pure functions; message thread.
namespace WaveEdits
{
enum class Edit : int
{
    flipHorizontal = 0,
    flipVertical = 1,
    straightenCurves = 2,
    deletePoints = 3,
    simplify = 4
};

// The new wave, its selection and the undo label.
struct Result
{
    std::vector<Breakpoint> points;
    std::vector<int> selection;
    juce::String label;
};

// selected: ascending indices inside points. None where the edit does not apply (fewer than two
// points, Delete without a selection) or, for Straighten and Simplify, would change nothing.
std::optional<Result> applied (Edit edit, const std::vector<Breakpoint>& points, const std::vector<int>& selected);

// The cycle cut at 1 - s and its end put first, the cut segment's bend kept on both sides; none
// when the result would hold more than 256 points.
std::optional<std::vector<Breakpoint>> wrapped (const std::vector<Breakpoint>& points, float s);
} // namespace WaveEdits
