/*
 * Measures what one processBlock call costs under a table of settings, at 64 and 512 samples.
 * Registration happens during static initialisation: each table entry becomes a benchmark that
 * builds a loaded processor, applies its setup, prepares it and runs one untimed block before the
 * timed ones. Time per block is also reported as a share of one core.
 */
#include "plugin/PluginProcessor.h"

#include "model/DiceGenerator.h"
#include "model/WaveShape.h"
#include "params/ParamIDs.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

// The goals per block, for every setting below: four lanes at about 35 ns a tick.
juce::String goalFor (int blockSize)
{
    // For 512 samples at 48 kHz, a block lasts 10.7 ms; with one tick a millisecond that is about
    // 11 ticks of 4 x 35 ns, or 1.5 us.
    return blockSize <= 64 ? "goal <= 0.4 us per block" : "goal <= 1.5 us per block";
}

using Setup = std::function<void (TovrelLfoProcessor&)>;

// The value is in the parameter's own units and is normalised here. An unknown id is ignored, so a
// mistyped one would silently time the default setting.
void setPlain (TovrelLfoProcessor& p, const juce::String& id, float plain)
{
    if (auto* param = p.getParameterTree().getParameter (id))
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

void forLanes (TovrelLfoProcessor& p, const char* name, std::function<float (int)> value)
{
    for (int l = 0; l < 4; ++l)
        setPlain (p, ParamIDs::lane (l, name), value (l));
}

// All four lanes on, engines 1 and 3 playing waves and 2 and 4 gestures of 60000 samples (the
// longest a gesture gets), the settings of the case, and the host buffer grown by a first block.
std::unique_ptr<TovrelLfoProcessor> busyProcessor (int blockSize, const Setup& setup)
{
    auto p = std::make_unique<TovrelLfoProcessor>();
    forLanes (*p, "enable", [] (int) { return 1.0f; });

    auto state = TovrelState::makeDefault();

    for (std::size_t e = 0; e < state.drawings.size(); ++e)
    {
        // Every engine gets both a gesture and a wave, whichever its mode plays. The seeds are
        // fixed per engine, 1 to 4 and 11 to 14, so runs are comparable.
        state.drawings[e].gesture = DiceGenerator::rollStartingCurve (static_cast<std::int64_t> (e + 1), GestureData::maxSamples);
        state.drawings[e].wave = WaveShape::makeStartingWave (static_cast<std::int64_t> (e + 11));
    }

    for (auto& s : state.sequences)
    {
        s.steps = 16;
        s.glide = 0.5f;
        s.trigQuantise = 5; // 1/16
    }

    p->getController().restoreState (std::move (state));

    // Runs after the common settings, so a case can override them, and before prepareToPlay. The
    // plain case has an empty function, which would throw if called.
    if (setup)
        setup (*p);

    p->prepareToPlay (sampleRate, blockSize);
    return p;
}

// CPU time of processBlock per block; core_percent is the share of one core.
void processorBlock (benchmark::State& state, const Setup& setup)
{
    const auto blockSize = static_cast<int> (state.range (0));
    auto p = busyProcessor (blockSize, setup);
    // No audio channels: the buffer only carries the block length, and the output is read from the
    // MIDI buffer.
    juce::AudioBuffer<float> audio (0, blockSize);
    juce::MidiBuffer midi;
    p->processBlock (audio, midi);

    for (auto _ : state)
    {
        // Without this, events would pile up from block to block. Clearing keeps the storage the
        // untimed block allocated, so the loop doesn't pay for that growth again.
        midi.clear();
        p->processBlock (audio, midi);
        benchmark::DoNotOptimize (midi.data.data());
    }

    const auto audioSeconds = static_cast<double> (blockSize) / sampleRate;
    // The flags multiply by the iterations, divide by CPU time and invert, giving 100 x time per
    // block / block duration. At 1.5 us for a 512-sample block that is about 0.014 percent.
    state.counters["core_percent"] = benchmark::Counter (audioSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel (goalFor (blockSize).toStdString());
}

// The heaviest settings one by one, then all at once, so that no path is left slow.
const std::vector<std::pair<const char*, Setup>>& cases()
{
    // Built on the first call, so it is ready when the static initialiser below asks for it.
    static const std::vector<std::pair<const char*, Setup>> table {
        { "processorBlock", {} },
        { "processorBlock/free", [] (auto& p) { setPlain (p, ParamIDs::timing, 0.0f); setPlain (p, ParamIDs::rate, 3.0f); } },
        { "processorBlock/smoothing", [] (auto& p) { forLanes (p, "smooth", [] (int l) { return 20.0f + 60.0f * static_cast<float> (l); }); } },
        { "processorBlock/drift", [] (auto& p) { setPlain (p, ParamIDs::drift, 100.0f); } },
        { "processorBlock/quantise", [] (auto& p) { forLanes (p, "quantise", [] (int l) { return static_cast<float> (3 + l % 3); }); } },
        { "processorBlock/splitCc", [] (auto& p) { forLanes (p, "splitCc", [] (int l) { return static_cast<float> (40 + l); }); forLanes (p, "polarity", [] (int) { return 1.0f; }); } },
        { "processorBlock/pingPong", [] (auto& p) { forLanes (p, "direction", [] (int) { return 2.0f; }); } },
        { "processorBlock/stepSequence", [] (auto& p) { forLanes (p, "direction", [] (int) { return 5.0f; }); } },
        { "processorBlock/walks", [] (auto& p) { forLanes (p, "direction", [] (int l) { return 3.0f + static_cast<float> (l % 2); }); } },
        { "processorBlock/swing", [] (auto& p) { setPlain (p, ParamIDs::swingAmount, 60.0f); } },
        { "processorBlock/delayAndClocks",
          [] (auto& p)
          {
              // Lanes 0 to 3 get delays of 150, 300, 450 and 600, clocks 3 to 6 and phases 0, 20,
              // 40 and 60.
              forLanes (p, "delay", [] (int l) { return 150.0f * static_cast<float> (l + 1); });
              forLanes (p, "clock", [] (int l) { return static_cast<float> (l + 3); });
              forLanes (p, "phase", [] (int l) { return 20.0f * static_cast<float> (l); });
          } },
        { "processorBlock/everything",
          [] (auto& p)
          {
              forLanes (p, "smooth", [] (int) { return 40.0f; });
              forLanes (p, "splitCc", [] (int l) { return static_cast<float> (40 + l); });
              forLanes (p, "polarity", [] (int) { return 1.0f; });
              // Gives the lanes 2, 3, 4 and 5, the values the pingPong, walks and stepSequence
              // cases use, so one block runs them all.
              forLanes (p, "direction", [] (int l) { return static_cast<float> (2 + l); });
              forLanes (p, "quantise", [] (int l) { return l == 0 ? 5.0f : 0.0f; });
              forLanes (p, "delay", [] (int l) { return 100.0f * static_cast<float> (l); });
              setPlain (p, ParamIDs::drift, 100.0f);
              setPlain (p, ParamIDs::swingAmount, 60.0f);
          } },
    };

    return table;
}

// The variable exists so that its initialiser registers the cases before main runs.
[[maybe_unused]] const auto registered = []
{
    // The setup is captured by copy, so the registered function holds its own.
    for (const auto& [name, setup] : cases())
        benchmark::RegisterBenchmark (name, [setup] (benchmark::State& state) { processorBlock (state, setup); })
            ->Arg (64)
            ->Arg (512)
            ->Unit (benchmark::kMicrosecond);

    return true;
}();
} // namespace
