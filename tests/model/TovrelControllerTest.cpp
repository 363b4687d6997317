/*
 * Drives a TovrelController through edits, drags, pen strokes, undo and restore, and checks the
 * state, engine types, history and callbacks after each move. One fixture supplies the
 * controller's surroundings: an array in place of the host's type parameters, counters for
 * publishing and host-dirty calls, and a clock that moves only when a test moves it. Three kinds
 * of change run through the tests: an edit records one undo step at once, a live edit previews
 * freely and records at most one step on commit, and a stroke becomes a step when it is committed.
 * Tables of operations and previews put many methods through the same checks, so a new method can
 * be covered by adding a row.
 */
#include "model/TovrelController.h"

#include "model/DiceSnap.h"
#include "model/GestureSelection.h"
#include "model/WaveMirror.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Keeps the engine numbers in the order they arrive, so a test can check which engine was
// announced as well as how often. The other two calls carry no argument and are only counted.
struct CountingListener final : TovrelController::Listener
{
    void activeTovrelChanged (int engine) override { activeChanges.push_back (engine); }
    void tovrelAudibilityChanged() override { ++audibilityChanges; }
    void tovrelVisibilityChanged() override { ++visibilityChanges; }

    std::vector<int> activeChanges;
    int audibilityChanges = 0, visibilityChanges = 0;
};

// A controller whose engine types live in a stand-in for the processor's type parameters, with
// the publish and host-dirty callbacks counted and the recorder on the test's clock.
class TovrelControllerTest : public ::testing::Test
{
protected:
    // The body runs after the controller has been built, so the mode store and the host-dirty
    // callback are not yet in place during construction. The publish callback is, because it goes
    // in through the controller's own constructor.
    TovrelControllerTest()
    {
        controller.setHostDirtyCallback ([this] { ++hostDirty; });
        // Only writes made by the controller raise modeWrites. A test that assigns to params
        // directly plays the host automating the type, and that assignment leaves the counter
        // alone.
        controller.setModeStore ([this] (int i) { return params[(size_t) i]; },
                                 [this] (int i, TovrelMode m) { params[(size_t) i] = m; ++modeWrites; });
    }

    // Returns a reference to the live state, which changes with the next edit. Tests that need the
    // old state take a copy with "const auto before = model()", since auto drops the reference.
    const TovrelState& model() const { return controller.getDrawingState(); }

    // The labels come oldest first, in the order of the undo queue.
    std::vector<juce::String> undoLabels() const
    {
        std::vector<juce::String> labels;
        for (const auto& e : controller.getHistory().undoEntries())
            labels.push_back (e.label);
        return labels;
    }

    // The newest step sits at the back of the queue. With no steps the result is an empty string,
    // so a comparison with a label fails instead of reading past an empty queue.
    juce::String newestUndoLabel() const
    {
        const auto& q = controller.getHistory().undoEntries();
        return q.empty() ? juce::String() : q.back().label;
    }

    // Goes through the general edit call and not through setWaveGridX, so the value is stored
    // without that method's bounds. It is the cheapest way for a test to make one undo step.
    void setGridX (int engineGrid) { controller.applyTovrelEdit ("Grid", [=] (TovrelDrawing& d) { d.gridX = engineGrid; }); }

    // Holds the pen down for `ms` milliseconds on the active engine.
    void drawStroke (double ms, MirrorAxis mirror = MirrorAxis::off)
    {
        // An ASSERT in a helper returns from the helper alone, so the test itself runs on after a
        // refused stroke. The stroke is left open here, and the caller decides how it ends.
        ASSERT_TRUE (controller.beginStroke (mirror));
        // The clock has to move before the timer callback is called by hand, because the recorder
        // fills in samples up to the time it reads. It takes one sample at the start and one for
        // each millisecond, so 99 ms give 100 samples and 10 ms give 11.
        now.store (now.load() + ms);
        controller.getRecorder().hiResTimerCallback();
    }

    // Engines 0 and 2 start as LFO, 1 and 3 as Tovrel. Engine 0 is active at first, which is why
    // tests that draw a stroke either switch to another engine or change params[0] beforehand.
    std::array<TovrelMode, 4> params { TovrelMode::lfo, TovrelMode::tovrel, TovrelMode::lfo, TovrelMode::tovrel };
    int published = 0, hostDirty = 0, modeWrites = 0;
    LiveCursor cursor;
    std::atomic<double> now { 0.0 };
    // Declared last on purpose: its callbacks use published and now, and it holds the cursor, so
    // these must be built before it and destroyed after it.
    TovrelController controller { cursor, [this] { ++published; }, [this] { return now.load(); } };
};
} // namespace

// Building a controller must not publish or raise the revision, so the counts that later tests
// check start from 0.
TEST_F (TovrelControllerTest, StartsFromTheDefaultStateWithoutPublishing)
{
    EXPECT_EQ (model(), TovrelState::makeDefault());
    EXPECT_EQ (controller.getActiveIndex(), 0);
    EXPECT_EQ (controller.getAudibleMask(), 0x0f);
    EXPECT_EQ (controller.getRevision(), 0);
    EXPECT_EQ (published, 0);
    EXPECT_EQ (controller.getLiveEdit(), nullptr);

    const auto view = controller.getState();
    EXPECT_EQ (view.index, 0);
    EXPECT_EQ (view.mode, TovrelMode::lfo);
    // Addresses are compared, not values: the view has to refer to the model's own drawing, wave
    // and sequences, and an equal copy would fail here.
    EXPECT_EQ (&view.drawing, &model().drawings[0]);
    EXPECT_EQ (&view.wave, &model().drawings[0].wave);
    EXPECT_EQ (&view.sequences, &model().sequences);
}

// Reading a type clamps the engine number, so -5 reads engine 0 and 9 reads engine 3. Setting a
// type with a number out of range is ignored instead, as ChangeTypeIsOneStepAndIgnoresNoOps
// checks.
TEST_F (TovrelControllerTest, ModesFallBackToTheControllerUnlessBothAccessorsAreSet)
{
    EXPECT_EQ (controller.getTovrelMode (2), TovrelMode::lfo);
    EXPECT_EQ (controller.getTovrelMode (-5), TovrelMode::lfo);   // clamped to 0
    EXPECT_EQ (controller.getTovrelMode (9), TovrelMode::tovrel); // clamped to 3

    // With a getter but no setter the store counts as absent. Engine 0 then reads as Tovrel while
    // params[0] is still LFO, which shows that the value comes from the controller itself, and the
    // following write must not reach params.
    controller.setModeStore ([this] (int i) { return params[(size_t) i]; }, {});
    EXPECT_EQ (controller.getTovrelMode (0), TovrelMode::tovrel);
    controller.setTovrelMode (0, TovrelMode::lfo);
    EXPECT_EQ (controller.getTovrelMode (0), TovrelMode::lfo);
    EXPECT_EQ (modeWrites, 0);
}

TEST_F (TovrelControllerTest, HistoryKeepsTheLast64StepsWithTheirLabels)
{
    // One edit more than the history holds. Edit 1 drops off the old end, which leaves the steps
    // labelled 2 to 65.
    for (int i = 1; i <= 65; ++i)
        controller.applyTovrelEdit ("Edit " + juce::String (i), [i] (TovrelDrawing& d) { d.gridY = i; });

    ASSERT_EQ (controller.undoCount(), 64);
    const auto labels = undoLabels();
    EXPECT_EQ (labels.front(), "Edit 2");
    EXPECT_EQ (labels.back(), "Edit 65");
    EXPECT_EQ (hostDirty, 65);

    // Each undo takes back one step, so 64 of them lead from gridY 65 down to 1, the state that
    // edit 2 started from.
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE (controller.swapWithHistory (true));

    EXPECT_EQ (model().drawings[0].gridY, 1); // edit 1 itself can no longer be undone
    const auto revision = controller.getRevision();
    const auto publishedBefore = published;
    // An undo with nothing to take back returns false and has no side effects: no new revision and
    // no publish.
    EXPECT_FALSE (controller.swapWithHistory (true));
    EXPECT_EQ (controller.getRevision(), revision);
    EXPECT_EQ (published, publishedBefore);

    // The labels travelled to the redo queue: the next redo is the oldest step kept.
    ASSERT_EQ (controller.redoCount(), 64);
    // In both queues the back is the step taken next. Undo moves "Edit 65" over first and "Edit 2"
    // last, so "Edit 2" ends up at the back of the redo queue.
    EXPECT_EQ (controller.getHistory().redoEntries().back().label, "Edit 2");
    EXPECT_EQ (controller.getHistory().redoEntries().front().label, "Edit 65");
}

