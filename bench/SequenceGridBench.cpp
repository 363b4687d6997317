#include "ui/lanes/SequenceGrid.h"
#include "ui/style/Theme.h"

#include <benchmark/benchmark.h>

namespace
{
// A full repaint of the step grid at its size in the sequencer window, 884 x 158, scale 1: all 16
// steps, Snap 1/32 (the most snap lines), the playing step moving every frame.
void sequenceGridRepaint (benchmark::State& state)
{
    SequenceGrid grid;
    grid.setSize (884, 158);
    grid.sequence.steps = 16;
    grid.sequence.quantise = 32;
    grid.laneColour = Theme::engineColour (0);

    for (size_t i = 0; i < grid.sequence.positions.size(); ++i)
        grid.sequence.positions[i] = (float) ((i * 7) % 16) / 15.0f;

    juce::Image image (juce::Image::ARGB, 884, 158, true);
    int frame = 0;

    for (auto _ : state)
    {
        grid.playStep = frame++ % 16;
        juce::Graphics g (image);
        grid.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (440, 80));
    }

    state.SetLabel ("goal: median under 1 ms");
}
} // namespace

BENCHMARK (sequenceGridRepaint)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
