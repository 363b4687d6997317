#pragma once

#include "GeometricOutlines.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// The closed figures of a dice shape roll: circle, random polygon, lissajous and rectangle, each
// drawn at a morph position. Used by the dice composer (which picks one) and the dice gesture
// generator (which draws it); message thread, pure functions.
namespace DiceFigures
{
using Point = juce::Point<float>;

enum class FigureKind : int
{
    circle = 0,
    polygon = 1,
    lissajous = 2,
    rectangle = 3
};

const char* nameOf (FigureKind kind); // "circle", "polygon", "lissajous", "rectangle"

struct Figure
{
    FigureKind kind = FigureKind::circle;
    GeometricOutlines::RandomPolygon polygon; // filled only for the polygon figure

    bool operator== (const Figure&) const = default;
};

// A polygon figure baked from rng; the bake draws from the same generator.
Figure polygonFigure (juce::Random& rng);

// The figure drawn at morph position t (clamped to 0..1). params are the composition's three
// figure parameters in [0, 1); segments (64..300) is how finely the circle and the lissajous are
// traced. Every figure is closed: its last point equals its first.
std::vector<Point> pathForFigure (const Figure& figure, const std::array<float, 3>& params, float t, int segments);
} // namespace DiceFigures
