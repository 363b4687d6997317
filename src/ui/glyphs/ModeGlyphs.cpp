#include "ModeGlyphs.h"

#include "GlyphGeometry.h"

#include <array>
#include <cmath>

namespace ModeGlyphs
{
namespace
{
constexpr int scribbleCount = 29;

// A lopsided figure-eight that stops short of closing, turned a little, so it reads as a hand
// stroke rather than a symbol.
std::array<juce::Point<float>, scribbleCount> scribblePoints (juce::Rectangle<float> area)
{
    std::array<juce::Point<float>, scribbleCount> points;

    const auto turn = 0.2f;
    for (int i = 0; i < scribbleCount; ++i)
    {
        const auto theta = 2.0f * juce::MathConstants<float>::pi * 0.94f * static_cast<float> (i) / 28.0f;
        const auto px = (1.0f + 0.15f * std::sin (theta)) * std::cos (theta);
        const auto py = 0.75f * std::sin (2.0f * theta);
        points[static_cast<std::size_t> (i)] = { px * std::cos (turn) + py * std::sin (turn), py * std::cos (turn) - px * std::sin (turn) };
    }

    auto bounds = juce::Rectangle<float>::findAreaContainingPoints (points.data(), scribbleCount);
    const auto scale = std::min (area.getWidth() / bounds.getWidth(), area.getHeight() / bounds.getHeight());
    const auto from = bounds.getCentre();
    const auto to = area.getCentre();

    for (auto& p : points)
        p = to + (p - from) * scale;

    return points;
}
} // namespace

void drawGesture (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    if (! GlyphGeometry::isFinite (area))
        return;

    const auto points = scribblePoints (area.reduced (1.5f));

    juce::Path path;
    path.startNewSubPath (points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo (points[i]);

    g.setColour (colour);
    g.strokePath (path, GlyphGeometry::roundedStroke (1.5f));

    constexpr auto dot = 1.5f;
    g.fillEllipse (points.back().x - dot, points.back().y - dot, 2.0f * dot, 2.0f * dot);
}

void drawWaveform (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    if (! GlyphGeometry::isFinite (area))
        return;

    const auto x = area.getX();
    const auto w = area.getWidth();
    const auto cy = area.getCentreY();

    juce::Path baseline;
    baseline.startNewSubPath (x, cy);
    baseline.lineTo (x + w, cy);
    g.setColour (colour.withMultipliedAlpha (0.45f));
    g.strokePath (baseline, GlyphGeometry::sharpStroke (1.0f));

    constexpr int segments = 28;
    const auto amplitude = area.getHeight() / 2.0f - 2.0f;

    juce::Path sine;
    for (int k = 0; k <= segments; ++k)
    {
        const auto f = static_cast<float> (k) / segments;
        const juce::Point<float> p (x + 1.5f + (w - 3.0f) * f, cy - amplitude * std::sin (2.0f * juce::MathConstants<float>::pi * f));
        if (k == 0)
            sine.startNewSubPath (p);
        else
            sine.lineTo (p);
    }

    g.setColour (colour);
    g.strokePath (sine, GlyphGeometry::roundedStroke (1.5f));
}
} // namespace ModeGlyphs
