/*
 * Turns drawing speed into ink width and paints the result. For a whole gesture, paint first gets
 * one width per sample from widthsOf, which works in unit coordinates and compares each local
 * speed with the mean over all strokes, so the widths do not depend on the view's size. It then
 * maps each stroke to the screen, has spineOf merge and smooth it in px, and passes the spine to
 * paintSpine. ribbon gives a spine's outline as a path instead.
 */
#include "SpeedInk.h"

#include "RibbonRaster.h"
#include "ScopeSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SpeedInk
{
namespace
{
constexpr double speedWindowMs = 20.0;
constexpr double minSpanMs = 0.5;
constexpr float mergeDistance = 1.5f;  // px
constexpr float maxTaper = 0.25f;      // px of width per px of length
constexpr float smoothSigma = 3.0f;    // px
constexpr float smoothReach = 9.0f;    // px

bool isFinite (juce::Point<float> p) { return std::isfinite (p.x) && std::isfinite (p.y); }

// JUCE's ellipses wind one fixed way; the bands between them must wind the same way or the
// non-zero fill cancels where they overlap.
bool ellipsesWindClockwise()
{
    static const bool clockwise = []
    {
        juce::Path circle;
        circle.addEllipse (-1.0f, -1.0f, 2.0f, 2.0f);
        double area = 0.0;
        // The shoelace sum over the flattened edges is twice the signed area; only its sign is
        // used.
        for (juce::PathFlatteningIterator it (circle); it.next();)
            area += static_cast<double> (it.x1) * it.y2 - static_cast<double> (it.x2) * it.y1;
        return area > 0.0; // positive in y-down screen space is clockwise on screen
    }();
    return clockwise;
}

// Twice the area, with the same sign convention as the circle test above, so the two can be
// compared.
float signedArea (const juce::Point<float> (&q)[4])
{
    float area = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        const auto& a = q[i];
        const auto& b = q[(i + 1) % 4];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}
} // namespace

TimedStroke timedStroke (const GestureData& gesture, int first, int end)
{
    TimedStroke stroke;
    const auto n = static_cast<int> (std::min (gesture.x.size(), gesture.y.size()));
    // first is clamped before end because end's lower bound is first; a reversed range then gives
    // an empty stroke.
    first = std::clamp (first, 0, n);
    end = std::clamp (end, first, n);

    stroke.points.reserve (static_cast<size_t> (end - first));
    stroke.times.reserve (static_cast<size_t> (end - first));
    for (int k = first; k < end; ++k)
    {
        stroke.points.emplace_back (gesture.x[static_cast<size_t> (k)], gesture.y[static_cast<size_t> (k)]);
        stroke.times.push_back (static_cast<double> (k - first));
    }
    return stroke;
}

std::vector<float> speedsOf (const TimedStroke& stroke)
{
    const auto n = std::min (stroke.points.size(), stroke.times.size());
    std::vector<float> speeds (n, 0.0f);
    if (n == 0)
        return speeds;

    // Running lengths from the stroke's start, so the path length of a window is one subtraction.
    std::vector<double> lengths (n, 0.0);
    for (size_t k = 1; k < n; ++k)
        lengths[k] = lengths[k - 1] + distance (stroke.points[k - 1], stroke.points[k]);

    const auto& t = stroke.times;
    // Both window ends only move forward, which keeps the whole pass linear but needs times that
    // never decrease.
    size_t windowStart = 0, windowEnd = 0;
    for (size_t i = 0; i < n; ++i)
    {
        while (windowStart < i && t[i] - t[windowStart] > speedWindowMs)
            ++windowStart;
        windowEnd = std::max (windowEnd, i);
        while (windowEnd + 1 < n && t[windowEnd + 1] - t[i] <= speedWindowMs)
            ++windowEnd;

        // Widens the window to the neighbours when samples are sparse: at 50 ms apart the window
        // holds only sample i, so i - 1 to i + 1 is used. At 1 ms apart, sample 100 uses 80 to
        // 120.
        const auto lower = std::min (i > 0 ? i - 1 : 0, windowStart);
        const auto upper = std::max (std::min (i + 1, n - 1), windowEnd);
        // The floor on the span keeps equal times, or a single sample, from dividing by zero.
        speeds[i] = static_cast<float> ((lengths[upper] - lengths[lower]) / std::max (minSpanMs, t[upper] - t[lower]));
    }
    return speeds;
}

double lengthOf (const TimedStroke& stroke)
{
    auto length = 0.0;
    for (size_t k = 1; k < stroke.points.size(); ++k)
        length += distance (stroke.points[k - 1], stroke.points[k]);
    return length;
}

float widthFor (float meanSpeed, float speed)
{
    // At half the mean speed r is 2 and the width 2.4 x 1.68 = 4.0 px; at twice the mean it is 1.4
    // px. A speed of 0 takes the largest float, and the product below overflows to infinity, which
    // clamps to maxWidth.
    const auto r = speed > 0.0f ? meanSpeed / speed : std::numeric_limits<float>::max();
    const auto width = defaultWidth * std::sqrt (r * std::sqrt (r)); // r^0.75, without pow's cost per sample
    // The NaN test comes first because std::clamp would hand a NaN straight back.
    return std::isnan (width) ? defaultWidth : std::clamp (width, minWidth, maxWidth);
}

std::vector<float> widthsOf (const GestureData& gesture)
{
    std::vector<float> widths (static_cast<size_t> (gesture.size()), defaultWidth);

    struct StrokeSpeeds
    {
        // Index of the stroke's first sample in the gesture, which maps its speeds back to their
        // widths.
        int first;
        std::vector<float> speeds;
    };
    std::vector<StrokeSpeeds> strokes;
    double totalLength = 0.0, totalDuration = 0.0;

    // The mean needs every stroke's length and duration, so widths wait for the second loop.
    for (const auto& [first, end] : GestureStrokes::strokeRanges (gesture))
    {
        if (end - first < 2)
            continue;

        const auto stroke = timedStroke (gesture, first, end);
        totalLength += lengthOf (stroke);
        // Each stroke's times start at 0, so pauses between strokes do not count: strokes of 101
        // and 51 samples add up to 150 ms.
        totalDuration += stroke.times.back() - stroke.times.front();
        strokes.push_back ({ first, speedsOf (stroke) });
    }

    const auto meanSpeed = totalDuration > 0.0 ? static_cast<float> (totalLength / totalDuration) : 0.0f;
    // A NaN sample makes the mean meaningless; plain ink is the clear answer.
    if (strokes.empty() || ! (meanSpeed > 0.0f) || ! std::isfinite (meanSpeed))
        return widths;

    for (const auto& stroke : strokes)
    {
        for (size_t k = 0; k < stroke.speeds.size(); ++k)
        {
            widths[static_cast<size_t> (stroke.first) + k] = widthFor (meanSpeed, stroke.speeds[k]);
        }
    }
    return widths;
}

Spine spineOf (const std::vector<juce::Point<float>>& points, const float* widths)
{
    Spine spine;
    const auto n = points.size();
    if (n == 0 || widths == nullptr)
        return spine;

    for (size_t i = 0; i < n; ++i)
    {
        // Distance is taken from the last kept point, so a slow run of tiny steps still yields a
        // point once it has moved 1.5 px. The last point is never merged, which keeps the stroke's
        // end in place.
        if (! spine.points.empty() && i + 1 < n && distance (points[i], spine.points.back()) < mergeDistance)
        {
            // The merged point keeps the widest ink, so a slow spot is not lost.
            spine.widths.back() = std::max (spine.widths.back(), widths[i]);
            continue;
        }
        spine.points.push_back (points[i]);
        spine.widths.push_back (widths[i]);
    }

    const auto m = spine.points.size();
    auto& w = spine.widths;
    std::vector<float> gaps (m, 0.0f); // gaps[k]: from point k - 1 to point k
    for (size_t k = 1; k < m; ++k)
        gaps[k] = distance (spine.points[k - 1], spine.points[k]);

    // Limits the taper by raising thin points, never by thinning thick ones: a 2 px point 4 px
    // after a 9 px one becomes 9 - 0.25 x 4 = 8 px. The backward pass does the same for points
    // ahead of a thick one.
    for (size_t k = 1; k < m; ++k)
        w[k] = std::max (w[k], w[k - 1] - maxTaper * gaps[k]);
    // The last point is always kept, so m is at least 1 and m - 1 cannot wrap.
    for (size_t k = m - 1; k-- > 0;)
        w[k] = std::max (w[k], w[k + 1] - maxTaper * gaps[k + 1]);

    std::vector<float> along (m, 0.0f);
    for (size_t k = 1; k < m; ++k)
        along[k] = along[k - 1] + gaps[k];

    // Kept apart from w, because later points must average the unsmoothed widths.
    std::vector<float> smoothed (m);
    for (size_t j = 0; j < m; ++j)
    {
        double sum = 0.0, weights = 0.0;
        const auto add = [&] (size_t l)
        {
            const auto z = (along[l] - along[j]) / smoothSigma;
            const auto weight = std::exp (-0.5 * static_cast<double> (z) * z);
            sum += weight * w[l];
            weights += weight;
        };
        // The point itself weighs 1, so the divisor is never zero. The reach is three sigma, where
        // a neighbour's weight has fallen to about 0.01.
        add (j);
        for (size_t l = j; l-- > 0 && along[j] - along[l] <= smoothReach;)
            add (l);
        for (size_t l = j + 1; l < m && along[l] - along[j] <= smoothReach; ++l)
            add (l);
        smoothed[j] = static_cast<float> (sum / weights);
    }
    w = std::move (smoothed);
    return spine;
}

juce::Path ribbon (const Spine& spine, float extra)
{
    juce::Path path;
    const auto m = std::min (spine.points.size(), spine.widths.size());
    const auto clockwise = ellipsesWindClockwise();

    for (size_t k = 0; k < m; ++k)
    {
        const auto diameter = spine.widths[k] + extra;
        if (diameter > 0.0f)
            path.addEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (spine.points[k]));
    }

    for (size_t k = 1; k < m; ++k)
    {
        const auto p0 = spine.points[k - 1], p1 = spine.points[k];
        const auto r0 = std::max (0.0f, (spine.widths[k - 1] + extra) * 0.5f);
        const auto r1 = std::max (0.0f, (spine.widths[k] + extra) * 0.5f);
        const auto d = p0.getDistanceFrom (p1);
        // When one disc lies within the other there is no band to draw. Passing this test also
        // means d is above zero and q below stays within -1 to 1; the negated form turns NaN away
        // too.
        if (! (d > std::abs (r0 - r1)))
            continue;

        const auto u = (p1 - p0) / d;
        const juce::Point<float> normal (-u.y, u.x);
        // The band's long sides are the discs' outer tangents. q is how far the radius to a
        // tangent point leans along the spine and t its sideways part: radii 3 and 1 at distance 4
        // give q = 0.5 and t = 0.87. Equal radii give q = 0, a plain rectangle.
        const auto q = (r0 - r1) / d;
        const auto t = std::sqrt (std::max (0.0f, 1.0f - q * q));
        const auto plus = u * q + normal * t, minus = u * q - normal * t;

        juce::Point<float> quad[4] { p0 + plus * r0, p1 + plus * r1, p1 + minus * r1, p0 + minus * r0 };
        const auto area = signedArea (quad);
        // Two discs of radius 0 give a band without area, which has no winding to match.
        if (! (std::abs (area) > 0.0f))
            continue;
        // Swapping the second and fourth corners reverses the winding and keeps the same outline.
        if ((area > 0.0f) != clockwise)
            std::swap (quad[1], quad[3]);

        path.startNewSubPath (quad[0]);
        path.lineTo (quad[1]);
        path.lineTo (quad[2]);
        path.lineTo (quad[3]);
        path.closeSubPath();
    }
    return path;
}

