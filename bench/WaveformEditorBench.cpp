#include "plugin/PluginProcessor.h"

#include "model/DiceGenerator.h"
#include "params/ParamIDs.h"
#include "ui/wave/WaveformEditor.h"
#include "TickRepaint.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numeric>

namespace
{
// 256 points, every segment curved: the most a wave holds.
std::vector<Breakpoint> fullWave (float phase)
{
    std::vector<Breakpoint> points;
    for (int i = 0; i < WaveShape::maxPoints; ++i)
    {
        const auto t = static_cast<float> (i) / static_cast<float> (WaveShape::maxPoints - 1);
        points.push_back ({ t, 0.5f + 0.4f * std::sin (juce::MathConstants<float>::twoPi * (3.0f * t + phase)),
                            i % 2 == 0 ? 0.4f : -0.4f });
    }
    return points;
}

// The heaviest editor: 832 x 401 with a 256-point active wave, three other 256-point waves, two
// 60000-sample gestures behind (engines 1 and 3 as Tovrel) and four lanes playing.
std::unique_ptr<TovrelLfoProcessor> heavyProcessor()
{
    auto processor = std::make_unique<TovrelLfoProcessor>();
    auto drawings = TovrelState::makeDefault();
    for (int e = 0; e < 4; ++e)
        drawings.drawings[(size_t) e].wave.setPoints (fullWave (0.1f * static_cast<float> (e)));
    drawings.drawings[1].gesture = DiceGenerator::rollStartingCurve (7, GestureData::maxSamples);
    drawings.drawings[3].gesture = DiceGenerator::rollStartingCurve (9, GestureData::maxSamples);

    auto& controller = processor->getController();
    controller.restoreState (std::move (drawings));
    controller.setTovrelMode (0, TovrelMode::lfo);
    controller.setTovrelMode (1, TovrelMode::tovrel);
    controller.setTovrelMode (2, TovrelMode::lfo);
    controller.setTovrelMode (3, TovrelMode::tovrel);
    controller.setActiveTovrel (0);

    auto& tree = processor->getParameterTree();
    for (int lane = 0; lane < 4; ++lane)
    {
        if (auto* on = tree.getParameter (ParamIDs::lane (lane, "enable")))
            on->setValueNotifyingHost (1.0f);
        if (auto* engine = tree.getParameter (ParamIDs::lane (lane, "tovrel")))
            engine->setValueNotifyingHost (engine->convertTo0to1 (static_cast<float> (lane)));
    }
    return processor;
}

// Moves the four lanes on as a playing engine would between two frames.
void advanceLanes (TovrelLfoProcessor& processor, float& phase)
{
    phase = std::fmod (phase + 0.011f, 1.0f);
    for (size_t k = 0; k < 4; ++k)
    {
        auto& lane = processor.getEngine().lanes[k];
        const auto p = std::fmod (phase + 0.25f * static_cast<float> (k), 1.0f);
        lane.lanePosition.store (p);
        lane.displayX.store (p);
        lane.displayY.store (0.5f);
        lane.publishedOutput.store (0.5f + 0.3f * std::sin (6.28f * p));
        lane.displayValid.store (true);
    }
}

juce::MouseEvent eventAt (WaveformEditor& editor, juce::Point<float> at)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &editor, &editor,
                             juce::Time(), at, juce::Time(), 1, true);
}

void waveformEditorTimerTick (benchmark::State& state)
{
    auto processor = heavyProcessor();
    WaveformEditor editor (*processor);
    editor.setBounds (0, 0, 832, 401);
    float phase = 0.0f;

    for (auto _ : state)
    {
        advanceLanes (*processor, phase);
        editor.timerCallback();
        benchmark::DoNotOptimize (editor.getLaneTrails().count (0));
    }
    state.SetLabel ("goal: well inside the 33 ms tick");
}

