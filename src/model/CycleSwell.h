#pragma once

#include <juce_core/juce_core.h>

// A random cyclic swell, s(x) = (1 - mix) sin(2 pi x + phaseA) + mix sin(4 pi x + phaseB): one
// harmonic and a smaller second one, so it wraps smoothly around a wave's cycle and stays in
// -1..1. The morpher draws three of them per wave morph; message thread, a plain value.
struct CycleSwell
{
    float mix = 0.15f;   // share of the second harmonic, 0.15..0.45
    float phaseA = 0.0f; // radians
    float phaseB = 0.0f; // radians

    // mix = 0.15 + 0.3u, then phaseA and phaseB = 2 pi u, in that order.
    static CycleSwell draw (juce::Random& rng);

    float at (float x) const noexcept;

    bool operator== (const CycleSwell&) const = default;
};
