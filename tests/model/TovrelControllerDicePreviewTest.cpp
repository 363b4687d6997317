/*
 * Checks the dice preview that runs while the user drags an amount. A drag opens with
 * beginLiveEdit, each preview rolls the selection again from the drawing as it was at that moment,
 * and commitLiveEdit or cancelLiveEdit closes it. During the drag a morph cache keeps what the
 * seed produced, and closing the drag empties it. Expected results come from calling
 * DiceSelectionRoll directly with a fresh cache, so the controller's own cache cannot hide an
 * error.
 */
#include "model/TovrelController.h"

#include "model/DiceSelectionRoll.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr std::int64_t seed = 20240611;

// Both ends are included, and the result is empty when last is below first.
std::vector<int> range (int first, int last)
{
    std::vector<int> v;
    for (int i = first; i <= last; ++i)
        v.push_back (i);
    return v;
}

// Engine 0 plays its wave, engine 1 its gesture: two diagonal strokes of 80 samples each.
class DicePreviewTest : public ::testing::Test
{
protected:
    DicePreviewTest()
    {
        controller.setHostDirtyCallback ([this] { ++hostDirty; });
        controller.setModeStore ([this] (int i) { return modes[(size_t) i]; },
                                 [this] (int i, TovrelMode m) { modes[(size_t) i] = m; });

        TovrelDrawing gestureDrawing;
        // Each stroke starts at i == 0, so samples 0 and 80 are the stroke starts. The second
        // stroke lies 0.4 higher than the first.
        for (int stroke = 0; stroke < 2; ++stroke)
            for (int i = 0; i < 80; ++i)
                gestureDrawing.gesture.append (0.1f + 0.01f * (float) i, 0.2f + 0.4f * (float) stroke + 0.003f * (float) i, i == 0);

        TovrelDrawing waveDrawing;
        waveDrawing.wave = WaveShape ({ { 0, 0.2f, 0 }, { 0.25f, 0.7f, 0 }, { 0.5f, 0.4f, 0 }, { 0.75f, 0.9f, 0 }, { 1, 0.3f, 0 } });
        waveDrawing.gridX = 8;
        waveDrawing.gridY = 4;

        controller.loadTovrelDrawing (waveDrawing, TovrelMode::lfo, "Load");
        // Each load goes to the active engine, so the switch has to sit between the two. Engine 1
        // stays active, and tests that do not switch work on the gesture.
        controller.setActiveTovrel (1);
        controller.loadTovrelDrawing (gestureDrawing, TovrelMode::tovrel, "Load");
    }

    // Returns a reference into the live state, so a test that needs an earlier drawing must copy
    // it before the next roll.
    const TovrelDrawing& drawing (int engine) const { return controller.getDrawingState().drawings[(size_t) engine]; }

    std::vector<int> roll (float amount, const std::vector<int>& selection, DiceSnap::Settings snap = {}, DiceStyle style = DiceStyle::mix)
    {
        return controller.previewDiceRollSelection (amount, seed, selection, style, snap, 0);
    }

    // The members used by the callbacks are declared before the controller: members are built in
    // this order and destroyed in reverse, so they exist for as long as the controller does.
    std::array<TovrelMode, 4> modes { TovrelMode::lfo, TovrelMode::tovrel, TovrelMode::lfo, TovrelMode::tovrel };
    int published = 0, hostDirty = 0;
    LiveCursor cursor;
    TovrelController controller { cursor, [this] { ++published; }, [] { return 0.0; } };

    // Runs 10..49 and 85..119, inside the two strokes.
    const std::vector<int> twoRuns = [] {
        // The gap from 50 to 84 contains the stroke start at 80, so neither run crosses from one
        // stroke into the other.
        auto v = range (10, 49);
        const auto second = range (85, 119);
        v.insert (v.end(), second.begin(), second.end());
        return v;
    }();
};
} // namespace

TEST_F (DicePreviewTest, WithoutADragNothingChangesOrIsPublished)
{
    const auto before = controller.getDrawingState();
    const auto revision = controller.getRevision();
    const auto publishes = published;

    for (const auto engine : { 0, 1 })
    {
        controller.setActiveTovrel (engine);
        // Read after the switch, because switching engines itself raises the revision and
        // publishes.
        const auto revisionNow = controller.getRevision();
        const auto publishesNow = published;
        EXPECT_EQ (roll (0.8f, { 1, 2, 3 }), (std::vector<int> { 1, 2, 3 }));
        EXPECT_EQ (controller.getRevision(), revisionNow);
        EXPECT_EQ (published, publishesNow);
    }

    EXPECT_EQ (controller.getDrawingState(), before);
    EXPECT_GT (controller.getRevision(), revision); // the engine switches only
    EXPECT_GT (published, publishes);
    EXPECT_FALSE (controller.getMorphCache (1).gestureKey.has_value());
}

