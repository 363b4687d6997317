/*
 * Draws a dice composition, or a random starting orbit, as a gesture of one stroke. gestureAt
 * builds the path in its own coordinates, turns it, fits it to the pad and then resamples it to
 * the wanted count; rollStartingCurve traces its own orbit but ends in the same fit, resample and
 * stroke steps. Fitting follows turning because a quarter turn swaps the width and height of the
 * path's box.
 */
#include "DiceGenerator.h"

#include "GestureShapes.h"
#include "SeededRandom.h"

#include <algorithm>
#include <cmath>

namespace DiceGenerator
{
namespace
{
using Point = juce::Point<float>;

constexpr auto twoPi = juce::MathConstants<float>::twoPi;

int sampleCountFor (int n) noexcept
{
    return std::clamp (n, 2, GestureData::maxSamples);
}

// The larger side spans 0.84 of the pad, centred, so the drawing never touches the edges.
void fitToPad (std::vector<Point>& path)
{
    if (path.empty())
        return;

    auto box = juce::Rectangle<float>::findAreaContainingPoints (path.data(), static_cast<int> (path.size()));
    // The floor of 1e-6 avoids a division by zero for a path without size, which lands on the
    // pad's centre.
    const auto extent = std::max ({ box.getWidth(), box.getHeight(), 1.0e-6f });
    // One scale serves both axes and keeps the proportions: a box of 4 by 2 gives 0.21 and becomes
    // 0.84 by 0.42.
    const auto scale = 0.84f / extent;
    const auto centre = box.getCentre();

    for (auto& p : path)
        p = (p - centre) * scale + Point (0.5f, 0.5f);
}

std::vector<Point> compositionPath (const DiceComposer::Composition& c, float t, int count)
{
    // A shape is drawn from its figure alone; main and second are not read.
    if (c.kind == DiceComposer::ElementKind::shape)
        return DiceFigures::pathForFigure (c.figure, c.figureParams, t, std::clamp (count, 64, 300));

    auto path = DiceComposer::pathForElement (c.main, t);

    if (! c.hasSecond)
        return path;

    auto second = DiceComposer::pathForElement (c.second, t);

    if (path.empty())
        return second;

    // The second element continues from where the first one ends.
    if (second.size() >= 2)
    {
        // The shift puts the second path's first point on the first path's end. The loop then
        // skips that point, so the joint is not doubled.
        const auto shift = path.back() - second.front();
        path.reserve (path.size() + second.size() - 1);

        for (std::size_t i = 1; i < second.size(); ++i)
            path.push_back (second[i] + shift);
    }

    return path;
}

// Mirrors x first and rotates afterwards; for odd quarter turns the other order gives a different
// picture.
void orient (std::vector<Point>& path, int quarterTurns, bool mirrored)
{
    const auto angle = static_cast<float> (quarterTurns) * juce::MathConstants<float>::halfPi;
    const auto cosA = std::cos (angle);
    const auto sinA = std::sin (angle);

    for (auto& p : path)
    {
        const auto x = mirrored ? -p.x : p.x;
        p = { x * cosA - p.y * sinA, x * sinA + p.y * cosA };
    }
}

GestureData asStroke (const std::vector<Point>& samples, bool clampToPad)
{
    GestureData gesture;
    gesture.reserve (static_cast<int> (samples.size()));

    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        auto p = samples[i];

        if (clampToPad)
            p = { std::clamp (p.x, 0.0f, 1.0f), std::clamp (p.y, 0.0f, 1.0f) };

        gesture.append (p.x, p.y, i == 0);
    }

    return gesture;
}
} // namespace

GestureData gestureAt (const GestureMorph& morph, float t, int n)
{
    const auto count = sampleCountFor (n);
    t = t > 0.0f ? std::min (t, 1.0f) : 0.0f; // NaN reads as 0

    const auto& c = morph.composition;
    auto path = compositionPath (c, t, count);

    // Only an invalid composition draws nothing; it becomes a still pen at the centre.
    if (path.empty())
        path.push_back ({ 0.0f, 0.0f });

    orient (path, c.quarterTurns, c.mirrored);
    fitToPad (path);

    // Measured after the fit, so the tolerance is in pad units. A lone point counts as closed.
    const auto closed = path.front().getDistanceFrom (path.back()) < 0.0001f;
    return asStroke (GestureShapes::resampleEvenly (path, count, closed), false);
}

GestureData rollStartingCurve (std::int64_t seed, int n)
{
    // The draws below must keep their order, or every seed would give another curve.
    auto rng = SeededRandom::fromSeed (seed);
    const auto aspect = 0.45f + 0.4f * rng.nextFloat();
    const auto a = 0.05f + 0.1f * rng.nextFloat();
    const auto b = 0.06f * rng.nextFloat();
    const auto c = twoPi * rng.nextFloat();
    const auto rotation = juce::MathConstants<float>::pi * rng.nextFloat();
    const auto startAngle = twoPi * rng.nextFloat();
    const auto direction = rng.nextBool() ? twoPi : -twoPi;

    const auto cosR = std::cos (rotation);
    const auto sinR = std::sin (rotation);

    std::vector<Point> path;
    path.reserve (721);

    for (int i = 0; i <= 720; ++i)
    {
        const auto d = startAngle + direction * static_cast<float> (i) / 720.0f;
        // Both terms repeat a whole number of times per turn, so the orbit closes. With a below
        // 0.15 and b below 0.06 the radius stays above 0.79.
        const auto r = 1.0f + a * std::cos (2.0f * (d - c)) + b * std::cos (3.0f * d + c);
        const auto x0 = r * std::cos (d);
        const auto y0 = aspect * r * std::sin (d);
        path.push_back ({ x0 * cosR - y0 * sinR, x0 * sinR + y0 * cosR });
    }

    fitToPad (path);
    return asStroke (GestureShapes::resampleEvenly (path, sampleCountFor (n), true), true);
}
} // namespace DiceGenerator
