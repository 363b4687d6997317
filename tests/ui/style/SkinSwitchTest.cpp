/*
 * Exercises the switch between two skins: reading the saved choice at start-up, choosing another
 * one, telling listeners, and moving colours already set on components to the new palette. The
 * active skin, its palette and the previous palette are global state, so the fixture resets them
 * around each test and gives each a private settings file. A switch installs the palette and
 * remembers the old one before listeners hear of it. Re-tinting depends on that remembered
 * palette, so it has to follow a switch.
 */
#include "ui/style/SkinSwitch.h"

#include "state/ScopedSettingsFile.h"
#include "state/UserSettings.h"
#include "ui/support/ScopedWrapperType.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{
using Theme::Skin;

// Copies, so the expected colours stay put while the tests change the installed palette.
const auto graphite = Theme::paletteFor (Skin::Graphite);
const auto studio = Theme::paletteFor (Skin::Studio);

// Notes each call and the skin that was active when it came.
struct RecordingListener final : SkinSwitch::Listener
{
    // Reads the global palette during the call, so the record shows whether the new skin was
    // already installed when the listener was told. Graphite is recorded as 0 and Studio as 1.
    void skinChanged() override
    {
        seenSkins.push_back (Theme::skinPalette.skin);

        if (log != nullptr)
            log->push_back (this);

        // Runs last, so the call is already recorded if the callback changes the list of
        // listeners.
        if (onCall)
            onCall();
    }

    std::vector<int> seenSkins;
    // Not owned. Several listeners can share one log, which then gives the order of calls between
    // them.
    std::vector<RecordingListener*>* log = nullptr;
    std::function<void()> onCall;
};

// Runs as the VST3 plug-in with a private, empty settings file and the skins as at start-up.
class SkinSwitchTest : public ::testing::Test
{
protected:
    // The members are built before this body runs, so the reset happens with the private settings
    // file already in place.
    SkinSwitchTest() { SkinSwitch::resetForTests(); }

    ~SkinSwitchTest() override
    {
        // Runs while the listener is still alive, and also after tests that did not register it,
        // so removing an unknown listener has to be harmless.
        SkinSwitch::removeListener (&listener);
        SkinSwitch::resetForTests();
    }

    // Checks the number and the whole palette, as the two are separate globals that must change
    // together.
    void expectActive (Skin skin) const
    {
        EXPECT_EQ (Theme::activeSkin, static_cast<int> (skin));
        EXPECT_EQ (Theme::skinPalette, Theme::paletteFor (skin));
    }

    ScopedSettingsFile settings;
    // Saving a choice and applying a saved one both depend on the wrapper type, so the VST3 type
    // is the default here and single tests override it.
    ScopedWrapperType wrapper { juce::AudioProcessor::wrapperType_VST3 };
    RecordingListener listener;
};
} // namespace

// Each row stores one raw text and expects the skin it leads to. Matching is exact: a capital
// letter or a leading space is enough to fall back to Graphite, as does a missing key. One older
// name still leads to Studio.
TEST_F (SkinSwitchTest, ApplySavedReadsTheSettingExactly)
{
    struct Row
    {
        const char* name;
        const char* saved; // nullptr: no "skin" key
        Skin expected;
    };

    const Row rows[] = {
        { "missing", nullptr, Skin::Graphite },
        { "empty", "", Skin::Graphite },
        { "graphite", "graphite", Skin::Graphite },
        { "studio", "studio", Skin::Studio },
        { "older light skin", "zarova", Skin::Studio },
        { "capital", "Studio", Skin::Graphite },
        { "unknown", "dark", Skin::Graphite },
        { "padded", " studio", Skin::Graphite },
    };

    // Registered before the loop so that a call made in one of the rows would show up at the end.
    SkinSwitch::addListener (&listener);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);

        // Start from the other skin so that a result left over from before cannot pass.
        const auto other = row.expected == Skin::Studio ? Skin::Graphite : Skin::Studio;
        UserSettings::writeText (UserSettings::skinKey, SkinSwitch::settingFor (other));
        ASSERT_EQ (SkinSwitch::applySaved(), static_cast<int> (other));

        // Goes to the file directly, because a row may need the key to be absent or to hold text
        // that settingFor would not give.
        auto file = UserSettings::open();
        if (row.saved == nullptr)
            file->removeValue (UserSettings::skinKey);
        else
            file->setValue (UserSettings::skinKey, row.saved);
        // Saved and let go before applySaved reads the setting again.
        file->saveIfNeeded();
        file.reset();

        EXPECT_EQ (SkinSwitch::applySaved(), static_cast<int> (row.expected));
        expectActive (row.expected);
    }

    // Start-up installs quietly: no listener call and nothing to re-tint from.
    EXPECT_TRUE (listener.seenSkins.empty());
    EXPECT_FALSE (SkinSwitch::previousPalette().has_value());
}

