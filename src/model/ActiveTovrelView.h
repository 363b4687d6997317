#pragma once

#include "TovrelMode.h"
#include "TovrelState.h"

#include <array>

// The active engine as the editors read it from TovrelController::getState(): its index, its type
// and references into the controller's state. The references stay valid until the next change
// through the controller, so a reader takes what it needs and does not keep the view. Message
// thread.
struct ActiveTovrelView
{
    int index;
    TovrelMode mode;
    const TovrelDrawing& drawing;
    const GestureData& gesture;
    const WaveShape& wave;
    const std::array<LaneSequence, TovrelState::numLanes>& sequences;
};
