/*
 * Turns the editors' calls into changes of one drawing state. A normal edit ends a stroke being
 * recorded, captures the state, changes it, stores a new engine type if asked, pushes the captured
 * point to the history, then bumps the revision and calls onChange. A drag instead keeps its
 * starting point in `liveEdit`: previews write straight into the state, and the commit pushes that
 * starting point as one step. A finished stroke comes back from the recorder through commitStroke
 * and joins the normal edit path. Engine types are kept apart from the drawings, behind
 * getTovrelMode and storeMode, so undo points carry bits saying which types to put back.
 */
#include "TovrelController.h"

#include "DiceSelectionRoll.h"
#include "DiceSnap.h"
#include "GestureMirror.h"
#include "GestureSelection.h"
#include "WaveMirror.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace
{
float clampUnit (float v) noexcept
{
    // NaN compares false with both bounds, so std::clamp would let it through into the samples; it
    // becomes the middle, 0.5, instead.
    return std::isnan (v) ? 0.5f : std::clamp (v, 0.0f, 1.0f);
}

// Appends the points as one stroke; stops at the first sample a full gesture refuses.
void appendStroke (GestureData& gesture, const std::vector<juce::Point<float>>& points)
{
    // Only index 0 is flagged as a stroke start, so the later points join it rather than opening
    // strokes of their own.
    for (size_t i = 0; i < points.size(); ++i)
        if (! gesture.append (clampUnit (points[i].x), clampUnit (points[i].y), i == 0))
            return;
}
} // namespace

TovrelController::TovrelController (LiveCursor& cursor, std::function<void()> changeCallback, GestureRecorder::Clock recorderClock)
    : state (TovrelState::makeDefault())
    , recorder (cursor, std::move (recorderClock))
    , onChange (std::move (changeCallback))
{
    fallbackModes.fill (TovrelMode::tovrel);
    // The callback captures `this`, which stays valid because the recorder is a member and the
    // controller cannot be copied.
    recorder.onStrokeFinished = [this] (GestureData gesture) { commitStroke (std::move (gesture)); };
}

TovrelController::~TovrelController() = default;

void TovrelController::setHostDirtyCallback (std::function<void()> callback)
{
    onHostDirty = std::move (callback);
}

// Types already kept in fallbackModes are not carried over to the new store, and neither the
// revision nor onChange is touched.
void TovrelController::setModeStore (ModeGetter getter, ModeSetter setter)
{
    modeGetter = std::move (getter);
    modeSetter = std::move (setter);
}

//==============================================================================
ActiveTovrelView TovrelController::getState() const
{
    // The index needs no check: it starts at 0 and setActiveTovrel refuses anything outside the
    // engines.
    const auto& drawing = state.drawings[(size_t) activeIndex];
    return { activeIndex, getTovrelMode (activeIndex), drawing, drawing.gesture, drawing.wave, state.sequences };
}

TovrelMode TovrelController::getTovrelMode (int engine) const
{
    engine = juce::jlimit (0, numEngines - 1, engine);
    const auto mode = hasModeStore() ? modeGetter (engine) : fallbackModes[(size_t) engine];
    // Any value other than lfo reads as tovrel, so the rest of the class has two cases to handle,
    // whatever the getter returns.
    return mode == TovrelMode::lfo ? TovrelMode::lfo : TovrelMode::tovrel;
}

//==============================================================================
std::unique_ptr<TovrelController::UndoPoint> TovrelController::captureUndoPoint() const
{
    // The point is a full copy, so later edits of the state cannot reach into it. Its
    // modeChangeBits stay 0 until pushUndo works them out.
    auto point = std::make_unique<UndoPoint>();
    point->drawings = state.drawings;
    point->sequences = state.sequences;

    for (int i = 0; i < numEngines; ++i)
        point->modes[(size_t) i] = getTovrelMode (i);

    return point;
}