// Three edits and two undos leave one step to undo and two to redo. The next edit starts a new
// branch, so the two redo steps no longer fit the state and have to go.
TEST_F (TovrelControllerTest, AnEditAfterUndoEmptiesTheRedoQueue)
{
    for (int i = 0; i < 3; ++i)
        setGridX (20 + i);

    controller.swapWithHistory (true);
    controller.swapWithHistory (true);
    EXPECT_EQ (controller.redoCount(), 2);

    setGridX (40);
    EXPECT_EQ (controller.redoCount(), 0);
    EXPECT_FALSE (controller.swapWithHistory (false));
}

TEST_F (TovrelControllerTest, UndoAndRedoRestoreStatesAndTypesExactly)
{
    // Entry i of the list holds copies of the state and the types after i edits, with entry 0 as
    // the start. Undoing edit i must therefore land on entry i - 1, and redoing it on entry i.
    struct Snapshot { TovrelState state; std::array<TovrelMode, 4> modes; };
    std::vector<Snapshot> seen { { model(), params } };

    controller.applyTovrelEdit ("Set Wave", [] (TovrelDrawing& d) { d.wave.setPoints ({ { 0.0f, 0.3f, 0.5f }, { 0.5f, 0.9f, -0.2f } }); });
    seen.push_back ({ model(), params });

    controller.setTovrelMode (1, TovrelMode::lfo);
    seen.push_back ({ model(), params });
    EXPECT_EQ (newestUndoLabel(), "Change Type");
    // The bits mark the engines whose type the step changed, with bit 0 for engine 0. A change to
    // engine 1 alone gives 0b0010.
    EXPECT_EQ (controller.getHistory().undoEntries().back().point->modeChangeBits, 0b0010);

    // The type passed along applies to the active engine, here engine 0, and travels in the same
    // step as the change to the state. One undo takes back both.
    controller.applyEdit ("Sequence And Type", [] (TovrelState& s) { s.sequences[2].steps = 3; s.drawings[0].gesture.append (0.5f, 0.5f, true); }, TovrelMode::tovrel);
    seen.push_back ({ model(), params });
    EXPECT_EQ (params[0], TovrelMode::tovrel);
    EXPECT_EQ (controller.getHistory().undoEntries().back().point->modeChangeBits, 0b0001);

    for (int i = 3; i > 0; --i)
    {
        ASSERT_TRUE (controller.swapWithHistory (true));
        EXPECT_EQ (model(), seen[(size_t) i - 1].state) << i;
        EXPECT_EQ (params, seen[(size_t) i - 1].modes) << i;
    }

    for (int i = 1; i <= 3; ++i)
    {
        ASSERT_TRUE (controller.swapWithHistory (false));
        EXPECT_EQ (model(), seen[(size_t) i].state) << i;
        EXPECT_EQ (params, seen[(size_t) i].modes) << i;
    }

    // Round trips keep the bits, so the same engines' types flip again.
    ASSERT_TRUE (controller.swapWithHistory (true));
    ASSERT_TRUE (controller.swapWithHistory (false));
    EXPECT_EQ (params, seen[3].modes);
    EXPECT_EQ (controller.getHistory().undoEntries().back().point->modeChangeBits, 0b0001);
}

// A step that changed no type must not write one when it is undone. If undo put back all four
// types as they were at the edit, it would overwrite what the host has automated since.
TEST_F (TovrelControllerTest, UndoOfADrawingStepLeavesTypesSetSinceByTheHost)
{
    setGridX (5);
    params[0] = TovrelMode::tovrel; // host automation of the type parameter
    const auto writes = modeWrites;

    ASSERT_TRUE (controller.swapWithHistory (true));
    EXPECT_EQ (params[0], TovrelMode::tovrel);
    EXPECT_EQ (modeWrites, writes);
    // 16 is the gridX that the default state gives engine 0.
    EXPECT_EQ (model().drawings[0].gridX, 16);
}

// Setting the type an engine already has, or naming an engine outside 0 to 3, leaves no step and
// no new revision. A real change counts once everywhere: one step, one revision, one publish and
// one host-dirty call.
TEST_F (TovrelControllerTest, ChangeTypeIsOneStepAndIgnoresNoOps)
{
    controller.setTovrelMode (0, TovrelMode::lfo); // already LFO
    controller.setTovrelMode (4, TovrelMode::tovrel);
    controller.setTovrelMode (-1, TovrelMode::tovrel);
    EXPECT_EQ (controller.undoCount(), 0);
    EXPECT_EQ (controller.getRevision(), 0);

    controller.setTovrelMode (3, TovrelMode::lfo);
    EXPECT_EQ (params[3], TovrelMode::lfo);
    EXPECT_EQ (controller.undoCount(), 1);
    EXPECT_EQ (newestUndoLabel(), "Change Type");
    EXPECT_EQ (controller.getRevision(), 1);
    EXPECT_EQ (published, 1);
    EXPECT_EQ (hostDirty, 1);
}

// Commit compares the state with the one captured when the drag began, not with the number of
// previews. The first drag changes the wave and then puts the old points back, so there is nothing
// to record.
TEST_F (TovrelControllerTest, DragCommitsOneStepOnlyWhenSomethingChanged)
{
    const auto before = model();

    // Previews that end where the drag began leave no step and do not dirty the host.
    controller.beginLiveEdit();
    controller.previewWavePoints ({ { 0.2f, 0.2f, 0.0f } });
    controller.previewWavePoints (before.drawings[0].wave.points());
    EXPECT_EQ (controller.undoCount(), 0);
    controller.commitLiveEdit ("Move Point");
    EXPECT_EQ (controller.undoCount(), 0);
    EXPECT_EQ (hostDirty, 0);
    EXPECT_EQ (controller.getLiveEdit(), nullptr);

    // A drag that changed a lane sequence is one step holding the state it began from.
    auto seq = before.sequences[1];
    controller.beginLiveEdit();
    // Five previews raise the revision five times but leave the undo count at 0. The commit then
    // records a single step, and undoing it skips the values in between and returns to the start
    // of the drag.
    for (int steps = 2; steps <= 6; ++steps)
    {
        seq.steps = steps;
        const auto revision = controller.getRevision();
        controller.previewLaneSequence (1, seq);
        EXPECT_EQ (controller.getRevision(), revision + 1); // heard at once
    }
    EXPECT_EQ (controller.undoCount(), 0);
    const auto revision = controller.getRevision();
    controller.commitLiveEdit ("Sequence Steps");
    EXPECT_EQ (controller.getRevision(), revision); // the previews already published
    ASSERT_EQ (controller.undoCount(), 1);
    EXPECT_EQ (newestUndoLabel(), "Sequence Steps");
    EXPECT_EQ (hostDirty, 1);

    ASSERT_TRUE (controller.swapWithHistory (true));
    EXPECT_EQ (model(), before);
}

// A drag is tied to the engine that was active when it began, here engine 2. Switching to engine 1
// in the middle must not redirect the previews.
TEST_F (TovrelControllerTest, CancelRestoresTheCapturedStateAndBumpsTheRevisionOnce)
{
    controller.setActiveTovrel (2);
    const auto before = model();
    controller.beginLiveEdit();
    controller.setActiveTovrel (1); // the drag stays on the engine it started on
    controller.previewWavePoints ({ { 0.1f, 0.9f, 1.0f }, { 0.7f, 0.1f, 0.0f } });
    EXPECT_NE (model().drawings[2].wave, before.drawings[2].wave);
    EXPECT_EQ (model().drawings[1].wave, before.drawings[1].wave);
    controller.previewLaneSequence (3, LaneSequence { 4 });

    // Taken after the switch of engine and the previews, all of which raise the revision
    // themselves, so the difference checked below belongs to the cancel alone. Two things were
    // previewed, yet the cancel puts both back in one revision.
    const auto revision = controller.getRevision();
    const auto modes = params;
    controller.cancelLiveEdit();

    EXPECT_EQ (model(), before);
    EXPECT_EQ (controller.getRevision(), revision + 1);
    EXPECT_EQ (params, modes);
    EXPECT_EQ (controller.undoCount(), 0);
    EXPECT_EQ (controller.getLiveEdit(), nullptr);
}