TEST_F (SkinSwitchTest, ApplySavedOutsideThePluginWrapperChangesNothing)
{
    UserSettings::writeText (UserSettings::skinKey, "studio");
    // Replaces the fixture's VST3 type until the end of the test.
    ScopedWrapperType outside (juce::AudioProcessor::wrapperType_Undefined);

    // The result is the number of the skin that stays active, here 0 for Graphite, although
    // "studio" was written.
    EXPECT_EQ (SkinSwitch::applySaved(), 0);
    expectActive (Skin::Graphite);

    SkinSwitch::choose (Skin::Studio);
    // Again the skin that is not active, so applying it by mistake would change the result from 1
    // to 0.
    UserSettings::writeText (UserSettings::skinKey, "graphite");

    EXPECT_EQ (SkinSwitch::applySaved(), 1);
    expectActive (Skin::Studio);
}

TEST_F (SkinSwitchTest, ChoosingTheActiveSkinDoesNothing)
{
    SkinSwitch::addListener (&listener);
    SkinSwitch::choose (Skin::Graphite);

    // The settings start without a file, so its absence shows that nothing was saved.
    EXPECT_FALSE (settings.file().exists());
    EXPECT_FALSE (SkinSwitch::previousPalette().has_value());
    EXPECT_TRUE (listener.seenSkins.empty());
    expectActive (Skin::Graphite);

    // Any number other than Studio's is Graphite, so it is the active skin too.
    SkinSwitch::choose (static_cast<Skin> (7));

    EXPECT_FALSE (settings.file().exists());
    EXPECT_TRUE (listener.seenSkins.empty());
    // The number 7 is not stored as it came; the active skin still reads 0.
    EXPECT_EQ (Theme::activeSkin, 0);
}

TEST_F (SkinSwitchTest, SwitchInstallsSavesAndTellsListeners)
{
    // A second setting, to show that saving the skin keeps the others. It is read back below with
    // the opposite default, true, so a lost key would not go unnoticed.
    UserSettings::writeBool (UserSettings::tooltipsShownKey, false);
    SkinSwitch::addListener (&listener);

    SkinSwitch::choose (Skin::Studio);

    expectActive (Skin::Studio);
    ASSERT_TRUE (SkinSwitch::previousPalette().has_value());
    EXPECT_EQ (*SkinSwitch::previousPalette(), graphite);
    EXPECT_EQ (UserSettings::readText (UserSettings::skinKey), "studio");
    EXPECT_FALSE (UserSettings::readBool (UserSettings::tooltipsShownKey, true));
    // One call, made when Studio was already installed.
    EXPECT_EQ (listener.seenSkins, (std::vector<int> { 1 }));

    // Only the most recent palette is kept.
    SkinSwitch::choose (Skin::Graphite);

    expectActive (Skin::Graphite);
    EXPECT_EQ (*SkinSwitch::previousPalette(), studio);
    EXPECT_EQ (UserSettings::readText (UserSettings::skinKey), "graphite");
    EXPECT_EQ (listener.seenSkins, (std::vector<int> { 1, 0 }));
}

TEST_F (SkinSwitchTest, OnlyTheVst3PluginSavesTheChoice)
{
    struct Row
    {
        const char* name;
        juce::AudioProcessor::WrapperType type;
        bool saves;
    };

    const Row rows[] = {
        { "no wrapper", juce::AudioProcessor::wrapperType_Undefined, false },
        { "standalone", juce::AudioProcessor::wrapperType_Standalone, false },
        { "VST3", juce::AudioProcessor::wrapperType_VST3, true },
    };

    SkinSwitch::addListener (&listener);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // The row before left Studio active, and choosing the active skin does nothing. The reset
        // keeps listeners registered: this one was added once, and each row still expects its
        // call.
        SkinSwitch::resetForTests();
        // Otherwise a file left by an earlier row could pass for one saved by this row.
        settings.file().deleteFile();
        listener.seenSkins.clear();

        ScopedWrapperType as (row.type);
        SkinSwitch::choose (Skin::Studio);

        // The wrapper type decides just the saving; the switch and the listener call happen in all
        // three rows.
        expectActive (Skin::Studio);
        EXPECT_EQ (listener.seenSkins, (std::vector<int> { 1 }));
        EXPECT_EQ (settings.file().exists(), row.saves);
    }
}

TEST_F (SkinSwitchTest, ListenersInRegistrationOrderAndRemovedOnesSkipped)
{
    std::vector<RecordingListener*> log;
    RecordingListener first, second, third;

    for (auto* l : { &first, &second, &third })
    {
        l->log = &log;
        SkinSwitch::addListener (l);
    }

    // Removes a listener that is still waiting for its turn in the same round, so the notification
    // has to cope with its list changing under it.
    first.onCall = [&]
    { SkinSwitch::removeListener (&third); };
    SkinSwitch::choose (Skin::Studio);

    EXPECT_EQ (log, (std::vector<RecordingListener*> { &first, &second }));

    // These listeners live on this test's stack and the fixture removes just its own, so they must
    // be taken out before they go. The third was already removed by the first.
    SkinSwitch::removeListener (&first);
    SkinSwitch::removeListener (&second);
    SkinSwitch::choose (Skin::Graphite);

    // Still the two entries from the first switch, so the second one called nobody.
    EXPECT_EQ (log.size(), 2u);
}

