#include "model/SnapshotExchange.h"

#include <benchmark/benchmark.h>

namespace
{
// Four full 60-second gestures: the most a publish ever copies.
TovrelState fullState()
{
    auto state = TovrelState::makeDefault();

    for (auto& drawing : state.drawings)
    {
        drawing.gesture.reserve (GestureData::maxSamples);
        for (int i = 0; i < GestureData::maxSamples; ++i)
            drawing.gesture.append (static_cast<float> (i % 1000) / 1000.0f, static_cast<float> (i % 777) / 777.0f, i == 0);
    }

    return state;
}

// One message-thread publish (build, exchange, retire) and the audio thread's take of it.
void snapshotPublishAndTake (benchmark::State& state)
{
    const auto drawings = fullState();
    SnapshotExchange exchange;
    int active = 0;

    for (auto _ : state)
    {
        exchange.publish (ShapeSnapshot::fromState (drawings, active++ & 3));
        benchmark::DoNotOptimize (exchange.takePending());
    }
}

// The audio thread's side alone, with nothing pending: what almost every block costs.
void snapshotTakeNothingPending (benchmark::State& state)
{
    SnapshotExchange exchange;
    for (auto _ : state)
        benchmark::DoNotOptimize (exchange.takePending());
}
} // namespace

BENCHMARK (snapshotPublishAndTake)->Unit (benchmark::kMicrosecond);
BENCHMARK (snapshotTakeNothingPending);
