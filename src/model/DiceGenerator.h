#pragma once

#include "DiceComposer.h"
#include "GestureData.h"

#include <cstdint>

// The gesture side of the dice: draws a rolled composition as a gesture at a drag position, and
// rolls the random closed orbit that every engine starts with. MorphCache keeps the composition
// for a drag. Message thread; pure functions that allocate freely.
namespace DiceGenerator
{
// What a gesture dice drag morphs through.
struct GestureMorph
{
    DiceComposer::Composition composition;

    bool operator== (const GestureMorph&) const = default;
};

// The composition drawn at morph position t (clamped to 0..1) with n samples (2..60000) as one
// stroke, its larger side spanning 0.08..0.92 of the pad around the centre.
GestureData gestureAt (const GestureMorph& morph, float t, int n);

// A wobbly ellipse, rotated, traced once round with n samples (2..60000) as one stroke.
GestureData rollStartingCurve (std::int64_t seed, int n);
} // namespace DiceGenerator
