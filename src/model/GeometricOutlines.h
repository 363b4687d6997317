#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

// The geometric polylines that the gesture outline catalogue and the dice share: regular and star
// polygons, five roulette-type loops, Koch sides, the Sierpinski arrowhead and the random polygon,
// which is baked once from a generator and then drawn anywhere between its regular start and its
// random end. Outlines are in their own coordinates, mostly centred on the origin with a radius of
// about 1; callers fit them. Pure functions; message thread.
namespace GeometricOutlines
{
using Point = juce::Point<float>;
using Outline = std::vector<Point>;

// Degrees to radians in single precision, as every angle here is evaluated, so 90 degrees gives
// (about -4.4e-8, 1) rather than an exact 0.
inline constexpr float radiansPerDegree = 0.017453292f;

Point unitCirclePoint (float degrees) noexcept;

// n + 1 points: vertex i at i * 360 / n + startDegrees on the unit circle, then vertex 0 again.
// n below 1 gives an empty outline.
Outline regularPolygon (int n, float startDegrees);

// n + 1 points: point k at (k * step) * 360 / n + 90 degrees for k = 0..n-1, then the first again.
// n below 1 gives an empty outline.
Outline starPolygon (int n, int step);

// Closed loops of 1441 points, sampled at theta = i * 2 pi / 1440.
Outline astroid();
Outline deltoid();
Outline cardioid();
Outline nephroid(); // reaches 4 on each axis
Outline squircle(); // x^4 + y^4 = 1

// Appends the Koch curve from a to b of the given depth, without a and with b (4^depth points).
// The peaks stand to the right of the direction of travel, so outwards on a counter-clockwise
// figure. A negative depth counts as 0.
void kochSide (Outline& points, Point a, Point b, int depth);

// Three Koch sides of depth 3 on the triangle at 90, 210 and 330 degrees: 193 points, closed.
Outline kochSnowflake();

// A pen that walks forward along its heading and turns; points.back() is where it stands.
struct Turtle
{
    Outline points;
    float heading = 0.0f; // degrees; 0 is +x, positive turns counter-clockwise

    bool operator== (const Turtle&) const = default;
};

// The Sierpinski arrowhead of the given order: 3^order forward steps of length / 2^order. The
// turtle must already hold its starting point; a turtle without one starts at the origin.
void arrowhead (Turtle& turtle, int order, float length, float turnDegrees);

// The order-4 arrowhead from the origin with heading 0, step 1/16, turn 60: 82 points, open.
Outline sierpinskiArrowhead();

// A random polygon ready to be drawn at any position between 0 (regular) and 1 (the baked shape).
// The per-vertex lists hold one entry per vertex; order lists the vertex indices in drawing order.
struct RandomPolygon
{
    std::vector<int> order;
    std::vector<float> angles;     // base angle of each vertex, degrees
    std::vector<float> startRadii; // radius at position 0, always 1
    std::vector<float> endRadii;   // radius at position 1
    std::vector<float> angleDrift; // degrees turned between positions 0 and 1

    bool operator== (const RandomPolygon&) const = default;
};

// Bakes one polygon, drawing from random in a fixed order, so equal generator states give equal
// polygons.
RandomPolygon bakeRandomPolygon (juce::Random& random);

// The polygon at position t (clamped to 0..1; NaN reads as 0), closed by repeating its first point.
// Order entries that name no vertex are skipped, so an empty (never baked) polygon draws nothing.
Outline randomPolygonPathAt (const RandomPolygon& polygon, float t);
} // namespace GeometricOutlines
