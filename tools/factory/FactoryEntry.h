#pragma once

#include "model/TovrelDrawing.h"
#include "model/TovrelMode.h"

#include <juce_core/juce_core.h>

#include <cmath>

// One factory preset as the generator builds it, before it becomes a "tovrelfo-factory" entry.
// The drawing holds only the half that the mode plays. A plain value; the generator's thread.
struct FactoryEntry
{
    juce::String name;
    juce::String section;
    juce::String category;
    juce::String hint;
    TovrelMode mode = TovrelMode::tovrel;
    TovrelDrawing drawing;

    bool operator== (const FactoryEntry&) const = default;
};

// The factory list keeps four decimals: finer than a 14-bit controller resolves, and the values
// stored are exactly the values written.
inline constexpr int factoryDecimals = 4;

inline float factoryValue (double value, double low = 0.0, double high = 1.0)
{
    const auto scale = std::pow (10.0, factoryDecimals);
    const auto clamped = std::isfinite (value) ? std::fmin (std::fmax (value, low), high) : low;
    return static_cast<float> (std::round (clamped * scale) / scale);
}
