#include "plugin/PluginProcessor.h"

#include "model/DiceGenerator.h"
#include "model/GestureData.h"
#include "model/WaveShape.h"
#include "ui/card/TovrelCard.h"
#include "ui/laf/PellixLookAndFeel.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// Engine 1 holds the longest gesture and the wave of the most points, so either type carries
// its heaviest drawing.
void loadHeaviestDrawings (TovrelLfoProcessor& processor, TovrelMode mode)
{
    auto drawings = TovrelState::makeDefault();
    drawings.drawings[0].gesture = DiceGenerator::rollStartingCurve (7, GestureData::maxSamples);
    std::vector<Breakpoint> points;
    for (int i = 0; i < WaveShape::maxPoints; ++i)
    {
        const auto t = static_cast<float> (i) / static_cast<float> (WaveShape::maxPoints - 1);
        points.push_back ({ t, 0.5f + 0.45f * std::sin (t * 37.0f), (i % 3 == 0) ? 0.4f : 0.0f });
    }
    drawings.drawings[0].wave = WaveShape (std::move (points));
    processor.getController().restoreState (std::move (drawings));
    processor.getController().setTovrelMode (0, mode);
}

// The card as the editor leaves it after a type switch, at its default 870 x 467.
template <typename Body>
void onCard (TovrelMode mode, Body&& body)
{
    TovrelLfoProcessor processor;
    loadHeaviestDrawings (processor, mode);
    PellixLookAndFeel lookAndFeel;
    {
        TovrelCard card (processor);
        card.setLookAndFeel (&lookAndFeel);
        card.mode = mode;
        card.setBounds (0, 0, 870, 467);
        card.updateToolRowVisibility();
        card.syncFromController();
        body (card);
        card.setLookAndFeel (nullptr);
    }
}

TovrelMode modeOf (const benchmark::State& state) { return state.range (0) == 0 ? TovrelMode::tovrel : TovrelMode::lfo; }

// The engine card's resync, which runs on every Dice step (arg 0: Tovrel engine, 1: LFO engine).
void tovrelCardSync (benchmark::State& state)
{
    onCard (modeOf (state), [&] (TovrelCard& card)
            {
                for (auto _ : state)
                    card.syncFromController();
            });
    state.SetLabel ("goal: median under 1000 us");
}

// One whole frame of the card with its canvas, row, hint and readout.
void tovrelCardRepaint (benchmark::State& state)
{
    onCard (modeOf (state), [&] (TovrelCard& card)
            {
                juce::Image frame (juce::Image::ARGB, card.getWidth(), card.getHeight(), true);
                for (auto _ : state)
                {
                    juce::Graphics g (frame);
                    card.paintEntireComponent (g, false);
                }
            });
    state.SetLabel ("goal: median well under 16 ms");
}
} // namespace

BENCHMARK (tovrelCardSync)->Arg (0)->Arg (1)->Repetitions (5)->ReportAggregatesOnly (true)->Unit (benchmark::kMicrosecond);
BENCHMARK (tovrelCardRepaint)->Arg (0)->Arg (1)->Repetitions (5)->ReportAggregatesOnly (true)->Unit (benchmark::kMillisecond);
