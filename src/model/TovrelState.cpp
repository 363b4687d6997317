#include "TovrelState.h"

TovrelState TovrelState::makeDefault()
{
    TovrelDrawing drawing;
    drawing.wave = WaveShape::makePreset (ShapePreset::sine, 1, 16);
    drawing.gridX = 16;
    drawing.gridY = 0;

    std::array<LaneSequence, numLanes> sequences;
    sequences.fill (LaneSequence::makeDefault());

    return fromSharedDrawing (drawing, sequences);
}

TovrelState TovrelState::fromSharedDrawing (const TovrelDrawing& drawing,
                                            const std::array<LaneSequence, numLanes>& sequences)
{
    TovrelState state;
    state.drawings.fill (drawing);
    state.sequences = sequences;
    return state;
}
