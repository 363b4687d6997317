/*
 * Tests the card's Dice and Morph controls by comparing the drawings they leave with ones worked
 * out directly from the model's generators. A drag is a press, one or more amounts and a release;
 * the press draws a seed, which the tests read back to compute the expected result. The style,
 * Show all and snap settings live in the state tree, while undo steps and the engines' drawings
 * are read from the controller. Together the tests cover clicks, keys, selections, grids, several
 * engines at once and the style menus.
 */
#include "CardFixture.h"
#include "model/DiceGenerator.h"
#include "model/DiceSnap.h"
#include "model/DiceWaveGenerator.h"
#include "model/MorphCache.h"
#include "model/Morpher.h"
#include "params/ParamIDs.h"
#include "ui/canvas/DiceStyles.h"
#include "ui/canvas/ShowAllEngines.h"
#include "ui/canvas/WaveSnap.h"

namespace
{
using namespace UiTest;

// Starts with a fixed random seed and a free-running rate of 1 Hz, so that the expected gestures
// have a known length of 1000 samples. The helpers below either drive the controls or compute the
// expected drawings without them.
class DiceControlsTest : public CardFixture
{
protected:
    DiceControlsTest()
    {
        // The seeds drawn by later presses follow from this one, so a failure can be repeated.
        card->getDice().setRandomSeedForTests (77);
        setPlain (ParamIDs::timing, 0.0f); // free
        setPlain (ParamIDs::rate, 1.0f);   // one second: 1000 samples
    }

    DiceControls& dice() { return card->getDice(); }
    const TovrelDrawing& drawingOf (int e) { return controller().getDrawingState().drawings[(size_t) e]; }

    // One whole drag with a single amount. The press must come first, because an amount without an
    // open drag leaves the drawing as it is.
    void roll (float amount)
    {
        dice().dicePress();
        dice().diceAmount (amount);
        dice().diceRelease();
    }

    // Writes the stored name directly, as a loaded setting would be. The button's text is not
    // refreshed here, so tests that read it call updateDiceStyleButtonText() afterwards. The null
    // argument means no undo manager records the change.
    void setStyle (const juce::String& stored) { stateTree().setProperty (DiceStyles::propertyID(), stored, nullptr); }

    // The mixing the other engines' seeds go through, written out step by step.
    static std::int64_t mixedSeed (std::int64_t seed, int engine)
    {
        // Adding 1 to the engine index keeps engine 0 from using the plain seed: it adds the
        // constant once, engine 3 four times. The sums and products are meant to overflow, which
        // is well defined for unsigned types but not for signed ones, hence the casts.
        std::uint64_t z = (std::uint64_t) seed + (std::uint64_t) (engine + 1) * std::uint64_t { 0x9E3779B97F4A7C15ull };
        z ^= z >> 30;
        z *= 0xBF58476D1CE4E5B9ull;
        z ^= z >> 27;
        z *= 0x94D049BB133111EBull;
        z ^= z >> 31;
        return (std::int64_t) z;
    }

    // The fresh cache makes the expected gesture depend on the arguments alone, not on anything
    // the card rolled earlier.
    static GestureData rolledGesture (std::int64_t seed, DiceStyle style, float amount, int n)
    {
        DiceGenerator::MorphCache cache;
        return DiceGenerator::gestureAt (cache.gestureFor (seed, style), amount, n);
    }

