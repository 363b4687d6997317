#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cstdint>

// The orders a step sequence plays its steps in, as LaneSequence::order holds them. In a namespace
// of its own, where "random" shadows nothing.
namespace LaneSequenceOrder
{
enum Order : int { forward = 0, reverse = 1, pingPong = 2, pongRepeat = 3, random = 4, meander = 5 };
} // namespace LaneSequenceOrder

// One lane's step sequence: each pass of the lane is cut into `steps` equal steps, each jumping to
// a place in the drawing. Entries past `steps` are kept so that raising it brings them back.
// A plain value.
struct LaneSequence
{
    static constexpr int maxSteps = 16;

    using Order = LaneSequenceOrder::Order;
    using enum LaneSequenceOrder::Order;

    int steps = 8;                          // 1..16; fewer than 2 plays step 0 throughout
    std::array<float, maxSteps> positions {}; // 0..1 along the engine's loop
    int order = forward;                    // 0..5
    int quantise = 0;                       // 0 off, else snap positions to multiples of 1/quantise
    float glide = 0.0f;                     // fraction of a step spent sliding into the next
    int clock = 3;                          // index into the lane clock choices; 3 is x1
    int trigQuantise = 0;                   // index into the lane quantise choices; 0 is Off

    static LaneSequence makeDefault() noexcept;

    // The step (0 .. steps - 1) that plays at the index-th step count in this sequence's order.
    // Any index, negative ones included, gives a step; the same index always gives the same one.
    // Audio thread (and the sequencer window).
    int stepAt (std::int64_t index) const noexcept;

    // Field by field and exact, as a defaulted comparison would be: a NaN equals nothing.
    bool operator== (const LaneSequence& other) const noexcept
    {
        const auto same = [] (float a, float b) { return juce::exactlyEqual (a, b); };
        return steps == other.steps && std::equal (positions.begin(), positions.end(), other.positions.begin(), same)
               && order == other.order && quantise == other.quantise && juce::exactlyEqual (glide, other.glide)
               && clock == other.clock && trigQuantise == other.trigQuantise;
    }
};