// Must run after the change: the types stored in the point are compared with the current ones to
// find which engines the step switched. Called before storeMode, it would record no type change
// and undo would leave the new type in place.
void TovrelController::pushUndo (std::unique_ptr<UndoPoint> point, const juce::String& label)
{
    if (point == nullptr)
    {
        jassertfalse;
        return;
    }

    point->modeChangeBits = 0;

    // If the step changed the types of engines 0 and 2, the bits become 1 | 4 = 5, and undoing it
    // sets just those two back.
    for (int i = 0; i < numEngines; ++i)
        if (point->modes[(size_t) i] != getTovrelMode (i))
            point->modeChangeBits = static_cast<std::uint8_t> (point->modeChangeBits | (1u << i));

    history.push (std::move (point), label);

    if (onHostDirty)
        onHostDirty();
}

void TovrelController::applyEdit (const juce::String& label, const StateEdit& edit, std::optional<TovrelMode> mode)
{
    if (! edit)
    {
        jassertfalse;
        return;
    }

    // Ending the stroke before the capture puts it into the captured point, so undoing this edit
    // leaves the stroke standing as the step before it.
    endStrokeInProgress();
    auto point = captureUndoPoint();

    edit (state);

    // An equal type is not stored again, which spares the setter a call that changes nothing.
    if (mode.has_value() && *mode != getTovrelMode (activeIndex))
        storeMode (activeIndex, *mode);

    // Comes after storeMode so that the type change is seen and becomes part of this step.
    pushUndo (std::move (point), label);
    changed();
}

void TovrelController::applyTovrelEdit (const juce::String& label, const DrawingEdit& edit, std::optional<TovrelMode> mode)
{
    if (! edit)
    {
        jassertfalse;
        return;
    }

    // The index is fixed before applyEdit runs; the lambda is called within that call, so
    // capturing locals by reference holds.
    const auto engine = (size_t) activeIndex;
    applyEdit (label, [&] (TovrelState& s) { edit (s.drawings[engine]); }, mode);
}

bool TovrelController::swapWithHistory (bool undo)
{
    // A stroke still being drawn becomes a step first, so it is part of the state handed to the
    // history below.
    endStrokeInProgress();

    // The present state goes to the history in exchange for the target, so that the opposite step
    // can bring it back.
    auto current = captureUndoPoint();
    auto target = undo ? history.stepBack (std::move (current)) : history.stepForward (std::move (current));

    if (target == nullptr)
        return false;

    // Stepping back across this step again must re-apply the types of the same engines.
    if (auto* carried = undo ? history.newestRedoPoint() : history.newestUndoPoint())
        carried->modeChangeBits = target->modeChangeBits;

    state.drawings = std::move (target->drawings);
    state.sequences = std::move (target->sequences);

    // Types are restored for flagged engines alone. With bits 0b0010 engine 1 gets its type back,
    // while engine 3 keeps its current one even if the point holds another, so a type changed
    // outside the history is not overwritten.
    for (int i = 0; i < numEngines; ++i)
        if ((target->modeChangeBits & (1u << i)) != 0 && target->modes[(size_t) i] != getTovrelMode (i))
            storeMode (i, target->modes[(size_t) i]);

    changed();

    if (onHostDirty)
        onHostDirty();

    return true;
}

void TovrelController::restoreState (TovrelState newState)
{
    // The recorder is cleared rather than ended: ending would commit the old stroke as an edit,
    // while here it must not reach the new drawings.
    recorder.clear();
    history.clear();
    liveEdit.reset();
    clearMorphCaches(); // the drag ends here too, and its rolls with it

    state.drawings = std::move (newState.drawings);
    state.sequences = std::move (newState.sequences);

    // Raised before changed() bumps the revision, so an editor that notices the new revision also
    // finds the new restore count.
    restoreCount.fetch_add (1);
    changed();
}

//==============================================================================
void TovrelController::beginLiveEdit()
{
    // The engine is remembered with the starting point, so previews keep going to it if another
    // engine becomes active during the drag.
    liveEditEngine = activeIndex;
    liveEdit = captureUndoPoint();
}

