#include "model/TovrelController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace
{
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
    TovrelControllerTest()
    {
        controller.setHostDirtyCallback ([this] { ++hostDirty; });
        controller.setModeStore ([this] (int i) { return params[(size_t) i]; },
                                 [this] (int i, TovrelMode m) { params[(size_t) i] = m; ++modeWrites; });
    }

    const TovrelState& model() const { return controller.getDrawingState(); }

    std::vector<juce::String> undoLabels() const
    {
        std::vector<juce::String> labels;
        for (const auto& e : controller.getHistory().undoEntries())
            labels.push_back (e.label);
        return labels;
    }

    juce::String newestUndoLabel() const
    {
        const auto& q = controller.getHistory().undoEntries();
        return q.empty() ? juce::String() : q.back().label;
    }

    void setGridX (int engineGrid) { controller.applyTovrelEdit ("Grid", [=] (TovrelDrawing& d) { d.gridX = engineGrid; }); }

    // Holds the pen down for `ms` milliseconds on the active engine.
    void drawStroke (double ms, MirrorAxis mirror = MirrorAxis::off)
    {
        ASSERT_TRUE (controller.beginStroke (mirror));
        now.store (now.load() + ms);
        controller.getRecorder().hiResTimerCallback();
    }

    std::array<TovrelMode, 4> params { TovrelMode::lfo, TovrelMode::tovrel, TovrelMode::lfo, TovrelMode::tovrel };
    int published = 0, hostDirty = 0, modeWrites = 0;
    LiveCursor cursor;
    std::atomic<double> now { 0.0 };
    TovrelController controller { cursor, [this] { ++published; }, [this] { return now.load(); } };
};
} // namespace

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
    EXPECT_EQ (&view.drawing, &model().drawings[0]);
    EXPECT_EQ (&view.wave, &model().drawings[0].wave);
    EXPECT_EQ (&view.sequences, &model().sequences);
}

TEST_F (TovrelControllerTest, ModesFallBackToTheControllerUnlessBothAccessorsAreSet)
{
    EXPECT_EQ (controller.getTovrelMode (2), TovrelMode::lfo);
    EXPECT_EQ (controller.getTovrelMode (-5), TovrelMode::lfo);   // clamped to 0
    EXPECT_EQ (controller.getTovrelMode (9), TovrelMode::tovrel); // clamped to 3

    controller.setModeStore ([this] (int i) { return params[(size_t) i]; }, {});
    EXPECT_EQ (controller.getTovrelMode (0), TovrelMode::tovrel);
    controller.setTovrelMode (0, TovrelMode::lfo);
    EXPECT_EQ (controller.getTovrelMode (0), TovrelMode::lfo);
    EXPECT_EQ (modeWrites, 0);
}

TEST_F (TovrelControllerTest, HistoryKeepsTheLast64StepsWithTheirLabels)
{
    for (int i = 1; i <= 65; ++i)
        controller.applyTovrelEdit ("Edit " + juce::String (i), [i] (TovrelDrawing& d) { d.gridY = i; });

    ASSERT_EQ (controller.undoCount(), 64);
    const auto labels = undoLabels();
    EXPECT_EQ (labels.front(), "Edit 2");
    EXPECT_EQ (labels.back(), "Edit 65");
    EXPECT_EQ (hostDirty, 65);

    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE (controller.swapWithHistory (true));

    EXPECT_EQ (model().drawings[0].gridY, 1); // edit 1 itself can no longer be undone
    const auto revision = controller.getRevision();
    const auto publishedBefore = published;
    EXPECT_FALSE (controller.swapWithHistory (true));
    EXPECT_EQ (controller.getRevision(), revision);
    EXPECT_EQ (published, publishedBefore);

    // The labels travelled to the redo queue: the next redo is the oldest step kept.
    ASSERT_EQ (controller.redoCount(), 64);
    EXPECT_EQ (controller.getHistory().redoEntries().back().label, "Edit 2");
    EXPECT_EQ (controller.getHistory().redoEntries().front().label, "Edit 65");
}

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
    struct Snapshot { TovrelState state; std::array<TovrelMode, 4> modes; };
    std::vector<Snapshot> seen { { model(), params } };

    controller.applyTovrelEdit ("Set Wave", [] (TovrelDrawing& d) { d.wave.setPoints ({ { 0.0f, 0.3f, 0.5f }, { 0.5f, 0.9f, -0.2f } }); });
    seen.push_back ({ model(), params });

    controller.setTovrelMode (1, TovrelMode::lfo);
    seen.push_back ({ model(), params });
    EXPECT_EQ (newestUndoLabel(), "Change Type");
    EXPECT_EQ (controller.getHistory().undoEntries().back().point->modeChangeBits, 0b0010);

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

