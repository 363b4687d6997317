/*
 * Checks how the header loads presets from its menu, steps through them, picks one at random and
 * starts over from Init. Every load leaves a record for the active engine in loadedPresets, and
 * the key in that record is where the next step starts from. Factory and user presets of the
 * engine's type form one ring, factory first, and a key that is missing or not found means
 * starting from an end of it. User presets come from files in a test folder, which the tests write
 * and delete as they go.
 */
#include "HeaderFixture.h"

#include "params/ParamIDs.h"
#include "platform/SystemOpen.h"
#include "ui/card/PresetsMenu.h"

#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
class HeaderPresetsTest : public PresetFolderFixture
{
protected:
    HeaderPresetsTest()
    {
        // Init gives the even engines the LFO type, as the last test shows. Setting all of them to
        // one type here gives the stepping tests a single known list to walk.
        for (int e = 0; e < TovrelController::numEngines; ++e)
            controller().setTovrelMode (e, TovrelMode::tovrel);
    }

    // The opener is replaced through a static call, so an empty one is put back before other tests
    // run.
    ~HeaderPresetsTest() override { SystemOpen::replaceOpenerForTests ({}); }

    int active() { return controller().getActiveIndex(); }
    // Looks up the record by the engine active at the time of the call, so it has to be called
    // afresh after the active engine changes.
    const std::optional<HeaderBar::LoadedPreset>& loaded() { return header.loadedPresets[(size_t) active()]; }
    // The stand-by text keeps "no record" apart from an Init record, which exists but has an empty
    // key.
    juce::String loadedKey() { return loaded().has_value() ? loaded()->key : juce::String ("(none)"); }

    // The empty first argument leaves user presets out, so the result does not depend on what a
    // test has written to its folder.
    static std::vector<const FactoryLibrary::Preset*> factoryOf (const juce::String& section)
    {
        return PresetsMenu::presetsOf ({}, section);
    }
};
} // namespace

TEST_F (HeaderPresetsTest, LoadingIsOneUndoStepThatSetsTheTypeAndTellsTheEditor)
{
    // An LFO preset on an engine of the Tovrel type, so the load has to change the type as well as
    // the drawing. Both still make one undo step.
    const auto& wave = *factoryOf ("LFOs").front();
    std::vector<TovrelMode> modesReported;
    header.onModeChanged = [&] (TovrelMode m) { modesReported.push_back (m); };

    header.loadPreset (wave);

    EXPECT_EQ (controller().getTovrelMode (active()), TovrelMode::lfo);
    EXPECT_EQ (controller().undoCount(), 1);
    EXPECT_EQ (controller().getHistory().undoEntries().back().label, "Load " + wave.name);
    ASSERT_TRUE (loaded().has_value());
    EXPECT_EQ (loaded()->key, PresetsMenu::keyOf (wave));
    EXPECT_EQ (loaded()->name, wave.name);
    EXPECT_EQ (loaded()->category, wave.category);
    // The record keeps the drawing as it was loaded. After the undo below the engine's drawing
    // differs from it, and the button shows the edited dot.
    EXPECT_EQ (loaded()->drawing, controller().getDrawingState().drawings[(size_t) active()]);
    EXPECT_EQ (header.presetsButton.getButtonText(), wave.name);
    EXPECT_TRUE (header.presetsButton.isPulsing());
    EXPECT_EQ (modesReported, std::vector<TovrelMode> { TovrelMode::lfo });
    EXPECT_EQ (notices, juce::StringArray (wave.name + ": " + wave.hint));

    // Undo takes the drawing back but not the record, so the name shows as edited.
    header.undoButton.onClick();
    EXPECT_EQ (loaded()->key, PresetsMenu::keyOf (wave));
    EXPECT_TRUE (header.presetsButton.hasEditedDot());

    // A user preset without a description, and a shape that does not read.
    writeUserPreset ("Mine", "Mine", TovrelMode::tovrel);
    const auto user = UserPresets::read (userFolder());
    header.loadPreset (user.front());
    EXPECT_EQ (notices[notices.size() - 1], "Mine: your preset.");

    auto broken = user.front();
    // A shape that cannot be read has to leave everything alone: no undo step, the record still on
    // "User/Mine", and no third notice.
    broken.shape = "not json";
    const int steps = controller().undoCount();
    header.loadPreset (broken);
    EXPECT_EQ (controller().undoCount(), steps);
    EXPECT_EQ (loadedKey(), "User/Mine");
    EXPECT_EQ (notices.size(), 2);
}

