/*
 * Shows the active wave and edits it through four tools. Mouse events go to the loop handles
 * first, then to the tool chosen at the press, which keeps the gesture until the button is up;
 * tools work on the editor's copy of the points, which syncFromController refreshes from the
 * controller. A timer follows the playheads and repaints only the areas they touch unless the
 * scene changed or a button is down. Painting goes through cached layers, each redrawn when its
 * key differs, with tool overlays, loop window and playheads drawn on top every time.
 */
#include "WaveformEditor.h"

#include "WavePaint.h"
#include "model/WaveMirror.h"
#include "model/WaveShape.h"
#include "params/ParamChoices.h"
#include "ui/canvas/EditorServices.h"
#include "ui/canvas/GestureStrokes.h"
#include "ui/canvas/Graticule.h"
#include "ui/canvas/LaneInk.h"
#include "ui/canvas/LoopOverlay.h"
#include "ui/canvas/LoopSnap.h"
#include "ui/canvas/SelectCursors.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ClickModifiers.h"

#include <algorithm>
#include <cmath>

namespace
{
// The coordinate mappings pair this left edge with the width from plotArea, so it has to equal the
// x that Graticule::plotWithin gives its plot.
constexpr float plotLeft = 27.0f;
constexpr float plotTop = 6.0f;
// In pixels, for points and for the lines between them.
constexpr float hitRadius = 6.0f;

// The loop window covers the whole cycle: its ends are only grips at the top of the plot.
bool isFullWindow (std::pair<double, double> window) { return std::abs (window.second - window.first) >= 0.9995; }

// Shift alone picks the select tool for a moment; Ctrl plays no part.
bool onlyShift (const juce::ModifierKeys& mods)
{
    return mods.isShiftDown() && ! mods.isAltDown() && ! ClickModifiers::cmd (mods);
}

bool plainKey (const juce::ModifierKeys& mods)
{
    return ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown() && ! ClickModifiers::cmd (mods);
}
} // namespace

using namespace WavePaint;

// The loop handles ask for their geometry through these callbacks, which capture this and read the
// editor's current state on each call. The clock seeds the generator from which the Step tool
// draws a seed at each press.
WaveformEditor::WaveformEditor (EditorServices& services)
    : processor (services)
    , loopHandles (
          services, [this] { return loopEndSpots(); },
          [this] (juce::Point<float> p, double) { return loopFractionAt (p); },
          [this] (juce::Point<float> p) { return loopHitVeto (p); },
          [this] { return LoopSnap::pointsOf (processor.getController(), processor.getController().getActiveIndex()); })
    , random (juce::Time::currentTimeMillis())
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    // The points are loaded before the timer starts, so the first tick already finds a wave.
    syncFromController();
    startTimer (33);
}

// Stops the ticks before the members that timerCallback reads are destroyed.
WaveformEditor::~WaveformEditor() { stopTimer(); }

//==============================================================================
juce::Rectangle<float> WaveformEditor::plotArea() const { return Graticule::plotWithin (getLocalBounds().toFloat(), plotTop); }

// Clamps to 0..1, so a pointer outside the plot sticks to its edge. In a plot 200 px wide, x = 127
// gives t = (127 - 27) / 200 = 0.5. A plot without width or height gives 0 on that axis instead of
// dividing by zero.
juce::Point<float> WaveformEditor::screenToValue (juce::Point<float> p) const
{
    const auto plot = plotArea();
    const auto t = plot.getWidth() > 0.0f ? std::clamp ((p.x - plotLeft) / plot.getWidth(), 0.0f, 1.0f) : 0.0f;
    const auto v = plot.getHeight() > 0.0f ? std::clamp ((plotTop + plot.getHeight() - p.y) / plot.getHeight(), 0.0f, 1.0f) : 0.0f;
    return { t, v };
}

// The inverse of screenToValue inside the plot, but without clamping: values outside 0..1 land
// outside the plot.
juce::Point<float> WaveformEditor::valueToScreen (float t, float v) const
{
    const auto plot = plotArea();
    return { plotLeft + t * plot.getWidth(), plotTop + (1.0f - v) * plot.getHeight() };
}

int WaveformEditor::pointAt (juce::Point<float> p) const
{
    // The first point within reach wins, not the nearest, so of two overlapping points the lower
    // index is taken. Callers rely on -1 for a miss.
    for (size_t i = 0; i < points.size(); ++i)
        if (valueToScreen (points[i].t, points[i].v).getDistanceFrom (p) <= hitRadius)
            return static_cast<int> (i);
    return -1;
}

// Returns the index of the segment's left point, or -1. The test runs against the straight chord
// between two points, not against the curve drawn there, so a strongly bent segment is hit along
// its chord.
int WaveformEditor::hitTestSegment (juce::Point<float> p) const
{
    if (points.size() < 2)
        return -1;

    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const auto a = valueToScreen (points[i].t, points[i].v);
        const auto b = valueToScreen (points[i + 1].t, points[i + 1].v);
        const juce::Line<float> chord (a, b);
        juce::Point<float> foot;
        const auto distance = chord.getDistanceFromPoint (p, foot);

        // Distance alone would also accept a pointer up to 6 px beyond an end; the x test cuts
        // that to 1 px.
        if (distance <= hitRadius && p.x >= std::min (a.x, b.x) - 1.0f && p.x <= std::max (a.x, b.x) + 1.0f)
            return static_cast<int> (i);
    }
    return -1;
}

int WaveformEditor::indexNearest (float t) const
{
    int best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto d = std::abs (points[i].t - t);
        // The strict comparison gives a tie to the lower index; an empty wave returns -1.
        if (best < 0 || d < bestDistance)
        {
            best = static_cast<int> (i);
            bestDistance = d;
        }
    }
    return best;
}

bool WaveformEditor::snapping (const juce::ModifierKeys& mods) const
{
    // Holding Shift suspends the snap without changing the setting.
    return processor.getViewSettings().waveSnap() && ! mods.isShiftDown();
}

bool WaveformEditor::mirrorOn() const { return processor.getViewSettings().waveMirror(); }

int WaveformEditor::gridX() const { return processor.getController().getState().drawing.gridX; }

int WaveformEditor::gridY() const { return processor.getController().getState().drawing.gridY; }

int WaveformEditor::stepColumns() const
{
    // A column count set for the Step tool wins, then the horizontal grid, then 16 when there is
    // no grid. The result is therefore at least 1.
    if (stepColumnCount > 0)
        return stepColumnCount;
    return gridX() > 0 ? gridX() : 16;
}

