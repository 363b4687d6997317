#pragma once

#include "ActiveTovrelView.h"
#include "DiceSnap.h"
#include "DiceStyle.h"
#include "GestureBend.h"
#include "GestureCorners.h"
#include "MorphCache.h"
#include "GestureEdits.h"
#include "GestureLineEnds.h"
#include "GestureRecorder.h"
#include "LiveCursor.h"
#include "MirrorAxis.h"
#include "ShapePreset.h"
#include "TovrelAudibility.h"
#include "TovrelMode.h"
#include "TovrelState.h"
#include "UndoHistory.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The single door through which the editors change the drawing state. It owns the TovrelState,
// the active engine, the engines' off, solo and hidden masks, 64 labelled undo and redo steps, the
// drag in progress (begin, previews heard at once, one step on commit) and the gesture recorder.
// After every change it bumps `revision`, which the editors poll, and calls onChange, which
// publishes a snapshot for the audio thread. Every undoable change first commits a stroke being
// recorded as its own "Draw Stroke" step.
// Owned by the processor for its whole life. Message thread, except getAudibleMask (any thread).
class TovrelController final
{
public:
    // One restorable state: the drawings, the sequences and the engine types at capture time.
    struct UndoPoint
    {
        std::array<TovrelDrawing, TovrelState::numEngines> drawings;
        std::array<LaneSequence, TovrelState::numLanes> sequences;
        std::array<TovrelMode, TovrelState::numEngines> modes {};
        std::uint8_t modeChangeBits = 0; // bit i: restoring this point sets engine i's type back

        bool operator== (const UndoPoint&) const = default;
    };