TEST_F (HeaderPresetsTest, MenuIdsPickFactoryAndUserPresetsAndTheLastItems)
{
    // Written in reverse order, so that "A line" coming first below shows the list is sorted and
    // not kept in order of writing.
    writeUserPreset ("b", "B wave", TovrelMode::lfo);
    writeUserPreset ("a", "A line", TovrelMode::tovrel);
    header.showPresetsMenu();
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (menus.back().target, &header.presetsButton);

    juce::Array<int> topIds;

    // Walks the top level only, without going into submenus. Entries with id 0, such as
    // separators, cannot be chosen and are passed over.
    for (juce::PopupMenu::MenuItemIterator it (menus.back().menu); it.next();)
        if (it.getItem().itemID != 0)
            topIds.add (it.getItem().itemID);

    EXPECT_EQ (topIds.getFirst(), (int) HeaderBar::initItem);
    EXPECT_EQ (topIds[topIds.size() - 2], (int) HeaderBar::savePresetItem);
    EXPECT_EQ (topIds.getLast(), (int) HeaderBar::openUserFolderItem);

    // The user ids index the list read when the menu opened, even after its file is gone.
    userFolder().getChildFile ("a.json").deleteFile();
    choose (PresetsMenu::firstUserItem);
    EXPECT_EQ (loadedKey(), "User/A line");

    choose (PresetsMenu::firstFactoryItem);
    EXPECT_EQ (loadedKey(), PresetsMenu::keyOf (FactoryLibrary::presets().front()));

    const int steps = controller().undoCount();

    // JUCE reports 0 when a menu is dismissed. The others match no loadable item, and the
    // unchanged undo count shows that nothing was loaded.
    for (const int id : { 0, -1, 97, 10002, 9004 })
        choose (id);

    EXPECT_EQ (controller().undoCount(), steps) << "dismissal, placeholder and unknown ids load nothing";

    juce::StringArray opened;
    // Records the path and claims success, so no real file browser opens during the test.
    SystemOpen::replaceOpenerForTests ([&] (const juce::String& path) { opened.add (path); return true; });
    // Removing the folder first makes the check below meaningful: choosing the item has to create
    // it again.
    userFolder().deleteRecursively();
    choose (HeaderBar::openUserFolderItem);
    EXPECT_TRUE (userFolder().isDirectory()) << "the folder is made before it is opened";
    EXPECT_EQ (opened, juce::StringArray (userFolder().getFullPathName()));
}