bool WaveformEditor::isLaneBackwards (int lane) const
{
    // A lane index outside the engine's range answers false, so callers need not check it.
    return lane >= 0 && lane < EngineSettings::numLanes && laneBackwards[static_cast<size_t> (lane)];
}

//==============================================================================
void WaveformEditor::setTool (Tool tool)
{
    // Both are set together, which also ends a Select borrowed with Shift.
    chosenTool = effectiveTool = tool;

    // The selection belongs to Select alone: choosing another tool finishes a running transform
    // and drops it.
    if (tool != Tool::select)
        selectTool.putDown();

    setMouseCursor (toolCursor());

    stepTool.hoverEnds();
    repaint();

    if (onToolChanged)
        onToolChanged();
}

void WaveformEditor::updateEffectiveTool (const juce::ModifierKeys& mods)
{
    // The tool is frozen while a button is down, so pressing or releasing Shift in mid-drag does
    // not hand the gesture to another tool. mouseUp calls this again after clearing the flag.
    if (buttonDown)
        return;

    // Shift alone borrows Select while the pointer is over the editor; once it is released or
    // another modifier joins in, the chosen tool returns.
    const auto tool = chosenTool != Tool::select && pointerInside && onlyShift (mods) ? Tool::select : chosenTool;
    if (tool == effectiveTool)
        return;

    effectiveTool = tool;
    repaint();

    if (onEffectiveToolChanged)
        onEffectiveToolChanged();
}

void WaveformEditor::syncFromController()
{
    const auto& wave = processor.getController().getState().wave.points();

    // The selection holds indices into the old points, so a different wave drops it. The
    // comparison has to come before the assignment below. During a selection drag it stays, since
    // the drag itself changes the wave.
    if (wave != points && selectTool.isIdle())
        selectTool.drop();

    points = wave;

    // A shorter wave may have lost the focused point.
    if (focusPoint >= static_cast<int> (points.size()))
        focusPoint = -1;

    repaint();
}

// Does nothing with the mirror off, so it can be called after an edit without checking first.
// keepLeft names the half that is kept and reflected onto the other.
void WaveformEditor::mirrorPoints (bool keepLeft)
{
    if (mirrorOn())
        points = WaveMirror::symmetric (points, keepLeft);
}

void WaveformEditor::commitEdit (const juce::String& label) { processor.getController().setWavePoints (points, label); }

//==============================================================================
// Hover

bool WaveformEditor::hoverLoopHandle (juce::Point<float> p)
{
    // Returns true when a loop handle has the pointer, in which case the caller must leave cursor
    // and tool hover alone. It repaints only when the hovered end changes.
    if (const auto end = loopHandles.endAt (p); end != loopHandles.hovered)
    {
        loopHandles.hovered = end;
        repaint();
    }

    if (loopHandles.hovered < 0 && loopHandles.grabbed < 0)
    {
        // Select has cursors that depend on the place under the pointer, so they are left to
        // updateCursorAt.
        if (chosenTool != Tool::select)
            setMouseCursor (toolCursor());
        return false;
    }

    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    // The column highlight would otherwise stay lit under the handle.
    if (stepTool.isHovering())
    {
        stepTool.hoverEnds();
        repaint();
    }
    return true;
}

void WaveformEditor::mouseMove (const juce::MouseEvent& e)
{
    pointerInside = true;
    updateEffectiveTool (e.mods);

    // Loop handles lie over the plot and come first here, as they do in mouseDown.
    if (hoverLoopHandle (e.position))
        return;

    updateCursorAt (e.position);

    if (chosenTool == Tool::points)
    {
        pointsTool.hover (e);
    }
    else if (chosenTool == Tool::step)
    {
        stepTool.hover (e);
    }
}

void WaveformEditor::mouseExit (const juce::MouseEvent&)
{
    pointerInside = false;

    // A borrowed Select ends when the pointer leaves, but not during a drag that runs out of the
    // editor; mouseUp settles that case.
    if (! buttonDown && effectiveTool != chosenTool)
    {
        effectiveTool = chosenTool;
        if (onEffectiveToolChanged)
            onEffectiveToolChanged();
    }

    loopHandles.hovered = -1;
    hoverIndex = hoverSegment = -1;
    stepTool.hoverEnds();
    repaint();
}

void WaveformEditor::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    // A held handle follows a modifier change without a mouse move: it is placed again from the
    // last drag position with the new modifiers.
    if (loopHandles.grabbed >= 0)
    {
        loopHandles.placeGrabbed (mods);
        repaint();
        return;
    }

    if (! buttonDown)
        updateEffectiveTool (mods);

    // Shift may have switched the effective tool under a resting pointer, and with it the cursor.
    if (pointerInside && ! buttonDown && loopHandles.hovered < 0)
        updateCursorAt (getMouseXYRelative().toFloat());
}

//==============================================================================
// Press routing

CanvasTool& WaveformEditor::toolFor (Tool kind)
{
    // The mapping used for press, drag and release alike; anything not listed goes to Select.
    switch (kind)
    {
        case Tool::points: return pointsTool;
        case Tool::pencil: return pencilTool;
        case Tool::step: return stepTool;
        case Tool::select:
        default: return selectTool;
    }
}

juce::MouseCursor WaveformEditor::toolCursor() const
{
    if (chosenTool == Tool::select)
        return SelectCursors::makeMarqueeCursor();
    return chosenTool == Tool::points ? juce::MouseCursor::NormalCursor : juce::MouseCursor::CrosshairCursor;
}

// Uses up a press whose only effect is to drop the selection. With pressLive false, the drag,
// release and double click that follow reach no tool, while buttonDown still freezes the effective
// tool until the button is up.
void WaveformEditor::consumePress (juce::Point<float> p)
{
    pressKind = Tool::points;
    pressLive = false;
    buttonDown = true;
    selectTool.drop();
    updateCursorAt (p);
}

