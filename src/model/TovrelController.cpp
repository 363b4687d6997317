#include "TovrelController.h"

#include <utility>

TovrelController::TovrelController (LiveCursor& cursor, std::function<void()> changeCallback, GestureRecorder::Clock recorderClock)
    : state (TovrelState::makeDefault())
    , recorder (cursor, std::move (recorderClock))
    , onChange (std::move (changeCallback))
{
    fallbackModes.fill (TovrelMode::tovrel);
    recorder.onStrokeFinished = [this] (GestureData gesture) { commitStroke (std::move (gesture)); };
}

TovrelController::~TovrelController() = default;

void TovrelController::setHostDirtyCallback (std::function<void()> callback)
{
    onHostDirty = std::move (callback);
}

void TovrelController::setModeStore (ModeGetter getter, ModeSetter setter)
{
    modeGetter = std::move (getter);
    modeSetter = std::move (setter);
}

//==============================================================================
ActiveTovrelView TovrelController::getState() const
{
    const auto& drawing = state.drawings[(size_t) activeIndex];
    return { activeIndex, getTovrelMode (activeIndex), drawing, drawing.gesture, drawing.wave, state.sequences };
}

TovrelMode TovrelController::getTovrelMode (int engine) const
{
    engine = juce::jlimit (0, numEngines - 1, engine);
    const auto mode = hasModeStore() ? modeGetter (engine) : fallbackModes[(size_t) engine];
    return mode == TovrelMode::lfo ? TovrelMode::lfo : TovrelMode::tovrel;
}

//==============================================================================
std::unique_ptr<TovrelController::UndoPoint> TovrelController::captureUndoPoint() const
{
    auto point = std::make_unique<UndoPoint>();
    point->drawings = state.drawings;
    point->sequences = state.sequences;

    for (int i = 0; i < numEngines; ++i)
        point->modes[(size_t) i] = getTovrelMode (i);

    return point;
}

void TovrelController::pushUndo (std::unique_ptr<UndoPoint> point, const juce::String& label)
{
    if (point == nullptr)
    {
        jassertfalse;
        return;
    }

    point->modeChangeBits = 0;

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

    endStrokeInProgress();
    auto point = captureUndoPoint();

    edit (state);

    if (mode.has_value() && *mode != getTovrelMode (activeIndex))
        storeMode (activeIndex, *mode);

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

    const auto engine = (size_t) activeIndex;
    applyEdit (label, [&] (TovrelState& s) { edit (s.drawings[engine]); }, mode);
}

bool TovrelController::swapWithHistory (bool undo)
{
    endStrokeInProgress();

    auto current = captureUndoPoint();
    auto target = undo ? history.stepBack (std::move (current)) : history.stepForward (std::move (current));

    if (target == nullptr)
        return false;

    // Stepping back across this step again must re-apply the types of the same engines.
    if (auto* carried = undo ? history.newestRedoPoint() : history.newestUndoPoint())
        carried->modeChangeBits = target->modeChangeBits;

    state.drawings = std::move (target->drawings);
    state.sequences = std::move (target->sequences);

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
    recorder.clear();
    history.clear();
    liveEdit.reset();

    state.drawings = std::move (newState.drawings);
    state.sequences = std::move (newState.sequences);

    restoreCount.fetch_add (1);
    changed();
}

//==============================================================================
void TovrelController::beginLiveEdit()
{
    liveEditEngine = activeIndex;
    liveEdit = captureUndoPoint();
}

void TovrelController::commitLiveEdit (const juce::String& label)
{
    if (liveEdit == nullptr)
        return;

    auto start = std::move (liveEdit);

    if (start->drawings == state.drawings && start->sequences == state.sequences)
        return;

    start->modeChangeBits = 0;
    history.push (std::move (start), label);

    if (onHostDirty)
        onHostDirty();
}

void TovrelController::cancelLiveEdit()
{
    if (liveEdit == nullptr)
        return;

    auto start = std::move (liveEdit);
    state.drawings = std::move (start->drawings);
    state.sequences = std::move (start->sequences);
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
    return liveEdit != nullptr ? liveEditEngine : activeIndex;
}

//==============================================================================
void TovrelController::setActiveTovrel (int engine)
{
    if (engine < 0 || engine >= numEngines || engine == activeIndex)
        return;

    endStrokeInProgress();
    activeIndex = engine;
    changed();
    listeners.call ([engine] (Listener& l) { l.activeTovrelChanged (engine); });
}

void TovrelController::setTovrelMode (int engine, TovrelMode mode)
{
    if (engine < 0 || engine >= numEngines || getTovrelMode (engine) == mode)
        return;

    endStrokeInProgress();

    // Committing the stroke may itself have set this type; a step that changes nothing is noise.
    if (getTovrelMode (engine) == mode)
        return;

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
    audibleMask.store (audibility.audibleMask(), std::memory_order_relaxed);
    revision.fetch_add (1);
    listeners.call ([] (Listener& l) { l.tovrelAudibilityChanged(); });
    return true;
}

void TovrelController::setHiddenMask (std::uint8_t mask)
{
    if (mask == hiddenMask)
        return;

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

    pendingMirror = mirror;
    strokeEngine = activeIndex;
    return true;
}

void TovrelController::endStrokeInProgress()
{
    if (recorder.isStrokeActive())
        recorder.endStroke(); // commits the stroke as its own step through commitStroke
}

void TovrelController::commitStroke (GestureData gesture)
{
    const auto engine = juce::jlimit (0, numEngines - 1, strokeEngine);
    pendingMirror = MirrorAxis::off;

    const auto mode = engine == activeIndex ? std::optional<TovrelMode> (TovrelMode::tovrel) : std::nullopt;
    applyEdit ("Draw Stroke", [&] (TovrelState& s) { s.drawings[(size_t) engine].gesture = std::move (gesture); }, mode);
}

void TovrelController::storeMode (int engine, TovrelMode mode)
{
    if (hasModeStore())
        modeSetter (engine, mode);
    else
        fallbackModes[(size_t) engine] = mode;
}

void TovrelController::changed()
{
    revision.fetch_add (1);

    if (onChange)
        onChange();
}
