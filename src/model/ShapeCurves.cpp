/*
 * Copies a drawing into the form playback reads and measures the value range of each source once,
 * up front. fromDrawing fills the curves first, because the range helpers then read those copies.
 */
#include "ShapeCurves.h"

#include <algorithm>
#include <cstddef>

ShapeCurves ShapeCurves::fromDrawing (const TovrelDrawing& drawing)
{
    ShapeCurves curves;
    curves.x = drawing.gesture.x;
    curves.y = drawing.gesture.y;
    curves.points = drawing.wave.points();
    curves.wave = PreparedWave (drawing.wave);
    curves.xRange = rangeOf (curves.x);
    curves.yRange = rangeOf (curves.y);
    curves.xyRange = averageRangeOf (curves.x, curves.y);
    curves.waveRange = waveRangeOf (curves.points);
    return curves;
}

ShapeCurves::Range ShapeCurves::rangeOf (const std::vector<float>& values)
{
    if (values.empty())
        return {};

    const auto [lo, hi] = std::minmax_element (values.begin(), values.end());
    return { *lo, *hi };
}

ShapeCurves::Range ShapeCurves::averageRangeOf (const std::vector<float>& x, const std::vector<float>& y)
{
    // x and y are averaged sample by sample, so lists of unequal length have no usable average and
    // fall back to the default range.
    if (x.empty() || x.size() != y.size())
        return {};

    // Starts inverted so that the first average within 0..1 sets both ends.
    Range range { 1.0f, 0.0f };

    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const auto v = (x[i] + y[i]) * 0.5f;
        range.min = std::min (range.min, v);
        range.max = std::max (range.max, v);
    }

    return range;
}

ShapeCurves::Range ShapeCurves::waveRangeOf (const std::vector<Breakpoint>& points)
{
    if (points.empty())
        return {};

    // The end values seed the range, so a single point, which has no segment, still gets one. A
    // middle point of a jump is left out: with 0.2, 0.9 and 0.4 all at one time, 0.9 does not
    // widen it.
    Range range { std::min (points.front().v, points.back().v), std::max (points.front().v, points.back().v) };

    // Each segment moves monotonically between its ends, so the points' values bound evaluate. A
    // vertical jump is covered by the segments on either side of it.
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        if (points[i].t > points[i - 1].t)
        {
            range.min = std::min ({ range.min, points[i - 1].v, points[i].v });
            range.max = std::max ({ range.max, points[i - 1].v, points[i].v });
        }
    }

    return range;
}