void WaveformEditor::mouseDown (const juce::MouseEvent& e)
{
    if (loopHandles.mouseDown (e))
    {
        repaint();
        return;
    }

    pointerInside = true;
    updateEffectiveTool (e.mods);

    // pressLive still holds the result of the previous press. If that one was used up to drop a
    // selection, the further clicks of the same series are used up as well, so a double click
    // beside a selection does not add a point.
    if (e.getNumberOfClicks() >= 2 && ! pressLive)
    {
        consumePress (e.position);
        return;
    }

    // Has to come before grabs, which looks up the selected indices in the points.
    selectTool.dropIfStale (points);
    const auto grabs = selectTool.grabs (e.position, points, plotArea());

    Tool kind = effectiveTool;
    if (effectiveTool == Tool::select)
    {
        if (chosenTool == Tool::points && ! grabs && pointAt (e.position) >= 0)
            kind = Tool::points; // Shift-dragging a point moves it freely
    }
    else if (selectTool.hasSelection())
    {
        // While a selection is kept, a press beside it only drops it, and the chosen tool starts
        // work with the next press. A press on the selection goes to Select whatever tool is
        // chosen.
        if (! grabs)
        {
            consumePress (e.position);
            return;
        }
        kind = Tool::select;
    }

    // Remembered for the whole gesture, so drag and release reach the tool that had the press even
    // if the effective tool is different by then.
    pressKind = kind;
    pressLive = true;
    buttonDown = true;

    toolFor (kind).press (e);
}

void WaveformEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (loopHandles.grabbed >= 0)
    {
        // Stored as well as used, because a later modifier change places the handle again from it.
        loopHandles.lastPoint = e.position;
        loopHandles.placeGrabbed (e.mods);
        repaint();
        return;
    }

    if (! buttonDown || ! pressLive)
        return;

    toolFor (pressKind).drag (e);
}

void WaveformEditor::mouseUp (const juce::MouseEvent& e)
{
    if (loopHandles.mouseUp())
    {
        // Once the handle is let go, the hover is worked out again for the place of the release.
        hoverLoopHandle (e.position);
        repaint();
        return;
    }

    const auto wasDown = buttonDown;
    // Cleared before updateEffectiveTool, which returns at once while the button counts as down.
    buttonDown = false;
    // The button may come up outside the editor, where Shift should not borrow Select.
    pointerInside = getLocalBounds().toFloat().contains (e.position);
    updateEffectiveTool (e.mods);

    if (! wasDown || ! pressLive)
        return;

    toolFor (pressKind).release (e);
}

void WaveformEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (loopHandles.mouseDoubleClick (e))
    {
        repaint();
        return;
    }

    // Step and Select have no double click, and a press that was used up gets none either.
    if (! pressLive || pressKind == Tool::step || pressKind == Tool::select)
        return;

    // The clicks have already gone to the tool as ordinary presses. Whatever they opened is
    // cancelled before the double click makes its own edit.
    processor.getController().cancelLiveEdit();
    pointsTool.cancel();
    pencilTool.cancel();

    // With Points, Alt straightens at the pointer; in the remaining cases, the pencil included, a
    // point is added.
    if (pressKind == Tool::points && e.mods.isAltDown())
        pointsTool.straightenAt (e.position);
    else
        pointsTool.addPointAt (e, pressKind == Tool::pencil);
}

//==============================================================================
// Points

//==============================================================================
// Pencil

//==============================================================================
// Step

//==============================================================================
// Keys

bool WaveformEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto character = juce::CharacterFunctions::toLowerCase (key.getTextCharacter());

    // The letter edits need no modifier at all, so combinations with Ctrl, Alt or Command pass on
    // to the checks below.
    if (plainKey (mods))
    {
        if (character == 'h' || character == 'r')
            return applyEdit (Edit::flipHorizontal), true;
        if (character == 'f')
            return applyEdit (Edit::flipVertical), true;
        if (character == 'l')
            return applyEdit (Edit::straightenCurves), true;
        if (character == 's')
            return applyEdit (Edit::simplify), true;
    }

    const auto cmdAlone = ClickModifiers::cmd (mods) && ! mods.isShiftDown() && ! mods.isAltDown() && ! mods.isCtrlDown();
    // Only while Select is chosen and no selection drag runs, because a drag works with the
    // indices found at its press.
    if (cmdAlone && character == 'a' && (effectiveTool == Tool::select || selectTool.hasSelection()) && selectTool.isIdle()
        && chosenTool == Tool::select)
    {
        selectAll();
        return true;
    }

    // The selection gets the key first. The points tool sees only what it turned down, and only
    // while Points is chosen.
    if (selectTool.key (key))
        return true;

    return chosenTool == Tool::points && pointsTool.key (key);
}

//==============================================================================
// Selection

void WaveformEditor::updateCursorAt (juce::Point<float> p)
{
    // Follows the order of mouseDown, so the cursor shows what a press would do: the selection
    // first, then a point under the Points tool, then the tool itself.
    const auto grabbed = selectTool.grabs (p, points, plotArea());

    if (chosenTool == Tool::points && ! grabbed && pointAt (p) >= 0)
        setMouseCursor (juce::MouseCursor::NormalCursor); // a Shift press there moves the point
    else if (effectiveTool == Tool::select || grabbed)
        setMouseCursor (selectTool.cursorAt (p));
    else
        setMouseCursor (toolCursor());
}

//==============================================================================
// Loop handles

std::optional<std::array<LoopOverlay::EndSpot, 2>> WaveformEditor::loopEndSpots() const
{
    const auto plot = plotArea();
    const auto window = LoopOverlay::read (processor, processor.getController().getActiveIndex());
    const auto [s, e] = window;
    // A full window gets 16 px grips without tags instead of markers of full height, which leaves
    // the rest of the plot's edges to the points.
    const auto full = isFullWindow (window);
    const auto font = Theme::monoAtPoint (8.0f, false);

    const auto spotOf = [&] (double value, bool tagRight)
    {
        // Rounded to a whole pixel plus a half, as paintLoopWindow does, so that the area to grab
        // lies on the line drawn.
        const auto x = static_cast<float> (std::round (std::clamp (value, 0.0, 1.0) * plot.getWidth() + plotLeft)) + 0.5f;
        LoopOverlay::EndSpot spot;
        spot.marker = { x - 4.0f, plotTop, 8.0f, full ? 16.0f : plot.getHeight() };
        if (! full)
        {
            const auto text = juce::String (static_cast<int> (std::nearbyint (value * 100.0))) + "%"; // halves to even
            const auto tw = TextWidth::of (font, text) + 6.0f;
            // The tag begins 6 px from the line: half its width plus 6 to its centre.
            const auto centre = x + (tagRight ? 1.0f : -1.0f) * (tw / 2.0f + 6.0f);
            // The upper bound is raised to plotLeft where a tag is wider than the plot, since
            // std::clamp needs its bounds in order.
            const auto left = std::clamp (centre - tw / 2.0f, plotLeft, std::max (plotLeft, plotLeft + plot.getWidth() - tw));
            spot.tag = { left, 8.0f, tw, 12.0f };
        }
        return spot;
    };

    // Tags point into the window. From 0.2 to 0.8 the start has its tag on the right and the end
    // on the left; a reversed window swaps them, and with equal ends both go right.
    return std::array<LoopOverlay::EndSpot, 2> { spotOf (s, s <= e), spotOf (e, ! (s < e)) };
}