void paintSpine (juce::Graphics& g, const Spine& spine, juce::Colour colour, float glow)
{
    if (spine.points.empty())
        return;

    // Filled as ribbon (spine, extra) outlines them, all three from one pass over the pixels.
    std::vector<RibbonRaster::Layer> layers;
    // A glow that is not finite counts as none, leaving only the core.
    const auto strength = std::isfinite (glow) ? glow : 0.0f;
    if (strength > 0.0f)
    {
        // Widest layer first, the core last: a 2.4 px core lies on edges 7.4 and 4.4 px across.
        layers.push_back ({ 5.0f, ScopeSurface::atAlpha (colour, 0.5f * strength) });
        layers.push_back ({ 2.0f, ScopeSurface::atAlpha (colour, strength) });
    }
    layers.push_back ({ 0.0f, colour });
    RibbonRaster::paint (g, spine.points, spine.widths, layers);
}

juce::Point<float> padPoint (float width, float height, float x, float y)
{
    constexpr float left = 27.0f, bottom = 15.0f, top = 7.5f, right = 7.5f;
    // The size stops at zero when the pad is smaller than its insets. At 334.5 x 122.5 px the plot
    // is 300 x 100, so (0, 0) lands on (27, 107.5) and (0.5, 1) on (177, 7.5): y is flipped.
    const auto w = std::max (std::max (width - left, 0.0f) - right, 0.0f);
    const auto h = std::max (std::max (height - bottom, 0.0f) - top, 0.0f);
    return { left + x * w, top + h - y * h };
}

void paint (juce::Graphics& g, const GestureData& gesture, const GestureStrokes::ToScreen& toScreen,
            juce::Colour colour, float glow)
{
    if (! toScreen)
        return;

    // Computed once from the whole gesture, because a stroke's widths depend on the mean over all
    // strokes.
    const auto widths = widthsOf (gesture);
    std::vector<juce::Point<float>> points;
    std::vector<float> pointWidths;

    for (const auto& [first, end] : GestureStrokes::strokeRanges (gesture))
    {
        if (end - first < 2)
            continue;

        points.clear();
        pointWidths.clear();
        for (int k = first; k < end; ++k)
        {
            const auto p = toScreen (gesture.x[static_cast<size_t> (k)], gesture.y[static_cast<size_t> (k)]);
            // The samples on either side of a dropped one become neighbours, so the ink bridges
            // the gap.
            if (! isFinite (p))
                continue;
            points.push_back (p);
            pointWidths.push_back (widths[static_cast<size_t> (k)]);
        }

        if (! points.empty())
            paintSpine (g, spineOf (points, pointWidths.data()), colour, glow);
    }
}
} // namespace SpeedInk
