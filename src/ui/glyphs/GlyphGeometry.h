#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

// The small vocabulary the icon and glyph painters share: the strokes they draw with, the 16-unit
// icon grid and the centred square that tool glyphs are laid out in. Header-only helpers for
// painters; message thread.
namespace GlyphGeometry
{
// Curved joints and rounded ends.
inline juce::PathStrokeType roundedStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

// Mitered joints and butt ends.
inline juce::PathStrokeType sharpStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}

// Mitered joints and rounded ends.
inline juce::PathStrokeType miteredStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded };
}

// An area with a NaN or infinite edge would send NaN into the rasteriser: painters draw nothing.
inline bool isFinite (juce::Rectangle<float> area)
{
    return std::isfinite (area.getX()) && std::isfinite (area.getY()) && std::isfinite (area.getWidth())
           && std::isfinite (area.getHeight());
}

inline float smallerSide (juce::Rectangle<float> area) { return std::min (area.getWidth(), area.getHeight()); }

// The square of side min (w, h) centred in the area.
inline juce::Rectangle<float> centredSquare (juce::Rectangle<float> area)
{
    const auto side = smallerSide (area);
    return juce::Rectangle<float> (side, side).withCentre (area.getCentre());
}

// A point at fractions (a, b) of a square's width and height from its top-left corner.
inline juce::Point<float> at (juce::Rectangle<float> square, float a, float b)
{
    return { square.getX() + a * square.getWidth(), square.getY() + b * square.getHeight() };
}

// 16 units span 72 % of the smaller side, and the 16 x 16 grid square is centred in the area, so
// icons keep a margin for their strokes in any area.
struct IconGrid
{
    explicit IconGrid (juce::Rectangle<float> area)
        : centre (area.getCentre())
        , unit (0.72f * smallerSide (area) / 16.0f)
    {
    }

    // Also false for a NaN unit.
    bool drawable() const { return unit > 0.0f; }

    juce::Point<float> operator() (float a, float b) const
    {
        return { centre.x + (a - 8.0f) * unit, centre.y + (b - 8.0f) * unit };
    }

    juce::Point<float> centre;
    float unit;
};
} // namespace GlyphGeometry
