#pragma once

#include "DiceComposer.h"

#include <cstdint>

// The gesture side of the dice. MorphCache keeps the composition for a drag. Message thread.
namespace DiceGenerator
{
// What a gesture dice drag morphs through.
struct GestureMorph
{
    DiceComposer::Composition composition;

    bool operator== (const GestureMorph&) const = default;
};
} // namespace DiceGenerator
