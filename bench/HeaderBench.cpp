#include "plugin/PluginProcessor.h"
#include "ui/header/HeaderBar.h"
#include "ui/style/Motion.h"

#include <benchmark/benchmark.h>

namespace
{
// The header's whole repaint at the editor's 870 x 44 while the page marker slides between two
// slots, which repaints the bar every display frame for 140 ms: the marker mid-way, a page marked
// for copying and a loaded preset shown edited, in the dark skin with its shadow and grain.
void headerRepaintWhileMarkerSlides (benchmark::State& state)
{
    double now = 1000.0;
    Motion::setClockForTests ([&now] { return now; });

    {
        TovrelLfoProcessor processor;
        HeaderBar header (processor);
        header.setBounds (0, 0, 870, 44);
        header.copiedPage = 3;
        header.loadedPresets[0] = HeaderBar::LoadedPreset { "Bass/Long Wobble Name", "Long Wobble Name", "Bass", {}, TovrelMode::lfo };
        header.refreshPresetName();

        // Frozen half-way through a slide from the first slot to the last.
        header.markerTween.start (0.0f, 7.0f, 140);
        now += 70.0;

        juce::Image image (juce::Image::ARGB, 870, 44, true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            header.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (400, 20));
        }

        state.SetLabel ("goal: median under 1000 us");
    }

    Motion::setClockForTests ({});
}
} // namespace

BENCHMARK (headerRepaintWhileMarkerSlides)->Unit (benchmark::kMicrosecond)->Repetitions (5)->ReportAggregatesOnly (true);