double WaveformEditor::loopFractionAt (juce::Point<float> p) const
{
    const auto w = plotArea().getWidth();
    return w > 0.0f ? std::clamp ((p.x - plotLeft) / w, 0.0f, 1.0f) : 0.0;
}

bool WaveformEditor::loopHitVeto (juce::Point<float> p) const
{
    // With a full window the grips sit where the first and last points can be. Under the Points
    // tool a point within reach wins over the grip.
    return chosenTool == Tool::points && isFullWindow (LoopOverlay::read (processor, processor.getController().getActiveIndex()))
           && pointAt (p) >= 0;
}

//==============================================================================
// Timer and readout

std::vector<LanePlayheads::Dot> WaveformEditor::laneDots() const
{
    const auto plot = plotArea();
    const auto pw = plot.getWidth(), ph = plot.getHeight();
    const auto live = processor.readLiveValues();
    const auto settings = processor.readSettings();
    const auto& controller = processor.getController();
    const auto& drawings = controller.getDrawingState().drawings;
    const auto active = controller.getActiveIndex();
    const auto ink = LaneInk::layerKey (processor, TovrelMode::lfo);

    const auto engineOf = [&] (int lane)
    {
        // The lane's engine, clamped to 0..3 before it indexes the drawings. The engine's own dot
        // carries no valid lane and falls back to the active engine.
        return lane >= 0 && lane < EngineSettings::numLanes ? std::clamp (settings.lanes[static_cast<size_t> (lane)].engine, 0, 3) : active;
    };
    const auto onPlot = [&] (float x, float y) { return juce::Point<float> { plotLeft + x * pw, plotTop + ph - y * ph }; };

    const LanePlayheads::Mapping sameMode = [&] (int lane, float p) -> std::optional<juce::Point<float>>
    {
        // A value published by the engine is preferred to one read from the drawing, so the dot
        // shows what the lane really puts out.
        if (lane >= 0 && lane < EngineSettings::numLanes && live.laneOutputValid[static_cast<size_t> (lane)])
            return onPlot (p, live.laneOutputs[static_cast<size_t> (lane)]);

        const auto& wave = drawings[static_cast<size_t> (engineOf (lane))].wave;
        // A phase of 1 is read just before the end of the cycle.
        return onPlot (p, wave.evaluate (std::min (p, 0.99999f)));
    };

    const LanePlayheads::Mapping otherMode = [&] (int lane, float p) -> std::optional<juce::Point<float>>
    {
        const auto engine = engineOf (lane);
        const auto& gesture = drawings[static_cast<size_t> (engine)].gesture;
        // No dot where the gesture is not drawn behind the waves or has no samples. The empty case
        // also protects the index below, whose clamp would run from 0 to -1.
        if (ink.gestureBehind[static_cast<size_t> (engine)] <= 0.0f || gesture.size() == 0)
            return std::nullopt;

        if (lane >= 0 && lane < EngineSettings::numLanes && live.laneOutputValid[static_cast<size_t> (lane)])
            return onPlot (live.laneOutputX[static_cast<size_t> (lane)], live.laneOutputY[static_cast<size_t> (lane)]);

        const auto n = gesture.size();
        // The nearest sample for the phase: of 101 samples, 0.5 picks index 50.
        const auto index = std::clamp (static_cast<int> (std::round (p * static_cast<float> (n - 1))), 0, n - 1);
        return onPlot (gesture.x[static_cast<size_t> (index)], gesture.y[static_cast<size_t> (index)]);
    };

    return LanePlayheads::placeDots (processor, TovrelMode::lfo, sameMode, otherMode);
}

void WaveformEditor::timerCallback()
{
    // The engine card hides the canvas of the other engine type: nothing of it is seen, and its
    // trails would join the places from before it was hidden to the new ones.
    if (getParentComponent() != nullptr && ! isVisible())
    {
        laneTrails.clear();
        return;
    }

    const auto dots = laneDots();

    for (const auto& dot : dots)
        for (const auto lane : dot.lanes)
        {
            if (lane < 0 || lane >= EngineSettings::numLanes)
                continue;

            const auto k = static_cast<size_t> (lane);
            // A direction takes two positions, so the first tick of a lane only records one.
            if (lastLanePositionValid[k])
            {
                const auto step = dot.position - lastLanePosition[k];
                // From 0.98 to 0.02 the step is -0.96 and is ignored, so a forward lane stays
                // forward across the wrap. A lane at rest keeps its last direction too.
                if (! juce::exactlyEqual (step, 0.0f) && std::abs (step) < 0.25f) // larger steps are loop wraps
                    laneBackwards[k] = step < 0.0f;
            }
            lastLanePosition[k] = dot.position;
            lastLanePositionValid[k] = true;
        }

    // Only lanes feed the trails: the engine's own dot, which lists none, leaves them alone.
    laneTrails.update (dots, processor.readLiveValues().laneOutputValid);
    // Runs after the directions and trails are updated, because the footprint is taken by painting
    // the dots with both.
    repaintWhatMoved (dots);

    if (onTick)
        onTick();
}

WaveformEditor::Scene WaveformEditor::currentScene() const
{
    // Holds what can change the picture from outside the editor. State that painting newly depends
    // on belongs here too, or a change to it goes unnoticed until something else repaints.
    const auto& drawing = processor.getController().getState().drawing;
    return { processor.readSettings(), LaneInk::layerKey (processor, TovrelMode::lfo), processor.getPresetBank().activePage(),
             processor.readLiveValues().beatsPerBar, drawing.gridX, drawing.gridY, mirrorOn() };
}

PaintFootprint::Summary WaveformEditor::laneDotFootprint() const
{
    // Runs the same routine as paint, so the area worked out for a tick cannot drift from what is
    // drawn.
    return PaintFootprint::of ([this] (juce::Graphics& g) { paintLaneDots (g); });
}

