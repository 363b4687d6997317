#pragma once

#include "UiTestSupport.h"
#include "model/GestureRecorder.h"
#include "model/TovrelController.h"
#include "ui/canvas/EditorServices.h"

#include <atomic>

namespace UiTest
{
// What a test of a canvas or a card moves by hand, on whichever EditorServices it runs: the
// recorder's clock (so 200 ms of pen give exactly 201 samples without sleeping), the parameters,
// the state tree and the drawings. On top of WidgetFixture's animation clock, motion setting and
// caught menus; a derived fixture gives the services and the published values. Message thread.
class ServicesFixture : public WidgetFixture
{
protected:
    ServicesFixture()
    {
        GestureRecorder::setClockForTests ([this] { return recorderNow.load(); });
    }

    // The derived fixture destroys its services first, so the clock outlives every recorder.
    ~ServicesFixture() override { GestureRecorder::setClockForTests ({}); }

    virtual EditorServices& services() noexcept = 0;

    TovrelController& controller() noexcept { return services().getController(); }
    LiveCursor& liveCursor() noexcept { return services().getLiveCursor(); }

    // Moves the recorder's clock on by ms and lets it take the samples due, as its 1 ms timer
    // would (the timer thread may take them first; the count comes out the same).
    void advancePen (double ms)
    {
        recorderNow.store (recorderNow.load() + ms);
        controller().getRecorder().hiResTimerCallback();
    }

    // A parameter by its plain value, as a host or a control sets it.
    void setPlain (const juce::String& id, float plain)
    {
        auto* param = services().getParameterTree().getParameter (id);
        ASSERT_NE (param, nullptr) << id;
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
    }

    juce::ValueTree& stateTree() noexcept { return services().getParameterTree().state; }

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

    std::atomic<double> recorderNow { 1000.0 };
};
} // namespace UiTest
