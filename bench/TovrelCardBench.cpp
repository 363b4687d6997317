#include "plugin/PluginProcessor.h"

#include "model/DiceGenerator.h"
#include "model/GestureData.h"
#include "ui/card/TovrelCard.h"
#include "ui/laf/PellixLookAndFeel.h"

#include <benchmark/benchmark.h>

namespace
{
// The engine card's resync, which runs on every Dice step, at its default 870 x 467 over a
// Tovrel engine holding the longest gesture.
void tovrelCardSync (benchmark::State& state)
{
    TovrelLfoProcessor processor;
    auto drawings = TovrelState::makeDefault();
    drawings.drawings[0].gesture = DiceGenerator::rollStartingCurve (7, GestureData::maxSamples);
    processor.getController().restoreState (std::move (drawings));
    processor.getController().setTovrelMode (0, TovrelMode::tovrel);
    PellixLookAndFeel lookAndFeel;
    {
        TovrelCard card (processor);
        card.setLookAndFeel (&lookAndFeel);
        card.mode = TovrelMode::tovrel;
        card.setBounds (0, 0, 870, 467);
        card.updateToolRowVisibility();

        for (auto _ : state)
            card.syncFromController();

        card.setLookAndFeel (nullptr);
    }
    state.SetLabel ("goal: median under 1000 us");
}
} // namespace

BENCHMARK (tovrelCardSync)->Repetitions (5)->ReportAggregatesOnly (true)->Unit (benchmark::kMicrosecond);