void WaveformEditor::repaintWhatMoved (const std::vector<LanePlayheads::Dot>& dots)
{
    // Settings, drawings, pages, the grid and the mirror reach the editor from other views
    // without telling it; a press changes more than the playheads.
    auto scene = currentScene();
    const auto sceneChanged = scene != shownScene;
    // The kept footprint is looked up by dots and trails, not by the scene, so a change of scene
    // has to discard it.
    if (sceneChanged)
        keptDots.forget();

    const auto dotFootprint = [&]() -> const PaintFootprint::Summary&
    {
        if (dots.empty())
            return PaintFootprint::ofNothing();

        // Part of the lookup because paintLaneDots leaves out the value readout during these
        // edits, which changes the area covered.
        const auto editing = pointsTool.dragging() != WavePointsTool::Drag::none || pencilTool.isDrawing();
        return keptDots.of ({ dots, laneTrails.state(), lastLanePositionValid, laneBackwards, editing, plotArea() },
                            [this] { return laneDotFootprint(); });
    };
    // Runs before the full repaint is decided, so the record of the dots' area is kept up on that
    // path as well.
    const auto moved = overlayDamage.tick (dotFootprint());

    // While a button is down a tool may be changing anything in the plot, so no partial area would
    // do.
    if (sceneChanged || buttonDown)
    {
        shownScene = std::move (scene);
        repaint();
        return;
    }

    for (const auto& r : moved)
        repaint (r);
}

CanvasReadout::Reading WaveformEditor::statusReading() const
{
    const auto& controller = processor.getController();
    const auto active = controller.getActiveIndex();
    auto reading = CanvasReadout::Reading::fresh (1, active);
    reading.valid = ! controller.getState().wave.empty();
    reading.colour = Theme::engineColour (std::clamp (active, 0, 3));

    const auto published = LanePlayheads::Published::read (processor);
    const auto live = processor.readLiveValues();
    const auto lane = LanePlayheads::activeEngineLane (published);
    const auto pos = LanePlayheads::activeEnginePosition (published);

    // As with the dots, the published lane output comes first and the drawing is evaluated only
    // without one.
    const auto u = lane >= 0 && live.laneOutputValid[static_cast<size_t> (lane)]
                       ? live.laneOutputs[static_cast<size_t> (lane)]
                       : controller.getState().wave.evaluate (std::min (pos, 0.99999f));
    reading.value = static_cast<int> (std::nearbyint (static_cast<double> (std::clamp (u, 0.0f, 1.0f)) * 127.0)); // halves to even

    reading.bar = 1;
    reading.beat = 1;
    reading.sixteenth = 0;
    reading.degrees = -1;

    const auto settings = processor.readSettings();
    // Without a synced clock there are no bars to count, so the position is shown as an angle:
    // 0.25 gives 90. The clamp keeps a position of 1 at 359 instead of 360.
    if (! settings.clock.synced)
    {
        reading.degrees = std::clamp (static_cast<int> (std::floor (pos * 360.0f)), 0, 359);
        return reading;
    }

    const auto& choice = loopLengthChoices[static_cast<size_t> (std::clamp (settings.loopLengthIndex, 0, 25))];
    const auto b = live.beatsPerBar;
    // The length in beats: choices given in bars are multiplied by the beats per bar.
    const auto length = choice.length * (choice.inBars ? b : 1.0);
    // Keeps the division below defined when the beats per bar are 0.
    const auto bb = std::max (b, 1.0e-6);
    const auto beats = std::max (length, 0.0) * std::clamp (static_cast<double> (pos), 0.0, 1.0);
    // The small addition lifts a product that rounding left just under a whole number. With a loop
    // of 8 beats in 4/4 at 0.65, beats is 5.2, so bar is 1 and rest is 1.2, which reads as bar 2,
    // beat 2.
    const auto bar = std::floor (beats / bb + 1.0e-6);
    const auto rest = beats - bar * bb;
    const auto beat = std::floor (rest + 1.0e-6);
    // Given only for loops shorter than two beats, else 0. With a length of 1 at 0.6, floor (0.6 *
    // 4) + 1 gives 3.
    reading.sixteenth = length < 1.999999 ? static_cast<int> (std::floor ((rest - beat) * 4.0 + 1.0e-6)) + 1 : 0;
    reading.bar = static_cast<int> (bar) + 1;
    reading.beat = static_cast<int> (beat) + 1;
    return reading;
}

//==============================================================================
void WaveformEditor::resized()
{
    // The trails were gathered at the old size and would join old places to new ones.
    laneTrails.clear();
    groundLayer.valid = false;
    curveLayer.valid = false;
}

void WaveformEditor::lookAndFeelChanged()
{
    // The layers are painted in palette colours, which their keys do not cover. The combined stack
    // needs no mention: new renders raise the counters in its key.
    groundLayer.valid = behindLayer.valid = curveLayer.valid = false;
    repaint();
}

//==============================================================================
// Painting

int WaveformEditor::activeEngine() const { return std::clamp (processor.getController().getActiveIndex(), 0, 3); }

juce::Colour WaveformEditor::activeColour() const { return Theme::engineColour (activeEngine()); }

juce::Path WaveformEditor::buildCurvePath (const std::vector<Breakpoint>& wavePoints) const
{
    WaveShape wave;
    wave.setPoints (wavePoints);
    return ScopeSurface::waveAcross (wave, plotArea(), getWidth() < 3 ? 2 : getWidth());
}

ScopeSurface::PhaseToPoint WaveformEditor::curveTrail (const LanePlayheads::Dot&) const
{
    const auto plot = plotArea();
    const auto& wave = processor.getController().getState().wave;
    // The function refers to the controller's wave rather than copying it, so it is meant for use
    // within one paint and not for keeping.
    return [plot, &wave] (double phase) -> std::optional<juce::Point<float>>
    {
        const auto q = std::clamp (phase, 0.0, 0.99999);
        return juce::Point<float> { plot.getX() + static_cast<float> (q) * plot.getWidth(),
                                    plot.getBottom() - wave.evaluate (q) * plot.getHeight() };
    };
}

