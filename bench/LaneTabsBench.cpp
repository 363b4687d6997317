#include "params/ParamIDs.h"
#include "plugin/PluginProcessor.h"
#include "platform/SystemMotion.h"
#include "ui/lanes/LaneTabs.h"
#include "ui/style/Motion.h"

#include <benchmark/benchmark.h>

namespace
{
// The engine strip at its ideal 182 x 26 on the plug-in's own processor, every engine read by a
// switched-on lane and heard, one soloed, one hidden, Show all on: each frame steps the pulse by
// 16 ms and repaints the whole strip with glows and breathing glyphs.
void laneTabsPulsing (benchmark::State& state)
{
    SystemMotion::forceForTests (false);
    double now = 1000.0;
    Motion::setClockForTests ([&now] { return now; });

    {
        TovrelLfoProcessor processor;
        auto& services = static_cast<EditorServices&> (processor);
        auto& tree = services.getParameterTree();

        for (int lane = 0; lane < 4; ++lane)
        {
            if (auto* p = tree.getParameter (ParamIDs::lane (lane, "enable")))
                p->setValueNotifyingHost (1.0f);
            if (auto* p = tree.getParameter (ParamIDs::lane (lane, "clock")))
                p->setValueNotifyingHost (p->convertTo0to1 ((float) (3 + lane)));
        }

        tree.state.setProperty ("showAllEngines", true, nullptr);
        services.getController().setTovrelMode (1, TovrelMode::lfo);
        services.getController().setHiddenMask (0b1000);

        LaneTabs tabs (services);
        tabs.setSize (182, 26);
        tabs.refresh();
        juce::Image image (juce::Image::ARGB, 182, 26, true);

        for (auto _ : state)
        {
            now += 16.0;
            tabs.pulseTick();
            juce::Graphics g (image);
            tabs.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (90, 13));
        }

        state.SetLabel (tabs.isPulsing() ? "goal: median under 0.5 ms" : "NOT PULSING");
    }

    Motion::setClockForTests ({});
    SystemMotion::forceForTests (std::nullopt);
}
} // namespace

BENCHMARK (laneTabsPulsing)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
