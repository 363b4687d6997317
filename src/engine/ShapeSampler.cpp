#include "ShapeSampler.h"

#include "model/WaveShape.h"

#include <cstddef>

namespace ShapeSampler
{
float interpolate (const std::vector<float>& values, double position) noexcept
{
    const auto n = values.size();

    if (n == 0)
        return 0.0f;

    if (n == 1)
        return values.front();

    const auto clamped = position > 0.0 ? (position < 1.0 ? position : 1.0) : 0.0;
    const auto p = clamped * static_cast<double> (n - 1);
    const auto i = static_cast<std::size_t> (p);

    if (i >= n - 1)
        return values.back();

    const auto a = values[i];
    const auto b = values[i + 1];
    return a + (b - a) * static_cast<float> (p - static_cast<double> (i));
}

ShapeSample sample (const ShapeCurves& curves, bool lfo, double position) noexcept
{
    WaveShape::EvaluationHint none;
    return sample (curves, lfo, position, none);
}

ShapeSample sample (const ShapeCurves& curves, bool lfo, double position, WaveShape::EvaluationHint& hint) noexcept
{
    ShapeSample s;
    s.position = position;
    s.xRange = curves.xRange;
    s.yRange = curves.yRange;
    s.xyRange = curves.xyRange;
    s.waveRange = curves.waveRange;

    if (lfo)
    {
        s.waveValid = ! curves.points.empty();

        if (s.waveValid)
            s.wave = WaveShape::evaluate (curves.points, position, hint);
    }
    else
    {
        s.gestureValid = ! curves.x.empty();
        s.x = interpolate (curves.x, position);
        s.y = interpolate (curves.y, position);
    }

    return s;
}
} // namespace ShapeSampler