TEST_F (TovrelControllerTest, UndoOfADrawingStepLeavesTypesSetSinceByTheHost)
{
    setGridX (5);
    params[0] = TovrelMode::tovrel; // host automation of the type parameter
    const auto writes = modeWrites;

    ASSERT_TRUE (controller.swapWithHistory (true));
    EXPECT_EQ (params[0], TovrelMode::tovrel);
    EXPECT_EQ (modeWrites, writes);
    EXPECT_EQ (model().drawings[0].gridX, 16);
}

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
    controller.previewLaneSequence (0, LaneSequence { 2 });
    const auto revision = controller.getRevision();
    const auto changedModel = model();

    controller.commitLiveEdit ("Edit Sequence");
    controller.cancelLiveEdit();

    EXPECT_EQ (model(), changedModel);
    EXPECT_EQ (controller.getRevision(), revision);
    EXPECT_EQ (controller.undoCount(), 0);
}

TEST_F (TovrelControllerTest, PreviewOfALaneOutsideTheFourIsIgnored)
{
    const auto before = model();
    controller.previewLaneSequence (4, LaneSequence { 2 });
    controller.previewLaneSequence (-1, LaneSequence { 2 });
    EXPECT_EQ (model(), before);
    EXPECT_EQ (controller.getRevision(), 0);
}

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

    controller.commitLiveEdit ("Move Point");
    EXPECT_EQ (controller.undoCount(), 0);
    EXPECT_EQ (model(), restored);
}

TEST_F (TovrelControllerTest, AudibilityAndVisibilityTellListenersWithoutSteps)
{
    CountingListener listener;
    controller.addListener (&listener);

    EXPECT_FALSE (controller.setAudibility ({ 0, 0 }));
    EXPECT_EQ (controller.getRevision(), 0);

    EXPECT_TRUE (controller.setAudibility ({ 0b0001, 0b0011 }));
    EXPECT_EQ (controller.getAudibleMask(), 0b0010);
    EXPECT_EQ (controller.getRevision(), 1);
    EXPECT_EQ (listener.audibilityChanges, 1);

    controller.setHiddenMask (0b1000);
    controller.setHiddenMask (0b1000);
    EXPECT_EQ (controller.getHiddenMask(), 0b1000);
    EXPECT_EQ (listener.visibilityChanges, 1);
    EXPECT_EQ (controller.getRevision(), 2);

    EXPECT_EQ (published, 0);
    EXPECT_EQ (hostDirty, 0);
    EXPECT_EQ (controller.undoCount(), 0);
    controller.removeListener (&listener);
}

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
    EXPECT_FALSE (controller.beginStroke (MirrorAxis::off)); // engine 0 is LFO

    controller.setActiveTovrel (1);
    GestureData full;
    for (int i = 0; i < GestureData::maxSamples; ++i)
        full.append (0.5f, 0.5f, i == 0);
    controller.applyTovrelEdit ("Fill", [&] (TovrelDrawing& d) { d.gesture = full; });

    EXPECT_FALSE (controller.beginStroke (MirrorAxis::off));
    EXPECT_FALSE (controller.getRecorder().isStrokeActive());
    controller.endStroke();
    controller.swapWithHistory (true);
    EXPECT_EQ (controller.redoCount(), 1);
    EXPECT_EQ (controller.getHistory().redoEntries().back().label, "Fill"); // no "Draw Stroke" in between
}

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

TEST_F (TovrelControllerTest, StrokeThatFillsTheGestureCommitsThroughTheAsyncUpdate)
{
    controller.setActiveTovrel (1);
    GestureData nearlyFull;
    for (int i = 0; i < GestureData::maxSamples - 10; ++i)
        nearlyFull.append (0.5f, 0.5f, i == 0);
    controller.applyTovrelEdit ("Fill", [&] (TovrelDrawing& d) { d.gesture = nearlyFull; });

    drawStroke (500);
    EXPECT_EQ (controller.undoCount(), 1);
    controller.getRecorder().handleUpdateNowIfNeeded();

    ASSERT_EQ (controller.undoCount(), 2);
    EXPECT_EQ (newestUndoLabel(), "Draw Stroke");
    EXPECT_EQ (model().drawings[1].gesture.size(), GestureData::maxSamples);
    controller.endStroke(); // the pen going up later adds nothing
    EXPECT_EQ (controller.undoCount(), 2);
}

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
