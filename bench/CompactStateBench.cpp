/*
 * Times the trip of the heaviest sample state into a compact blob and back, one benchmark each
 * way; the goals are only printed as labels, so a slow run still passes.
 */
#include "state/CompactState.h"
#include "state/CompactStateSamples.h"

#include <benchmark/benchmark.h>

namespace
{
void encodeFullState (benchmark::State& state)
{
    const auto xml = CompactStateSamples::heaviestState();
    // Outlives each pass's result, so the last blob's size can be reported after the loop.
    size_t bytes = 0;

    for (auto _ : state)
    {
        auto result = CompactState::encode (*xml);
        bytes = result.blob.getSize();
        benchmark::DoNotOptimize (result);
    }

    state.counters["blobBytes"] = static_cast<double> (bytes);
    state.SetLabel ("goal <= 30 ms");
}

void decodeFullState (benchmark::State& state)
{
    // Encoded once, outside the timed loop, so the figure covers decoding alone.
    const auto blob = CompactState::encode (*CompactStateSamples::heaviestState()).blob;

    for (auto _ : state)
        benchmark::DoNotOptimize (CompactState::decode (blob.getData(), blob.getSize()));

    state.SetLabel ("goal <= 15 ms");
}
} // namespace

BENCHMARK (encodeFullState)->Unit (benchmark::kMillisecond);
BENCHMARK (decodeFullState)->Unit (benchmark::kMillisecond);