void TovrelController::commitLiveEdit (const juce::String& label)
{
    if (liveEdit == nullptr)
        return;

    // Moving the pointer out leaves liveEdit null, which closes the drag: drag-only previews do
    // nothing from here on.
    auto start = std::move (liveEdit);
    clearMorphCaches();

    // A drag that ends where it began leaves no step and does not mark the project as modified.
    if (start->drawings == state.drawings && start->sequences == state.sequences)
        return;

    // Zero bits mean that undoing a drag puts back drawings and sequences but no engine type. For
    // the same reason the point goes to the history directly, as pushUndo would work the bits out
    // again.
    start->modeChangeBits = 0;
    history.push (std::move (start), label);

    // No changed() is needed: the state is the one the last preview already announced.
    if (onHostDirty)
        onHostDirty();
}

void TovrelController::cancelLiveEdit()
{
    if (liveEdit == nullptr)
        return;

    // Puts back the drawings and sequences from the start of the drag; the types in the point are
    // not applied, and no step is recorded.
    auto start = std::move (liveEdit);
    state.drawings = std::move (start->drawings);
    state.sequences = std::move (start->sequences);
    clearMorphCaches();
    changed();
}

void TovrelController::previewWavePoints (std::vector<Breakpoint> points)
{
    state.drawings[(size_t) liveEditTarget()].wave.setPoints (std::move (points));
    changed();
}

void TovrelController::previewLaneSequence (int lane, const LaneSequence& sequence)
{
    if (lane < 0 || lane >= TovrelState::numLanes)
        return;

    state.sequences[(size_t) lane] = sequence;
    changed();
}

int TovrelController::liveEditTarget() const noexcept
{
    // liveEditEngine keeps its old value after a drag ends, so it counts only while liveEdit is
    // set.
    return liveEdit != nullptr ? liveEditEngine : activeIndex;
}

//==============================================================================
void TovrelController::setActiveTovrel (int engine)
{
    if (engine < 0 || engine >= numEngines || engine == activeIndex)
        return;

    // The stroke is committed while its own engine is still active; commitStroke sets the type
    // together with the stroke only in that case.
    endStrokeInProgress();
    activeIndex = engine;
    changed();
    listeners.call ([engine] (Listener& l) { l.activeTovrelChanged (engine); });
}

void TovrelController::setTovrelMode (int engine, TovrelMode mode)
{
    // Asking for the present type returns before the stroke is ended, so it does not cut a
    // recording short.
    if (engine < 0 || engine >= numEngines || getTovrelMode (engine) == mode)
        return;

    endStrokeInProgress();

    // Committing the stroke may itself have set this type; a step that changes nothing is noise.
    if (getTovrelMode (engine) == mode)
        return;

    // Captured before the type is stored and pushed after, so the point holds the old type and
    // pushUndo sees the difference.
    auto point = captureUndoPoint();
    storeMode (engine, mode);
    pushUndo (std::move (point), "Change Type");
    changed();
}

bool TovrelController::setAudibility (TovrelAudibility audibility)
{
    if (audibility.off == offMask && audibility.solo == soloMask)
        return false;

    offMask = audibility.off;
    soloMask = audibility.solo;
    // Relaxed order is enough because the single byte is complete in itself. With off 0b0001 and
    // solo 0b0011 it becomes 0b0010: engine 0 is soloed but off, so engine 1 alone is heard.
    audibleMask.store (audibility.audibleMask(), std::memory_order_relaxed);
    // The revision is bumped directly instead of through changed(): the drawings are the same, so
    // onChange has nothing to publish.
    revision.fetch_add (1);
    listeners.call ([] (Listener& l) { l.tovrelAudibilityChanged(); });
    return true;
}

void TovrelController::setHiddenMask (std::uint8_t mask)
{
    if (mask == hiddenMask)
        return;

    // Hiding leaves audibleMask alone, so a hidden engine is still heard, and onChange is not
    // called.
    hiddenMask = mask;
    revision.fetch_add (1);
    listeners.call ([] (Listener& l) { l.tovrelVisibilityChanged(); });
}