void WaveformEditor::renderGround (juce::Graphics& g) const
{
    const auto& palette = Theme::skinPalette;
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto plot = plotArea();

    ScopeSurface::paintGround (g, { 0.0f, 0.0f, w, h }, palette.ink);
    // Draws from groundKey instead of asking the processor again. Whatever the ground comes to
    // depend on must enter that key, or the cached layer goes stale.
    const auto grid = Graticule::makeTimeGrid (groundKey.synced, groundKey.loopBeats, groundKey.beatsPerBar, groundKey.plotWidth,
                                               groundKey.gridX);
    Graticule::paintWave (g, plot, grid, groundKey.gridY);
    groundKey.guide.paint (g, plot);

    g.setColour (withByte (palette.ink, 0x4C));
    // Half a pixel in on each side, so the 1 px line fills whole pixels; the size is kept from
    // going negative in a tiny component.
    g.drawRoundedRectangle ({ 0.5f, 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f) }, 6.0f, 1.0f);
}

void WaveformEditor::renderBehind (juce::Graphics& g) const
{
    const auto plot = plotArea();
    const auto& drawings = processor.getController().getDrawingState().drawings;
    const auto toScreen = [plot] (float x, float y)
    { return juce::Point<float> { plot.getX() + x * plot.getWidth(), plot.getBottom() - y * plot.getHeight() }; };

    for (int i = 0; i < EngineSettings::numEngines; ++i)
    {
        const auto s = inkKey.gestureBehind[static_cast<size_t> (i)];
        // Written as a negation so that NaN is skipped along with zero and below.
        if (! (s > 0.0f))
            continue;

        const auto colour = LaneInk::inkColour (i, s);
        const auto dashed = LaneInk::isDashed (s);
        GestureStrokes::forEachStroke (drawings[static_cast<size_t> (i)].gesture, toScreen,
                                       [&] (const juce::Path& stroke) { ScopeSurface::strokeUnderlay (g, stroke, colour, dashed); }, 0.5f);
    }
}

void WaveformEditor::renderCurves (juce::Graphics& g) const
{
    const auto& palette = Theme::skinPalette;
    const auto& drawings = processor.getController().getDrawingState().drawings;
    const auto& ink = curveKey.ink;

    // These curves are drawn before the active one, so the curve being edited lies on top of them.
    for (int i = 0; i < EngineSettings::numEngines; ++i)
    {
        const auto s = ink.sameMode[static_cast<size_t> (i)];
        const auto& wave = drawings[static_cast<size_t> (i)].wave;
        if (! (s > 0.0f) || wave.empty())
            continue;

        const auto colour = LaneInk::inkColour (i, s);
        const auto path = buildCurvePath (wave.points());
        if (ink.showAll)
            ScopeSurface::paintGlowStroke (g, path, colour, 2.0f, colour.getFloatAlpha() * palette.inkGlowAlpha);
        else
            ScopeSurface::strokeUnderlay (g, path, colour, LaneInk::isDashed (s));
    }

    const auto c = Theme::engineColour (std::clamp (ink.activeEngine, 0, 3));
    // Taken from the editor's own points by way of the key, so a drag shows its current shape.
    const auto path = buildCurvePath (curveKey.points);
    const juce::PathStrokeType line { 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };

    if (ink.activeHidden)
    {
        // Hidden but still edited here: a faint line, never the full ink.
        g.setColour (withByte (c, 0x29));
        g.strokePath (path, line);
        return;
    }

    const auto plot = plotArea();
    const auto bipolar = curveKey.horizontal;
    // A bipolar wave is filled towards the centre line, any other towards the bottom. The two
    // corners added below bring the path back along that base before it is closed.
    const auto base = bipolar ? plot.getY() + plot.getHeight() / 2.0f : plot.getBottom();
    auto fill = path;
    fill.lineTo (plot.getRight(), base);
    fill.lineTo (plot.getX(), base);
    fill.closeSubPath();

    // Bipolar is strong at both edges and gets a faint stop in the middle; otherwise the fill
    // fades from top to bottom.
    juce::ColourGradient gradient (withByte (c, 0x42), 0.0f, plot.getY(), withByte (c, bipolar ? 0x42 : 0x05), 0.0f, plot.getBottom(), false);
    if (bipolar)
        gradient.addColour (0.5, withByte (c, 0x05)); // fading towards the centre line from both sides
    g.setGradientFill (gradient);
    g.fillPath (fill);

    ScopeSurface::paintGlowStroke (g, path, c, 2.0f, palette.inkGlowAlpha);
}

void WaveformEditor::paintHandles (juce::Graphics& g) const
{
    const auto& palette = Theme::skinPalette;
    const auto n = static_cast<int> (points.size());
    const auto drag = pointsTool.dragging();
    // The hovered point without a drag, the dragged one while a point moves, and none in any other
    // drag.
    const auto highlighted = drag == WavePointsTool::Drag::none ? hoverIndex : (drag == WavePointsTool::Drag::point ? pointsTool.draggedIndex() : -1);

    std::vector<juce::Point<float>> centres;
    centres.reserve (points.size());
    // The highlighted point is left out here and drawn larger afterwards, so the plain handle does
    // not show through its halo.
    for (int i = 0; i < n; ++i)
        if (i != highlighted)
            centres.push_back (valueToScreen (points[static_cast<size_t> (i)].t, points[static_cast<size_t> (i)].v));

    handleStamp.paint (g, centres);

    // Covers both no highlight at all and a hover index left from a longer wave.
    if (highlighted < 0 || highlighted >= n)
        return;

    const auto& point = points[static_cast<size_t> (highlighted)];
    const auto p = valueToScreen (point.t, point.v);
    // Three discs of shrinking radius: a halo, then a dark disc 1 px wider than the bright core,
    // which shows as a ring around it.
    fillDiscs (g, { p }, 9.5f, withByte (activeColour(), 0x40));
    fillDiscs (g, { p }, 5.5f, palette.scopeTop);
    fillDiscs (g, { p }, 4.5f, palette.text);

    const auto text = juce::String (to127 (point.v));
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto box = readoutBeside (p, std::ceil (textWidth (text)) + 10.0f, w - 2.0f, 2.0f,
                                    { 2.0f, 2.0f, std::max (0.0f, w - 4.0f), std::max (0.0f, h - 4.0f) });
    ScopeSurface::paintReadout (g, text, box, std::nullopt);
}

