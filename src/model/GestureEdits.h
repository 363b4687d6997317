#pragma once

#include "GestureData.h"

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// The gesture menu edits (flips, reverse, even speed, smooth) on a selection of samples, and the
// stroke pieces and path lengths that the engine card's edit menu measures with. The controller
// applies them inside one undoable edit. Pure functions; message thread.
namespace GestureEdits
{
// The values are the menu's item order and never change.
enum class Edit : int
{
    FlipHorizontal = 0,
    FlipVertical = 1,
    Reverse = 2,
    EvenSpeed = 3,
    Smooth = 4
};

// A half-open range of sample indices [first, end).
using Piece = std::pair<int, int>;

// The undo label of an edit; empty for a value outside the enumeration.
juce::String undoName (Edit edit);

// Edits the selected samples in place. Invalid indices are skipped; an empty selection changes
// nothing. Flips mirror about the centre of the selection's bounds; the others work along each
// piece of consecutive selected samples within one stroke and keep the sample count.
void apply (GestureData& gesture, const std::vector<int>& selected, Edit edit);

// The selection cut into runs of consecutive indices (taken in the given order) that never cross
// a stroke start: a flagged sample can only open a piece.
std::vector<Piece> strokePieces (const GestureData& gesture, const std::vector<int>& selected);

// Path length from the piece's first sample to each of its samples (end - first entries, the
// first 0); empty for a piece that does not lie inside the gesture.
std::vector<double> cumulativeLengths (const GestureData& gesture, Piece piece);
} // namespace GestureEdits