void TovrelController::addListener (Listener* listener)
{
    listeners.add (listener);
}

void TovrelController::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

//==============================================================================
bool TovrelController::beginStroke (MirrorAxis mirror)
{
    if (recorder.isStrokeActive() || getTovrelMode (activeIndex) != TovrelMode::tovrel)
        return false;

    if (! recorder.beginStroke (state.drawings[(size_t) activeIndex].gesture))
        return false;

    // Set only once the recorder has accepted the stroke, so a refused call cannot alter the
    // mirror or engine of a stroke already held.
    pendingMirror = mirror;
    strokeEngine = activeIndex;
    return true;
}

// This can change the state and add a step, so callers run it before they read sizes, copy a
// gesture or capture an undo point.
void TovrelController::endStrokeInProgress()
{
    if (recorder.isStrokeActive())
        recorder.endStroke(); // commits the stroke as its own step through commitStroke
}

void TovrelController::commitStroke (GestureData gesture)
{
    const auto engine = juce::jlimit (0, numEngines - 1, strokeEngine);

    // The recorder hands over the whole gesture; the new stroke starts at its last flagged sample.
    int first = 0;
    // Searches backwards for the latest start flag. With flags 1,0,0,1,0,0 it stops at 3, so
    // samples 3 to 5 are the new stroke; if no flag is found down to index 1, the whole gesture is
    // one stroke and `first` stays 0.
    for (int i = gesture.size() - 1; i >= 1; --i)
    {
        if (gesture.strokeStarts[(size_t) i] != 0)
        {
            first = i;
            break;
        }
    }

    // Starting at `first` keeps strokes drawn earlier from being mirrored a second time.
    GestureMirror::appendMirrors (gesture, first, pendingMirror);
    pendingMirror = MirrorAxis::off;

    // applyEdit sets the type of the active engine. For a stroke that belongs to another engine no
    // type is passed, or the wrong engine would be switched.
    const auto mode = engine == activeIndex ? std::optional<TovrelMode> (TovrelMode::tovrel) : std::nullopt;
    applyEdit ("Draw Stroke", [&] (TovrelState& s) { s.drawings[(size_t) engine].gesture = std::move (gesture); }, mode);
}

// Writes the type and nothing else; the undo point, the revision and the publish are left to the
// caller.
void TovrelController::storeMode (int engine, TovrelMode mode)
{
    if (hasModeStore())
        modeSetter (engine, mode);
    else
        fallbackModes[(size_t) engine] = mode;
}

void TovrelController::clearMorphCaches() noexcept
{
    for (auto& cache : morphCaches)
        cache.clear();
}

void TovrelController::changed()
{
    // Bumped before the callback, so code run by onChange already reads the new revision.
    revision.fetch_add (1);

    if (onChange)
        onChange();
}

//==============================================================================
void TovrelController::drawStraightLine (Point a, Point b, int sampleCount, MirrorAxis mirror)
{
    if (sampleCount < 1)
        return;

    applyTovrelEdit ("Draw Line", [&] (TovrelDrawing& d)
                     {
                         auto& g = d.gesture;
                         // Read inside the edit, after any pending stroke has been committed, so
                         // it is the index of the line's first sample and the mirrors copy the
                         // line alone.
                         const auto before = g.size();

                         for (int i = 0; i < sampleCount; ++i)
                         {
                             // Five samples give t = 0, 0.25, 0.5, 0.75 and 1, so both ends are
                             // hit. A single sample takes t = 0, as the formula would divide by
                             // zero.
                             const auto t = sampleCount == 1 ? 0.0 : (double) i / (double) (sampleCount - 1);
                             const auto x = (float) (a.x + (b.x - a.x) * t);
                             const auto y = (float) (a.y + (b.y - a.y) * t);

                             if (! g.append (clampUnit (x), clampUnit (y), i == 0))
                                 break;
                         }

                         GestureMirror::appendMirrors (g, before, mirror);
                     },
                     TovrelMode::tovrel);
}