void WaveformEditor::paintLoopWindow (juce::Graphics& g) const
{
    const auto& palette = Theme::skinPalette;
    const auto plot = plotArea();
    const auto pw = plot.getWidth(), ph = plot.getHeight();
    const auto [s, e] = LoopOverlay::read (processor, activeEngine());
    const auto full = isFullWindow ({ s, e });
    // A grabbed end stays lit even when the pointer passes over the other one.
    const auto lit = loopHandles.grabbed >= 0 ? loopHandles.grabbed : loopHandles.hovered;
    const auto c = activeColour();

    if (! full)
    {
        // Taking the smaller and the larger end dims the outside of a reversed window in the same
        // way.
        const auto xLo = plotLeft + static_cast<float> (std::clamp (std::min (s, e), 0.0, 1.0)) * pw;
        const auto xHi = plotLeft + static_cast<float> (std::clamp (std::max (s, e), 0.0, 1.0)) * pw;
        g.setColour (withByte (palette.background, 0x8C));
        g.fillRect (juce::Rectangle<float> (plotLeft, plotTop, std::max (0.0f, xLo - plotLeft), ph));
        g.fillRect (juce::Rectangle<float> (xHi, plotTop, std::max (0.0f, plotLeft + pw - xHi), ph));
    }

    const auto marker = [&] (int end, double value, bool tagRight)
    {
        const auto highlighted = lit == end;
        const auto x = static_cast<float> (std::round (plotLeft + std::clamp (value, 0.0, 1.0) * pw)) + 0.5f;

        g.setColour (highlighted ? c : timesAlpha (c, 0.7f));
        g.fillRect (juce::Rectangle<float> (x - 0.75f, plotTop, 1.5f, ph));

        const juce::Rectangle<float> knob { x - 4.0f, plotTop, 8.0f, 16.0f };
        if (highlighted)
        {
            fillDiscs (g, { { x, 14.0f } }, 10.0f, withByte (c, 0x40));
            g.setColour (c);
            g.fillRoundedRectangle (knob, 2.0f);
            g.setColour (palette.playhead);
            g.drawRoundedRectangle ({ x - 3.5f, 6.5f, 7.0f, 15.0f }, 2.0f, 1.0f);
        }
        else
        {
            g.setColour (c);
            g.fillRoundedRectangle (knob, 2.0f);
        }

        // A full window shows its percentage only on the end under the pointer or in the hand.
        if (highlighted || ! full)
        {
            const auto text = juce::String (static_cast<int> (std::nearbyint (value * 100.0))) + "%"; // halves to even
            const auto dx = (textWidth (text) + 6.0f) / 2.0f + 6.0f;
            LoopOverlay::paintTag (g, x + (tagRight ? dx : -dx), 8.0f, text, c, highlighted, plot);
        }
    };

    // The same choice of sides as in loopEndSpots; changed in one place only, a tag would be drawn
    // away from where it can be grabbed.
    marker (0, s, e >= s);
    marker (1, e, ! (s < e));
}

void WaveformEditor::paintLaneDots (juce::Graphics& g) const
{
    const auto dots = laneDots();
    if (dots.empty())
        return;

    const auto& palette = Theme::skinPalette;
    const auto plot = plotArea();
    const auto pw = plot.getWidth(), ph = plot.getHeight();
    const auto settings = processor.readSettings();
    const auto active = processor.getController().getActiveIndex();
    const auto [s, e] = LoopOverlay::read (processor, activeEngine());

    const auto engineOfLane = [&] (int lane)
    { return lane >= 0 && lane < EngineSettings::numLanes ? std::clamp (settings.lanes[static_cast<size_t> (lane)].engine, 0, 3) : active; };
    // A dot can stand for several lanes, and its first one decides; a dot without lanes is the
    // engine's own.
    const auto onActive = [&] (const LanePlayheads::Dot& dot) { return dot.lanes.empty() || engineOfLane (dot.lanes.front()) == active; };
    const auto colourOf = [] (const LanePlayheads::Dot& dot)
    {
        const auto colour = LanePlayheads::colourOf (dot);
        return dot.live ? colour : timesAlpha (colour, 0.35f);
    };

    // All trails come before all dots, so no trail runs over another lane's dot. Only dots on the
    // active wave have one.
    for (const auto& dot : dots)
    {
        if (dot.otherMode || ! onActive (dot))
            continue;

        const auto lane = dot.lanes.empty() ? -1 : dot.lanes.front();
        std::vector<ScopeSurface::TrailPiece> pieces;
        if (lane >= 0 && lane < EngineSettings::numLanes && laneTrails.count (lane) > 0)
        {
            pieces = laneTrails.pieces (dot, 0.2f * pw);
        }
        else
        {
            const auto p = static_cast<double> (dot.position);
            const auto lo = std::min (s, e), hi = std::max (s, e);
            const auto inside = lo <= p && p <= hi;
            // Without a recorded trail one is made up along the curve. It stays within the loop
            // window while the playhead is inside it, and within the whole cycle otherwise.
            const auto from0 = inside ? lo : 0.0, to1 = inside ? hi : 1.0;
            const auto known = lane >= 0 && lane < EngineSettings::numLanes && lastLanePositionValid[static_cast<size_t> (lane)];
            // The measured direction is used once known; until then a window whose end lies before
            // its start counts as backwards.
            const auto backwards = known ? laneBackwards[static_cast<size_t> (lane)] : e < s;
            // The tail reaches 5 % of the cycle behind the playhead: at 0.3 it starts from 0.25
            // going forwards and from 0.35 going backwards, unless the limit comes sooner.
            const auto from = backwards ? std::min (p + 0.05, to1) : std::max (p - 0.05, from0);
            // One step for every 12 px begun, plus the starting sample: 5 % of 600 px is 30 px,
            // giving 3 + 1 = 4.
            const auto samples = static_cast<int> (std::ceil (static_cast<double> (pw) * std::abs (p - from) / 12.0)) + 1;
            pieces = ScopeSurface::trailAlong (curveTrail (dot), from, p, samples);
        }
        ScopeSurface::paintPhosphorTrail (g, pieces, colourOf (dot));
    }

    // Painted from last to first, so the first dot, which the readout below describes, ends up on
    // top.
    for (auto it = dots.rbegin(); it != dots.rend(); ++it)
    {
        const auto colour = colourOf (*it);
        const auto x = it->point.x;
        if (! it->otherMode && onActive (*it))
        {
            g.setColour (timesAlpha (colour, 0.55f));
            g.fillRect (juce::Rectangle<float> (x - 0.5f, plot.getY(), 1.0f, ph));
            fillDiscs (g, { it->point }, 11.0f, timesAlpha (colour, palette.playheadHaloAlpha * 0.6f));
        }
        else if (! it->otherMode)
        {
            // Playheads of other engines get a line that fades out at both ends in place of the
            // solid line and halo.
            juce::ColourGradient fade (colour.withAlpha (0.0f), 0.0f, plot.getY(), colour.withAlpha (0.0f), 0.0f, plot.getBottom(), false);
            fade.addColour (0.3, timesAlpha (colour, 0.45f));
            fade.addColour (0.7, timesAlpha (colour, 0.45f));
            g.setGradientFill (fade);
            g.fillRect (juce::Rectangle<float> (x - 0.5f, plot.getY(), 1.0f, ph));
        }
        ScopeSurface::paintPlayheadDot (g, it->point, colour);
        LanePlayheads::paintLabel (g, it->point, *it);
    }

    const auto& first = dots.front();
    if (pointsTool.dragging() != WavePointsTool::Drag::none || pencilTool.isDrawing() || first.otherMode)
        return;

    // Worked back from the dot's place on the screen, so number and dot always agree whichever
    // source gave the value.
    const auto value = ph > 0.0f ? to127 ((plot.getBottom() - first.point.y) / ph) : 0;
    const auto text = juce::String (value);
    const auto box = readoutBeside (first.point, std::ceil (textWidth (text)) + 19.0f, plot.getRight(), plot.getY(), plot);
    ScopeSurface::paintReadout (g, text, box, colourOf (first));
}

