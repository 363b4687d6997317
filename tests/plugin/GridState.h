#pragma once

#include "model/TovrelState.h"

// Distinct drawings from a seed for the processor's state tests, on a 1/64 grid, which the
// compact blob's 1/65536 steps keep exactly. Test threads.
inline TovrelState gridState (int seed)
{
    auto state = TovrelState::makeDefault();

    for (int e = 0; e < 4; ++e)
    {
        auto& drawing = state.drawings[static_cast<size_t> (e)];

        for (int i = 0; i < 300 + 50 * e; ++i)
            drawing.gesture.append (static_cast<float> ((i * 3 + seed + e) % 65) / 64.0f,
                                    static_cast<float> ((i * 11 + seed) % 65) / 64.0f, i % 100 == 0);

        drawing.wave = WaveShape ({ { 0.0f, 0.25f, 0.5f }, { 0.5f, static_cast<float> ((seed + e) % 64) / 64.0f, 0.0f } });
    }

    state.sequences[2].steps = 12;
    return state;
}
