#include "plugin/PluginProcessor.h"

#include "model/DiceGenerator.h"
#include "model/GestureRecorder.h"
#include "ui/laf/PellixLookAndFeel.h"
#include "ui/lanes/LoopRangeSlider.h"
#include "ui/lanes/PlayCard.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

namespace
{
constexpr int liveFrames = 3000; // room the live stroke keeps in the gesture, one sample a frame

// A Tovrel engine holding nearly the most a gesture can: the slider's preview samples it.
std::unique_ptr<TovrelLfoProcessor> processorWithLongGesture (int samples)
{
    auto processor = std::make_unique<TovrelLfoProcessor>();
    auto drawings = TovrelState::makeDefault();
    drawings.drawings[1].gesture = DiceGenerator::rollStartingCurve (7, samples);
    processor->getController().restoreState (std::move (drawings));
    processor->getController().setTovrelMode (1, TovrelMode::tovrel);
    processor->getController().setActiveTovrel (1);
    return processor;
}

// The loop window slider's paint at the play card's 104 x 40 over a 60000-sample gesture, its
// preview cached (arg 0), or rebuilt every frame from the live stroke copied under the recorder's
// lock while the pen draws one more millisecond per frame (arg 1).
void loopSliderPaint (benchmark::State& state)
{
    const bool live = state.range (0) != 0;
    std::atomic<double> now { 1000.0 };
    GestureRecorder::setClockForTests ([&now] { return now.load(); });
    {
        auto processor = processorWithLongGesture (live ? GestureData::maxSamples - liveFrames : GestureData::maxSamples);
        auto& controller = processor->getController();
        if (live)
            controller.beginStroke (MirrorAxis::off);

        LoopRangeSlider slider (*processor, 1);
        slider.setBounds (0, 0, 104, 40);
        juce::Image frame (juce::Image::ARGB, 104, 40, true, juce::SoftwareImageType());

        int frames = 0;
        for (auto _ : state)
        {
            if (live && ++frames < liveFrames)
            {
                now.store (now.load() + 1.0);
                controller.getRecorder().hiResTimerCallback();
            }
            juce::Graphics g (frame);
            slider.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (frame.getPixelAt (50, 20));
        }
        if (live)
            controller.endStroke();
    }
    GestureRecorder::setClockForTests ({});
    state.SetLabel ("goal: median under 500 us");
}

// The play card's whole repaint at the editor's 870 x 95, open, with its controls, the shown
// loop slider over a 60000-sample gesture, and the trigger-note boxes, in the dark skin with its
// shadow and grain.
void playCardRepaint (benchmark::State& state)
{
    auto processor = processorWithLongGesture (GestureData::maxSamples);
    PellixLookAndFeel lookAndFeel;
    {
        PlayCard card (*processor);
        card.setLookAndFeel (&lookAndFeel);
        card.setBounds (0, 0, 870, 95);
        juce::Image image (juce::Image::ARGB, 870, 95, true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            card.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (400, 50));
        }
        card.setLookAndFeel (nullptr);
    }
    state.SetLabel ("goal: median under 2000 us");
}
} // namespace

BENCHMARK (loopSliderPaint)->Arg (0)->Arg (1)->Iterations (liveFrames - 10)->Repetitions (5)->ReportAggregatesOnly (true)->Unit (benchmark::kMicrosecond);
BENCHMARK (playCardRepaint)->Repetitions (5)->ReportAggregatesOnly (true)->Unit (benchmark::kMicrosecond);
