#pragma once

#include "DiceGenerator.h"
#include "DiceStyle.h"
#include "DiceWaveGenerator.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

namespace DiceGenerator
{
// The last dice roll of one engine, so a drag rolls once and redraws at every step. The editing
// controller owns one per engine and clears them when a live edit ends; message thread.
class MorphCache
{
public:
    struct GestureKey
    {
        std::int64_t seed = 0;
        DiceStyle style = DiceStyle::mix;

        bool operator== (const GestureKey&) const = default;
    };

    struct WaveKey
    {
        std::int64_t seed = 0;
        DiceStyle style = DiceStyle::mix;
        int steps = 0;

        bool operator== (const WaveKey&) const = default;
    };

    MorphCache() = default;

    // Rolls (curves as mix) only when the key differs from the cached one; the key keeps the
    // style as passed. The reference stays valid until the next call on this cache.
    const GestureMorph& gestureFor (std::int64_t seed, DiceStyle style);

    // Rolls only when (seed, style, steps) differs from the cached key.
    const WaveformMorph& waveformFor (std::int64_t seed, DiceStyle style, int steps);

    // Forgets both rolls, so the next drag rolls afresh.
    void clear() noexcept;

    std::optional<GestureKey> gestureKey;
    std::optional<WaveKey> waveKey;
    GestureMorph gestureMorph;
    WaveformMorph waveMorph;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorphCache)
};
} // namespace DiceGenerator
