#include "WaveSnap.h"

namespace WaveSnap
{
const juce::Identifier& propertyID()
{
    static const juce::Identifier id { "waveSnap" };
    return id;
}

bool read (const juce::ValueTree& tree) { return static_cast<bool> (tree.getProperty (propertyID(), true)); }
} // namespace WaveSnap