void TovrelController::stampShape (const std::vector<Point>& points)
{
    applyTovrelEdit ("Stamp Shape", [&] (TovrelDrawing& d) { appendStroke (d.gesture, points); }, TovrelMode::tovrel);
}

void TovrelController::pasteGestureFragment (const GestureData& fragment, Point offset)
{
    endStrokeInProgress(); // a stroke on this engine changes the room left

    const auto m = state.drawings[(size_t) activeIndex].gesture.size();
    // The shortest of the three lengths bounds the loop, so a fragment with uneven arrays is not
    // read past its end.
    const auto k = std::min ({ fragment.size(), (int) fragment.y.size(), (int) fragment.strokeStarts.size() });
    // With 59990 samples present and 25 in the fragment, the limit of 60000 leaves count = 10.
    // Working it out before the edit means a paste without room makes no undo step.
    const auto count = m <= GestureData::maxSamples ? std::min (k, GestureData::maxSamples - m) : 0;

    if (count < 1)
        return;

    applyTovrelEdit ("Paste Selection", [&] (TovrelDrawing& d)
                     {
                         for (int i = 0; i < count; ++i)
                         {
                             const auto j = (size_t) i;
                             // The first sample is flagged whatever the fragment says; a fragment
                             // cut from the middle of a stroke would otherwise be joined to the
                             // last stroke on the pad.
                             d.gesture.append (clampUnit (fragment.x[j] + offset.x), clampUnit (fragment.y[j] + offset.y),
                                               i == 0 || fragment.strokeStarts[j] != 0);
                         }
                     },
                     TovrelMode::tovrel);
}

void TovrelController::deleteGestureSamples (const std::vector<int>& indices)
{
    applyTovrelEdit ("Delete Selection", [&] (TovrelDrawing& d) { d.gesture = GestureSelection::withoutSamples (d.gesture, indices); });
}

void TovrelController::straightenStroke (GestureBend::Run run)
{
    endStrokeInProgress(); // the copy below must include a stroke on this engine

    // Works on a copy, so the returns below leave the state and the history as they were.
    auto gesture = state.drawings[(size_t) activeIndex].gesture;
    const auto n = gesture.size();

    // Both ends inside before they are compared, so a stray run cannot overflow the comparison.
    if (run.first < 0 || run.first >= n || run.last < 0 || run.last >= n || run.last - run.first < 2)
        return;

    const auto x0 = (double) gesture.x[(size_t) run.first], y0 = (double) gesture.y[(size_t) run.first];
    const auto x1 = (double) gesture.x[(size_t) run.last], y1 = (double) gesture.y[(size_t) run.last];
    // At least 2 after the check above, so the division in `target` is defined. For a run from 10
    // to 14, sample 11 lands at t = 0.25 along the chord.
    const auto length = (double) (run.last - run.first);
    const auto target = [&] (int i)
    {
        const auto t = (double) (i - run.first) / length;
        return std::pair { x0 + (x1 - x0) * t, y0 + (y1 - y0) * t };
    };

    // The tolerance absorbs the rounding of samples stored as floats, so straightening a line
    // twice does not add a second step.
    bool straight = true;
    for (int i = run.first + 1; i < run.last && straight; ++i)
    {
        const auto [tx, ty] = target (i);
        straight = std::hypot (gesture.x[(size_t) i] - tx, gesture.y[(size_t) i] - ty) <= 0.00001;
    }

    if (straight)
        return;

    // The two end samples stay put. The inner ones move along the chord as well as onto it, so
    // they end up evenly spaced.
    for (int i = run.first + 1; i < run.last; ++i)
    {
        const auto [tx, ty] = target (i);
        gesture.x[(size_t) i] = (float) tx;
        gesture.y[(size_t) i] = (float) ty;
    }

    applyTovrelEdit ("Straighten Line", [&] (TovrelDrawing& d) { d.gesture = std::move (gesture); });
}

