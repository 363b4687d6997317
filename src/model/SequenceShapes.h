#pragma once

#include "LaneSequence.h"

#include <juce_core/juce_core.h>

#include <array>

// The step patterns of the sequencer window's Presets menu: each one says, for every active step,
// which step of the straight run it jumps to instead, and rewrites only where the steps jump to
// (never their count, order or timing). Pure functions; message thread in practice.
namespace SequenceShapes
{
enum Shape : int
{
    backwards = 0,
    pairs,
    halfTime,
    doubleTime,
    oddsAndEvens,
    swapPairs,
    pedal,
    rocking,
    leaps,
    upAndDown,
    retrigger
};

// The shapes in menu order.
inline constexpr std::array<int, 11> all { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };

// The name shown in the menu and the undo label; empty outside 0..10.
juce::String nameOf (int shape);

// How many steps a pattern covers for a sequence of `steps`: 1..16.
int activeCount (int steps) noexcept;

// The stride of Leaps for a sequence of `steps` cut into k active steps: the first odd stride
// from 3 that shares no factor with k, given up (1) once the sequence is too short for it.
int leapsStride (int steps, int k) noexcept;

// The step of the straight run that step i jumps to under `shape`, 0..k-1. A shape outside
// 0..10 keeps the straight run.
int targetOf (int shape, int i, int k, int steps) noexcept;

// The sequence with its first k positions set to target / k; everything else as it was.
LaneSequence apply (const LaneSequence& sequence, int shape);
} // namespace SequenceShapes