void WaveformEditor::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    // Comes before the keys below can mark the two layers stale, while they still hold what the
    // last paint drew.
    pageFade.notePage (processor.getPresetBank().activePage(), { &behindLayer, &curveLayer });

    const auto settings = processor.readSettings();
    const auto& drawing = processor.getController().getState().drawing;
    const auto beatsPerBar = processor.readLiveValues().beatsPerBar;
    GroundKey ground;
    ground.known = true;
    ground.gridX = drawing.gridX;
    ground.synced = settings.clock.synced;
    ground.loopBeats = Graticule::loopLengthInBeats (settings.loopLengthIndex, beatsPerBar);
    ground.beatsPerBar = beatsPerBar;
    ground.plotWidth = plotArea().getWidth();
    ground.gridY = drawing.gridY;
    ground.guide = BipolarGuide::from (settings, TovrelMode::lfo, activeEngine());
    if (ground != groundKey)
    {
        groundKey = ground;
        groundLayer.valid = false;
    }

    const auto ink = LaneInk::layerKey (processor, TovrelMode::lfo);
    // Only the parts of the ink this layer draws from are compared; a change in the others reaches
    // the curve layer through its own key.
    if (! inkKnown || ink.revision != inkKey.revision || ink.gestureBehind != inkKey.gestureBehind)
    {
        inkKey = ink;
        inkKnown = true;
        behindLayer.valid = false;
    }
    const auto pencilActive = pencilTool.isDrawing();
    // During a pencil stroke the curve layer is neither refreshed nor drawn, since the pencil
    // paints its own overlay further down. The first paint after the stroke compares the points
    // again.
    if (! pencilActive
        && (! curveKey.known || curveKey.points != points || curveKey.horizontal != ground.guide.horizontal || curveKey.ink != ink))
    {
        curveKey = { true, points, ground.guide.horizontal, ink };
        curveLayer.valid = false;
    }

    const auto drawGround = [this, bounds] (juce::Graphics& target)
    {
        groundLayer.draw (target, bounds, [this] (juce::Graphics& layer)
                          {
                              // The counters tell the combined image below that a layer has been
                              // drawn anew.
                              ++groundRenders;
                              renderGround (layer);
                          }, 1.0f);
    };
    const auto drawDrawings = [this, bounds] (juce::Graphics& target, float opacity)
    {
        behindLayer.draw (target, bounds, [this] (juce::Graphics& layer)
                          {
                              ++behindRenders;
                              renderBehind (layer);
                          }, opacity);

        // The mirror line lies over the gestures but under the curves. It belongs to no layer, so
        // the mirror setting is part of the stack's key.
        if (mirrorOn())
        {
            const auto plot = plotArea();
            const float dashes[] = { 2.0f, 4.0f };
            target.setColour (withByte (Theme::skinPalette.accent, 0x8C));
            target.drawDashedLine ({ plot.getCentreX(), plot.getY(), plot.getCentreX(), plot.getBottom() }, dashes, 2, 1.0f);
        }

        if (! pencilTool.isDrawing())
            curveLayer.draw (target, bounds, [this] (juce::Graphics& layer)
                             {
                                 ++curveRenders;
                                 renderCurves (layer);
                             }, opacity);
    };

    // The curve layer may stay stale during a pencil stroke without holding up the combined image.
    const auto layersCurrent = groundLayer.valid && behindLayer.valid && (pencilActive || curveLayer.valid);
    if (pageFade.isFading() || ! layersCurrent)
    {
        drawGround (g);
        // The outgoing page goes between the ground and the incoming drawings, so the ground
        // itself does not fade.
        pageFade.paintOutgoing (g, bounds);
        drawDrawings (g, pageFade.incomingOpacity());
    }
    else
    {
        // At rest the layers are blended once into one image, so a steady frame copies one
        // image instead of three. While a layer changes (a drag) they are drawn one by one.
        const StackKey stack { mirrorOn(), pencilActive, groundRenders, behindRenders, curveRenders };
        // A layer that was redrawn is valid again, so validity alone would not show that the
        // combined image is out of date; the raised counter does.
        if (stack != stackKey)
        {
            stackKey = stack;
            stackLayer.valid = false;
        }
        stackLayer.draw (g, bounds, [&] (juce::Graphics& layer)
                         {
                             drawGround (layer);
                             drawDrawings (layer, 1.0f);
                         }, 1.0f);
    }

    if (pencilActive)
        pencilTool.paintOverlay (g);

    // A kept selection brings its own handles, so its overlay replaces that of the chosen tool.
    if (effectiveTool == Tool::select || selectTool.hasSelection())
        selectTool.paintOverlay (g);
    else if (chosenTool == Tool::step)
        stepTool.paintOverlay (g);
    else if (chosenTool == Tool::points)
    {
        pointsTool.paintOverlay (g);
        paintHandles (g);
    }
    else if (chosenTool == Tool::pencil)
        paintHandles (g);

    // Over the tool overlays, since its handles are also the first to receive a press.
    paintLoopWindow (g);

    // The playheads go last and in no layer, as they move on nearly every tick. Recording the area
    // they covered lets the next tick clear exactly what this paint put on the screen.
    overlayDamage.notePainted (PaintFootprint::paintThrough (g, [this] (juce::Graphics& dots) { paintLaneDots (dots); }));
}
