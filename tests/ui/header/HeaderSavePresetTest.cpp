/*
 * Checks saving the current drawing as a user preset: the proposed name, the text of the file, the
 * question before a file is replaced, and the dialog itself. The early tests call the header's
 * save methods directly and compare files and notices. The later ones open JUCE's real alert
 * window, need a display and are skipped without one. There, keys and clicks go in through the
 * window's peer, and posted calls have to be run before the outcome can be checked.
 */
#include "HeaderFixture.h"

#include "state/PresetJson.h"
#include "ui/style/Theme.h"

#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
class HeaderSavePresetTest : public PresetFolderFixture
{
protected:
    // Every test starts with a Tovrel on engine 0 and one line at height 0.25. That line is one
    // undo step, and the preview check in the window test relies on its height.
    HeaderSavePresetTest()
    {
        controller().setTovrelMode (0, TovrelMode::tovrel);
        drawLine (0.25f);
    }

    // Looks at the folder itself and not at folders inside it.
    juce::Array<juce::File> userFiles() const { return userFolder().findChildFiles (juce::File::findFiles, false); }

    // The header in a window of the real desktop (xvfb-run -a), taken off it again at the end.
    struct OnDesktop
    {
        explicit OnDesktop (juce::Component& content)
        {
            window.setBounds (0, 0, 870, 44);
            window.addAndMakeVisible (content);
            // Style flags of 0 ask for a plain window without a title bar. This call also creates
            // the peer that the tests send keys and clicks to.
            window.addToDesktop (0);
            window.setVisible (true);
        }

        ~OnDesktop()
        {
            window.removeFromDesktop();
            // The header belongs to the fixture and outlives this window, which only borrows it,
            // so it is taken out before the window is destroyed.
            window.removeAllChildren();
        }

        juce::Component window;
    };

    juce::String shapeLine()
    {
        // Parses the shape and prints it again on a single line, which is the form it has inside a
        // preset file. It reads the current state, so it has to be called before the drawing
        // changes.
        return juce::JSON::toString (juce::JSON::parse (PresetJson::shapeToJson (controller().getState())), true);
    }
};
} // namespace

TEST_F (HeaderSavePresetTest, TheProposalIsTheFirstFreeNumberOfTheType)
{
    EXPECT_EQ (header.proposedPresetName(), "My Tovrel 1");

    writeUserPreset ("My Tovrel 1", "My Tovrel 1", TovrelMode::tovrel);
    // The file name decides, not the name inside: this file says "Something else" but still takes
    // number 2, so the proposal is 3.
    writeUserPreset ("My Tovrel 2", "Something else", TovrelMode::tovrel);
    EXPECT_EQ (header.proposedPresetName(), "My Tovrel 3");

    controller().setTovrelMode (0, TovrelMode::lfo);
    // Numbers are counted per type, so the LFOs start at 1 again. Even a file that does not read
    // as a preset takes its number, since saving under that name would overwrite it.
    userFolder().getChildFile ("My LFO 1.json").replaceWithText ("not a preset");
    EXPECT_EQ (header.proposedPresetName(), "My LFO 2") << "any file of the name takes it";
}

TEST_F (HeaderSavePresetTest, TheFileIsOneLineOfTheMembersInOrder)
{
    ASSERT_FALSE (userFolder().exists());
    // Outer spaces go, and a run of white space becomes one space, tabs and line ends included.
    // That gives "Up high" and "Rises slowly".
    header.savePreset ("  Up   high ", "Rises\tslowly\n");

    const auto file = userFolder().getChildFile ("Up high.json");
    ASSERT_TRUE (file.existsAsFile()) << "the folder is made on the first save";
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // The whole content is compared, so another order of members, a line break or a newline at the
    // end would fail.
    EXPECT_EQ (bytes.toString(),
               "{\"format\": \"tovrelfo-user-preset\", \"version\": 1, \"name\": \"Up high\", \"description\": \"Rises slowly\", "
               "\"shape\": " + shapeLine() + "}");
    EXPECT_EQ (notices, juce::StringArray ("Saved \"Up high\" to your presets: it's in Presets > User."));
    // The one step is the line drawn in the constructor.
    EXPECT_EQ (controller().undoCount(), 1) << "saving is no undo step";

    header.savePreset ("Bare", {});
    // Without a description the member is left out altogether, not written as an empty text.
    EXPECT_FALSE (userFolder().getChildFile ("Bare.json").loadFileAsString().contains ("description"));

    // The name is tidied before it is cut to 40 characters. The 11 characters of "Fifty  wide" and
    // 39 x make 50; with one space gone 49 remain, cut to "Fifty wide" and 30 x. Cutting first
    // would leave only 39 characters.
    const auto fifty = juce::String ("Fifty  wide").paddedRight ('x', 50);
    const auto forty = juce::String ("Fifty wide").paddedRight ('x', 40);
    header.savePreset (fifty, {});
    const auto file40 = userFolder().getChildFile (forty + ".json");
    ASSERT_TRUE (file40.existsAsFile());
    EXPECT_TRUE (file40.loadFileAsString().contains ("\"name\": \"" + forty + "\""));
}

