#include "model/GeometricOutlines.h"
#include "model/GestureShapes.h"
#include "model/SeededRandom.h"

#include <benchmark/benchmark.h>

// The shape tool stamps a whole loop, up to 60 s at 1 kHz, in one go on the message thread.
static void traceFullMinute (benchmark::State& state)
{
    const auto preset = static_cast<GestureShapePreset> (state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (GestureShapes::trace (preset, { 0.1f, 0.1f, 0.8f, 0.8f }, 60000, 1));
}
// Circle (the common case), Cloud (the slowest fine outline: a ray search per sample), Koch.
BENCHMARK (traceFullMinute)->Arg (2)->Arg (19)->Arg (41)->Unit (benchmark::kMillisecond);

// The shape tool's preview redraws while the rectangle is dragged.
static void tracePreview (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (GestureShapes::trace (GestureShapePreset::heart, { 0.2f, 0.2f, 0.5f, 0.5f }, 220, 1));
}
BENCHMARK (tracePreview)->Unit (benchmark::kMicrosecond);

// A dice drag resamples its path at display rate.
static void resampleDicePath (benchmark::State& state)
{
    const auto path = GeometricOutlines::nephroid();
    const auto n = static_cast<int> (state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (GestureShapes::resampleEvenly (path, n, true));
}
BENCHMARK (resampleDicePath)->Arg (500)->Arg (60000)->Unit (benchmark::kMicrosecond);

static void bakeAndDrawRandomPolygon (benchmark::State& state)
{
    std::int64_t seed = 0;
    for (auto _ : state)
    {
        auto random = SeededRandom::fromSeed (++seed);
        const auto polygon = GeometricOutlines::bakeRandomPolygon (random);
        benchmark::DoNotOptimize (GeometricOutlines::randomPolygonPathAt (polygon, 0.5f));
    }
}
BENCHMARK (bakeAndDrawRandomPolygon)->Unit (benchmark::kMicrosecond);
