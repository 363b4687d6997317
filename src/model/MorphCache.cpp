/*
 * Keeps one gesture roll and one waveform roll, each beside the key it was made from, and rolls
 * again only for a different key.
 */
#include "MorphCache.h"

namespace DiceGenerator
{
const GestureMorph& MorphCache::gestureFor (std::int64_t seed, DiceStyle style)
{
    const GestureKey key { seed, style };

    if (gestureKey != key)
    {
        gestureMorph = { DiceComposer::compose (seed, style == DiceStyle::curves ? DiceStyle::mix : style) };
        gestureKey = key;
    }

    return gestureMorph;
}

const WaveformMorph& MorphCache::waveformFor (std::int64_t seed, DiceStyle style, int steps)
{
    const WaveKey key { seed, style, steps };

    if (waveKey != key)
    {
        waveMorph = rollWaveform (seed, style, steps);
        waveKey = key;
    }

    return waveMorph;
}

void MorphCache::clear() noexcept
{
    // The morphs stay; an empty key differs from every key, which forces the roll.
    gestureKey.reset();
    waveKey.reset();
}
} // namespace DiceGenerator
