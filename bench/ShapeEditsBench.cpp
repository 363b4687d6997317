#include "model/GestureBend.h"
#include "model/GestureLineEnds.h"
#include "model/WaveSimplify.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <cmath>

// Simplify's worst case: every breakpoint on one ramp, so each start tries every later end.
static void simplifyFullRamp (benchmark::State& state)
{
    std::vector<Breakpoint> points;
    for (int i = 0; i < 256; ++i)
        points.push_back ({ static_cast<float> (i) / 255.0f, static_cast<float> (i) / 255.0f, 0.0f });

    for (auto _ : state)
        benchmark::DoNotOptimize (WaveSimplify::simplified (points, 0, 255));
}
BENCHMARK (simplifyFullRamp)->Unit (benchmark::kMillisecond);

// A full gesture of 30 wobbly strokes stacked 0.01 apart, as the bend tool rescans it after an edit.
static GestureData wobblyGesture()
{
    GestureData g;
    juce::Random random (3);
    for (int i = 0; i < GestureData::maxSamples; ++i)
    {
        const auto u = static_cast<float> (i % 2000) / 2000.0f;
        const auto stroke = static_cast<float> (i / 2000);
        g.append (u, 0.3f + 0.01f * stroke + 0.1f * std::sin (u * 9.0f) + 0.001f * random.nextFloat(), i % 2000 == 0);
    }
    return g;
}

static void straightRunsOfAFullGesture (benchmark::State& state)
{
    const auto g = wobblyGesture();
    for (auto _ : state)
        benchmark::DoNotOptimize (GestureBend::findStraightRuns (g, { 0.0002f, 0.04f, 8 }));
}
BENCHMARK (straightRunsOfAFullGesture)->Unit (benchmark::kMillisecond);

// A free end: every sample of the gesture is measured.
static void lineEndOfAFullGesture (benchmark::State& state)
{
    const auto g = wobblyGesture();
    for (auto _ : state)
        benchmark::DoNotOptimize (GestureLineEnds::isFree (g, 1999, 0.004f, 1.0f));
}
BENCHMARK (lineEndOfAFullGesture)->Unit (benchmark::kMillisecond);
