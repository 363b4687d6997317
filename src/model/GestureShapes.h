#pragma once

#include "GestureShapePreset.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

// The catalogue of 46 gesture outlines that the gesture pad's shape tool stamps and the engine
// card's shape menu lists: names and categories, each outline's fine polyline, its fit into a
// rectangle and the even resampling that the dice share. Only Random Polygon depends on the seed.
// Keeps nothing but constant tables built on first use; message thread.
namespace GestureShapes
{
using Point = juce::Point<float>;
using Outline = std::vector<Point>;

// One row of the catalogue.
struct Info
{
    GestureShapePreset id = GestureShapePreset::square;
    juce::String name;
    juce::String category;

    bool operator== (const Info&) const = default;
};

// The ids in menu order.
const std::vector<GestureShapePreset>& allPresets();

// The catalogue row of an id; the first row ("Square") for an id outside the catalogue.
const Info& infoFor (GestureShapePreset preset);

// "Basic", "Curves", "Symbols", "Geometric", "Patterns": the menu's sections in order.
const juce::StringArray& categories();

// Whether the outline is a loop, resampled around its closing segment. Ids outside the catalogue
// count as closed, like the circle they draw.
bool isClosed (GestureShapePreset preset);

// The outline in its own coordinates (only its bounding box matters to callers). An id outside
// the catalogue gives the circle.
Outline fineOutline (GestureShapePreset preset, std::int64_t seed);

// The smallest box holding every point of an outline, by its edges; all 0 for no points. Both
// the fit below and the shape glyphs place an outline by it.
struct Extent
{
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;

    bool operator== (const Extent&) const = default;
};

Extent extentOf (const Outline& points);

// The outline stretched to fill target on each axis (gesture units, clamped to 0..1) and
// resampled to n points, at most GestureData::maxSamples; n <= 0 gives nothing.
Outline trace (GestureShapePreset preset, juce::Rectangle<float> target, int n, std::int64_t seed);

// n points evenly spaced by path length, at most GestureData::maxSamples. A closed polyline already
// ends where it starts and is not closed again: its n points lie length / n apart, the last one a
// spacing short of the end. An open one runs from its first point to exactly its last. An empty
// polyline or n <= 0 gives nothing; a polyline without length gives n copies of its first point.
Outline resampleEvenly (const Outline& polyline, int n, bool closed);
} // namespace GestureShapes
