#include "model/DiceGenerator.h"
#include "model/DiceWaveGenerator.h"
#include "model/MorphCache.h"
#include "model/Morpher.h"
#include "params/ParamIDs.h"
#include "plugin/PluginProcessor.h"
#include "ui/canvas/ShowAllEngines.h"
#include "ui/card/TovrelCard.h"
#include "ui/laf/PellixLookAndFeel.h"

#include <benchmark/benchmark.h>

// A dice drag redraws its roll at display rate: these are the costs of one redraw.
namespace
{
// The first mix roll from seed 1 on that is of the wanted kind: 0 one element, 1 two elements,
// 2 a figure.
DiceComposer::Composition firstRollOfKind (std::int64_t kind)
{
    for (std::int64_t seed = 1;; ++seed)
    {
        auto c = DiceComposer::compose (seed, DiceStyle::mix);
        const auto rolled = c.kind == DiceComposer::ElementKind::shape ? 2 : (c.hasSecond ? 1 : 0);

        if (rolled == kind)
            return c;
    }
}

// One redraw of a rolled composition at the longest loop.
void gestureAtFullLength (benchmark::State& state)
{
    const DiceGenerator::GestureMorph morph { firstRollOfKind (state.range (0)) };

    for (auto _ : state)
        benchmark::DoNotOptimize (DiceGenerator::gestureAt (morph, 0.6f, 60000));

    const char* labels[] = { "one element", "two elements", "figure" };
    state.SetLabel (labels[state.range (0)]);
}

void rollStartingCurve2000 (benchmark::State& state)
{
    std::int64_t seed = 1;

    for (auto _ : state)
        benchmark::DoNotOptimize (DiceGenerator::rollStartingCurve (seed++, 2000));
}

void composeMix (benchmark::State& state)
{
    std::int64_t seed = 1;

    for (auto _ : state)
        benchmark::DoNotOptimize (DiceComposer::compose (seed++, DiceStyle::mix));
}

void waveformAtSmooth (benchmark::State& state)
{
    const auto morph = DiceGenerator::rollWaveform (3, DiceStyle::curves, 16);
    auto t = 0.0f;

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (DiceGenerator::waveformAt (morph, t));
        t = t >= 1.0f ? 0.0f : t + 0.01f;
    }
}

void morphGestureFullLength (benchmark::State& state)
{
    const auto gesture = DiceGenerator::rollStartingCurve (4, 60000);

    for (auto _ : state)
        benchmark::DoNotOptimize (Morpher::morphGesture (gesture, 0.7f, 5));
}

void morphWaveformFullSize (benchmark::State& state)
{
    std::vector<Breakpoint> points;
    juce::Random rng (6);

    for (int i = 0; i < WaveShape::maxPoints; ++i)
        points.push_back ({ rng.nextFloat(), rng.nextFloat(), 2.0f * rng.nextFloat() - 1.0f });

    const WaveShape wave (std::move (points));

    for (auto _ : state)
        benchmark::DoNotOptimize (Morpher::morphWaveform (wave, 0.7f, 7, false));
}
void setPlain (TovrelLfoProcessor& processor, const char* id, float plain)
{
    auto* param = processor.getParameterTree().getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

// One step of a Dice drag on the engine card with Show all on: four engines rolled (two waves, two
// gestures of one loop each), heard with one publish, then the card's resync. The argument is the
// loop in samples: one bar of 4/4 at 120 BPM, or the longest free loop.
void cardDiceStepShowAll (benchmark::State& state)
{
    const auto samples = (int) state.range (0);
    TovrelLfoProcessor processor;
    if (samples == 2000)
    {
        setPlain (processor, ParamIDs::timing, 1.0f);
        setPlain (processor, ParamIDs::loopLength, 12.0f); // 1 bar
    }
    else
    {
        setPlain (processor, ParamIDs::timing, 0.0f);
        setPlain (processor, ParamIDs::rate, 0.01f);
    }
    processor.getParameterTree().state.setProperty (ShowAllEngines::propertyID(), true, nullptr);

    PellixLookAndFeel lookAndFeel;
    {
        TovrelCard card (processor);
        card.setLookAndFeel (&lookAndFeel);
        card.mode = processor.getController().getTovrelMode (processor.getController().getActiveIndex());
        card.setBounds (0, 0, 870, 467);
        card.updateToolRowVisibility();
        card.getDice().dicePress();
        auto amount = 0.05f;

        for (auto _ : state)
        {
            card.getDice().diceAmount (amount);
            amount = amount >= 1.0f ? 0.05f : amount + 0.05f;
        }

        card.getDice().diceRelease();
        card.setLookAndFeel (nullptr);
    }

    state.SetLabel (samples == 2000 ? "goal: median under 16 ms" : "printed: the longest loop");
}
} // namespace

BENCHMARK (cardDiceStepShowAll)->Arg (2000)->Arg (60000)->Repetitions (5)->ReportAggregatesOnly (true)->Unit (benchmark::kMillisecond);
BENCHMARK (gestureAtFullLength)->DenseRange (0, 2)->Unit (benchmark::kMicrosecond);
BENCHMARK (rollStartingCurve2000)->Unit (benchmark::kMicrosecond);
BENCHMARK (composeMix)->Unit (benchmark::kMicrosecond);
BENCHMARK (waveformAtSmooth)->Unit (benchmark::kMicrosecond);
BENCHMARK (morphGestureFullLength)->Unit (benchmark::kMicrosecond);
BENCHMARK (morphWaveformFullSize)->Unit (benchmark::kMicrosecond);