TEST_F (TovrelControllerTest, CommitAndCancelWithoutADragDoNothing)
{
    // A lane sequence can be previewed without an open drag, and the change takes effect. With no
    // captured state, commit has nothing to compare it with and cancel nothing to go back to, so
    // the change stays and no step records it.
    controller.previewLaneSequence (0, LaneSequence { 2 });
    const auto revision = controller.getRevision();
    const auto changedModel = model();

    controller.commitLiveEdit ("Edit Sequence");
    controller.cancelLiveEdit();

    EXPECT_EQ (model(), changedModel);
    EXPECT_EQ (controller.getRevision(), revision);
    EXPECT_EQ (controller.undoCount(), 0);
}

// Lanes are numbered 0 to 3. A preview for any other lane is dropped before it can raise the
// revision.
TEST_F (TovrelControllerTest, PreviewOfALaneOutsideTheFourIsIgnored)
{
    const auto before = model();
    controller.previewLaneSequence (4, LaneSequence { 2 });
    controller.previewLaneSequence (-1, LaneSequence { 2 });
    EXPECT_EQ (model(), before);
    EXPECT_EQ (controller.getRevision(), 0);
}

// Sets up everything a restore could disturb: a step to undo, one to redo, another active engine,
// an audibility mask and an open drag. The checks then separate what a restore drops from what it
// leaves alone.
TEST_F (TovrelControllerTest, RestoreDuringADragEndsTheDragAndForgetsHistory)
{
    setGridX (30);
    setGridX (31);
    controller.swapWithHistory (true);
    controller.setActiveTovrel (3);
    controller.setAudibility ({ 0b0100, 0 });
    controller.beginLiveEdit();
    controller.previewWavePoints ({});

    auto restored = TovrelState::makeDefault();
    restored.drawings[1].gridY = 12;
    restored.sequences[0].steps = 5;
    const auto modes = params;
    const auto dirty = hostDirty;
    const auto revision = controller.getRevision();

    // A restore replaces the drawings and sequences, ends the drag and empties both history
    // queues, in one revision. The active engine, the off mask and the engine types stay, and the
    // host is not told that anything is dirty.
    controller.restoreState (restored);

    EXPECT_EQ (model(), restored);
    EXPECT_EQ (controller.getLiveEdit(), nullptr);
    EXPECT_EQ (controller.undoCount(), 0);
    EXPECT_EQ (controller.redoCount(), 0);
    EXPECT_EQ (controller.getRestoreCount(), 1);
    EXPECT_EQ (controller.getRevision(), revision + 1);
    EXPECT_EQ (hostDirty, dirty);
    EXPECT_EQ (params, modes);
    EXPECT_EQ (controller.getActiveIndex(), 3);
    EXPECT_EQ (controller.getOffMask(), 0b0100);

    // The drag ended with the restore, so a late commit from the mouse going up must find no drag.
    // Otherwise it would record a step that leads back to the state from before the restore.
    controller.commitLiveEdit ("Move Point");
    EXPECT_EQ (controller.undoCount(), 0);
    EXPECT_EQ (model(), restored);
}

TEST_F (TovrelControllerTest, AudibilityAndVisibilityTellListenersWithoutSteps)
{
    CountingListener listener;
    controller.addListener (&listener);

    // Both masks are 0 already, so the call reports that nothing changed and the revision stays at
    // 0.
    EXPECT_FALSE (controller.setAudibility ({ 0, 0 }));
    EXPECT_EQ (controller.getRevision(), 0);

    // The second mask narrows the audible engines to those it names, and the first then takes
    // engines away: 0b0011 without 0b0001 leaves 0b0010. A second mask of 0 narrows nothing, which
    // is why all four are audible at the start.
    EXPECT_TRUE (controller.setAudibility ({ 0b0001, 0b0011 }));
    EXPECT_EQ (controller.getAudibleMask(), 0b0010);
    EXPECT_EQ (controller.getRevision(), 1);
    EXPECT_EQ (listener.audibilityChanges, 1);

    controller.setHiddenMask (0b1000);
    // Setting the same mask again is silent. Two calls give one notification and one revision.
    controller.setHiddenMask (0b1000);
    EXPECT_EQ (controller.getHiddenMask(), 0b1000);
    EXPECT_EQ (listener.visibilityChanges, 1);
    EXPECT_EQ (controller.getRevision(), 2);

    // The masks raise the revision so that views can follow, but they are not published, not
    // recorded for undo and not reported to the host.
    EXPECT_EQ (published, 0);
    EXPECT_EQ (hostDirty, 0);
    EXPECT_EQ (controller.undoCount(), 0);
    // The listener is a local that is destroyed before the fixture's controller, so it has to be
    // taken off the list first.
    controller.removeListener (&listener);
}

// Switching to another engine raises the revision, publishes and notifies once, but it is no undo
// step. Numbers outside 0 to 3 and the engine already active do none of this.
TEST_F (TovrelControllerTest, SetActiveTovrelIgnoresOutOfRangeAndUnchangedIndices)
{
    CountingListener listener;
    controller.addListener (&listener);

    controller.setActiveTovrel (4);
    controller.setActiveTovrel (-1);
    controller.setActiveTovrel (0);
    EXPECT_EQ (controller.getRevision(), 0);
    EXPECT_TRUE (listener.activeChanges.empty());

    controller.setActiveTovrel (2);
    EXPECT_EQ (controller.getActiveIndex(), 2);
    EXPECT_EQ (controller.getRevision(), 1);
    EXPECT_EQ (published, 1);
    EXPECT_EQ (listener.activeChanges, std::vector<int> { 2 });
    EXPECT_EQ (controller.getState().mode, TovrelMode::lfo);
    EXPECT_EQ (controller.undoCount(), 0);
    controller.removeListener (&listener);
}

// A listener that leaves the list during a notification must not make the controller skip another
// one. The second listener therefore has to receive both changes, while the first hears only the
// one in which it removed itself.
TEST_F (TovrelControllerTest, ListenerMayRemoveItselfDuringACall)
{
    struct SelfRemoving final : TovrelController::Listener
    {
        explicit SelfRemoving (TovrelController& c) : owner (c) {}
        void activeTovrelChanged (int) override { ++calls; owner.removeListener (this); }
        TovrelController& owner;
        int calls = 0;
    };

    SelfRemoving first { controller };
    CountingListener second;
    controller.addListener (&first);
    controller.addListener (&second);

    controller.setActiveTovrel (1);
    controller.setActiveTovrel (2);
    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (second.activeChanges, (std::vector<int> { 1, 2 }));
    controller.removeListener (&second);
}

// The samples stay with the recorder while the pen is down. They reach the drawing, the history
// and the host when the stroke ends, all in one step.
TEST_F (TovrelControllerTest, StrokeIsCommittedAsDrawStrokeOnPenUp)
{
    controller.setActiveTovrel (1);
    cursor.setPosition (0.4f, 0.6f);
    drawStroke (99);
    EXPECT_EQ (controller.undoCount(), 0);
    controller.endStroke();

    ASSERT_EQ (controller.undoCount(), 1);
    EXPECT_EQ (newestUndoLabel(), "Draw Stroke");
    EXPECT_EQ (model().drawings[1].gesture.size(), 100);
    EXPECT_EQ (hostDirty, 1);
}

TEST_F (TovrelControllerTest, StrokeIsRefusedOnAnLfoEngineAndOnAFullGesture)
{
    // A stroke on an LFO engine is refused and the type is left alone. Drawing a line, stamping
    // and pasting behave differently: they turn the active engine into a Tovrel engine.
    EXPECT_FALSE (controller.beginStroke (MirrorAxis::off)); // engine 0 is LFO

    controller.setActiveTovrel (1);
    GestureData full;
    for (int i = 0; i < GestureData::maxSamples; ++i)
        full.append (0.5f, 0.5f, i == 0);
    controller.applyTovrelEdit ("Fill", [&] (TovrelDrawing& d) { d.gesture = full; });

    // The gesture holds maxSamples already, so there is no room for even one sample and no stroke
    // begins. The endStroke that follows must then be harmless, as the pen still goes up after a
    // refusal.
    EXPECT_FALSE (controller.beginStroke (MirrorAxis::off));
    EXPECT_FALSE (controller.getRecorder().isStrokeActive());
    controller.endStroke();
    controller.swapWithHistory (true);
    EXPECT_EQ (controller.redoCount(), 1);
    EXPECT_EQ (controller.getHistory().redoEntries().back().label, "Fill"); // no "Draw Stroke" in between
}

