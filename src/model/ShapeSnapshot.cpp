/*
 * Assembles a snapshot by converting each engine's drawing to curves and copying the lane
 * sequences, so that the result holds its own data.
 */
#include "ShapeSnapshot.h"

#include <algorithm>
#include <cstddef>

std::unique_ptr<ShapeSnapshot> ShapeSnapshot::fromState (const TovrelState& state, int activeIndex)
{
    auto snapshot = std::make_unique<ShapeSnapshot>();

    for (std::size_t i = 0; i < snapshot->curves.size(); ++i)
        snapshot->curves[i] = ShapeCurves::fromDrawing (state.drawings[i]);

    snapshot->sequences = state.sequences;
    // The clamp keeps the index valid for curves: -1 becomes 0.
    snapshot->activeEngine = std::clamp (activeIndex, 0, numEngines - 1);
    return snapshot;
}

std::array<LaneSequence, ShapeSnapshot::numLanes> ShapeSnapshot::defaultSequences() noexcept
{
    std::array<LaneSequence, numLanes> sequences;
    sequences.fill (LaneSequence::makeDefault());
    return sequences;
}
