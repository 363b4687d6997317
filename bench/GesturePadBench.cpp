#include "plugin/PluginProcessor.h"

#include "model/DiceGenerator.h"
#include "ui/pad/GesturePad.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// One repaint of the gesture pad with the heaviest drawing it can hold, a 60000-sample gesture,
// at the size of a wide editor and at a display scale of 1 or 2. A frame must fit well inside the
// 16 ms of a 60 Hz display: goal_ms is printed beside the time per frame.
void gesturePadRepaint (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0));
    auto processor = std::make_unique<TovrelLfoProcessor>();
    auto drawings = TovrelState::makeDefault();
    drawings.drawings[1].gesture = DiceGenerator::rollStartingCurve (7, GestureData::maxSamples);
    processor->getController().restoreState (std::move (drawings));
    processor->getController().setActiveTovrel (1);

    GesturePad pad (*processor);
    pad.setBounds (0, 0, 640, 400);
    juce::Image frame (juce::Image::ARGB, juce::roundToInt (640 * scale), juce::roundToInt (400 * scale), true,
                       juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (frame);
        g.addTransform (juce::AffineTransform::scale (scale));
        pad.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (frame.getPixelAt (0, 0));
    }

    state.counters["goal_ms"] = 16.0; // beside the time per frame, in ms
}
} // namespace

BENCHMARK (gesturePadRepaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