    // Told of changes that do not go through the drawing state. Registered by the engine tabs and
    // the play card; called synchronously on the message thread after the change.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void activeTovrelChanged (int engine) = 0;
        virtual void tovrelAudibilityChanged() {}
        virtual void tovrelVisibilityChanged() {}
    };

    // The engine types live in the processor's parameters; these reach them.
    using ModeGetter = std::function<TovrelMode (int engine)>;
    using ModeSetter = std::function<void (int engine, TovrelMode mode)>;

    using StateEdit = std::function<void (TovrelState&)>;
    using DrawingEdit = std::function<void (TovrelDrawing&)>;

    static constexpr int numEngines = TovrelState::numEngines;
    static constexpr int historyLimit = 64;

    // onChange runs after every change of what the audio thread plays (the processor's snapshot
    // publisher). Nothing is published here: the processor's first restoreState does that.
    // Tests pass the recorder a clock of their own.
    TovrelController (LiveCursor& cursor, std::function<void()> onChange, GestureRecorder::Clock recorderClock = {});
    ~TovrelController();

    // Called after every change that creates, undoes or redoes a step, so the host marks its
    // project as modified.
    void setHostDirtyCallback (std::function<void()> callback);

    // Both or neither: while either is empty the types are kept here (all Tovrel at first).
    void setModeStore (ModeGetter getter, ModeSetter setter);

    //==============================================================================
    // Reading

    ActiveTovrelView getState() const;
    TovrelMode getTovrelMode (int engine) const; // engine clamped to 0..3

    const TovrelState& getDrawingState() const noexcept { return state; }
    int getActiveIndex() const noexcept { return activeIndex; }
    std::uint8_t getOffMask() const noexcept { return offMask; }
    std::uint8_t getSoloMask() const noexcept { return soloMask; }
    std::uint8_t getHiddenMask() const noexcept { return hiddenMask; }

    // Any thread: the audio thread reads it once per block.
    std::uint8_t getAudibleMask() const noexcept { return audibleMask.load (std::memory_order_relaxed); }

    // A changed revision means the model must be read again; a changed restore count means the
    // whole state was replaced, so panels drop selections.
    int getRevision() const noexcept { return revision.load(); }
    int getRestoreCount() const noexcept { return restoreCount.load(); }

    // The state a drag started from, or null when no drag is open.
    const UndoPoint* getLiveEdit() const noexcept { return liveEdit.get(); }
    int getLiveEditEngine() const noexcept { return liveEditEngine; }

    // The engine's dice roll cache, reused by the dice previews of one drag; emptied whenever a
    // drag ends or the state is replaced. Engine clamped to 0..3.
    DiceGenerator::MorphCache& getMorphCache (int engine) noexcept { return morphCaches[(size_t) juce::jlimit (0, numEngines - 1, engine)]; }

    const UndoHistory<UndoPoint>& getHistory() const noexcept { return history; }
    int undoCount() const noexcept { return history.undoCount(); }
    int redoCount() const noexcept { return history.redoCount(); }

    //==============================================================================
    // Undo primitives

    std::unique_ptr<UndoPoint> captureUndoPoint() const;

    // Records `point` (the state before a change) as one step; marks the engines whose type the
    // change set. Neither bumps the revision nor publishes.
    void pushUndo (std::unique_ptr<UndoPoint> point, const juce::String& label);

    // One undoable edit of the whole state, or of the active drawing. With `mode`, the active
    // engine's type is set to it as part of the same step.
    void applyEdit (const juce::String& label, const StateEdit& edit, std::optional<TovrelMode> mode = std::nullopt);
    void applyTovrelEdit (const juce::String& label, const DrawingEdit& edit, std::optional<TovrelMode> mode = std::nullopt);

    // true undoes, false redoes; false and no change when that queue is empty.
    bool swapWithHistory (bool undo);

    // Replaces the drawings and sequences and forgets the history and any drag (host load, page
    // switch, preset and file loads). Types, active engine and masks stay.
    void restoreState (TovrelState newState);

    //==============================================================================
    // Live edits: one drag is one step

    void beginLiveEdit();
    void commitLiveEdit (const juce::String& label); // a step only when something changed
    void cancelLiveEdit();

    //==============================================================================
    // Edit operations: each is one undo step with a fixed label (or the caller's). "The active
    // drawing" is the drawing of the engine active at the call. Coordinates are unit pad
    // coordinates, y up; gestures stop growing silently at 60000 samples.

    using Point = juce::Point<float>;

    // n samples evenly from a to b (one at a when n is 1), then the mirrored copies. Sets Tovrel.
    void drawStraightLine (Point a, Point b, int sampleCount, MirrorAxis mirror);

    // The points as one new stroke. Sets Tovrel.
    void stampShape (const std::vector<Point>& points);

    // As many of the fragment's samples as fit, moved by offset, the first starting a stroke.
    // Sets Tovrel; nothing at all when there is no room.
    void pasteGestureFragment (const GestureData& fragment, Point offset);

    void deleteGestureSamples (const std::vector<int>& indices);

    // Moves the run's inner samples evenly onto the chord between its ends; nothing when the run
    // is not inside the active gesture, holds fewer than 3 samples or is straight already.
    void straightenStroke (GestureBend::Run run);

    // With no indices and allEngines, every Tovrel engine with samples; otherwise the active
    // gesture, the given samples or all of them. False when nothing was edited.
    bool editGesture (GestureEdits::Edit edit, const std::vector<int>& indices, bool allEngines);

    // Empties the drawing each engine plays (gesture or wave) of the drag's engine, or of all four.
    // A stroke in progress is discarded, not committed.
    void clearDrawing (bool all);

    // The template on the drawing's gridX steps (16 without a grid); the random templates snap
    // onto the grid when asked.
    void loadShapePreset (ShapePreset preset, std::int64_t seed, bool snap);

    // 0 when below 2, at most 64; nothing when unchanged.
    void setWaveGridX (int divisions);
    void setWaveGridY (int divisions);

    void setWavePoints (std::vector<Breakpoint> points, const juce::String& label);
    void loadTovrelDrawing (const TovrelDrawing& drawing, TovrelMode mode, const juce::String& label);
    void setLaneSequence (int lane, const LaneSequence& sequence, const juce::String& label); // lanes outside 0..3 ignored

    // Engine `to` takes engine `from`'s drawing and type ("Copy Engine").
    void copyEngine (int from, int to);

    //==============================================================================
    // Previews: no undo step, heard at once. They write into the engine the drag started on (the
    // active one when no drag is open) and are computed afresh from the state the drag began with,
    // so repeated moves never accumulate; the drag's commit makes them one step. Those marked
    // "drag only" do nothing without an open live edit.

    void previewWavePoints (std::vector<Breakpoint> points);
    void previewLaneSequence (int lane, const LaneSequence& sequence); // lanes outside 0..3 ignored

    // The waveform editor's pencil (t, v): replaces the wave under the stroke's span with the
    // simplified stroke, within the 256-point limit. Drag only.
    void previewPencilStroke (const std::vector<Point>& stroke, bool mirror);

    // Moves the listed samples to the given positions (select tool). Drag only.
    void previewPlaceSelection (const std::vector<int>& indices, const std::vector<Point>& positions);

    // The eraser: the drag's starting gesture without the listed samples. Drag only.
    void previewErasedSamples (const std::vector<int>& indices);

    // The pad's bend tool: a straight run placed on, or a lone stroke carried along, the arc
    // through its ends that bulges by the drag's part across the chord (units; xScale is the
    // plot's width over its height). Drag only.
    void previewBendLine (GestureBend::Run run, Point drag, float xScale);
    void previewBendStroke (GestureBend::Run stroke, Point drag, float xScale);

    // The pad's line-end tool: the stretch from the anchor to the end pulled by the displacement
    // (units). Drag only.
    void previewMoveLineEnd (GestureLineEnds::Grab grab, Point displacement);

    // The pad's corner tool: the corner taken to target (units) with the pieces that meet it
    // turned and stretched about their far ends. Drag only.
    void previewMoveCorner (const GestureCorners::Grab& grab, Point target, float xScale);

    // The dice on a selection (amount 0..1, the drag's seed, the stored style): a gesture's
    // selected runs, or a wave's selected points on stepCount steps (0 for the wave's own), are
    // rolled again; returns the selection after the roll. Drag only.
    std::vector<int> previewDiceRollSelection (float amount, std::int64_t seed, const std::vector<int>& selection,
                                               DiceStyle style, const DiceSnap::Settings& snap, int stepCount);

    // The engine card's dice and morph steps roll one engine or all four at once: `edit` writes the
    // live drawings itself (from getLiveEdit's start) and the whole step is heard with one publish.
    // Drag only.
    void previewDrawings (const StateEdit& edit);

    //==============================================================================
    // Engines and masks

    void setActiveTovrel (int engine);
    void setTovrelMode (int engine, TovrelMode mode); // one step "Change Type"
    bool setAudibility (TovrelAudibility audibility);
    void setHiddenMask (std::uint8_t mask);

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    //==============================================================================
    // Strokes

    // The pen went down with the Draw tool: records into the active engine with `mirror` applied
    // when the stroke is committed. Refused unless the active engine is a Tovrel, no stroke is held
    // and its gesture has room.
    bool beginStroke (MirrorAxis mirror);
    void endStroke() { recorder.endStroke(); } // the pen went up

    GestureRecorder& getRecorder() noexcept { return recorder; }
    const GestureRecorder& getRecorder() const noexcept { return recorder; }

