/*
 * Checks the view settings kept as properties of the processor's state tree: their defaults, which
 * stored values are accepted, and their way through a save and a load. The small readers
 * (WaveSnap, GestureGrid, DiceStyles and others) take a tree and fall back to a default when a
 * property is absent or not usable. ViewSettings writes the same properties through typed setters,
 * so the tests compare both sides over one tree. A load must leave the settings as the loaded
 * state has them, including those it lacks.
 */
#include "model/GestureMirror.h"
#include "model/WaveMirror.h"
#include "ui/support/ProcessorFixture.h"
#include "ui/canvas/DiceStyles.h"
#include "ui/canvas/GestureGrid.h"
#include "ui/canvas/ShowAllEngines.h"
#include "ui/canvas/WaveSnap.h"

#include <gtest/gtest.h>

namespace
{
using namespace UiTest;

// An en dash and a multiplication sign in UTF-8, the characters the grid button puts between and
// in place of its numbers.
const juce::String dash { juce::CharPointer_UTF8 ("\xe2\x80\x93") };
const juce::String times { juce::CharPointer_UTF8 ("\xc3\x97") };

class CardViewSettings : public ProcessorFixture
{
};

TEST_F (CardViewSettings, AFreshInstanceReadsTheDefaultsWithoutCreatingProperties)
{
    const auto& tree = stateTree();
    // Reading must not write. The count taken here also catches a property created under a name
    // that is not in the list at the end of the test.
    const auto before = tree.getNumProperties();

    EXPECT_FALSE (ShowAllEngines::read (tree));
    EXPECT_TRUE (WaveSnap::read (tree));
    EXPECT_FALSE (WaveMirror::read (tree));
    EXPECT_EQ (GestureGrid::read (tree), (GestureGridSetting { false, 0, 0 }));
    EXPECT_EQ (GestureGrid::buttonText (GestureGrid::read (tree)), "Off");
    EXPECT_EQ (DiceStyles::read (tree), DiceStyle::mix);
    EXPECT_EQ (GestureMirror::read (tree), MirrorAxis::off);

    EXPECT_EQ (tree.getNumProperties(), before);
    for (const auto* id : { "showAllEngines", "waveSnap", "gestureSnap", "gestureGridX", "gestureGridY", "diceStyle" })
        EXPECT_FALSE (tree.hasProperty (id)) << id;
}

TEST (GestureGrid, KeepsOnlyTheOfferedDivisions)
{
    struct Row
    {
        const char* name;
        juce::var x, y;
        GestureGridSetting expected;
        juce::String text;
    };

    // A count that is not offered, such as 5, 1, 48 or a negative one, becomes 0 rather than the
    // nearest offered count, and 0 is shown as a dash. With both at 0 the button says "Off" even
    // though snapping is stored as on.
    const Row rows[] = {
        { "five and eight", 5, 8, { true, 0, 8 }, dash + times + "8" },
        { "four and eight", 4, 8, { true, 4, 8 }, "4" + times + "8" },
        { "sixteen and none", 16, 0, { true, 16, 0 }, "16" + times + dash },
        { "negative, one", -4, 1, { true, 0, 0 }, "Off" },
        { "beyond the menu", 48, 64, { true, 0, 0 }, "Off" },
        { "largest offered", 32, 2, { true, 32, 2 }, "32" + times + "2" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        juce::ValueTree tree ("state");
        tree.setProperty (GestureGrid::snapID(), true, nullptr);
        tree.setProperty (GestureGrid::gridXID(), row.x, nullptr);
        tree.setProperty (GestureGrid::gridYID(), row.y, nullptr);

        const auto grid = GestureGrid::read (tree);
        EXPECT_EQ (grid, row.expected);
        EXPECT_EQ (GestureGrid::buttonText (grid), row.text);
    }

    // Only the X count is set here, without the snap property: the divisions are read whether or
    // not snapping is on.
    for (const auto n : GestureGrid::divisionChoices)
    {
        juce::ValueTree tree ("state");
        tree.setProperty (GestureGrid::gridXID(), n, nullptr);
        EXPECT_EQ (GestureGrid::read (tree).xDivisions, n) << "every offered count is kept";
    }
}

// The comparison minds upper and lower case, so "curves" falls back to mix. A number is not taken
// as an index into the styles either: 4 gives mix as well.
TEST (DiceStyles, MatchesTheStoredNameExactly)
{
    const std::pair<juce::var, DiceStyle> rows[] = {
        { "Stepped", DiceStyle::stepped }, { "Line", DiceStyle::line },     { "Mix", DiceStyle::mix },
        { "Polygon", DiceStyle::polygon }, { "Curves", DiceStyle::curves }, { "curves", DiceStyle::mix },
        { "", DiceStyle::mix },            { 4, DiceStyle::mix },
    };

    for (const auto& [stored, style] : rows)
    {
        juce::ValueTree tree ("state");
        tree.setProperty (DiceStyles::propertyID(), stored, nullptr);
        EXPECT_EQ (DiceStyles::read (tree), style) << stored.toString();
    }
}

TEST_F (CardViewSettings, ComeBackWithTheHostStateAndDefaultWhenTheStateLacksThem)
{
    TovrelLfoProcessor plain; // its state holds none of the settings
    juce::MemoryBlock withoutSettings;
    plain.getStateInformation (withoutSettings);

    // Both values are the opposite of their defaults, so a setting lost on the way would show.
    stateTree().setProperty (ShowAllEngines::propertyID(), true, nullptr);
    stateTree().setProperty (WaveSnap::propertyID(), false, nullptr);
    juce::MemoryBlock withSettings;
    proc().getStateInformation (withSettings);

    TovrelLfoProcessor restored;
    restored.setStateInformation (withSettings.getData(), static_cast<int> (withSettings.getSize()));
    EXPECT_TRUE (ShowAllEngines::read (restored.getParameterTree().state));
    EXPECT_FALSE (WaveSnap::read (restored.getParameterTree().state));

    // Loaded into the instance that has just taken the other values: properties missing from a
    // state must go back to their defaults, not keep what the previous state left.
    restored.setStateInformation (withoutSettings.getData(), static_cast<int> (withoutSettings.getSize()));
    EXPECT_FALSE (ShowAllEngines::read (restored.getParameterTree().state));
    EXPECT_TRUE (WaveSnap::read (restored.getParameterTree().state));
}
// Writes through ViewSettings, checks the raw properties in the tree, then saves and loads them
// into a second instance. The property names and the texts "Top/Bottom" and "Curves" are spelled
// out because saved states contain them: renaming one would make existing states read as defaults.
TEST_F (CardViewSettings, TypedSettingsStoreWhatTheReadersReadAndFollowARestoredTree)
{
    auto& view = proc().getViewSettings();
    view.setShowAllEngines (true);
    view.setWaveSnap (false);
    view.setWaveMirror (true);
    view.setGestureGrid ({ true, 4, 8 });
    view.setGestureMirror (MirrorAxis::topBottom);
    view.setDiceStyle (DiceStyle::curves);
    view.setFolded (ViewSettings::Fold::playCard, true);

    // The stored names and types are the saved state's, so a setting written here reads back
    // everywhere the tree is read, in this version and the ones before it.
    const auto& tree = stateTree();
    // The type is checked apart from the value, since the cast to bool below would also accept a
    // number.
    EXPECT_TRUE (tree["showAllEngines"].isBool());
    EXPECT_TRUE (static_cast<bool> (tree["showAllEngines"]));
    EXPECT_FALSE (static_cast<bool> (tree["waveSnap"]));
    EXPECT_TRUE (static_cast<bool> (tree["waveMirror"]));
    EXPECT_TRUE (tree["gestureGridX"].isInt());
    EXPECT_EQ (static_cast<int> (tree["gestureGridY"]), 8);
    EXPECT_EQ (tree["gestureMirror"].toString(), "Top/Bottom");
    EXPECT_EQ (tree["diceStyle"].toString(), "Curves");
    EXPECT_TRUE (static_cast<bool> (tree["playCardFolded"]));
    EXPECT_FALSE (tree.hasProperty ("tovrelCardFolded")) << "only what was written is stored";

    juce::MemoryBlock saved;
    proc().getStateInformation (saved);
    TovrelLfoProcessor restored;
    // Taken before the load and used again after it, so the settings object has to look the tree
    // up at each read. One that held on to the first tree would go on giving the defaults.
    const auto& restoredView = restored.getViewSettings();
    EXPECT_FALSE (restoredView.showAllEngines());

    // A state load replaces the tree; the settings read the new one.
    restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_TRUE (restoredView.showAllEngines());
    EXPECT_FALSE (restoredView.waveSnap());
    EXPECT_TRUE (restoredView.waveMirror());
    EXPECT_EQ (restoredView.gestureGrid(), (GestureGridSetting { true, 4, 8 }));
    EXPECT_EQ (restoredView.gestureMirror(), MirrorAxis::topBottom);
    EXPECT_EQ (restoredView.diceStyle(), DiceStyle::curves);
    EXPECT_TRUE (restoredView.isFolded (ViewSettings::Fold::playCard));
    // The two folds are stored apart: folding the play card leaves the engine card open.
    EXPECT_FALSE (restoredView.isFolded (ViewSettings::Fold::engineCard));
}
} // namespace
