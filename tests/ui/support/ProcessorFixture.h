#pragma once

#include "UiTestSupport.h"
#include "model/GestureRecorder.h"
#include "plugin/PluginProcessor.h"

#include <atomic>
#include <memory>

namespace UiTest
{
// A fresh processor for each test of a canvas or a card, with what such a test moves by hand: the
// recorder's clock (so 200 ms of pen give exactly 201 samples without sleeping), the values the
// audio thread publishes for the editor, the parameters, and blocks run as the host would. On top
// of WidgetFixture's animation clock, motion setting and caught menus. Message thread.
class ProcessorFixture : public WidgetFixture
{
protected:
    ProcessorFixture()
    {
        GestureRecorder::setClockForTests ([this] { return recorderNow.load(); });
        processor = std::make_unique<TovrelLfoProcessor>();
    }

    ~ProcessorFixture() override
    {
        processor.reset();
        GestureRecorder::setClockForTests ({});
    }

    TovrelLfoProcessor& proc() noexcept { return *processor; }
    EditorServices& services() noexcept { return *processor; }
    TovrelController& controller() noexcept { return processor->getController(); }
    LiveCursor& liveCursor() noexcept { return processor->getLiveCursor(); }

    // Moves the recorder's clock on by ms and lets it take the samples due, as its 1 ms timer
    // would (the timer thread may take them first; the count comes out the same).
    void advancePen (double ms)
    {
        recorderNow.store (recorderNow.load() + ms);
        controller().getRecorder().hiResTimerCallback();
    }

    //==========================================================================
    // Published values

    void setLanePosition (int lane, float position)
    {
        processor->getEngine().lanes[static_cast<size_t> (lane)].lanePosition.store (position);
    }

    // The lane's output as the readouts, trails and meters read it: x, y and the CC share 0..1;
    // valid false hides it.
    void setLaneOutput (int lane, float x, float y, float output, bool valid = true)
    {
        auto& out = processor->getEngine().lanes[static_cast<size_t> (lane)];
        out.displayX.store (x);
        out.displayY.store (y);
        out.publishedOutput.store (output);
        out.displayValid.store (valid);
    }

    void setDisplayPosition (float position) { processor->getEngine().displayClock.publishedPosition.store (position); }

    void setTempo (double bpm, double beatsPerBar = 4.0)
    {
        processor->getEngine().tempoBpm.store (bpm);
        processor->getEngine().beatsPerBar.store (beatsPerBar);
    }

    void setPage (int page) { processor->getBank().replacePages (processor->getBank().pages(), page); }

    //==========================================================================
    // Parameters and the state tree

    // A parameter by its plain value, as a host or a control sets it.
    void setPlain (const juce::String& id, float plain)
    {
        auto* param = processor->getParameterTree().getParameter (id);
        ASSERT_NE (param, nullptr) << id;
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
    }

    juce::ValueTree& stateTree() noexcept { return processor->getParameterTree().state; }

    // Engine 0..3 active, its type Tovrel and its gesture empty: a pad ready to draw on.
    void drawOnEmptyTovrel (int engine = 0)
    {
        controller().setActiveTovrel (engine);
        controller().setTovrelMode (engine, TovrelMode::tovrel);
        controller().clearDrawing (false);
    }

    const GestureData& activeGesture() { return controller().getState().gesture; }

    juce::String newestUndoLabel()
    {
        const auto& undo = controller().getHistory().undoEntries();
        return undo.empty() ? juce::String() : undo.back().label;
    }

    //==========================================================================
    // Blocks

    void prepare (double sampleRate = 48000.0, int blockSize = 48) { processor->prepareToPlay (sampleRate, blockSize); }

    // One block of samples with no incoming MIDI; what the processor wrote.
    juce::MidiBuffer runBlock (int samples)
    {
        juce::AudioBuffer<float> audio (0, samples);
        juce::MidiBuffer midi;
        processor->processBlock (audio, midi);
        return midi;
    }

    std::atomic<double> recorderNow { 1000.0 };
    std::unique_ptr<TovrelLfoProcessor> processor;
};
} // namespace UiTest
