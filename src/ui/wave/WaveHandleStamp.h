#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The waveform editor's point handles: every handle looks the same, so one small image, drawn
// once per display scale and skin, is stamped at each point, which costs far less than filling
// 256 discs and rings. Owned by the editor; message thread (painting).
class WaveHandleStamp final
{
public:
    WaveHandleStamp() = default;

    // Handles at these centres; those outside the clip region are not even looked at.
    void paint (juce::Graphics& g, const std::vector<juce::Point<float>>& centres) const;

private:
    const juce::Image& sprite (float scale) const;

    mutable juce::Image image;
    mutable float imageScale = 0.0f;
    mutable juce::Colour fill, ring;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveHandleStamp)
};