TEST_F (HeaderSavePresetTest, AnEmptyDescriptionKeepsTheOldOneATypedOneReplacesIt)
{
    header.savePreset ("Keep", "The first words");
    // savePreset replaces the file without asking. An empty description means "leave it as it is",
    // so the old one is carried over into the new file.
    header.savePreset ("Keep", "");
    EXPECT_EQ (UserPresets::read (userFolder()).front().hint, "The first words");

    header.savePreset ("Keep", "New words");
    EXPECT_EQ (UserPresets::read (userFolder()).front().hint, "New words");
}

TEST_F (HeaderSavePresetTest, AFileOfTheSameNameIsReplacedOnlyWhenConfirmed)
{
    header.confirmThenSavePreset ("AB", "first");
    ASSERT_TRUE (boxes.boxes.empty());
    const auto file = userFolder().getChildFile ("AB.json");
    const auto firstText = file.loadFileAsString();

    drawLine (0.75f);
    // The slash cannot be in a file name and is dropped, so "A/B" meets the file of "AB". The
    // question depends on the file name, while its text shows the name as typed.
    header.confirmThenSavePreset ("A/B", "second");
    ASSERT_EQ (boxes.boxes.size(), 1u);
    EXPECT_EQ (boxes.boxes.back().title, "Replace preset?");
    EXPECT_EQ (boxes.boxes.back().message, "You already have a preset called \"A/B\". Replace it with this drawing?");
    EXPECT_EQ (boxes.boxes.back().buttons, juce::StringArray ("Replace", "Cancel"));

    boxes.press (1);
    EXPECT_EQ (file.loadFileAsString(), firstText);
    // The single notice comes from the first save.
    EXPECT_EQ (notices.size(), 1) << "Cancel reports nothing";

    header.confirmThenSavePreset ("A/B", "second");
    boxes.press (0);
    // Still one file, AB.json, but the name stored inside it keeps its slash.
    EXPECT_EQ (userFiles().size(), 1);
    EXPECT_EQ (UserPresets::read (userFolder()).front().name, "A/B");
    EXPECT_EQ (UserPresets::read (userFolder()).front().hint, "second");
}

TEST_F (HeaderSavePresetTest, NamesThatMakeNoFileWriteNothing)
{
    // The case table below keeps raw pointers into this string, so it has to stay alive and
    // unchanged as long as the table is used.
    const juce::String unfit =
        "Couldn't save: this name can't be a file name (it starts with a dot or has only characters a file name can't hold).";

    struct Case
    {
        const char* name;
        int result;
        const char* notice; // nullptr: none
    };

    // Result 1 is Save and 0 is Cancel. A name of spaces is dropped without a word here, while
    // savePreset called directly with an empty name reports that a name is needed. "Fine" would be
    // a good name, so only the Cancel keeps it from being written.
    const Case cases[] {
        { "///", 1, unfit.toRawUTF8() },
        { ".x", 1, unfit.toRawUTF8() },
        { "   ", 1, nullptr },
        { "Fine", 0, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        notices.clear();
        header.savePresetDialogClosed (c.result, c.name, "words");
        EXPECT_TRUE (boxes.boxes.empty());
        EXPECT_EQ (notices, c.notice != nullptr ? juce::StringArray (c.notice) : juce::StringArray());
    }

    notices.clear();
    header.savePreset ("///", {});
    header.savePreset ("", {});
    EXPECT_EQ (notices, juce::StringArray (unfit, "A preset needs a name"));
    EXPECT_TRUE (userFiles().isEmpty());
}

// The framework's own alert window, under a display (xvfb-run -a).
TEST_F (HeaderSavePresetTest, TheRealWindowSavesOnReturnAndCancelsOnEscape)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    const OnDesktop shown (header);

    // A lambda that returns a value cannot use ASSERT, so it only notes the failure. Callers have
    // to check the pointer themselves before using it.
    const auto openWindow = [this]
    {
        header.askToSavePreset();
        auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        EXPECT_NE (alert, nullptr);
        return alert;
    };

    auto* alert = openWindow();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Save Preset");
    ASSERT_EQ (alert->getNumCustomComponents(), 1);
    EXPECT_EQ (alert->getCustomComponent (0)->getWidth(), 280);
    EXPECT_EQ (alert->getCustomComponent (0)->getHeight(), 130);
    EXPECT_EQ (alert->getTextEditorContents ("name"), "My Tovrel 1");

    // The preview draws the line on show (a quarter up, so three quarters down the 108 px inside
    // its 11 px margins) in the text colour over its well.
    auto& preview = *alert->getCustomComponent (0);
    const auto img = paintOf (preview, Theme::skinPalette.panel);
    // Takes the brightest pixel and not the average, so a thin line counts even in a strip that is
    // mostly background.
    const auto brightest = [&img] (juce::Rectangle<int> area)
    {
        float most = 0.0f;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                most = juce::jmax (most, img.getPixelAt (x, y).getBrightness());

        return most;
    };

    // The line lies at y = 11 + 0.75 * 108 = 92, inside the strip from 90 to 94. The strip from 40
    // to 44 holds no line and serves as the background to compare with.
    EXPECT_GT (brightest ({ 60, 90, 160, 5 }), brightest ({ 60, 40, 160, 5 }) + 0.3f);

    auto* description = alert->getTextEditor ("description");
    ASSERT_NE (description, nullptr);
    description->setText ("", false);
    // Inserted at the caret, because this goes through the editor's length limit as typing does.
    description->insertTextAtCaret (juce::String().paddedRight ('d', 121));
    EXPECT_EQ (description->getText().length(), 120) << "the 121st character is refused";
    description->setText ("Slow rise", false);

    // The key goes where a typed one would: to the focused field, then up to the window.
    ASSERT_NE (alert->getPeer(), nullptr);
    EXPECT_TRUE (alert->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey)));
    // The dialog's result arrives through a posted call, so nothing is saved until these have run.
    // The old alert pointer must not be used after this point; it is set again below.
    runPostedCalls();
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    ASSERT_EQ (UserPresets::read (userFolder()).size(), 1u);
    EXPECT_EQ (UserPresets::read (userFolder()).front().name, "My Tovrel 1");
    EXPECT_EQ (UserPresets::read (userFolder()).front().hint, "Slow rise");

    alert = openWindow();
    ASSERT_NE (alert, nullptr);
    // Number 1 was taken by the save above, so the proposal moves on to 2.
    EXPECT_EQ (alert->getTextEditorContents ("name"), "My Tovrel 2");
    ASSERT_NE (alert->getPeer(), nullptr);
    EXPECT_TRUE (alert->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)));
    runPostedCalls();
    EXPECT_EQ (UserPresets::read (userFolder()).size(), 1u);
}

