/*
 * Names the snap property, reads it from a tree and rounds values onto an even grid.
 */
#include "WaveSnap.h"

#include <cmath>

namespace WaveSnap
{
const juce::Identifier& propertyID()
{
    static const juce::Identifier id { "waveSnap" };
    return id;
}

bool read (const juce::ValueTree& tree) { return static_cast<bool> (tree.getProperty (propertyID(), true)); }

float onGrid (float value, int divisions)
{
    // With 4 divisions, 0.3 scales to 1.2, rounds to 1 and gives 0.25.
    return static_cast<float> (std::round (value * static_cast<float> (divisions))) / static_cast<float> (divisions);
}
} // namespace WaveSnap