// Undo in the middle of a stroke works in two moves: the open stroke is committed as a step, and
// that step is undone. The earlier "Grid" step stays in place, and a redo brings back the 50
// samples drawn in 49 ms.
TEST_F (TovrelControllerTest, UndoDuringAStrokeFirstCommitsItThenUndoesExactlyIt)
{
    controller.setActiveTovrel (1);
    setGridX (8);
    const auto beforeStroke = model();

    drawStroke (49);
    ASSERT_TRUE (controller.swapWithHistory (true));

    EXPECT_FALSE (controller.getRecorder().isStrokeActive());
    EXPECT_EQ (model(), beforeStroke);
    ASSERT_EQ (controller.redoCount(), 1);
    EXPECT_EQ (controller.getHistory().redoEntries().back().label, "Draw Stroke");
    EXPECT_EQ (controller.undoCount(), 1);

    ASSERT_TRUE (controller.swapWithHistory (false));
    EXPECT_EQ (model().drawings[1].gesture.size(), 50);
}

// The open stroke has to be committed before the active engine changes, or its samples would go to
// the engine being switched to. Committing also sets the type of the stroke's engine, so the LFO
// written to params[3] becomes Tovrel again.
TEST_F (TovrelControllerTest, SwitchingEngineDuringAStrokeCommitsItToTheStrokesEngineFirst)
{
    controller.setActiveTovrel (3);
    drawStroke (10);
    params[3] = TovrelMode::lfo; // the type was automated while drawing
    CountingListener listener;
    controller.addListener (&listener);

    controller.setActiveTovrel (0);

    ASSERT_EQ (controller.undoCount(), 1);
    EXPECT_EQ (newestUndoLabel(), "Draw Stroke");
    EXPECT_EQ (model().drawings[3].gesture.size(), 11);
    EXPECT_EQ (params[3], TovrelMode::tovrel); // committed while engine 3 was still active
    EXPECT_EQ (controller.getActiveIndex(), 0);
    EXPECT_EQ (listener.activeChanges, std::vector<int> { 0 });
    controller.removeListener (&listener);
}

// There is room for 10 more samples, while 500 ms of drawing would bring far more. The recorder
// stops at the limit and leaves the commit to an async update, so until that runs the only step is
// "Fill".
TEST_F (TovrelControllerTest, StrokeThatFillsTheGestureCommitsThroughTheAsyncUpdate)
{
    controller.setActiveTovrel (1);
    GestureData nearlyFull;
    for (int i = 0; i < GestureData::maxSamples - 10; ++i)
        nearlyFull.append (0.5f, 0.5f, i == 0);
    controller.applyTovrelEdit ("Fill", [&] (TovrelDrawing& d) { d.gesture = nearlyFull; });

    drawStroke (500);
    EXPECT_EQ (controller.undoCount(), 1);
    // Runs the waiting update at once, so the test needs no message loop to deliver it.
    controller.getRecorder().handleUpdateNowIfNeeded();

    ASSERT_EQ (controller.undoCount(), 2);
    EXPECT_EQ (newestUndoLabel(), "Draw Stroke");
    EXPECT_EQ (model().drawings[1].gesture.size(), GestureData::maxSamples);
    controller.endStroke(); // the pen going up later adds nothing
    EXPECT_EQ (controller.undoCount(), 2);
}

// A stroke belongs to the state it was drawn on. When that state is replaced the samples are
// dropped and not committed, and the cursor no longer reports recording.
TEST_F (TovrelControllerTest, RestoreDiscardsAStrokeInProgress)
{
    controller.setActiveTovrel (1);
    drawStroke (20);
    controller.restoreState (TovrelState::makeDefault());
    controller.endStroke();

    EXPECT_EQ (controller.undoCount(), 0);
    EXPECT_TRUE (model().drawings[1].gesture.empty());
    EXPECT_FALSE (cursor.recording.load());
}

//==============================================================================
// Edit operations

namespace
{
// One level stroke at y 0.5 with evenly spaced x. Only the first sample is marked as a stroke
// start.
GestureData strokeOf (int samples, float x0 = 0.1f, float dx = 0.0001f)
{
    GestureData g;
    for (int i = 0; i < samples; ++i)
        g.append (x0 + dx * (float) i, 0.5f, i == 0);
    return g;
}

// A cheap way to nearly fill a gesture. A new stroke starts every 1000 samples, and x runs through
// 0 to 0.99 again and again, so it stays in range however many samples are asked for.
GestureData repeated (int samples)
{
    GestureData g;
    g.reserve (samples);
    for (int i = 0; i < samples; ++i)
        g.append ((float) (i % 100) / 100.0f, 0.25f, i % 1000 == 0);
    return g;
}

// A state whose engines each hold one slightly wavy stroke of `samples` samples.
TovrelState withGestures (int samples)
{
    auto s = TovrelState::makeDefault();
    for (size_t i = 0; i < s.drawings.size(); ++i)
    {
        auto& g = s.drawings[i].gesture;
        // Each engine starts at another x, 0.1 for engine 0 up to 0.4 for engine 3, so a copy
        // between engines, or an edit that hits the wrong one, shows as a difference.
        g = strokeOf (samples, 0.1f * (float) (i + 1));
        // Lifts every second sample by 0.01. Without this the strokes would be straight and even
        // already, and straightening them would change nothing and record no step.
        for (size_t j = 0; j < g.y.size(); ++j)
            g.y[j] += j % 2 == 0 ? 0.0f : 0.01f;
    }
    return s;
}

constexpr auto T = TovrelMode::tovrel;
constexpr auto L = TovrelMode::lfo;

struct OperationRow
{
    const char* name;
    std::function<void (TovrelController&)> run;
    const char* label;
    std::array<TovrelMode, 4> typesAfter; // from L, T, L, T with engine 0 active
};

// Each row has to change something when engine 0 is active and holds 10 samples, since an edit
// without effect leaves no step. Operations that add samples to the active engine make it Tovrel,
// a copy brings the type of its source, loading a drawing takes the type it is given, and the
// others leave the types as they are.
std::vector<OperationRow> undoableOperations()
{
    return {
        { "line", [] (TovrelController& c) { c.drawStraightLine ({ 0, 0 }, { 1, 1 }, 5, MirrorAxis::off); }, "Draw Line", { T, T, L, T } },
        { "stamp", [] (TovrelController& c) { c.stampShape ({ { 0.1f, 0.1f }, { 0.2f, 0.3f } }); }, "Stamp Shape", { T, T, L, T } },
        { "paste", [] (TovrelController& c) { c.pasteGestureFragment (strokeOf (4), { 0.1f, 0.0f }); }, "Paste Selection", { T, T, L, T } },
        { "delete", [] (TovrelController& c) { c.deleteGestureSamples ({ 1, 2 }); }, "Delete Selection", { L, T, L, T } },
        { "straighten", [] (TovrelController& c) { c.straightenStroke ({ 0, 9 }); }, "Straighten Line", { L, T, L, T } },
        { "gesture edit", [] (TovrelController& c) { EXPECT_TRUE (c.editGesture (GestureEdits::Edit::Reverse, {}, false)); }, "Reverse", { L, T, L, T } },
        { "clear", [] (TovrelController& c) { c.clearDrawing (false); }, "Clear", { L, T, L, T } },
        { "template", [] (TovrelController& c) { c.loadShapePreset (ShapePreset::square, 3, false); }, "Load Template", { L, T, L, T } },
        { "grid x", [] (TovrelController& c) { c.setWaveGridX (8); }, "Grid X", { L, T, L, T } },
        { "grid y", [] (TovrelController& c) { c.setWaveGridY (4); }, "Grid Y", { L, T, L, T } },
        { "wave points", [] (TovrelController& c) { c.setWavePoints ({ { 0.5f, 0.5f, 0.0f } }, "Add Point"); }, "Add Point", { L, T, L, T } },
        { "load drawing", [] (TovrelController& c) { c.loadTovrelDrawing (TovrelDrawing { strokeOf (3), {}, 4, 4 }, T, "Paste Shape"); }, "Paste Shape", { T, T, L, T } },
        { "sequence", [] (TovrelController& c) { c.setLaneSequence (2, LaneSequence { 3 }, "Reset Sequence"); }, "Reset Sequence", { L, T, L, T } },
        { "copy engine", [] (TovrelController& c) { c.copyEngine (1, 0); }, "Copy Engine", { T, T, L, T } },
        { "change type", [] (TovrelController& c) { c.setTovrelMode (2, T); }, "Change Type", { L, T, T, T } },
    };
}
} // namespace

