#pragma once

#include "DiceSnap.h"
#include "DiceStyle.h"
#include "GestureData.h"
#include "MorphCache.h"
#include "SelectionReshape.h"
#include "TovrelDrawing.h"

#include <cstdint>
#include <limits>
#include <vector>

// The dice roll of a selection that the controller's dice preview runs at every step of a drag:
// new parts for the selected runs of a gesture, fitted into each run's box and joined to the
// samples around it, then put on the pad's grid; or the dice wave rolled into the selected points
// of a wave. Always computed from the drawing as the drag began, with the engine's roll cache.
// Called by TovrelController; message thread.
namespace DiceSelectionRoll
{
// Part p of a roll drawn at amount with n samples: part 0 from the cache, so a drag rolls it once,
// every other part composed afresh from seed + p. Curves rolls as Mix.
GestureData rollPart (DiceGenerator::MorphCache& cache, std::int64_t seed, DiceStyle style, float amount, int part, int samples);

// Samples first..last (clipped to the gesture) rounded onto the grid, halves away from zero, when
// the snap is on; an axis with 0 or fewer divisions stays.
void snapToGrid (GestureData& gesture, const DiceSnap::Settings& snap, int first = 0, int last = std::numeric_limits<int>::max());

// The start gesture with its selected runs rolled (run j is part j). Only samples of the runs
// change; a run too short to hold a lead-in, a lead-out and two rolled samples stays.
GestureData rollGestureSelection (const GestureData& start, const std::vector<int>& selection, float amount, std::int64_t seed,
                                  DiceStyle style, const DiceSnap::Settings& snap, DiceGenerator::MorphCache& cache);

// The start drawing's wave with its selected points rolled from the engine's dice wave, on
// stepCount steps (0: the drawing's gridX, or 16 without one). Polygon rolls as Line; with the wave
// snap on the roll goes onto the drawing's grid.
SelectionReshape::RolledWave rollWaveSelection (const TovrelDrawing& start, const std::vector<int>& selection, float amount,
                                                std::int64_t seed, DiceStyle style, const DiceSnap::Settings& snap, int stepCount,
                                                DiceGenerator::MorphCache& cache);
} // namespace DiceSelectionRoll