bool TovrelController::editGesture (GestureEdits::Edit edit, const std::vector<int>& indices, bool allEngines)
{
    const auto label = GestureEdits::undoName (edit);

    if (label.isEmpty())
        return false; // not an edit of the menu

    endStrokeInProgress(); // the stroke's samples belong to what is edited

    if (indices.empty() && allEngines)
    {
        // The engines are gathered before the edit, so when none qualifies the call returns
        // without an empty step.
        std::vector<size_t> engines;
        for (int i = 0; i < numEngines; ++i)
            if (getTovrelMode (i) == TovrelMode::tovrel && ! state.drawings[(size_t) i].gesture.empty())
                engines.push_back ((size_t) i);

        if (engines.empty())
            return false;

        applyEdit (label, [&] (TovrelState& s)
                   {
                       for (auto i : engines)
                       {
                           auto& g = s.drawings[i].gesture;
                           std::vector<int> all ((size_t) g.size());
                           std::iota (all.begin(), all.end(), 0);
                           GestureEdits::apply (g, all, edit);
                       }
                   });
        return true;
    }

    const auto& active = state.drawings[(size_t) activeIndex].gesture;

    if (active.empty())
        return false;

    // An empty list stands for the whole gesture and is filled with 0 to size - 1, since the edit
    // works on explicit indices.
    auto selected = indices;
    if (selected.empty())
    {
        selected.resize ((size_t) active.size());
        std::iota (selected.begin(), selected.end(), 0);
    }

    applyTovrelEdit (label, [&] (TovrelDrawing& d) { GestureEdits::apply (d.gesture, selected, edit); });
    return true;
}

void TovrelController::clearDrawing (bool all)
{
    recorder.clear();

    // Each engine's type is read up front and decides which half of its drawing is emptied. The
    // other half stays and is there again when the type is switched.
    std::vector<std::pair<size_t, bool>> engines; // engine, plays its gesture
    const auto target = liveEditTarget();

    for (int i = 0; i < numEngines; ++i)
        if (all || i == target)
            engines.emplace_back ((size_t) i, getTovrelMode (i) == TovrelMode::tovrel);

    applyEdit ("Clear", [&] (TovrelState& s)
               {
                   for (const auto& [i, playsGesture] : engines)
                   {
                       if (playsGesture)
                           s.drawings[i].gesture = GestureData();
                       else
                           s.drawings[i].wave = WaveShape();
                   }
               });
}

void TovrelController::loadShapePreset (ShapePreset preset, std::int64_t seed, bool snap)
{
    applyTovrelEdit ("Load Template", [&] (TovrelDrawing& d)
                     {
                         d.wave = WaveShape::makePreset (preset, seed, d.gridX < 1 ? 16 : d.gridX);

                         // Only the three random templates are snapped, and with the drawing's own
                         // gridX, not the 16 used above when there is no grid.
                         if (snap && (preset == ShapePreset::random || preset == ShapePreset::randomRamps || preset == ShapePreset::sampleHold))
                             d.wave = DiceSnap::snapWaveform (d.wave, d.gridX, d.gridY);
                     });
}

void TovrelController::setWaveGridX (int divisions)
{
    // Clamped before the comparison, so a request that ends at the present value makes no step:
    // 100 becomes 64, which changes nothing on a grid already at 64.
    const auto v = TovrelDrawing::clampGrid (divisions);

    if (v != state.drawings[(size_t) activeIndex].gridX)
        applyTovrelEdit ("Grid X", [v] (TovrelDrawing& d) { d.gridX = v; });
}

void TovrelController::setWaveGridY (int divisions)
{
    const auto v = TovrelDrawing::clampGrid (divisions);

    if (v != state.drawings[(size_t) activeIndex].gridY)
        applyTovrelEdit ("Grid Y", [v] (TovrelDrawing& d) { d.gridY = v; });
}

void TovrelController::setWavePoints (std::vector<Breakpoint> points, const juce::String& label)
{
    applyTovrelEdit (label, [&] (TovrelDrawing& d) { d.wave.setPoints (std::move (points)); });
}

