#pragma once

#include "LaneSequence.h"
#include "ShapeCurves.h"
#include "TovrelState.h"

#include <array>
#include <memory>

// What the audio thread plays: the four engines' playable curves, the four lane sequences and the
// engine active in the editor when it was built. Built on the message thread from the controller's
// state, handed over through SnapshotExchange, and never changed once published.
struct ShapeSnapshot
{
    static constexpr int numEngines = TovrelState::numEngines;
    static constexpr int numLanes = TovrelState::numLanes;

    std::array<ShapeCurves, numEngines> curves;
    std::array<LaneSequence, numLanes> sequences = defaultSequences();
    int activeEngine = 0; // 0..3; lanes reading this engine follow the pen while it draws

    // A complete snapshot of `state`; the active index is clamped to 0..3. Message thread: it
    // allocates.
    static std::unique_ptr<ShapeSnapshot> fromState (const TovrelState& state, int activeIndex);

    bool operator== (const ShapeSnapshot&) const = default;

private:
    static std::array<LaneSequence, numLanes> defaultSequences() noexcept;
};
