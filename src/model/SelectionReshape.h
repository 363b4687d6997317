#pragma once

#include "GestureData.h"

#include <utility>
#include <vector>

// Reshaping a selection piece by piece: the contiguous runs of a gesture selection that the engine
// card's dice and morph work through, and the value quantiser of a rolled wave selection. Pure
// functions; message thread.
namespace SelectionReshape
{
// Selected sample indices (in the given order) grouped into inclusive runs (first, last) of
// consecutive samples that never cross a stroke start. Indices outside the gesture are skipped.
std::vector<std::pair<int, int>> runsOf (const GestureData& gesture, const std::vector<int>& selected);

// A rolled value clamped to 0..1 and, for a grid of at least 1 division, rounded to the nearest
// line of that grid (halves away from zero). NaN gives 0.
float quantiseValue (float value, int gridDivisions);
} // namespace SelectionReshape