// Without a previous palette there is nothing to match colours against, so the label keeps the one
// it has.
TEST_F (SkinSwitchTest, RetintBeforeAnySwitchChangesNothing)
{
    juce::Label label;
    label.setColour (juce::Label::textColourId, graphite.textDim);

    SkinSwitch::retint (label);

    EXPECT_EQ (label.findColour (juce::Label::textColourId), graphite.textDim);
}

TEST_F (SkinSwitchTest, RetintMovesSetColoursToTheNewPalette)
{
    juce::Component root, group;
    juce::Label dim, dimHalf, noEntry, notConsidered, inherited;
    juce::TextButton button;
    juce::Slider slider;
    juce::TextEditor editor;
    juce::ComboBox combo;

    // The same RGB as Graphite's textDim. The next two vary it: one at half alpha, which must
    // still match, and one with blue lower by 1, which must not.
    dim.setColour (juce::Label::textColourId, juce::Colour (0xFF8F8F8F));
    dimHalf.setColour (juce::Label::textColourId, juce::Colour (0x808F8F8F));
    noEntry.setColour (juce::Label::textColourId, juce::Colour (0xFF8F8F8E));
    notConsidered.setColour (juce::Label::backgroundColourId, graphite.textDim);
    button.setColour (juce::TextButton::buttonColourId, graphite.control);
    button.setColour (juce::TextButton::textColourOnId, graphite.onAccent);
    slider.setColour (juce::Slider::rotarySliderFillColourId, graphite.engine3);
    editor.setColour (juce::TextEditor::textColourId, graphite.danger);
    combo.setColour (juce::ComboBox::arrowColourId, graphite.neutral.withAlpha (static_cast<juce::uint8> (0x33)));

    // Nested, so the walk has to go deeper than the root's children.
    root.addAndMakeVisible (dim);
    root.addAndMakeVisible (group);
    for (auto* c : std::initializer_list<juce::Component*> { &dimHalf, &noEntry, &notConsidered, &inherited,
                                                             &button, &slider, &editor, &combo })
        group.addAndMakeVisible (c);

    // The order matters: the switch supplies both the palette to match against and the one to take
    // the new colours from.
    SkinSwitch::choose (Skin::Studio);
    SkinSwitch::retint (root);

    struct Row
    {
        const char* name;
        juce::Component& component;
        int colourId;
        juce::uint32 expected;
    };

    // Matching goes by RGB and the alpha is carried over: 0x808F8F8F matches textDim 0x8F8F8F,
    // takes Studio's 0x6E6E6A and ends as 0x806E6E6A. The label background holds a palette colour
    // too, but stays because its colour id is not among those re-tinted.
    const Row rows[] = {
        { "textDim", dim, juce::Label::textColourId, 0xFF6E6E6A },
        { "textDim at alpha 80", dimHalf, juce::Label::textColourId, 0x806E6E6A },
        { "no palette entry", noEntry, juce::Label::textColourId, 0xFF8F8F8E },
        { "id not considered", notConsidered, juce::Label::backgroundColourId, 0xFF8F8F8F },
        { "control", button, juce::TextButton::buttonColourId, 0xFFE8E8E8 },
        { "onAccent", button, juce::TextButton::textColourOnId, 0xFFFFFFFF },
        { "engine3", slider, juce::Slider::rotarySliderFillColourId, 0xFFC26A55 },
        { "danger", editor, juce::TextEditor::textColourId, 0xFFC8372A },
        { "neutral at alpha 33", combo, juce::ComboBox::arrowColourId, 0x33ADADA9 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (row.component.findColour (row.colourId).getARGB(), row.expected);
    }

    // A colour that comes from the look-and-feel is not the component's own and stays unset.
    EXPECT_FALSE (inherited.isColourSpecified (juce::Label::textColourId));

    // Back again: the previous palette is now Studio.
    SkinSwitch::choose (Skin::Graphite);
    // Matches the Studio colours set by the first pass, so a round trip restores the starting
    // colours, half alpha included.
    SkinSwitch::retint (root);

    EXPECT_EQ (dim.findColour (juce::Label::textColourId), graphite.textDim);
    EXPECT_EQ (dimHalf.findColour (juce::Label::textColourId).getARGB(), 0x808F8F8Fu);
    EXPECT_EQ (slider.findColour (juce::Slider::rotarySliderFillColourId), graphite.engine3);
}

TEST_F (SkinSwitchTest, RetintTakesTheFirstMatchingEntry)
{
    // A palette where text and danger share a colour: the earlier entry, text, names the field.
    auto previous = graphite;
    // Makes the match ambiguous. If danger won, the label would end up with Studio's danger,
    // 0xFFC8372A, instead of its text colour.
    previous.danger = previous.text;

    juce::Label label;
    label.setColour (juce::Label::textColourId, previous.text);

    SkinSwitch::choose (Skin::Studio);
    // Takes the palette to match against as an argument, so the altered copy is used rather than
    // the one the switch remembered.
    SkinSwitch::retintTree (label, previous);

    EXPECT_EQ (label.findColour (juce::Label::textColourId), studio.text);
}