private:
    void endStrokeInProgress();
    void commitStroke (GestureData gesture);
    void storeMode (int engine, TovrelMode mode);
    bool hasModeStore() const noexcept { return modeGetter && modeSetter; }
    int liveEditTarget() const noexcept;
    void changed(); // bump the revision, then publish
    void clearMorphCaches() noexcept;
    const TovrelDrawing* liveEditStart() const noexcept;
    void previewGesture (const std::function<GestureData (const GestureData&)>& reshape);

    std::function<void()> onHostDirty;
    TovrelState state;
    int activeIndex = 0;
    ModeGetter modeGetter;
    ModeSetter modeSetter;
    std::array<TovrelMode, numEngines> fallbackModes {};
    std::uint8_t offMask = 0, soloMask = 0, hiddenMask = 0;
    std::atomic<std::uint8_t> audibleMask { 0x0f };
    UndoHistory<UndoPoint> history { historyLimit };
    GestureRecorder recorder;
    std::function<void()> onChange;
    juce::ListenerList<Listener> listeners;
    std::atomic<int> revision { 0 };
    std::atomic<int> restoreCount { 0 };
    std::unique_ptr<UndoPoint> liveEdit;
    int liveEditEngine = 0;
    std::array<DiceGenerator::MorphCache, numEngines> morphCaches;
    MirrorAxis pendingMirror = MirrorAxis::off;
    int strokeEngine = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TovrelController)
};
