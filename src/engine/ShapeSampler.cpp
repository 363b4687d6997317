#include "ShapeSampler.h"

namespace ShapeSampler
{
ShapeSample sample (const ShapeCurves& curves, bool lfo, double position) noexcept
{
    WaveShape::EvaluationHint none;
    return sample (curves, lfo, position, none);
}
} // namespace ShapeSampler
