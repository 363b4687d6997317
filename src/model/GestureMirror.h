#pragma once

#include "GestureData.h"
#include "MirrorAxis.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <vector>

// Mirrored copies of a fresh stroke, and the pad's stored mirror setting. The controller appends
// the copies when a stroke or line is committed, the pad when it stamps a shape. Pure functions;
// message thread.
namespace GestureMirror
{
struct Reflection
{
    bool flipX = false; // x becomes 1 - x
    bool flipY = false; // y becomes 1 - y

    bool operator== (const Reflection&) const = default;
};

// The mirror menu's order.
inline constexpr std::array<MirrorAxis, 4> all { MirrorAxis::off, MirrorAxis::leftRight,
                                                 MirrorAxis::topBottom, MirrorAxis::both };

// The copies an axis makes, in the order they are appended: Left/Right {flipX}, Top/Bottom
// {flipY}, Both {flipX}, {flipY}, {flipX and flipY}; Off (or an unknown value) none.
std::vector<Reflection> reflectionsOf (MirrorAxis axis);

// Appends, for each reflection of the axis, the samples first..end-1 again as one new stroke.
// Nothing happens when first names no sample or the axis is Off. Stops silently at the first
// sample the full gesture refuses.
void appendMirrors (GestureData& gesture, int first, MirrorAxis axis);

// The property "gestureMirror" of the editor settings tree.
const juce::Identifier& propertyID();

// The stored axis; any other text, and a missing property, read as Off.
MirrorAxis read (const juce::ValueTree& tree);
} // namespace GestureMirror