// The header's own button, pressed where the user would press it: the system's press and release
// reach the button through the window, and the dialog opens for whichever engine is active.
TEST_F (HeaderSavePresetTest, TheSaveButtonOpensTheDialogForTheActiveEngine)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    OnDesktop shown (header);
    auto& window = shown.window;
    ASSERT_NE (window.getPeer(), nullptr);

    const auto clickSave = [&window, this]
    {
        // The header fills the window from its top left corner, so the button's bounds in the
        // header serve as window positions.
        const auto at = header.saveButton.getBounds().getCentre().toFloat();
        const auto t = juce::Time::currentTimeMillis();
        auto* peer = window.getPeer();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (left),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, t);
        // Empty modifiers mean that no mouse button is held any more, which makes this the
        // release. Its time is 1 ms after the press.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, t + 1);
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    };

    struct Case
    {
        const char* name;
        int engine;
        TovrelMode mode;
        const char* proposal;
    };

    const Case cases[] {
        { "a Tovrel engine", 0, TovrelMode::tovrel, "My Tovrel 1" },
        { "an LFO engine", 2, TovrelMode::lfo, "My LFO 1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Engine 2 is given its type and then made active, so the proposal shows that the dialog
        // follows the active engine and not engine 0.
        controller().setTovrelMode (c.engine, c.mode);
        controller().setActiveTovrel (c.engine);

        auto* alert = clickSave();
        ASSERT_NE (alert, nullptr) << "the click opens the dialog";
        EXPECT_EQ (alert->getName(), "Save Preset");
        EXPECT_EQ (alert->getTextEditorContents ("name"), c.proposal);

        ASSERT_NE (alert->getPeer(), nullptr);
        // The dialog has to be closed before the next round: while it is modal, the header would
        // not get the next click.
        alert->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        runPostedCalls();
        ASSERT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    }

    EXPECT_FALSE (userFolder().exists()) << "opening and cancelling writes nothing";
}

// An editor closed while the dialog is open (the host hides the plug-in window) takes the dialog
// with it: nothing is left on screen pointing at the gone header, and nothing is saved.
TEST_F (HeaderSavePresetTest, TheDialogGoesWithTheHeader)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    {
        juce::Component window;
        window.setBounds (0, 0, 870, 44);
        // A header of its own, since the fixture's cannot be destroyed in the middle of a test.
        auto closing = std::make_unique<HeaderBar> (services);
        closing->setBounds (window.getLocalBounds());
        window.addAndMakeVisible (*closing);
        window.addToDesktop (0);
        window.setVisible (true);

        closing->askToSavePreset();
        ASSERT_NE (dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()), nullptr);

        // Destroys the header while its dialog is still open, before the window that shows it.
        closing.reset();
        window.removeFromDesktop();
    }

    // Runs what the closing dialog has posted, now that the header is gone. A callback that still
    // reached for the header or saved a file would show up here.
    runPostedCalls();
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (userFiles().isEmpty());
}