// One tick while the four lanes play: the timer moves the trails on and the editor repaints only
// where the playheads were and are. The share of the editor's pixels repainted is printed.
void waveformEditorPlayingTick (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0));
    auto processor = heavyProcessor();
    WaveformEditor editor (*processor);
    editor.setBounds (0, 0, 832, 401);
    editor.setTool (WaveformEditor::Tool::points);
    auto& tick = TickRepaint::attachTo (editor);
    juce::Image frame (juce::Image::ARGB, juce::roundToInt (832 * scale), juce::roundToInt (401 * scale), true,
                       juce::SoftwareImageType());

    float phase = 0.0f;
    for (int k = 0; k < 18; ++k) // every trail full
    {
        advanceLanes (*processor, phase);
        editor.timerCallback();
    }
    tick.paintAsked (frame, scale);

    int frames = 0;
    for (auto _ : state)
    {
        ++frames;
        advanceLanes (*processor, phase);
        editor.timerCallback();
        tick.paintAsked (frame, scale);
        benchmark::DoNotOptimize (frame.getPixelAt (0, 0));
    }
    state.counters["repainted_share"] = tick.paintedPixels / (static_cast<double> (frame.getWidth()) * frame.getHeight() * std::max (frames, 1));
    state.counters["goal_ms"] = scale > 1.0f ? 16.0 : 2.0; // within a steady frame's budget
}

// arg 0: the display scale; arg 1: 0 a steady frame, 1 a frame of a point drag (each frame moves
// the point and previews the wave, as the drag does), 2 a frame of a drag moving a selection of
// most of the points (halos, box and the placed points every frame).
void waveformEditorRepaint (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0));
    const auto dragging = state.range (1) != 0;
    const auto selecting = state.range (1) == 2;
    auto processor = heavyProcessor();
    WaveformEditor editor (*processor);
    editor.setBounds (0, 0, 832, 401);
    editor.setTool (selecting ? WaveformEditor::Tool::select : WaveformEditor::Tool::points);
    juce::Image frame (juce::Image::ARGB, juce::roundToInt (832 * scale), juce::roundToInt (401 * scale), true,
                       juce::SoftwareImageType());

    const auto& grabbed = editor.getPoints()[100];
    auto start = editor.valueToScreen (grabbed.t, grabbed.v);
    if (selecting)
    {
        std::vector<int> most (216);
        std::iota (most.begin(), most.end(), 20);
        editor.syncSelecting (most);
        start = editor.selectTool.selectionBox (editor.getPoints(), editor.plotArea()).getCentre();
    }
    if (dragging)
        editor.mouseDown (eventAt (editor, start));

    float phase = 0.0f;
    int frames = 0;
    for (auto _ : state)
    {
        advanceLanes (*processor, phase);
        if (dragging)
            editor.mouseDrag (eventAt (editor, start.translated (0.0f, static_cast<float> (++frames % 40) - 20.0f)));

        juce::Graphics g (frame);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (frame.getPixelAt (0, 0));
    }

    if (dragging)
        editor.mouseUp (eventAt (editor, start));

    // Steady under 2 ms and a drag frame under 16 ms (median) at scale 1; scale 2 is printed.
    state.counters["goal_ms"] = dragging ? 16.0 : 2.0;
}
} // namespace

BENCHMARK (waveformEditorTimerTick)->Repetitions (5)->ReportAggregatesOnly (true)->Unit (benchmark::kMicrosecond);
BENCHMARK (waveformEditorPlayingTick)->Arg (1)->Arg (2)->Repetitions (5)->ReportAggregatesOnly (true)->Unit (benchmark::kMillisecond);
BENCHMARK (waveformEditorRepaint)
    ->Args ({ 1, 0 })
    ->Args ({ 1, 1 })
    ->Args ({ 1, 2 })
    ->Args ({ 2, 0 })
    ->Args ({ 2, 1 })
    ->Args ({ 2, 2 })
    ->Repetitions (5)
    ->ReportAggregatesOnly (true)
    ->Unit (benchmark::kMillisecond);
