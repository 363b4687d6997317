#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

// The marks the pad and its tools draw over the plot: filled discs, rings, colours at a byte alpha
// and round-capped strokes. Pure functions; message thread.
namespace PadInk
{
inline juce::Colour byteAlpha (juce::Colour c, int alpha) { return c.withAlpha (static_cast<juce::uint8> (std::clamp (alpha, 0, 255))); }

inline void disc (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
{
    g.setColour (colour);
    g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
}

inline void ring (juce::Graphics& g, juce::Point<float> centre, float radius, float thickness, juce::Colour colour)
{
    g.setColour (colour);
    g.drawEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre), thickness);
}

inline juce::PathStrokeType roundStroke (float width)
{
    return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}
} // namespace PadInk