TEST_F (TovrelControllerTest, EachOperationIsOneStepWithItsLabelAndTypeRule)
{
    for (const auto& row : undoableOperations())
    {
        SCOPED_TRACE (row.name);
        // Reset by hand because restoreState leaves the types alone, and the row before may have
        // changed them. The restore below does empty the history, so each row can expect exactly
        // one step.
        params = { TovrelMode::lfo, TovrelMode::tovrel, TovrelMode::lfo, TovrelMode::tovrel };
        controller.restoreState (withGestures (10));
        const auto before = model();
        const auto modesBefore = params;
        const auto revision = controller.getRevision();
        const auto publishedBefore = published;
        const auto dirty = hostDirty;

        row.run (controller);

        ASSERT_EQ (controller.undoCount(), 1);
        EXPECT_EQ (newestUndoLabel(), row.label);
        // Either the state or the types may differ: "change type" leaves every drawing and
        // sequence as it was.
        EXPECT_TRUE (model() != before || params != modesBefore);
        EXPECT_EQ (controller.getRevision(), revision + 1);
        EXPECT_EQ (published, publishedBefore + 1);
        EXPECT_EQ (hostDirty, dirty + 1);
        EXPECT_EQ (params, row.typesAfter);

        ASSERT_TRUE (controller.swapWithHistory (true));
        EXPECT_EQ (model(), before);
        EXPECT_EQ (params, modesBefore);
    }
}

TEST_F (TovrelControllerTest, EveryOperationDuringAStrokeCommitsTheStrokeFirst)
{
    for (const auto& row : undoableOperations())
    {
        SCOPED_TRACE (row.name);
        // Engine 0 has to be Tovrel here, or the stroke would be refused and there would be
        // nothing to commit before the operation.
        params = { TovrelMode::tovrel, TovrelMode::tovrel, TovrelMode::lfo, TovrelMode::tovrel };
        controller.restoreState (withGestures (10));
        controller.setActiveTovrel (0);
        drawStroke (30);

        if (std::string (row.name) == "clear")
        {
            // A clear discards the stroke instead: it is about to be emptied anyway.
            row.run (controller);
            ASSERT_EQ (controller.undoCount(), 1);
            EXPECT_EQ (newestUndoLabel(), "Clear");
            EXPECT_FALSE (controller.getRecorder().isStrokeActive());
            continue;
        }

        row.run (controller);

        EXPECT_FALSE (controller.getRecorder().isStrokeActive());
        ASSERT_EQ (controller.undoCount(), 2);
        EXPECT_EQ (controller.getHistory().undoEntries()[0].label, "Draw Stroke");
        EXPECT_EQ (controller.getHistory().undoEntries()[1].label, row.label);

        // One undo takes back the operation and stops there. What remains is the 10 samples from
        // the restore plus the 31 that 30 ms of drawing added.
        ASSERT_TRUE (controller.swapWithHistory (true));
        EXPECT_EQ (model().drawings[0].gesture.size(), 10 + 31); // the stroke stays, the edit is gone
    }
}

TEST_F (TovrelControllerTest, StrokeWithMirrorBothFillsUpToTheLimitAsOneStep)
{
    controller.setActiveTovrel (1);
    controller.loadTovrelDrawing (TovrelDrawing { repeated (59000), {}, 16, 0 }, TovrelMode::tovrel, "Fill");
    const auto before = model();

    cursor.setPosition (0.2f, 0.3f);
    // 59000 samples leave room for 1000. The stroke takes 400, the Left/Right copy another 400,
    // and the Top/Bottom copy gets the last 200, so nothing is left for the copy mirrored both
    // ways.
    drawStroke (399, MirrorAxis::both); // 400 samples; three mirrors would need 1200 more
    controller.endStroke();

    const auto& g = model().drawings[1].gesture;
    ASSERT_EQ (g.size(), GestureData::maxSamples);
    const auto starts = g.strokeStartIndices();
    ASSERT_GE (starts.size(), 3u);
    // The stroke, its whole Left/Right copy, then as much of the Top/Bottom copy as fits.
    EXPECT_EQ (std::vector<int> (starts.end() - 3, starts.end()), (std::vector<int> { 59000, 59400, 59800 }));
    // The first sample of each copy shows its mirror: Left/Right turns x 0.2 into 0.8 and keeps y,
    // Top/Bottom keeps x and turns y 0.3 into 0.7.
    EXPECT_EQ (g.x[59400], 0.8f);
    EXPECT_EQ (g.y[59400], 0.3f);
    EXPECT_EQ (g.x[59800], 0.2f);
    EXPECT_EQ (g.y[59800], 0.7f);
    EXPECT_EQ (newestUndoLabel(), "Draw Stroke");

    ASSERT_TRUE (controller.swapWithHistory (true));
    EXPECT_EQ (model(), before);

    // The mirror setting belongs to its stroke only.
    drawStroke (9);
    controller.endStroke();
    EXPECT_EQ (model().drawings[1].gesture.size(), 59000 + 10);
}

TEST_F (TovrelControllerTest, StraightLines)
{
    controller.restoreState (TovrelState::makeDefault());
    // A line of one sample has no far end to reach, so it records the start point alone, marked as
    // a stroke of its own.
    controller.drawStraightLine ({ 0.2f, 0.4f }, { 0.8f, 0.9f }, 1, MirrorAxis::off);
    auto g = model().drawings[0].gesture;
    ASSERT_EQ (g.size(), 1);
    EXPECT_EQ (g.x[0], 0.2f);
    EXPECT_EQ (g.y[0], 0.4f);
    EXPECT_EQ (g.strokeStarts[0], 1);

    // Three samples put the middle one halfway, at 0.5 and 0.25. With the single sample from
    // before at index 0, the line takes 1 to 3 and its mirrored copy 4 to 6, so the copy starts at
    // x 1 and runs back to 0.
    controller.drawStraightLine ({ 0.0f, 0.0f }, { 1.0f, 0.5f }, 3, MirrorAxis::leftRight);
    g = model().drawings[0].gesture;
    ASSERT_EQ (g.size(), 1 + 3 + 3);
    EXPECT_EQ (g.strokeStartIndices(), (std::vector<int> { 0, 1, 4 }));
    EXPECT_EQ (g.x[2], 0.5f);
    EXPECT_EQ (g.y[2], 0.25f);
    EXPECT_EQ (g.x[4], 1.0f); // mirrored copy of the line only
    EXPECT_EQ (g.x[6], 0.0f);

    // Out-of-range ends are clamped; no samples at all records nothing.
    controller.drawStraightLine ({ -1.0f, 2.0f }, { 0.5f, 0.5f }, 2, MirrorAxis::off);
    EXPECT_EQ (model().drawings[0].gesture.x[7], 0.0f);
    EXPECT_EQ (model().drawings[0].gesture.y[7], 1.0f);
    const auto steps = controller.undoCount();
    controller.drawStraightLine ({ 0, 0 }, { 1, 1 }, 0, MirrorAxis::off);
    EXPECT_EQ (controller.undoCount(), steps);
}

TEST_F (TovrelControllerTest, PasteFillsOnlyTheRoomLeft)
{
    struct Row { const char* name; int existing; int expectedAdded; };
    const Row rows[] = { { "room for all", 59900, 100 }, { "room for ten", 59990, 10 }, { "full", 60000, 0 } };

    auto fragment = strokeOf (100, 0.5f, 0.001f);
    // Gives the fragment a second stroke from sample 50 on, to check that stroke starts inside a
    // pasted fragment survive the paste.
    fragment.strokeStarts[50] = 1;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto s = TovrelState::makeDefault();
        s.drawings[0].gesture = repeated (row.existing);
        controller.restoreState (s);

        controller.pasteGestureFragment (fragment, { 0.6f, -0.7f });

        const auto& g = model().drawings[0].gesture;
        ASSERT_EQ (g.size(), row.existing + row.expectedAdded);
        // A paste that finds no room must not leave an empty step behind. A partial paste still
        // counts as one step.
        EXPECT_EQ (controller.undoCount(), row.expectedAdded > 0 ? 1 : 0);

        if (row.expectedAdded > 0)
        {
            const auto first = (size_t) row.existing;
            // The first pasted sample must start a stroke, or the paste would be joined by a line
            // to whatever was drawn last.
            EXPECT_EQ (g.strokeStarts[first], 1);
            EXPECT_EQ (g.x[first], 1.0f); // 0.5 + 0.6 clamped
            EXPECT_EQ (g.y[first], 0.0f); // 0.5 - 0.7 clamped
        }

        if (row.expectedAdded == 100)
        {
            EXPECT_EQ (g.strokeStarts[(size_t) row.existing + 50], 1);
        }
    }
}

