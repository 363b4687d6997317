#include "plugin/PluginProcessor.h"

#include "model/DiceGenerator.h"
#include "params/ParamIDs.h"
#include "ui/pad/GesturePad.h"
#include "TickRepaint.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numeric>

namespace
{
constexpr int padWidth = 832, padHeight = 401; // the pad in the default 900 x 820 window

void setPlain (TovrelLfoProcessor& processor, const juce::String& id, float plain)
{
    if (auto* param = processor.getParameterTree().getParameter (id))
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

juce::MouseEvent mouseAt (juce::Component& pad, juce::Point<float> at, bool down)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), at,
             juce::ModifierKeys (down ? juce::ModifierKeys::leftButtonModifier : 0), juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &pad, &pad, juce::Time(), at,
             juce::Time(), 1, false };
}

// The heaviest pad: four engines with 60000-sample gestures (the active one drawn in speed ink,
// three behind it), four lanes playing with full trails. `activeSamples` below 60000 leaves room
// for the pen.
struct HeavyPad
{
    explicit HeavyPad (int activeSamples)
    {
        auto drawings = TovrelState::makeDefault();
        for (int e = 0; e < 4; ++e)
            drawings.drawings[static_cast<size_t> (e)].gesture
                = DiceGenerator::rollStartingCurve (7 + e, e == 1 ? activeSamples : GestureData::maxSamples);
        processor->getController().restoreState (std::move (drawings));
        for (int e = 0; e < 4; ++e)
            processor->getController().setTovrelMode (e, TovrelMode::tovrel);
        processor->getController().setActiveTovrel (1);

        for (int k = 0; k < 4; ++k)
        {
            setPlain (*processor, ParamIDs::lane (k, "enable"), 1.0f);
            setPlain (*processor, ParamIDs::lane (k, "tovrel"), k == 0 ? 1.0f : static_cast<float> (k));
        }

        pad = std::make_unique<GesturePad> (*processor);
        pad->setBounds (0, 0, padWidth, padHeight);

        // 18 ticks of the lanes moving on: every ring full.
        auto& engine = processor->getEngine();
        for (int tick = 0; tick < 18; ++tick)
        {
            for (size_t k = 0; k < 4; ++k)
            {
                const auto p = 0.2f + 0.1f * static_cast<float> (k) + 0.005f * static_cast<float> (tick);
                engine.lanes[k].lanePosition.store (p);
                engine.lanes[k].displayX.store (p);
                engine.lanes[k].displayY.store (1.0f - p);
                engine.lanes[k].publishedOutput.store (p);
                engine.lanes[k].displayValid.store (true);
            }
            pad->timerCallback();
        }
    }

    void paint (juce::Image& frame, float scale) const
    {
        juce::Graphics g (frame);
        g.addTransform (juce::AffineTransform::scale (scale));
        pad->paintEntireComponent (g, true);
    }

    std::unique_ptr<TovrelLfoProcessor> processor = std::make_unique<TovrelLfoProcessor>();
    std::unique_ptr<GesturePad> pad;
};

juce::Image frameFor (float scale)
{
    return { juce::Image::ARGB, juce::roundToInt (padWidth * scale), juce::roundToInt (padHeight * scale), true,
             juce::SoftwareImageType() };
}

// The pad's every-33-ms frame: both layers cached, only what moves drawn.
void gesturePadWarmFrame (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0));
    HeavyPad heavy (GestureData::maxSamples);
    auto frame = frameFor (scale);
    heavy.paint (frame, scale);

    for (auto _ : state)
    {
        heavy.paint (frame, scale);
        benchmark::DoNotOptimize (frame.getPixelAt (0, 0));
    }
    state.counters["goal_ms"] = scale > 1.0f ? 16.0 : 2.0; // median per frame, beside the time
}

