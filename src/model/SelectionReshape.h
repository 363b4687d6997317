#pragma once

#include "GestureData.h"
#include "WaveShape.h"

#include <utility>
#include <vector>

// Reshaping a selection piece by piece: the contiguous runs of a gesture selection that the engine
// card's dice and morph work through, and the dice roll of a wave selection with its value
// quantiser. Pure functions; message thread.
namespace SelectionReshape
{
// Selected sample indices (in the given order) grouped into inclusive runs (first, last) of
// consecutive samples that never cross a stroke start. Indices outside the gesture are skipped.
std::vector<std::pair<int, int>> runsOf (const GestureData& gesture, const std::vector<int>& selected);

// A rolled value clamped to 0..1 and, for a grid of at least 1 division, rounded to the nearest
// line of that grid (halves away from zero). NaN gives 0.
float quantiseValue (float value, int gridDivisions);

// A wave after a dice roll of some of its points, and the indices of the rolled points in it.
struct RolledWave
{
    WaveShape wave;
    std::vector<int> selection;

    bool operator== (const RolledWave&) const = default;
};

// Rolls the selected points of original (indices into its points; others ignored) from rolled, a
// whole-cycle dice wave. Stepped: the steps (1..128) under the selection take rolled's levels.
// Otherwise rolled is squeezed into the selection's time span and spliced in place of it, on the
// X grid when gridX >= 1; where that cannot work (a span under 0.0001, nothing left on the grid,
// more than 256 points) the selected points keep their times and only take rolled's values.
// Values are clamped to 0..1 and, with gridY >= 1, put on the Y grid. curves: rolled is a smooth
// roll, whose points must not be thinned into columns.
RolledWave rollSelectedWave (const WaveShape& original, const WaveShape& rolled, const std::vector<int>& selected,
                             bool stepped, int steps, int gridX, int gridY, bool curves);
} // namespace SelectionReshape