TEST_F (TovrelControllerTest, DeleteSplitsStrokesAndSkipsBadIndices)
{
    controller.restoreState (withGestures (10));
    // Of the three indices only 5 exists. Once it is removed, the old sample 6 moves to index 5
    // and is marked as a stroke start, so that no line is drawn across the gap. Ten samples in one
    // stroke become nine in two.
    controller.deleteGestureSamples ({ 5, -1, 99 });
    const auto& g = model().drawings[0].gesture;
    EXPECT_EQ (g.size(), 9);
    EXPECT_EQ (g.strokeStartIndices(), (std::vector<int> { 0, 5 }));
}

TEST_F (TovrelControllerTest, StraightenMovesInnerSamplesOntoTheChord)
{
    auto s = TovrelState::makeDefault();
    s.drawings[0].gesture = strokeOf (6, 0.0f, 0.2f); // x 0, 0.2 .. 1, y 0.5
    s.drawings[0].gesture.y[2] = 0.9f;
    s.drawings[0].gesture.y[5] = 0.0f;
    controller.restoreState (s);

    // The run goes from sample 1 at x 0.2 to sample 4 at x 0.8, both at y 0.5. The two samples
    // between are spread evenly along that chord, which brings sample 2 down from 0.9 to 0.5,
    // while the ends of the run stay where they are.
    controller.straightenStroke ({ 1, 4 });
    const auto& g = model().drawings[0].gesture;
    EXPECT_EQ (newestUndoLabel(), "Straighten Line");
    EXPECT_FLOAT_EQ (g.y[2], 0.5f);
    EXPECT_FLOAT_EQ (g.y[3], 0.5f);
    EXPECT_FLOAT_EQ (g.x[2], 0.4f);
    EXPECT_EQ (g.y[5], 0.0f); // outside the run

    // Already straight and even, too short, or outside the gesture: nothing, and no step.
    const auto steps = controller.undoCount();
    const auto after = model();
    // The gesture has 6 samples, so 5 is the last valid index. The runs are, in order: already
    // straight, without inner samples, starting before the gesture, ending after it, reversed, and
    // reversed with a start so large that adding 1 to it would overflow an int.
    for (const auto run : { GestureBend::Run { 1, 4 }, GestureBend::Run { 2, 3 }, GestureBend::Run { -1, 3 }, GestureBend::Run { 3, 6 }, GestureBend::Run { 4, 1 },
                            GestureBend::Run { std::numeric_limits<int>::max(), 3 } })
        controller.straightenStroke (run);
    EXPECT_EQ (controller.undoCount(), steps);
    EXPECT_EQ (model(), after);
}

TEST_F (TovrelControllerTest, GestureEditsPickTheirEngines)
{
    // Nothing to edit: no step.
    controller.restoreState (TovrelState::makeDefault());
    // The default gestures are empty, so the edit returns false both for all engines and for the
    // active one, and no step is recorded.
    EXPECT_FALSE (controller.editGesture (GestureEdits::Edit::FlipHorizontal, {}, true));
    EXPECT_FALSE (controller.editGesture (GestureEdits::Edit::FlipHorizontal, {}, false));
    EXPECT_FALSE (controller.editGesture (static_cast<GestureEdits::Edit> (9), {}, false));
    EXPECT_EQ (controller.undoCount(), 0);

    // All engines: only Tovrel engines with samples, all of their samples, in one step.
    auto s = TovrelState::makeDefault();
    s.drawings[0].gesture = strokeOf (5, 0.1f, 0.1f); // LFO engine
    s.drawings[1].gesture = strokeOf (5, 0.1f, 0.1f);
    s.drawings[3].gesture = strokeOf (3, 0.2f, 0.1f);
    controller.restoreState (s);

    EXPECT_TRUE (controller.editGesture (GestureEdits::Edit::Reverse, {}, true));
    EXPECT_EQ (controller.undoCount(), 1);
    EXPECT_EQ (newestUndoLabel(), "Reverse");
    // Engine 0 has samples but is an LFO engine, so an edit of all engines passes it by. Engines 1
    // and 3 change together in a single step.
    EXPECT_EQ (model().drawings[0].gesture, s.drawings[0].gesture);
    auto reversed = s.drawings[1].gesture;
    // An empty selection stands for all samples, so the expected gesture is built by naming all
    // five indices.
    GestureEdits::apply (reversed, { 0, 1, 2, 3, 4 }, GestureEdits::Edit::Reverse);
    EXPECT_EQ (model().drawings[1].gesture, reversed);
    EXPECT_NE (model().drawings[3].gesture, s.drawings[3].gesture);

    // A selection edits the active gesture only, even with allEngines.
    controller.setActiveTovrel (1);
    const auto others = model().drawings[3];
    // A selection holds sample indices of one gesture and would mean nothing in another, so it
    // overrides the request for all engines.
    EXPECT_TRUE (controller.editGesture (GestureEdits::Edit::FlipVertical, { 0, 1 }, true));
    EXPECT_EQ (newestUndoLabel(), "Flip Vertical");
    EXPECT_EQ (model().drawings[3], others);
}

TEST_F (TovrelControllerTest, ClearEmptiesWhatEachEnginePlays)
{
    auto s = withGestures (10);
    // Gives one engine a grid that differs from the default, so the check that clearing keeps the
    // grids cannot pass merely because they were reset.
    s.drawings[2].gridY = 8;
    controller.restoreState (s);

    // During a drag the engine the drag began on is cleared, whichever is active now.
    controller.setActiveTovrel (1);
    controller.beginLiveEdit();
    controller.setActiveTovrel (3);
    // Engine 1 is Tovrel, so its gesture goes and its wave stays, although engine 3 is the active
    // one by now.
    controller.clearDrawing (false);
    EXPECT_TRUE (model().drawings[1].gesture.empty());
    EXPECT_EQ (model().drawings[1].wave, s.drawings[1].wave);
    EXPECT_EQ (model().drawings[3], s.drawings[3]);
    controller.cancelLiveEdit();

    controller.clearDrawing (true);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        const auto& d = model().drawings[(size_t) i];
        // An LFO engine plays its wave and a Tovrel engine its gesture. Clearing empties that one
        // and keeps the other, so the hidden drawing is still there after a change of type.
        const auto lfo = params[(size_t) i] == TovrelMode::lfo;
        EXPECT_EQ (d.gesture.empty(), ! lfo);
        EXPECT_EQ (d.wave.empty(), lfo);
        EXPECT_EQ (d.gridX, s.drawings[(size_t) i].gridX);
        EXPECT_EQ (d.gridY, s.drawings[(size_t) i].gridY);
    }
}

// Fewer than 2 divisions divide nothing and are stored as 0, and values above 64 are stored as 64.
TEST_F (TovrelControllerTest, GridDivisionsAreBoundedAndUnchangedValuesRecordNothing)
{
    struct Row { int requested, stored; };
    const Row rows[] = { { 1, 0 }, { -7, 0 }, { 2, 2 }, { 64, 64 }, { 100, 64 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.requested);
        controller.setWaveGridX (row.requested);
        controller.setWaveGridY (row.requested);
        EXPECT_EQ (model().drawings[0].gridX, row.stored);
        EXPECT_EQ (model().drawings[0].gridY, row.stored);
    }

    const auto steps = controller.undoCount();
    controller.setWaveGridX (64);
    // The value is bounded first and compared afterwards. The 99 becomes 64, which is what the
    // last row left in place, so no step is recorded.
    controller.setWaveGridY (99);
    EXPECT_EQ (controller.undoCount(), steps);
}