// One tick while the four lanes play: the timer moves the trails on and the pad repaints only
// where the playheads were and are. The share of the pad's pixels repainted is printed.
void gesturePadPlayingTick (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0));
    HeavyPad heavy (GestureData::maxSamples);
    auto& tick = TickRepaint::attachTo (*heavy.pad);
    auto frame = frameFor (scale);
    heavy.paint (frame, scale);

    auto& engine = heavy.processor->getEngine();
    int frames = 0;
    for (auto _ : state)
    {
        ++frames;
        for (size_t k = 0; k < 4; ++k)
        {
            const auto p = std::fmod (0.3f + 0.1f * static_cast<float> (k) + 0.005f * static_cast<float> (frames), 1.0f);
            engine.lanes[k].lanePosition.store (p);
            engine.lanes[k].displayX.store (p);
            engine.lanes[k].displayY.store (1.0f - p);
            engine.lanes[k].publishedOutput.store (p);
        }
        heavy.pad->timerCallback();
        tick.paintAsked (frame, scale);
        benchmark::DoNotOptimize (frame.getPixelAt (0, 0));
    }
    state.counters["repainted_share"] = tick.paintedPixels / (static_cast<double> (frame.getWidth()) * frame.getHeight() * std::max (frames, 1));
    state.counters["goal_ms"] = scale > 1.0f ? 16.0 : 2.0; // within a steady frame's budget
}

// Every drag step of an edit redraws the stroke layer: four 60000-sample drawings.
void gesturePadStrokeLayerFrame (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0));
    HeavyPad heavy (GestureData::maxSamples);
    auto frame = frameFor (scale);

    for (auto _ : state)
    {
        heavy.pad->syncKeepingSelection(); // what an edit's drag step does to the layer
        heavy.paint (frame, scale);
        benchmark::DoNotOptimize (frame.getPixelAt (0, 0));
    }
    state.counters["goal_ms"] = 16.0;
}

// A frame while the pen records its thirtieth second: the live trace is inked afresh each frame.
// The trace has a point per mouse event, which a pointer sends at most every 8 ms or so: 3750
// points for 30 s (the recorder's 30000 samples are not drawn until the stroke ends).
void gesturePadRecordingFrame (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0));
    HeavyPad heavy (20000);
    auto& pad = *heavy.pad;
    const auto area = pad.padArea();
    const auto pointAt = [&area] (int k)
    {
        const auto t = static_cast<float> (k) / 3750.0f;
        return juce::Point<float> { area.getX() + area.getWidth() * (0.5f + 0.45f * std::sin (t * 40.0f)),
                                    area.getY() + area.getHeight() * (0.5f + 0.45f * std::cos (t * 23.0f)) };
    };

    pad.mouseDown (mouseAt (pad, pointAt (0), true));
    for (int k = 1; k < 3750; ++k)
        pad.mouseDrag (mouseAt (pad, pointAt (k), true));

    auto frame = frameFor (scale);
    for (auto _ : state)
    {
        heavy.paint (frame, scale);
        benchmark::DoNotOptimize (frame.getPixelAt (0, 0));
    }
    state.counters["recording"] = pad.isRecording() ? 1.0 : 0.0;
    state.counters["strokeRenders"] = pad.getStrokeRenders();
    state.counters["groundRenders"] = pad.getGroundRenders();
    state.counters["goal_ms"] = 16.0;
    pad.mouseUp (mouseAt (pad, pointAt (3749), false));
}

// A frame with every sample of the active gesture selected (halo, box with its knob and handles)
// and a narrow loop window (faded ends, both markers, a hovered end's halo, tags), at rest.
void gesturePadSelectedFrame (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0));
    HeavyPad heavy (GestureData::maxSamples);
    setPlain (*heavy.processor, ParamIDs::lane (1, "loopStart"), 40.0f);
    setPlain (*heavy.processor, ParamIDs::lane (1, "loopEnd"), 45.0f);

    auto& pad = *heavy.pad;
    pad.setTool (GesturePad::Tool::select);
    pad.selectTool.selected.resize (GestureData::maxSamples);
    std::iota (pad.selectTool.selected.begin(), pad.selectTool.selected.end(), 0);
    pad.selectTool.remember();
    if (const auto spots = pad.loopEndSpots())
        pad.mouseMove (mouseAt (pad, (*spots)[0].marker.getCentre(), false));

    auto frame = frameFor (scale);
    heavy.paint (frame, scale);

    for (auto _ : state)
    {
        heavy.paint (frame, scale);
        benchmark::DoNotOptimize (frame.getPixelAt (0, 0));
    }
    state.counters["haloRenders"] = pad.getHaloRenders();
    state.counters["goal_ms"] = scale > 1.0f ? 16.0 : 4.0; // median per frame, beside the time
}
} // namespace

BENCHMARK (gesturePadWarmFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (gesturePadPlayingTick)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (gesturePadSelectedFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (gesturePadStrokeLayerFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (gesturePadRecordingFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
