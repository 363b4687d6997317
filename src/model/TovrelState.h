#pragma once

#include "LaneSequence.h"
#include "TovrelDrawing.h"

#include <array>

// The whole editable drawing state: four engines' drawings and four lanes' sequences. Owned by the
// controller on the message thread; copied into undo points, pages, presets and snapshots.
struct TovrelState
{
    static constexpr int numEngines = 4;
    static constexpr int numLanes = 4;

    std::array<TovrelDrawing, numEngines> drawings;
    std::array<LaneSequence, numLanes> sequences;

    // What a new processor starts from: empty gestures, Sine waves on a 16-column grid.
    static TovrelState makeDefault();

    // Older states and page files kept one drawing for every engine.
    static TovrelState fromSharedDrawing (const TovrelDrawing& drawing,
                                          const std::array<LaneSequence, numLanes>& sequences);

    bool operator== (const TovrelState&) const = default;
};