TEST_F (TovrelControllerTest, TemplatesTakeTheGridsStepsAndSnapOnlyRandomOnes)
{
    // The number of steps follows gridX, and 16 is used when gridX is 0. Snapping needs both the
    // flag and a random template: the sine row asks for it and still gets its plain shape.
    struct Row { const char* name; ShapePreset preset; int gridX, gridY; bool snap; int steps; bool snapped; };
    const Row rows[] = {
        { "sine on the grid", ShapePreset::sine, 8, 0, true, 8, false },
        { "S&H without a grid", ShapePreset::sampleHold, 0, 4, true, 16, true },
        { "random ramps", ShapePreset::randomRamps, 12, 6, true, 12, true },
        { "random, snap off", ShapePreset::random, 10, 5, false, 10, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto s = TovrelState::makeDefault();
        s.drawings[0].gridX = row.gridX;
        s.drawings[0].gridY = row.gridY;
        controller.restoreState (s);

        controller.loadShapePreset (row.preset, 77, row.snap);

        // The same seed gives the same random shape, so the expected wave can be built here and
        // compared exactly.
        auto expected = WaveShape::makePreset (row.preset, 77, row.steps);
        if (row.snapped)
            expected = DiceSnap::snapWaveform (expected, row.gridX, row.gridY);
        EXPECT_EQ (model().drawings[0].wave, expected);
        EXPECT_EQ (model().drawings[0].gridX, row.gridX);
    }
}

// Copying an engine onto itself would change nothing, so it is treated like a number out of range:
// no step and no new revision.
TEST_F (TovrelControllerTest, OutOfRangeLanesAndEnginesAreIgnored)
{
    const auto before = model();
    controller.setLaneSequence (4, LaneSequence { 2 }, "Reset Sequence");
    controller.setLaneSequence (-1, LaneSequence { 2 }, "Reset Sequence");
    controller.copyEngine (1, 1);
    controller.copyEngine (-1, 2);
    controller.copyEngine (0, 4);
    EXPECT_EQ (model(), before);
    EXPECT_EQ (controller.undoCount(), 0);
    EXPECT_EQ (controller.getRevision(), 0);
}

TEST_F (TovrelControllerTest, CopyEngineTakesTheDrawingAndTheType)
{
    auto s = TovrelState::makeDefault();
    s.drawings[1] = TovrelDrawing { strokeOf (7), WaveShape ({ { 0.3f, 0.3f, 0.0f } }), 8, 2 };
    controller.restoreState (s);

    // Copies the whole drawing, grids included, together with the type. The bits name the target,
    // engine 2, as 0b0100, because that is the engine whose type changed.
    controller.copyEngine (1, 2);
    EXPECT_EQ (model().drawings[2], s.drawings[1]);
    EXPECT_EQ (params[2], TovrelMode::tovrel);
    EXPECT_EQ (controller.getHistory().undoEntries().back().point->modeChangeBits, 0b0100);

    controller.copyEngine (0, 1); // an LFO engine over a Tovrel one
    EXPECT_EQ (params[1], TovrelMode::lfo);

    // The two undos run in reverse order and give each target its own type back: engine 1 becomes
    // Tovrel again, then engine 2 LFO.
    controller.swapWithHistory (true);
    controller.swapWithHistory (true);
    EXPECT_EQ (model(), s);
    EXPECT_EQ (params[1], TovrelMode::tovrel);
    EXPECT_EQ (params[2], TovrelMode::lfo);
}

//==============================================================================
// Previews

namespace
{
struct PreviewRow
{
    const char* name;
    std::function<void (TovrelController&, int step)> preview;
};

// The step number feeds into the arguments of each row, so successive calls give different
// results, as during a real drag. Each row must have an effect on engine 0 with the 10 samples of
// withGestures.
std::vector<PreviewRow> previews()
{
    return {
        { "wave points", [] (TovrelController& c, int k) { c.previewWavePoints ({ { 0.1f * (float) k, 0.9f, 0.0f } }); } },
        { "lane sequence", [] (TovrelController& c, int k) { c.previewLaneSequence (1, LaneSequence { 2 + k }); } },
        { "pencil", [] (TovrelController& c, int k) { c.previewPencilStroke ({ { 0.2f, 0.1f * (float) k }, { 0.4f, 0.9f } }, false); } },
        { "place selection", [] (TovrelController& c, int k) { c.previewPlaceSelection ({ 0, 3 }, { { 0.9f, 0.1f * (float) k }, { 0.2f, 0.2f } }); } },
        { "erase", [] (TovrelController& c, int k) { c.previewErasedSamples ({ k, k + 1 }); } },
        { "bend line", [] (TovrelController& c, int k) { c.previewBendLine ({ 0, 9 }, { 0.0f, 0.1f * (float) k }, 1.5f); } },
        { "bend stroke", [] (TovrelController& c, int k) { c.previewBendStroke ({ 0, 9 }, { 0.0f, -0.1f * (float) k }, 1.5f); } },
        { "move line end", [] (TovrelController& c, int k) { c.previewMoveLineEnd ({ 9, 0 }, { 0.0f, 0.05f * (float) k }); } },
        { "move corner", [] (TovrelController& c, int k)
          {
              // The corner is described from the state captured at the start of the drag, not from
              // the model, which earlier previews have already moved. Each preview works from that
              // captured gesture, so the indices and the position have to match it.
              const auto& g = c.getLiveEdit()->drawings[(size_t) c.getLiveEditEngine()].gesture;
              c.previewMoveCorner ({ { 9 }, { { 0, 9, false, true } }, { g.x[9], g.y[9] } }, { 0.5f, 0.1f * (float) k }, 1.5f);
          } },
        // The engine card's roll of every engine, written by the card itself.
        { "card roll", [] (TovrelController& c, int k)
          {
              c.previewDrawings ([&c, k] (TovrelState& s)
                                 {
                                     // Reads the captured gestures and writes the current ones.
                                     // Each call therefore leaves out one sample of the original
                                     // and does not add to the losses of the call before. All four
                                     // engines change within one preview and so in one revision.
                                     for (size_t e = 0; e < s.drawings.size(); ++e)
                                         s.drawings[e].gesture = GestureSelection::withoutSamples (c.getLiveEdit()->drawings[e].gesture, { k });
                                 });
          } },
    };
}
} // namespace

TEST_F (TovrelControllerTest, PreviewsAreHeardAtOnceAndCommitAsOneStep)
{
    for (const auto& row : previews())
    {
        SCOPED_TRACE (row.name);
        controller.restoreState (withGestures (10));
        const auto before = model();
        controller.beginLiveEdit();

        for (int k = 1; k <= 3; ++k)
        {
            const auto revision = controller.getRevision();
            const auto publishedBefore = published;
            row.preview (controller, k);
            EXPECT_EQ (controller.getRevision(), revision + 1);
            EXPECT_EQ (published, publishedBefore + 1);
        }

        EXPECT_NE (model(), before);
        EXPECT_EQ (controller.undoCount(), 0);
        // The host hears nothing while the drag is open. The restore at the top of each round does
        // not dirty it either, so the count is still 0 here.
        EXPECT_EQ (hostDirty, 0);

        controller.commitLiveEdit ("Drag");
        ASSERT_EQ (controller.undoCount(), 1);
        EXPECT_EQ (newestUndoLabel(), "Drag");
        ASSERT_TRUE (controller.swapWithHistory (true));
        EXPECT_EQ (model(), before);
        // The commit above has raised the count, and the next round expects it to start from 0
        // again.
        hostDirty = 0;
    }
}

TEST_F (TovrelControllerTest, CancelledPreviewsRestoreTheCapturedState)
{
    for (const auto& row : previews())
    {
        SCOPED_TRACE (row.name);
        controller.restoreState (withGestures (10));
        const auto before = model();
        controller.beginLiveEdit();
        row.preview (controller, 1);
        row.preview (controller, 2);
        controller.cancelLiveEdit();
        EXPECT_EQ (model(), before);
        EXPECT_EQ (controller.undoCount(), 0);
    }
}

// These previews compute their result from the state captured when a drag begins. Without a drag
// there is no such state, so they must leave the model and the revision alone. previewLaneSequence
// is not in the list because it also works outside a drag.
TEST_F (TovrelControllerTest, DragOnlyPreviewsNeedAnOpenLiveEdit)
{
    controller.restoreState (withGestures (10));
    const auto before = model();
    const auto revision = controller.getRevision();

    controller.previewPencilStroke ({ { 0.2f, 0.2f }, { 0.4f, 0.9f } }, false);
    controller.previewPlaceSelection ({ 0 }, { { 0.9f, 0.9f } });
    controller.previewErasedSamples ({ 0 });
    controller.previewBendLine ({ 0, 9 }, { 0.0f, 0.1f }, 1.0f);
    controller.previewBendStroke ({ 0, 9 }, { 0.0f, 0.1f }, 1.0f);
    controller.previewMoveLineEnd ({ 9, 0 }, { 0.0f, 0.1f });
    controller.previewMoveCorner ({ { 9 }, { { 0, 9, false, true } }, { 0.1f, 0.5f } }, { 0.5f, 0.5f }, 1.0f);
    controller.previewDrawings ([] (TovrelState& s) { s.drawings[1].gesture = {}; });

    EXPECT_EQ (model(), before);
    EXPECT_EQ (controller.getRevision(), revision);
}

TEST_F (TovrelControllerTest, PreviewsRecomputeFromTheDragsStart)
{
    controller.restoreState (withGestures (10));
    const auto start = model().drawings[0].gesture;
    controller.beginLiveEdit();

    controller.previewErasedSamples ({ 2, 3 });
    // Erasing sample 7 after samples 2 and 3 leaves out only 7, because each preview starts again
    // from the captured gesture. An eraser that moves on must therefore pass all the samples it
    // has hit so far.
    controller.previewErasedSamples ({ 7 });
    EXPECT_EQ (model().drawings[0].gesture, GestureSelection::withoutSamples (start, { 7 }));

    // Indices -1 and 10 lie outside the gesture and are skipped along with their targets, while
    // the pairs around them still apply. The target 2, -1 is clamped to 1, 0. The size is 10 again
    // because the samples erased before are back.
    controller.previewPlaceSelection ({ 1, -1, 10, 4 }, { { 0.3f, 0.3f }, { 0, 0 }, { 0, 0 }, { 2.0f, -1.0f } });
    const auto& g = model().drawings[0].gesture;
    ASSERT_EQ (g.size(), 10);
    EXPECT_EQ (g.x[1], 0.3f);
    EXPECT_EQ (g.x[4], 1.0f);
    EXPECT_EQ (g.y[4], 0.0f);
    EXPECT_EQ (g.x[0], start.x[0]);

    const auto placed = model();
    // Two indices with one target cannot be paired, so the whole call is dropped and the previous
    // preview stays in place.
    controller.previewPlaceSelection ({ 1, 2 }, { { 0.5f, 0.5f } }); // lengths differ
    EXPECT_EQ (model(), placed);
    controller.cancelLiveEdit();
}

TEST_F (TovrelControllerTest, PencilReplacesTheWaveUnderItsSpan)
{
    auto s = TovrelState::makeDefault();
    s.drawings[0].wave = WaveShape ({ { 0.0f, 0.1f, 0.0f }, { 0.3f, 0.2f, 0.5f }, { 0.5f, 0.3f, 0.0f }, { 0.9f, 0.4f, 0.0f } });
    controller.restoreState (s);
    controller.beginLiveEdit();

    // A straight stroke from 0.6 back to 0.2: its two ends stand for it, the points between go.
    controller.previewPencilStroke ({ { 0.6f, 0.8f }, { 0.4f, 0.7f }, { 0.2f, 0.6f } }, false);
    const std::vector<Breakpoint> expected { { 0.0f, 0.1f, 0.0f }, { 0.2f, 0.6f, 0.0f }, { 0.6f, 0.8f, 0.0f }, { 0.9f, 0.4f, 0.0f } };
    EXPECT_EQ (model().drawings[0].wave.points(), expected);

    // A second stroke starts again from the wave as the drag began.
    controller.previewPencilStroke ({ { 0.95f, 1.0f }, { 1.0f, 1.0f } }, false);
    // All four points of the wave are back, including the two that the first stroke had covered,
    // and the two new ones join them.
    EXPECT_EQ (model().drawings[0].wave.size(), 4 + 2); // nothing lies under 0.95..1
    controller.cancelLiveEdit();
}

// The half to keep is decided by the stroke's first sample alone: 0.2 lies in the left half and
// 0.7 in the right. The second row ends at 0.45, across the middle, and still keeps the right
// half.
TEST_F (TovrelControllerTest, MirroredPencilKeepsTheHalfTheStrokeStartsIn)
{
    auto s = TovrelState::makeDefault();
    s.drawings[0].wave = WaveShape ({ { 0.0f, 0.1f, 0.0f }, { 0.9f, 0.4f, 0.3f } });
    controller.restoreState (s);

    struct Row { const char* name; float firstX; bool keepLeft; };
    const Row rows[] = { { "starts left", 0.2f, true }, { "starts right", 0.7f, false } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        controller.beginLiveEdit();
        const std::vector<juce::Point<float>> stroke { { row.firstX, 0.8f }, { 0.45f, 0.3f } };
        controller.previewPencilStroke (stroke, false);
        // The plain preview gives the wave before mirroring, and the second call starts from the
        // captured wave again. The comparison shows that the mirror is applied to the finished
        // wave, old points included, and not to the stroke alone.
        const auto plain = model().drawings[0].wave;
        controller.previewPencilStroke (stroke, true);

        EXPECT_EQ (model().drawings[0].wave, WaveShape (WaveMirror::symmetric (plain.points(), row.keepLeft)));
        controller.cancelLiveEdit();
    }
}

TEST_F (TovrelControllerTest, PencilOverAFullWaveFitsItsBudgetByCoarsening)
{
    // 256 points, none inside the stroke's span 0.5..0.52.
    std::vector<Breakpoint> full;
    // Puts 128 points below 0.43 and 128 from 0.6 upwards, so the stroke between them replaces
    // none and has to find room in a wave that is already full.
    for (int i = 0; i < 256; ++i)
        full.push_back ({ i < 128 ? (float) i / 300.0f : 0.6f + (float) (i - 128) / 400.0f, 0.5f, 0.0f });
    auto s = TovrelState::makeDefault();
    s.drawings[0].wave = WaveShape (full);
    ASSERT_EQ (s.drawings[0].wave.size(), 256);
    controller.restoreState (s);

    std::vector<juce::Point<float>> zigzag;
    // Samples that jump between 0 and 1 cannot be thinned without losing the shape, so the stroke
    // only fits if it is simplified far more coarsely than usual.
    for (int i = 0; i <= 20; ++i)
        zigzag.push_back ({ 0.5f + 0.001f * (float) i, i % 2 == 0 ? 0.0f : 1.0f });

    controller.beginLiveEdit();
    controller.previewPencilStroke (zigzag, false);

    const auto& points = model().drawings[0].wave.points();
    ASSERT_EQ (points.size(), 256u);
    // The first 254 kept points, then the stroke's two ends.
    for (size_t i = 0; i < 254; ++i)
        ASSERT_EQ (points[i < 128 ? i : i + 2], full[i]) << i;
    EXPECT_EQ (points[128], (Breakpoint { 0.5f, 0.0f, 0.0f }));
    EXPECT_EQ (points[129], (Breakpoint { 0.52f, 0.0f, 0.0f }));
    controller.cancelLiveEdit();
}

// Cached rolls belong to the drag they were made in. If one outlived it, the next drag could start
// from a shape rolled for a state that is gone, so each way of ending a drag has to clear the
// caches of all four engines.
TEST_F (TovrelControllerTest, EndingADragForgetsEveryEnginesDiceRolls)
{
    const auto rollAll = [this]
    {
        // Sets both keys for every engine, not just the one being dragged, so an ending that
        // clears only the active engine's cache fails.
        for (int i = 0; i < 4; ++i)
        {
            auto& cache = controller.getMorphCache (i);
            cache.gestureKey = DiceGenerator::MorphCache::GestureKey { 5 + i, DiceStyle::line };
            cache.waveKey = DiceGenerator::MorphCache::WaveKey { 9, DiceStyle::stepped, 8 };
        }
    };
    const auto nothingCached = [this]
    {
        for (int i = 0; i < 4; ++i)
            if (controller.getMorphCache (i).gestureKey.has_value() || controller.getMorphCache (i).waveKey.has_value())
                return false;
        return true;
    };

    struct Row { const char* name; std::function<void()> end; };
    // The second row commits without any change. No step is recorded in that case, but the caches
    // have to be cleared all the same.
    const Row rows[] = {
        { "commit", [this] { controller.previewLaneSequence (0, LaneSequence { 3 }); controller.commitLiveEdit ("Roll Dice"); } },
        { "commit of no change", [this] { controller.commitLiveEdit ("Roll Dice"); } },
        { "cancel", [this] { controller.cancelLiveEdit(); } },
        { "restore", [this] { controller.restoreState (TovrelState::makeDefault()); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        controller.beginLiveEdit();
        rollAll();
        row.end();
        EXPECT_TRUE (nothingCached());
    }
}