TEST_F (DicePreviewTest, GestureRollChangesOnlyTheSelectedRunsAndCommitsAsOneStep)
{
    // A copy, since the live drawing is about to change under the reference.
    const auto start = drawing (1);
    const auto waveEngine = drawing (0);
    const auto steps = controller.undoCount();

    controller.beginLiveEdit();
    // The amounts go up and then down, so a roll that built on the previous step would end
    // somewhere else than a single roll at 0.5.
    for (const auto amount : { 0.2f, 0.9f, 0.5f })
    {
        const auto revision = controller.getRevision();
        const auto publishes = published;
        EXPECT_EQ (roll (amount, twoRuns), twoRuns);
        EXPECT_EQ (controller.getRevision(), revision + 1);
        EXPECT_EQ (published, publishes + 1);
    }

    // Every step starts from the drag's start, so the last one alone decides the result.
    DiceGenerator::MorphCache fresh;
    EXPECT_EQ (drawing (1).gesture, DiceSelectionRoll::rollGestureSelection (start.gesture, twoRuns, 0.5f, seed, DiceStyle::mix, {}, fresh));

    auto changedSamples = 0;
    for (int i = 0; i < start.gesture.size(); ++i)
    {
        const auto k = (size_t) i;
        const auto same = juce::exactlyEqual (drawing (1).gesture.x[k], start.gesture.x[k])
                          && juce::exactlyEqual (drawing (1).gesture.y[k], start.gesture.y[k]);
        // These bounds repeat twoRuns; change them together.
        const auto selected = (i >= 10 && i <= 49) || (i >= 85 && i <= 119);
        if (! selected)
        {
            EXPECT_TRUE (same) << i;
        }
        changedSamples += same ? 0 : 1;
    }
    // The runs hold 40 + 35 = 75 samples. The limit is lower because a selected sample may end up
    // exactly where it was.
    EXPECT_GT (changedSamples, 60);
    EXPECT_EQ (drawing (1).gesture.strokeStarts, start.gesture.strokeStarts);
    EXPECT_EQ (drawing (0), waveEngine);

    const auto dirty = hostDirty;
    controller.commitLiveEdit ("Roll Dice");
    // Three previews add one undo entry between them, and the host is told once, at the commit.
    EXPECT_EQ (controller.undoCount(), steps + 1);
    EXPECT_EQ (controller.getHistory().undoEntries().back().label, "Roll Dice");
    EXPECT_EQ (hostDirty, dirty + 1);
    EXPECT_FALSE (controller.getMorphCache (1).gestureKey.has_value());

    // One step back through the history must undo the whole drag, not just its last preview.
    ASSERT_TRUE (controller.swapWithHistory (true));
    EXPECT_EQ (drawing (1), start);
}

TEST_F (DicePreviewTest, CancelPutsTheStartBack)
{
    const auto before = controller.getDrawingState();
    const auto steps = controller.undoCount();

    controller.beginLiveEdit();
    roll (0.7f, twoRuns);
    // Without a real change here, the comparison after the cancel would prove nothing.
    ASSERT_NE (controller.getDrawingState(), before);

    const auto revision = controller.getRevision();
    controller.cancelLiveEdit();
    EXPECT_EQ (controller.getDrawingState(), before);
    // Putting the start back is a change of its own and raises the revision, but it leaves no undo
    // entry.
    EXPECT_EQ (controller.getRevision(), revision + 1);
    EXPECT_EQ (controller.undoCount(), steps);
    EXPECT_FALSE (controller.getMorphCache (1).gestureKey.has_value());
}

TEST_F (DicePreviewTest, OneDragRollsItsFirstRunOnceAndTheOthersAfreshFromSeedPlusRun)
{
    controller.beginLiveEdit();
    roll (0.6f, twoRuns);
    // Copied because the next roll overwrites the live gesture, which second below only refers to.
    const auto first = drawing (1).gesture;

    // If the second step composed run 0 again, it would not see this stand-in.
    auto& cache = controller.getMorphCache (1);
    ASSERT_TRUE (cache.gestureKey.has_value());
    EXPECT_EQ (cache.gestureMorph, (DiceGenerator::GestureMorph { DiceComposer::compose (seed, DiceStyle::mix) }));
    // Only the morph is replaced. The key still matches the seed, so the next roll takes this one
    // from the cache instead of composing again.
    cache.gestureMorph = { DiceComposer::compose (seed + 1000, DiceStyle::line) };

    roll (0.6f, twoRuns);
    const auto& second = drawing (1).gesture;

    auto run0Differs = false;
    for (int i = 14; i <= 45; ++i) // run 0 without its leads
        run0Differs = run0Differs || ! juce::exactlyEqual (second.x[(size_t) i], first.x[(size_t) i])
                      || ! juce::exactlyEqual (second.y[(size_t) i], first.y[(size_t) i]);
    EXPECT_TRUE (run0Differs);

    // Run 1, inside the second stroke, comes from seed + 1 both times.
    for (int i = 85; i <= 119; ++i)
    {
        EXPECT_EQ (second.x[(size_t) i], first.x[(size_t) i]) << i;
        EXPECT_EQ (second.y[(size_t) i], first.y[(size_t) i]) << i;
    }
}

