#pragma once

#include "LaneSequence.h"

#include <cstdint>

// The sequencer window's dice and shuffle: from a seed and the sequence at the press, the sequence
// a drag amount (0..1) gives, so that every preview of one gesture draws the same numbers and
// going back down returns to the start. Pure functions; message thread in practice.
namespace SequenceDice
{
// The Snap grid's divisions a roll lands on: the sequence's own, or sixteenths when Snap is off.
int divisionsOf (const LaneSequence& sequence) noexcept;

// v on the grid of `divisions` (halves away from zero), clamped to 0..1; NaN gives 0.
float snapped (float v, int divisions) noexcept;

// Every one of the 16 slots moved the share `amount` of the way to a random target of the Snap
// grid, and snapped to it again; amount 0 gives the base on the grid.
LaneSequence roll (const LaneSequence& base, std::int64_t seed, float amount);

// How many exchanges of the Fisher-Yates tail `amount` makes over k active steps: (k - 1) x amount
// rounded to the nearest integer, ties to even.
int swapCount (int k, float amount) noexcept;

// The last swapCount steps' targets re-placed among the active steps, as the tail of a
// Fisher-Yates shuffle; steps past the active ones are untouched, a 1-step sequence unchanged.
LaneSequence shuffle (const LaneSequence& base, std::int64_t seed, float amount);
} // namespace SequenceDice