    // A stepped target is blended from the wave the drag started on, so callers must save that
    // wave before rolling. For other targets the start is ignored and the amount alone shapes the
    // result.
    static WaveShape rolledWave (std::int64_t seed, DiceStyle style, int steps, const WaveShape& start, float amount)
    {
        DiceGenerator::MorphCache cache;
        const auto& target = cache.waveformFor (seed, style, steps);
        return target.stepped ? DiceGenerator::steppedWaveformAt (target, start, amount)
                              : DiceGenerator::waveformAt (target, amount);
    }
};

// Checks that buttons and keys give the same results: the Dice button and N roll at 1.0, the Morph
// button and B morph at 0.4.
TEST_F (DiceControlsTest, AClickRollsAtFullStrengthAndMorphsAtPointFourAsDoTheKeys)
{
    drawOnEmptyTovrel();
    Mouse (card->getDice().diceButton).click ({ 10.0f, 10.0f });
    const auto seed = dice().getDiceSeed();
    EXPECT_EQ (activeGesture(), rolledGesture (seed, DiceStyle::mix, 1.0f, 1000));
    EXPECT_EQ (newestUndoLabel(), "Roll Dice");

    // Copied before the click, since the expected morph is computed from the gesture as it was
    // then.
    const auto before = activeGesture();
    Mouse (card->getDice().morphButton).click ({ 10.0f, 10.0f });
    EXPECT_EQ (activeGesture(), Morpher::morphGesture (before, 0.4f, dice().getMorphSeed()));
    EXPECT_EQ (newestUndoLabel(), "Morph");

    // Each press draws a new seed, so a second click evolves the first.
    const auto morphed = activeGesture();
    const auto firstMorphSeed = dice().getMorphSeed();
    ASSERT_TRUE (card->keyPressedForTools (juce::KeyPress ('b')));
    EXPECT_NE (dice().getMorphSeed(), firstMorphSeed);
    EXPECT_EQ (activeGesture(), Morpher::morphGesture (morphed, 0.4f, dice().getMorphSeed()));

    ASSERT_TRUE (card->keyPressedForTools (juce::KeyPress ('n')));
    EXPECT_EQ (activeGesture(), rolledGesture (dice().getDiceSeed(), DiceStyle::mix, 1.0f, 1000));
    EXPECT_EQ (newestUndoLabel(), "Roll Dice");
}

// The length is the loop time in milliseconds. At 1 Hz a loop takes 1000 ms, and a bar of four
// beats at 120 BPM takes 4 * 60 / 120 = 2 s, so 2000 samples. At 0.01 Hz the loop would be 100000
// samples, but 60000 is expected: long loops are capped.
TEST_F (DiceControlsTest, ARolledGestureLastsOneLoopAtOneSamplePerMillisecond)
{
    struct Row
    {
        const char* name;
        bool synced;
        float rateHz;
        int loopLength;
        double tempo;
        int samples;
    };

    const Row rows[] {
        { "free at 1 Hz", false, 1.0f, 12, 120.0, 1000 },
        { "free at the lowest rate", false, 0.01f, 12, 120.0, 60000 },
        { "one bar of 4/4 at 120 BPM", true, 1.0f, 12, 120.0, 2000 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        drawOnEmptyTovrel();
        setPlain (ParamIDs::timing, row.synced ? 1.0f : 0.0f);
        setPlain (ParamIDs::rate, row.rateHz);
        setPlain (ParamIDs::loopLength, (float) row.loopLength);
        // The tempo matters to the synced row; in the free rows the rate sets the length.
        setTempo (row.tempo, 4.0);

        roll (0.7f);
        EXPECT_EQ (activeGesture().size(), row.samples);
    }
}

// The engine being dragged rolls with the drawn seed itself, and the others with that seed mixed
// with their index, so the engines differ while one seed still reproduces the whole roll. The four
// results are recorded as one undo step.
TEST_F (DiceControlsTest, ShowAllRollsEveryEngineByItsOwnTypeOnMixedSeeds)
{
    // Engines 0 and 2 are LFOs, 1 and 3 Tovrels; the drag starts on engine 2.
    controller().setTovrelMode (0, TovrelMode::lfo);
    controller().setTovrelMode (1, TovrelMode::tovrel);
    controller().setTovrelMode (2, TovrelMode::lfo);
    controller().setTovrelMode (3, TovrelMode::tovrel);
    controller().setActiveTovrel (2);
    setMode (TovrelMode::lfo);
    stateTree().setProperty (ShowAllEngines::propertyID(), true, nullptr);
    stateTree().setProperty (WaveSnap::propertyID(), false, nullptr);
    // Set while engine 2 is active, so 8 is the step count expected for engine 2. Engine 0 is
    // expected to use the gridX stored in its own drawing.
    controller().setWaveGridX (8);
    // The drawings before the roll supply the start waves and engine 0's grid for the expected
    // values.
    const auto start = controller().getDrawingState();

    const int undo = controller().undoCount();
    roll (0.6f);
    EXPECT_EQ (controller().undoCount(), undo + 1);
    const auto seed = dice().getDiceSeed();

    EXPECT_EQ (drawingOf (2).wave, rolledWave (seed, DiceStyle::mix, 8, start.drawings[2].wave, 0.6f));
    EXPECT_EQ (drawingOf (0).wave, rolledWave (mixedSeed (seed, 0), DiceStyle::mix, start.drawings[0].gridX,
                                               start.drawings[0].wave, 0.6f));
    EXPECT_EQ (drawingOf (1).gesture, rolledGesture (mixedSeed (seed, 1), DiceStyle::mix, 0.6f, 1000));
    EXPECT_EQ (drawingOf (3).gesture, rolledGesture (mixedSeed (seed, 3), DiceStyle::mix, 0.6f, 1000));

    // Without Show all only the drag's engine rolls.
    stateTree().setProperty (ShowAllEngines::propertyID(), false, nullptr);
    // Taken again after the first roll, so that the second is compared with what the first one
    // left.
    const auto others = controller().getDrawingState();
    roll (0.6f);
    for (int e : { 0, 1, 3 })
        EXPECT_EQ (drawingOf (e), others.drawings[(size_t) e]) << e;
    EXPECT_NE (drawingOf (2).wave, others.drawings[2].wave);
}

// Curves exists only for LFOs and Polygon only for Tovrels. When the stored style is not offered
// by the current type, the button and the roll use a neighbour: Curves becomes Tovrel
// (DiceStyle::mix), and Polygon becomes Line.
TEST_F (DiceControlsTest, EachTypeRollsTheOtherTypesOnlyStyleAsItsNeighbour)
{
    setStyle ("Curves");
    card->updateDiceStyleButtonText();
    EXPECT_EQ (card->getDice().diceStyleButton.getButtonText(), "Tovrel");
    EXPECT_TRUE (card->getDice().diceButton.getTooltip().contains ("in the Tovrel style"));
    drawOnEmptyTovrel();
    roll (1.0f);
    EXPECT_EQ (activeGesture(), rolledGesture (dice().getDiceSeed(), DiceStyle::mix, 1.0f, 1000));

    setMode (TovrelMode::lfo);
    // The stored name was not replaced while the Tovrel mode showed its neighbour, so Curves is
    // back as soon as the type offers it.
    EXPECT_EQ (card->getDice().diceStyleButton.getButtonText(), "Curves");
    setStyle ("Polygon");
    card->updateDiceStyleButtonText();
    EXPECT_EQ (card->getDice().diceStyleButton.getButtonText(), "Line");
    EXPECT_TRUE (card->getDice().diceStyleButton.getTooltip().startsWith ("Dice style (Line): Line (straight segments)"));

    stateTree().setProperty (WaveSnap::propertyID(), false, nullptr);
    controller().setWaveGridX (0);
    const auto start = drawingOf (controller().getActiveIndex()).wave;
    roll (1.0f);
    // No grid and no Step column count: 16 steps.
    EXPECT_EQ (controller().getState().drawing.wave, rolledWave (dice().getDiceSeed(), DiceStyle::line, 16, start, 1.0f));

    setStyle ("Stepped");
    // The line roll has just changed the wave, and a stepped roll builds on the wave it starts
    // from, so the start is read again.
    const auto steppedStart = controller().getState().drawing.wave;
    roll (1.0f);
    const auto stepped = controller().getState().drawing.wave;
    EXPECT_EQ (stepped, rolledWave (dice().getDiceSeed(), DiceStyle::stepped, 16, steppedStart, 1.0f));
    // Guards the check above: if 8 and 16 steps gave the same wave, the comparison would say
    // nothing about the step count.
    EXPECT_NE (stepped, rolledWave (dice().getDiceSeed(), DiceStyle::stepped, 8, steppedStart, 1.0f));
}

// A selection takes precedence over Show all: the roll stays within the active engine although the
// setting is on. The indices are held as the roll selection from press to release and are empty
// again afterwards.
TEST_F (DiceControlsTest, WithASelectionOnlyTheDragsEngineChangesAndTheSelectionComesBack)
{
    setMode (TovrelMode::lfo);
    stateTree().setProperty (ShowAllEngines::propertyID(), true, nullptr);
    // Five points, of which the two inner ones at 0.25 and 0.5 are selected. The first and last
    // stay outside the selection, which the morph check at the end relies on.
    controller().setWavePoints ({ { 0.0f, 0.2f, 0.0f }, { 0.25f, 0.8f, 0.0f }, { 0.5f, 0.3f, 0.0f }, { 0.75f, 0.6f, 0.0f },
                                  { 1.0f, 0.2f, 0.0f } },
                                "Set");
    card->syncFromController();
    card->waveEditor.syncSelecting ({ 1, 2 });
    ASSERT_EQ (card->waveEditor.selectTool.selected, std::vector<int> ({ 1, 2 }));
    const auto before = controller().getDrawingState();
    const int active = controller().getActiveIndex();

    dice().dicePress();
    EXPECT_EQ (dice().getRollSelection(), std::vector<int> ({ 1, 2 }));
    dice().diceAmount (1.0f);
    dice().diceRelease();

    for (int e = 0; e < 4; ++e)
    {
        if (e != active)
        {
            EXPECT_EQ (drawingOf (e), before.drawings[(size_t) e]) << e;
        }
    }
    EXPECT_NE (drawingOf (active).wave, before.drawings[(size_t) active].wave);
    EXPECT_FALSE (card->waveEditor.selectTool.selected.empty());
    EXPECT_TRUE (dice().getRollSelection().empty());

    // A morph of the selection keeps the first and last points where they were.
    card->waveEditor.syncSelecting ({ 1, 2 });
    const auto rolled = drawingOf (active).wave;
    dice().morphPress();
    dice().morphAmount (1.0f);
    dice().morphRelease();
    const auto& morphed = drawingOf (active).wave.points();
    ASSERT_EQ (morphed.size(), rolled.points().size());
    EXPECT_EQ (morphed.front(), rolled.points().front());
    EXPECT_EQ (morphed.back(), rolled.points().back());
    EXPECT_EQ (newestUndoLabel(), "Morph");
}

// Of 100 samples, 40 to 59 are selected. The test compares the gesture with a morph of the whole
// drawing on the same seed: outside the run nothing moves, in its middle the samples move the full
// way, and at its two ends they move less, so no jump appears at the joins.
TEST_F (DiceControlsTest, AGestureSelectionMorphsOnlyItsSamplesEasedWhereTheyJoinTheRest)
{
    std::vector<juce::Point<float>> points;
    for (int i = 0; i < 100; ++i)
        points.push_back ({ 0.1f + 0.008f * (float) i, 0.5f });
    setGesture (points);
    std::vector<int> selected;
    for (int i = 40; i < 60; ++i)
        selected.push_back (i);
    card->gesturePad.selectTool.selected = selected;
    const auto before = activeGesture();

    dice().morphPress();
    dice().morphAmount (1.0f);
    // Read before the release: the drag already changes the drawing while it is open.
    const auto& g = activeGesture();
    const auto full = Morpher::morphGesture (before, 1.0f, dice().getMorphSeed());

    // Both ends of the gesture and the two samples just outside the run. They must match exactly,
    // as an untouched sample has no rounding error.
    for (int i : { 0, 39, 60, 99 })
        EXPECT_EQ (juce::Point<float> (g.x[(size_t) i], g.y[(size_t) i]), juce::Point<float> (before.x[(size_t) i], before.y[(size_t) i])) << i;
    EXPECT_EQ (g.x[50], full.x[50]); // the middle of the run moves all the way
    const auto moved = [&] (int i) { return std::hypot (g.x[(size_t) i] - before.x[(size_t) i], g.y[(size_t) i] - before.y[(size_t) i]); };
    const auto fullMove = [&] (int i) { return std::hypot (full.x[(size_t) i] - before.x[(size_t) i], full.y[(size_t) i] - before.y[(size_t) i]); };
    // Samples 40 and 59 are the first and last of the run, where the easing is strongest.
    EXPECT_LT (moved (40), fullMove (40));
    EXPECT_LT (moved (59), fullMove (59));

    dice().morphRelease();
    EXPECT_EQ (card->gesturePad.selectTool.selected, selected);
}

// Two drags that leave the drawing alone, one with amount 0 and one with no amount, must not add
// undo steps. Otherwise an undo would seem to do nothing.
TEST_F (DiceControlsTest, ADragThatChangesNothingRecordsNoStepAndUndoLastRollStepsBack)
{
    setGesture ({ { 0.2f, 0.2f }, { 0.4f, 0.5f }, { 0.6f, 0.3f } });
    const int undo = controller().undoCount();
    dice().morphPress();
    dice().morphAmount (0.0f);
    dice().morphRelease();
    EXPECT_EQ (controller().undoCount(), undo);

    dice().dicePress();
    dice().diceRelease();
    EXPECT_EQ (controller().undoCount(), undo);

    const auto before = activeGesture();
    roll (1.0f);
    ASSERT_NE (activeGesture(), before);

    // The menu item undoes the roll just made: the gesture is the earlier one and the count is
    // back at its value before the roll, so the roll was a single step.
    Mouse (card->getDice().diceButton).down ({ 10.0f, 10.0f }, right);
    auto menu = takeMenu();
    const auto* undoItem = findItem (menu.menu, "Undo last roll");
    ASSERT_NE (undoItem, nullptr);
    EXPECT_TRUE (undoItem->isEnabled);
    menu.choose (undoItem->itemID);
    EXPECT_EQ (activeGesture(), before);
    EXPECT_EQ (controller().undoCount(), undo);

    // A step or release with no drag open only resyncs.
    dice().diceAmount (1.0f);
    dice().morphAmount (1.0f);
    dice().diceRelease();
    EXPECT_EQ (activeGesture(), before);
}

TEST_F (DiceControlsTest, TheStyleMenusListTheModesStylesAndAPickChangesOnlyTheStyle)
{
    // Joins the item texts with commas and marks a ticked one with an asterisk, as in
    // "Line*,Curves". Entries with id 0, such as separators, and section headers are left out, so
    // they need separate checks.
    const auto texts = [] (const juce::PopupMenu& menu)
    {
        juce::StringArray t;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID != 0 && ! it.getItem().isSectionHeader)
                t.add (it.getItem().text + (it.getItem().isTicked ? "*" : ""));
        return t.joinIntoString (",");
    };

    clickAsUser (card->getDice().diceStyleButton);
    auto menu = takeMenu();
    EXPECT_EQ (menu.target, &card->getDice().diceStyleButton);
    EXPECT_EQ (texts (menu.menu), "Tovrel*,Polygon,Line,Stepped");

    Mouse (card->getDice().diceButton).down ({ 10.0f, 10.0f }, right);
    auto diceMenu = takeMenu();
    EXPECT_EQ (texts (diceMenu.menu), "Undo last roll,Tovrel*,Polygon,Line,Stepped");
    EXPECT_NE (findItem (diceMenu.menu, "Style"), nullptr);

    const auto drawings = controller().getDrawingState();
    const int undo = controller().undoCount();
    // Picking a style stores its name and updates the button, but the drawings and the undo count
    // stay as they were until the next roll.
    diceMenu.choose (findItem (diceMenu.menu, "Polygon")->itemID);
    EXPECT_EQ (stateTree().getProperty (DiceStyles::propertyID()).toString(), "Polygon");
    EXPECT_EQ (card->getDice().diceStyleButton.getButtonText(), "Polygon");
    EXPECT_EQ (controller().getDrawingState(), drawings);
    EXPECT_EQ (controller().undoCount(), undo);

    setMode (TovrelMode::lfo);
    Mouse (card->getDice().diceStyleButton).down ({ 5.0f, 5.0f }, right);
    // Polygon is still stored, so the LFO menu ticks its neighbour Line.
    EXPECT_EQ (texts (takeMenu().menu), "Line*,Curves,Stepped,Hybrid");

    // The Morph menu holds only its undo item.
    Mouse (card->getDice().morphButton).down ({ 10.0f, 10.0f }, right);
    EXPECT_EQ (texts (takeMenu().menu), "Undo last morph");

    // A pick arriving after the card is gone changes nothing.
    clickAsUser (card->getDice().diceStyleButton);
    menu = takeMenu();
    // The captured menu outlives the card. Its answer must find the card gone and leave the stored
    // style at Polygon.
    card.reset();
    menu.choose (findItem (menu.menu, "Curves")->itemID);
    EXPECT_EQ (stateTree().getProperty (DiceStyles::propertyID()).toString(), "Polygon");
}
} // namespace