void TovrelController::loadTovrelDrawing (const TovrelDrawing& drawing, TovrelMode mode, const juce::String& label)
{
    applyTovrelEdit (label, [&] (TovrelDrawing& d) { d = drawing; }, mode);
}

void TovrelController::setLaneSequence (int lane, const LaneSequence& sequence, const juce::String& label)
{
    if (lane < 0 || lane >= TovrelState::numLanes)
        return;

    applyEdit (label, [&] (TovrelState& s) { s.sequences[(size_t) lane] = sequence; });
}

void TovrelController::copyEngine (int from, int to)
{
    if (from < 0 || from >= numEngines || to < 0 || to >= numEngines || from == to)
        return;

    endStrokeInProgress();
    // Captures and pushes by itself instead of using applyEdit, which can set the type of the
    // active engine only, while `to` may be any engine.
    auto point = captureUndoPoint();

    state.drawings[(size_t) to] = state.drawings[(size_t) from];

    // Stored before pushUndo, so the step marks engine `to` and undo brings back its type along
    // with its drawing.
    if (getTovrelMode (to) != getTovrelMode (from))
        storeMode (to, getTovrelMode (from));

    pushUndo (std::move (point), "Copy Engine");
    changed();
}

//==============================================================================
const TovrelDrawing* TovrelController::liveEditStart() const noexcept
{
    // Points into the open undo point, so it must not be kept past the commit, the cancel or a new
    // beginLiveEdit.
    return liveEdit != nullptr ? &liveEdit->drawings[(size_t) liveEditEngine] : nullptr;
}

void TovrelController::previewPencilStroke (const std::vector<Point>& stroke, bool mirror)
{
    const auto* start = liveEditStart();

    if (stroke.empty() || start == nullptr)
        return;

    // The pen can move either way, so the span comes from all points and not from the first and
    // last.
    auto lo = stroke.front().x, hi = stroke.front().x;
    for (const auto& p : stroke)
    {
        lo = std::min (lo, p.x);
        hi = std::max (hi, p.x);
    }
    lo = clampUnit (lo);
    hi = clampUnit (hi);

    std::vector<Breakpoint> points;
    // Keeps the starting wave outside the span, whose ends count as covered. With points at 0,
    // 0.3, 0.5 and 1 and a stroke from 0.25 to 0.6, those at 0 and 1 remain.
    for (const auto& p : start->wave.points())
        if (p.t < lo || p.t > hi)
            points.push_back (p);

    // At most 254 of the 256 points are kept, so the stroke has room for at least two, enough for
    // a line.
    constexpr auto maxKept = (size_t) WaveShape::maxPoints - 2;
    if (points.size() > maxKept)
        points.resize (maxKept);

    // With 200 points kept, 56 are left for the stroke.
    const auto budget = WaveShape::maxPoints - (int) points.size();

    std::vector<std::pair<float, float>> samples;
    samples.reserve (stroke.size());
    for (const auto& p : stroke)
        samples.emplace_back (p.x, p.y);

    auto tolerance = 0.004f;
    auto simplified = WaveShape::simplifyPencil (samples, tolerance);

    // Coarsening keeps the whole stroke's shape where dropping its points would not; the bound
    // only guards against a simplifier that can no longer reduce.
    for (int tries = 0; simplified.size() > budget && tries < 200; ++tries)
    {
        // The tolerance goes 0.004, 0.006, 0.009 and so on, until the simplified stroke fits the
        // budget.
        tolerance *= 1.5f;
        simplified = WaveShape::simplifyPencil (samples, tolerance);
    }

    points.insert (points.end(), simplified.points().begin(), simplified.points().end());

    WaveShape wave;
    wave.setPoints (std::move (points));

    // The side is chosen by where the stroke began, not by its span: one that starts at 0.3 and
    // runs to 0.8 still passes true.
    if (mirror)
        wave.setPoints (WaveMirror::symmetric (wave.points(), stroke.front().x <= 0.5f));

    state.drawings[(size_t) liveEditEngine].wave = std::move (wave);
    changed();
}

