#include "model/WaveShape.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

namespace
{
// The largest wave there can be, with straight, bowed and jumping segments mixed, as the audio
// thread meets it once per lane per millisecond.
WaveShape mixedWave()
{
    juce::Random random (42);
    std::vector<Breakpoint> points;

    for (int i = 0; i < WaveShape::maxPoints; ++i)
    {
        const auto t = static_cast<float> (i / 2 * 2) / static_cast<float> (WaveShape::maxPoints - 1); // pairs share t: jumps
        const auto kind = i % 3;
        const auto c = kind == 0 ? 0.0f : (kind == 1 ? random.nextFloat() : -random.nextFloat());
        points.push_back ({ t, random.nextFloat(), c });
    }

    return WaveShape (std::move (points));
}

void waveShapeEvaluate (benchmark::State& state)
{
    const auto wave = mixedWave();
    auto x = 0.0;
    constexpr auto step = 1.0 / 997.0; // walks the cycle without landing on the same points

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (wave.evaluate (x));
        x += step;
        if (x > 1.0)
            x -= 1.0;
    }

    state.SetItemsProcessed (state.iterations());
}

void waveShapeMakeStartingWave (benchmark::State& state)
{
    std::int64_t seed = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize (WaveShape::makeStartingWave (seed++));
}
} // namespace

BENCHMARK (waveShapeEvaluate);
BENCHMARK (waveShapeMakeStartingWave);
