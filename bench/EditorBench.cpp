// A full repaint of the editor into an image at its opening size, on a processor whose engines
// hold the largest drawings and whose four lanes are on, so that the cards are measured with their
// heaviest content as they arrive. Goal: under 8 ms median on one core (a frame is 16 ms).
#include "model/DiceGenerator.h"
#include "model/WaveShape.h"
#include "params/ParamIDs.h"
#include "plugin/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
void fillProcessor (TovrelLfoProcessor& p)
{
    for (int l = 0; l < 4; ++l)
        if (auto* on = p.getParameterTree().getParameter (ParamIDs::lane (l, "enable")))
            on->setValueNotifyingHost (1.0f);

    auto state = TovrelState::makeDefault();

    for (std::size_t e = 0; e < state.drawings.size(); ++e)
    {
        state.drawings[e].gesture = DiceGenerator::rollStartingCurve (static_cast<std::int64_t> (e + 1), GestureData::maxSamples);
        // The largest wave a user can make: 256 points, every segment curved.
        std::vector<Breakpoint> points;

        for (int i = 0; i < WaveShape::maxPoints; ++i)
        {
            const float t = static_cast<float> (i) / static_cast<float> (WaveShape::maxPoints);
            points.push_back ({ t, 0.5f + 0.45f * std::sin (t * 12.0f + static_cast<float> (e)), (i % 2 == 0) ? 0.4f : -0.4f });
        }

        state.drawings[e].wave = WaveShape (std::move (points));
    }

    p.getController().restoreState (std::move (state));
}

void editorRepaint (benchmark::State& state)
{
    TovrelLfoProcessor p;
    fillProcessor (p);
    PluginEditor editor (p, p);
    editor.setSize (900, 820);
    juce::Image frame (juce::Image::ARGB, 900, 820, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (frame);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (frame.getPixelAt (450, 410));
    }

    state.counters["goal_ms"] = 8.0; // beside the time per frame: the median must stay under it
}
} // namespace

BENCHMARK (editorRepaint)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