void TovrelController::previewPlaceSelection (const std::vector<int>& indices, const std::vector<Point>& positions)
{
    const auto* start = liveEditStart();

    // Indices and positions are paired by place, so lists of different length are refused whole.
    if (start == nullptr || indices.size() != positions.size())
        return;

    // Starts from the drag's first gesture, so a sample missing from this call's list returns to
    // where it was.
    auto gesture = start->gesture;

    for (size_t i = 0; i < indices.size(); ++i)
    {
        const auto index = indices[i];

        // Indices outside the gesture are skipped and the rest still move; if an index appears
        // twice, its last position wins.
        if (index >= 0 && index < gesture.size())
        {
            gesture.x[(size_t) index] = clampUnit (positions[i].x);
            gesture.y[(size_t) index] = clampUnit (positions[i].y);
        }
    }

    state.drawings[(size_t) liveEditEngine].gesture = std::move (gesture);
    changed();
}

void TovrelController::previewErasedSamples (const std::vector<int>& indices)
{
    previewGesture ([&] (const GestureData& g) { return GestureSelection::withoutSamples (g, indices); });
}

void TovrelController::previewGesture (const std::function<GestureData (const GestureData&)>& reshape)
{
    const auto* start = liveEditStart();

    if (start == nullptr)
        return;

    // `reshape` is given the starting gesture, not the last preview: a drag reported as 0.1 and
    // then 0.2 moves by 0.2, not 0.3.
    state.drawings[(size_t) liveEditEngine].gesture = reshape (start->gesture);
    changed();
}

void TovrelController::previewBendLine (GestureBend::Run run, Point drag, float xScale)
{
    previewGesture ([&] (const GestureData& g) { return GestureBend::bentRun (g, run, drag, xScale); });
}

void TovrelController::previewBendStroke (GestureBend::Run stroke, Point drag, float xScale)
{
    previewGesture ([&] (const GestureData& g) { return GestureBend::bentStroke (g, stroke, drag, xScale); });
}

void TovrelController::previewMoveLineEnd (GestureLineEnds::Grab grab, Point displacement)
{
    previewGesture ([&] (const GestureData& g) { return GestureLineEnds::withEndMoved (g, grab, displacement); });
}

void TovrelController::previewMoveCorner (const GestureCorners::Grab& grab, Point target, float xScale)
{
    previewGesture ([&] (const GestureData& g) { return GestureCorners::withCornerMoved (g, grab, target, xScale); });
}

std::vector<int> TovrelController::previewDiceRollSelection (float amount, std::int64_t seed, const std::vector<int>& selection,
                                                             DiceStyle style, const DiceSnap::Settings& snap, int stepCount)
{
    const auto* start = liveEditStart();

    // Without a drag the caller gets its selection back unchanged and nothing is published.
    if (start == nullptr)
        return selection;

    // The cache belongs to the engine the drag began on and lasts until the drag ends, so
    // successive previews of one drag share it.
    auto& cache = morphCaches[(size_t) liveEditEngine];
    auto& drawing = state.drawings[(size_t) liveEditEngine];
    auto rolledSelection = selection;

    // The type decides what is rolled. A wave roll can return a different selection, which the
    // caller must use from then on; a gesture roll keeps the selection passed in.
    if (getTovrelMode (liveEditEngine) == TovrelMode::lfo)
    {
        auto rolled = DiceSelectionRoll::rollWaveSelection (*start, selection, amount, seed, style, snap, stepCount, cache);
        drawing.wave = std::move (rolled.wave);
        rolledSelection = std::move (rolled.selection);
    }
    else
    {
        drawing.gesture = DiceSelectionRoll::rollGestureSelection (start->gesture, selection, amount, seed, style, snap, cache);
    }

    changed();
    return rolledSelection;
}

void TovrelController::previewDrawings (const StateEdit& edit)
{
    if (liveEdit == nullptr || ! edit)
        return;

    // The state is not reset to the drag's start here, so an edit that builds on the live drawings
    // would add up from one preview to the next.
    edit (state);
    changed();
}
