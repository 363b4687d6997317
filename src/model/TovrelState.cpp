/*
 * Both builders give every engine an equal copy of one drawing; the default state goes through the
 * same fill as older single-drawing data.
 */
#include "TovrelState.h"

TovrelState TovrelState::makeDefault()
{
    TovrelDrawing drawing;
    drawing.wave = WaveShape::makePreset (ShapePreset::sine, 1, 16);
    // A TovrelDrawing's own grid members start at 0, so the 16 columns have to be set here.
    drawing.gridX = TovrelDrawing::defaultGridX;
    drawing.gridY = TovrelDrawing::defaultGridY;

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
