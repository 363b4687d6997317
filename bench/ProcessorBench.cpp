#include "plugin/PluginProcessor.h"

#include "model/DiceGenerator.h"
#include "model/WaveShape.h"
#include "params/ParamIDs.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;

// All four lanes on, engines 1 and 3 playing waves and 2 and 4 gestures of 60000 samples (the
// longest a gesture gets), and the host buffer grown by a first block.
std::unique_ptr<TovrelLfoProcessor> busyProcessor (int blockSize)
{
    auto p = std::make_unique<TovrelLfoProcessor>();

    for (int l = 0; l < 4; ++l)
        if (auto* on = p->getParameterTree().getParameter (ParamIDs::lane (l, "enable")))
            on->setValueNotifyingHost (1.0f);

    auto state = TovrelState::makeDefault();

    for (std::size_t e = 0; e < state.drawings.size(); ++e)
    {
        state.drawings[e].gesture = DiceGenerator::rollStartingCurve (static_cast<std::int64_t> (e + 1), GestureData::maxSamples);
        state.drawings[e].wave = WaveShape::makeStartingWave (static_cast<std::int64_t> (e + 11));
    }

    p->getController().restoreState (std::move (state));
    p->prepareToPlay (sampleRate, blockSize);
    return p;
}

// CPU time of processBlock per second of audio: core_percent is the share of one core.
void processorBlock (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    auto p = busyProcessor (blockSize);
    juce::AudioBuffer<float> audio (0, blockSize);
    juce::MidiBuffer midi;
    p->processBlock (audio, midi);

    for (auto _ : state)
    {
        midi.clear();
        p->processBlock (audio, midi);
        benchmark::DoNotOptimize (midi.data.data());
    }

    const auto audioSeconds = static_cast<double> (blockSize) / sampleRate;
    state.counters["core_percent"] = benchmark::Counter (audioSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (processorBlock)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
