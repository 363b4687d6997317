/*
 * Takes one whole sample with a fresh hint, for callers that keep none.
 */
#include "ShapeSampler.h"

namespace ShapeSampler
{
ShapeSample sample (const ShapeCurves& curves, bool lfo, double position) noexcept
{
    WaveShape::EvaluationHint none;
    ShapeSample s;
    sample (curves, lfo, position, none, s);
    return s;
}
} // namespace ShapeSampler