TEST_F (HeaderPresetsTest, StepsWalkThePresetsOfTheActiveTypeAndWrap)
{
    const auto tovrels = factoryOf ("Tovrels");
    const auto lfos = factoryOf ("LFOs");

    struct Row
    {
        const char* name;
        const FactoryLibrary::Preset* from; // nullptr: nothing loaded
        int direction;
        juce::String expected;
    };

    // In a list of n presets, next goes from n - 1 to 0 and previous from 0 to n - 1. With nothing
    // loaded, next takes the first and previous the last. A direction below 1 counts as previous,
    // so 0 goes from index 3 to index 2.
    const Row rows[] {
        { "nothing loaded, next", nullptr, 1, PresetsMenu::keyOf (*tovrels.front()) },
        { "nothing loaded, previous", nullptr, -1, PresetsMenu::keyOf (*tovrels.back()) },
        { "next from the last wraps", tovrels.back(), 1, PresetsMenu::keyOf (*tovrels.front()) },
        { "previous from the first wraps", tovrels.front(), -1, PresetsMenu::keyOf (*tovrels.back()) },
        { "next in the middle", tovrels[3], 1, PresetsMenu::keyOf (*tovrels[4]) },
        { "zero counts as previous", tovrels[3], 0, PresetsMenu::keyOf (*tovrels[2]) },
        { "an LFO loaded walks the LFOs", lfos[5], 1, PresetsMenu::keyOf (*lfos[6]) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Loading sets the engine's type and leaves a record, so both are reset for each row;
        // otherwise a row would start from where the last one ended.
        controller().setTovrelMode (active(), TovrelMode::tovrel);
        header.loadedPresets = {};

        if (row.from != nullptr)
            header.loadPreset (*row.from);

        header.stepPreset (row.direction);
        EXPECT_EQ (loadedKey(), row.expected);
        // Direction 0 flashes the back button too, in keeping with the way it steps.
        EXPECT_TRUE ((row.direction < 1 ? header.backButton : header.nextButton).isFlashing());
    }

    // A type changed by hand after a load starts at that type's first.
    header.loadPreset (*tovrels[2]);
    controller().setTovrelMode (active(), TovrelMode::lfo);
    header.stepPreset (1);
    EXPECT_EQ (loadedKey(), PresetsMenu::keyOf (*lfos.front()));
}

TEST_F (HeaderPresetsTest, UserPresetsFollowTheFactoryAndEqualNamesArePassed)
{
    const auto tovrels = factoryOf ("Tovrels");
    // Two files with the same name inside give the same key, "User/Twin". The ring ends in: last
    // factory preset, Twin, Twin, Zed.
    writeUserPreset ("Twin", "Twin", TovrelMode::tovrel, 0.2f);
    writeUserPreset ("Twin 2", "Twin", TovrelMode::tovrel, 0.4f);
    writeUserPreset ("Zed", "Zed", TovrelMode::tovrel);

    header.stepPreset (-1);
    EXPECT_EQ (loadedKey(), "User/Zed") << "previous with nothing loaded takes the last user preset";

    header.stepPreset (-1);
    EXPECT_EQ (loadedKey(), "User/Twin");
    header.stepPreset (-1);
    EXPECT_EQ (loadedKey(), PresetsMenu::keyOf (*tovrels.back())) << "back out of the run of equal keys";

    // Stepping finds its place by key. If next simply took the entry after the first match, it
    // would land on the second Twin, whose key leads back to the first, and Zed would never be
    // reached.
    header.stepPreset (1);
    EXPECT_EQ (loadedKey(), "User/Twin");
    header.stepPreset (1);
    EXPECT_EQ (loadedKey(), "User/Zed") << "forward out of the run of equal keys";
    header.stepPreset (1);
    EXPECT_EQ (loadedKey(), PresetsMenu::keyOf (*tovrels.front()));

    // A file removed since: the key is not found, so next starts at the first.
    header.stepPreset (-1);
    userFolder().getChildFile ("Zed.json").deleteFile();
    header.stepPreset (1);
    EXPECT_EQ (loadedKey(), PresetsMenu::keyOf (*tovrels.front()));
}

TEST_F (HeaderPresetsTest, RandomNeverRepeatsTheLoadedPreset)
{
    header.loadRandomPreset();
    ASSERT_TRUE (loaded().has_value());
    EXPECT_FALSE (header.randomButton.isFlashing()) << "only the key flashes it";

    juce::StringArray seen;

    // Each draw is compared with the one just before it, so a single repeat fails the test. The
    // count of different keys afterwards rules out a choice that only swaps between a few presets.
    for (int i = 0; i < 200; ++i)
    {
        const auto before = loadedKey();
        header.loadRandomPreset();
        ASSERT_NE (loadedKey(), before);
        ASSERT_TRUE (loadedKey().isNotEmpty());
        seen.addIfNotAlreadyThere (loadedKey());
        ASSERT_EQ (controller().getTovrelMode (active()), TovrelMode::tovrel) << "only presets of the engine's type";
    }

    EXPECT_GT (seen.size(), 20);
}

TEST_F (HeaderPresetsTest, TheStepKeysWorkOnlyWithoutModifiers)
{
    // Twelve combinations, four modifiers by three keys, and afterwards still no record: a refused
    // key must not load anything on the way.
    for (const int flags : { shift, ctrl, alt, cmd })
        for (const juce::juce_wchar c : { '[', ']', '\\' })
            EXPECT_FALSE (header.handlePresetStepKey (key (c, flags)));

    EXPECT_FALSE (loaded().has_value());
    EXPECT_FALSE (header.handlePresetStepKey (key ('p')));

    const auto tovrels = factoryOf ("Tovrels");
    EXPECT_TRUE (header.handlePresetStepKey (key (']')));
    EXPECT_EQ (loadedKey(), PresetsMenu::keyOf (*tovrels.front()));
    // The step before loaded the first preset, so previous wraps to the last.
    EXPECT_TRUE (header.handlePresetStepKey (key ('[')));
    EXPECT_EQ (loadedKey(), PresetsMenu::keyOf (*tovrels.back()));

    EXPECT_TRUE (header.handlePresetStepKey (key ('\\')));
    EXPECT_TRUE (header.randomButton.isFlashing());
    EXPECT_NE (loadedKey(), PresetsMenu::keyOf (*tovrels.back()));
}

TEST_F (HeaderPresetsTest, InitAsksThenStartsEverythingAfresh)
{
    // Moves everything Init has to reset away from its start value: drawing, stored page, active
    // engine, masks, a parameter and a loaded preset. A check below would pass without any reset
    // if its value had not been changed here.
    drawLine();
    header.slotClicked (3, mods (shift));
    controller().setActiveTovrel (2);
    controller().setAudibility ({ 0b0010, 0b0100 });
    controller().setHiddenMask (0b1000);
    services.setPlain (ParamIDs::lane (1, "cc"), 99.0f);
    header.loadPreset (*factoryOf ("Tovrels").front());
    // Taken after all the changes, so comparing it after Cancel covers the whole drawing state.
    const auto before = controller().getDrawingState();

    header.confirmThenInit();
    ASSERT_EQ (boxes.boxes.size(), 1u);
    EXPECT_EQ (boxes.boxes.back().title, "Start from Init?");
    EXPECT_EQ (boxes.boxes.back().buttons, juce::StringArray ("Init", "Cancel"));

    boxes.press (1);
    EXPECT_EQ (controller().getDrawingState(), before) << "Cancel changes nothing";
    EXPECT_TRUE (pageStored (3));

    header.confirmThenInit();
    const int changesBefore = hostChanges;
    boxes.press (0);

    for (int e = 0; e < TovrelController::numEngines; ++e)
    {
        SCOPED_TRACE (e);
        const auto& record = header.loadedPresets[(size_t) e];
        ASSERT_TRUE (record.has_value());
        EXPECT_EQ (record->name, "Init");
        // The key is empty because Init is not an entry in any preset list; only the name is there
        // to be shown on the button.
        EXPECT_TRUE (record->key.isEmpty());
        // The types alternate: engines 0 and 2 become LFOs, engines 1 and 3 Tovrels.
        EXPECT_EQ (controller().getTovrelMode (e), e % 2 == 0 ? TovrelMode::lfo : TovrelMode::tovrel);
        EXPECT_EQ (controller().getDrawingState().drawings[(size_t) e], StateTree::blankPageState().drawings[(size_t) e]);
        EXPECT_FALSE (pageStored (e)) << "every page empty";
        // The loop runs over engines, so each round also looks at slot e + 4 to reach the second
        // half of the pages.
        EXPECT_FALSE (pageStored (e + 4));
    }

    EXPECT_EQ (bank().activePage(), 0);
    EXPECT_FALSE (header.pageHoldsContent (0));
    EXPECT_EQ (controller().undoCount(), 0);
    EXPECT_EQ (controller().redoCount(), 0);
    EXPECT_EQ (controller().getActiveIndex(), 0);
    EXPECT_EQ (controller().getOffMask(), 0);
    EXPECT_EQ (controller().getSoloMask(), 0);
    EXPECT_EQ (controller().getHiddenMask(), 0);
    auto* cc = services.getParameterTree().getParameter (ParamIDs::lane (1, "cc"));
    // Both values are normalised to the range 0 to 1 in JUCE, so they can be compared directly,
    // unlike the plain 99 set above.
    EXPECT_EQ (cc->getValue(), cc->getDefaultValue()) << "parameters back at their defaults";
    EXPECT_FALSE (bank().isActivePageModified());
    EXPECT_GT (hostChanges, changesBefore);
    EXPECT_EQ (header.presetsButton.getButtonText(), "Init");
    EXPECT_EQ (notices[notices.size() - 1], "Init: every parameter at its default, the engines and pages empty.");

    // With the key empty, stepping acts as with nothing loaded.
    header.stepPreset (-1);
    // Engine 0 is active again and is an LFO now, so previous takes the last preset of the LFOs
    // and not of the Tovrels.
    EXPECT_EQ (controller().getTovrelMode (0), TovrelMode::lfo);
    EXPECT_EQ (loadedKey(), PresetsMenu::keyOf (*factoryOf ("LFOs").back()));
}
