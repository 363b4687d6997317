// The guided tour over the real editor at its opening size, on a tool stop with a lit part, the
// drawing surface and a pending task, its pulse running: a full repaint of the overlay (dim with
// two holes, glows, press marker, card and texts), and one 33 ms tick (stop list rebuilt and
// compared, three walks of the editor's tree). Goals: repaint under 2 ms and a tick under 0.5 ms
// median, one core.
#include "plugin/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int drawStop = 2; // the first Tovrel tool stop on a Tovrel engine

struct TourOnEditor
{
    TourOnEditor()
    {
        auto& c = processor.getController();
        c.setTovrelMode (c.getActiveIndex(), TovrelMode::tovrel);
        editor = std::make_unique<PluginEditor> (processor, processor);
        editor->setSize (900, 820);
        editor->tour.openTour();
        editor->tour.showStop (drawStop);
        editor->tour.getHighlightTween().start (1.0f, 1.0f, 0);
        editor->tour.timerCallback();
    }

    TovrelLfoProcessor processor;
    std::unique_ptr<PluginEditor> editor;
};

void tourRepaint (benchmark::State& state)
{
    TourOnEditor t;
    auto& tour = t.editor->tour;
    juce::Image frame (juce::Image::ARGB, tour.getWidth(), tour.getHeight(), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (frame);
        tour.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (frame.getPixelAt (450, 410));
    }

    state.counters["goal_ms"] = 2.0;
}

void tourTick (benchmark::State& state)
{
    TourOnEditor t;
    auto& tour = t.editor->tour;

    for (auto _ : state)
    {
        tour.timerCallback();
        benchmark::DoNotOptimize (tour.getTargetRect());
    }

    state.counters["goal_ms"] = 0.5;
}
} // namespace

BENCHMARK (tourRepaint)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (tourTick)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