TEST_F (DicePreviewTest, SnapAppliesOnlyWhenOnWithAGrid)
{
    controller.beginLiveEdit();
    roll (0.6f, twoRuns);
    // The unsnapped roll serves as the baseline for all rows: each roll in the drag starts from
    // the same drawing with the same seed and amount, so only the snap differs.
    const auto free = drawing (1).gesture;

    struct Row
    {
        const char* name;
        DiceSnap::Settings snap;
        bool snaps;
    };

    // Snapping needs the switch on and a grid above 0 on at least one axis; the last row has a
    // grid on y alone.
    const Row rows[] {
        { "off", { false, 8, 8 }, false },
        { "grids 0", { true, 0, 0 }, false },
        { "grids below 0", { true, -1, -8 }, false },
        { "on 8 by 8", { true, 8, 8 }, true },
        { "y on 3", { true, 0, 3 }, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        roll (0.6f, twoRuns, row.snap);

        // Samples outside the two runs keep their free values, so snapping must not touch the rest
        // of the gesture.
        auto expected = free;
        if (row.snaps)
        {
            for (int i = 10; i <= 49; ++i)
            {
                expected.x[(size_t) i] = DiceSnap::roundToGrid (expected.x[(size_t) i], row.snap.gridX);
                expected.y[(size_t) i] = DiceSnap::roundToGrid (expected.y[(size_t) i], row.snap.gridY);
            }
            for (int i = 85; i <= 119; ++i)
            {
                expected.x[(size_t) i] = DiceSnap::roundToGrid (expected.x[(size_t) i], row.snap.gridX);
                expected.y[(size_t) i] = DiceSnap::roundToGrid (expected.y[(size_t) i], row.snap.gridY);
            }
            // Makes sure the grid really moves something, otherwise a roll that ignored the snap
            // would pass too.
            EXPECT_NE (expected, free);
        }

        EXPECT_EQ (drawing (1).gesture, expected);
    }
}

TEST_F (DicePreviewTest, WaveRollReturnsTheRolledPointsAndCommitsAsOneStep)
{
    // The switch comes before beginLiveEdit, so that the drag works on the wave engine.
    controller.setActiveTovrel (0);
    const auto start = drawing (0);
    const auto gestureBefore = start.gesture;
    const auto steps = controller.undoCount();

    controller.beginLiveEdit();
    DiceSnap::Settings snap;
    snap.waveSnap = true;
    const auto rolledSelection = controller.previewDiceRollSelection (0.8f, seed, { 1, 2, 3 }, DiceStyle::polygon, snap, 0);

    DiceGenerator::MorphCache fresh;
    const auto expected = DiceSelectionRoll::rollWaveSelection (start, { 1, 2, 3 }, 0.8f, seed, DiceStyle::polygon, snap, 0, fresh);
    EXPECT_EQ (drawing (0).wave, expected.wave);
    // The caller gets back the selection for the rolled points and should carry on with it, as the
    // indices passed in belong to the old points.
    EXPECT_EQ (rolledSelection, expected.selection);
    EXPECT_FALSE (rolledSelection.empty());
    EXPECT_NE (drawing (0).wave, start.wave);
    // The drawing also holds a gesture, which a wave roll must leave as it was.
    EXPECT_EQ (drawing (0).gesture, gestureBefore);

    // The drawing's grid (8) gives the steps, polygon rolls as line.
    ASSERT_TRUE (controller.getMorphCache (0).waveKey.has_value());
    // The fixture sets gridX to 8 and gridY to 4, so the step count in the key comes from the x
    // grid.
    EXPECT_EQ (*controller.getMorphCache (0).waveKey, (DiceGenerator::MorphCache::WaveKey { seed, DiceStyle::line, 8 }));

    controller.commitLiveEdit ("Roll Dice");
    EXPECT_EQ (controller.undoCount(), steps + 1);
    EXPECT_EQ (controller.getHistory().undoEntries().back().label, "Roll Dice");
    EXPECT_FALSE (controller.getMorphCache (0).waveKey.has_value());

    ASSERT_TRUE (controller.swapWithHistory (true));
    EXPECT_EQ (drawing (0), start);
}
