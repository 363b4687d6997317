#pragma once

#include "GestureData.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Moving a corner of a drawn polyline: the grab the pad's corner tool builds (the knots that move
// with the corner and the straight pieces between knots that meet them) and the gesture with the
// corner moved, which the controller previews. Pure functions; message thread.
namespace GestureCorners
{
// The stretch of one stroke between two neighbouring knots, from < to, and which ends move.
struct Piece
{
    int from = 0;
    int to = 0;
    bool fromMoves = false;
    bool toMoves = false;

    bool operator== (const Piece&) const = default;
};

struct Grab
{
    std::vector<int> moving;     // knot indices that move with the corner, ascending
    std::vector<Piece> pieces;   // sorted by (from, to), no duplicates
    juce::Point<float> corner;   // the grabbed corner's unit position at the press

    bool operator== (const Grab&) const = default;
};

// The corner taken to target (units, clamped into 0..1). A piece with one moving end turns and
// stretches about its fixed end so that it keeps its shape and ends on the moved corner; a piece
// whose both ends move, or whose ends coincide, slides along. Measured with x multiplied by
// xScale (the plot's width over its height) so shapes stay true on a non-square pad. Samples in
// no piece stay; coordinates are clamped into 0..1. Unchanged without moving knots or with xScale
// not above 0.
GestureData withCornerMoved (const GestureData& gesture, const Grab& grab, juce::Point<float> target, float xScale);
} // namespace GestureCorners
