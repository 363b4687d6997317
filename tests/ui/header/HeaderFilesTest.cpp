/*
 * Exercises the files menu: its rows, the save warning, exports, imports and the choice of the
 * presets folder. What would reach the user is caught instead: file dialogs queue up in `dialogs`
 * with their callbacks, which a test calls with the file a user would pick, while menus and
 * message boxes are collected by the fixture. An export runs from filesMenuChosen to a file in the
 * presets folder; an import runs from confirmThenImport, through a question where content would be
 * lost, into the bank and the controller. The files themselves are real and lie in a temporary
 * folder.
 */
#include "HeaderFixture.h"

#include "platform/FileChoosers.h"
#include "platform/HostDetect.h"
#include "platform/SystemOpen.h"
#include "state/PresetJson.h"
#include "state/SafeJson.h"
#include "ui/style/Theme.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

using namespace UiTest;

namespace
{
class HeaderFilesTest : public PresetFolderFixture
{
protected:
    HeaderFilesTest()
    {
        // Nothing is answered here. The request and its callback are kept until the test replies,
        // so a dialog stays open, as it were, across several steps.
        FileChoosers::setPresenterForTests ([this] (const FileChoosers::Request& request, FileChoosers::ResultCallback onResult)
                                            { dialogs.push_back ({ request, std::move (onResult) }); });
    }

    // The three hooks outlive a single test. The presenter holds `this`, and a revealer set by a
    // test may hold that test's locals, so both must go before the next test runs.
    ~HeaderFilesTest() override
    {
        FileChoosers::setPresenterForTests ({});
        SystemOpen::replaceRevealerForTests ({});
        HostDetect::forceForTests (std::nullopt);
    }

    // Reads the folder anew on each call, so indexes can shift once a file is added or deleted.
    // The order is what lets tests call index 0 the first export.
    juce::Array<juce::File> exports() const
    {
        // Shorter names first: "x.json" before "x 2.json".
        auto files = presetsFolder.findChildFiles (juce::File::findFiles, false, "*.json");
        // By name alone "x 2.json" would come first, since a space sorts before a dot. Length
        // decides first, and names of equal length fall back to the alphabet.
        std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
                   { return a.getFileName().length() != b.getFileName().length() ? a.getFileName().length() < b.getFileName().length()
                                                                                 : a.getFileName() < b.getFileName(); });
        return files;
    }

    juce::var exported (int index) const { return juce::JSON::parse (exports()[index]); }

    // A page or bank file made by the header itself, from a page with a line at height y.
    juce::File pageFile (float y)
    {
        // Page 8 (index 7) serves as a scratch page: the line is drawn there, turned into text and
        // removed, and the page that was active comes back. A test that needs page 8 for itself
        // cannot use this helper, which empties it.
        const int back = bank().activePage();
        bank().goToPage (7);
        drawLine (y);
        const auto text = PresetJson::pageFileToJson (bank().currentSetup());
        // The line has to leave the controller as well as the bank. With just the slot emptied, it
        // would still be on show when the page is left.
        controller().restoreState (StateTree::blankPageState());
        bank().markActivePageShown();
        bank().setPage (7, std::nullopt);
        bank().goToPage (back);
        const auto file = settings.folder().getChildFile ("page.json");
        file.replaceWithText (text);
        return file;
    }

    // Unlike pageFile, built from plain data, so the controller and the bank stay untouched. One
    // slot is filled, counted from 0, and the other seven stay empty: bankFile (5) holds page 6
    // alone.
    juce::File bankFile (int storedPage)
    {
        PresetSlots pages;
        auto page = StateTree::blankPage();
        page.drawings[0].gesture.append (0.5f, 0.5f, true);
        pages[(size_t) storedPage] = page;
        const auto file = settings.folder().getChildFile ("bank.json");
        file.replaceWithText (PresetJson::bankFileToJson (pages));
        return file;
    }

    // Section headers and separators also have id 0, so the custom component is what tells the
    // warning apart. The pointer belongs to the last menu shown and has to be fetched again after
    // each showFilesMenu.
    const juce::PopupMenu::Item* warningRow()
    {
        for (juce::PopupMenu::MenuItemIterator it (menus.back().menu); it.next();)
            if (it.getItem().customComponent != nullptr && dynamic_cast<juce::PopupMenu::CustomComponent*> (it.getItem().customComponent.get()) != nullptr
                && it.getItem().itemID == 0)
                return &it.getItem();

        return nullptr;
    }

    // One file dialog the header asked for. Tests may call the callback more than once, each call
    // standing for another answer.
    struct Dialog
    {
        FileChoosers::Request request;
        FileChoosers::ResultCallback onResult;
    };

    std::vector<Dialog> dialogs;
};
} // namespace

TEST_F (HeaderFilesTest, TheMenuEnablesWhatCanBeDoneNow)
{
    header.filesButton.onClick();
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (menus.back().target, &header.filesButton);
    EXPECT_EQ (warningRow(), nullptr);
    // The same ids go to filesMenuChosen in the tests below: 1 imports, 2 exports the page on
    // show, 4 exports all pages and 5 chooses the presets folder.
    EXPECT_EQ (menuItem (1)->text, "Import preset" + juce::String::fromUTF8 ("\xe2\x80\xa6"));
    EXPECT_TRUE (menuItem (1)->isEnabled);
    EXPECT_FALSE (menuItem (2)->isEnabled) << "nothing on show worth exporting";
    EXPECT_FALSE (menuItem (3)->isEnabled);
    EXPECT_TRUE (menuItem (4)->isEnabled);
    EXPECT_EQ (menuItem (4)->colour, juce::Colour()) << "the look-and-feel's own colour";
    EXPECT_TRUE (menuItem (5)->isEnabled);

    // One line is enough to make the page worth exporting. The menu is opened again because the
    // rows of the earlier one were settled when it was built.
    drawLine();
    header.showFilesMenu();
    EXPECT_TRUE (menuItem (2)->isEnabled);
    EXPECT_TRUE (menuItem (3)->isEnabled);
}

TEST_F (HeaderFilesTest, TheWarningRowLeadsTheMenuInLiveOnly)
{
    const LiveSaveWarning::Copy shortCopy { "Live can't save all of this set", "Reopened, 1 page would come back empty. Export all pages to keep them." };

    // Starts outside Live with a report that does have something to warn about, so the missing row
    // can come from the host alone. Each round then changes the report, has refreshSaveWarning
    // take it up and opens a new menu.
    HostDetect::forceForTests (false);
    services.saveReport.stateDropped = true;
    header.refreshSaveWarning();
    header.showFilesMenu();
    EXPECT_EQ (warningRow(), nullptr) << "outside Live nothing warns, whatever the report";

    HostDetect::forceForTests (true);
    services.saveReport = {};
    services.saveReport.pagesDropped = 1;
    header.refreshSaveWarning();
    header.showFilesMenu();

    const auto* row = warningRow();
    ASSERT_NE (row, nullptr);
    EXPECT_FALSE (row->isEnabled);
    EXPECT_EQ (menuItem (4)->colour, Theme::skinPalette.caution) << "Export all pages in the warning's amber";

    auto& component = *row->customComponent;
    // The row draws its own text, so its words are checked through the title and description it
    // gives to accessibility clients.
    EXPECT_EQ (component.getTitle(), shortCopy.title);
    EXPECT_EQ (component.getDescription(), shortCopy.body);

    int w = 0, h = 0;
    component.getIdealSize (w, h);
    EXPECT_EQ (w, 320);

    EXPECT_GT (h, 12 + 2 * 11) << "the title and the body wrapped below it";

    // Adds to the dropped page rather than replacing it. The height may stay equal, as a longer
    // body can still wrap to the same number of lines.
    services.saveReport.stateDropped = true;
    header.refreshSaveWarning();
    header.showFilesMenu();
    int longW = 0, longH = 0;
    warningRow()->customComponent->getIdealSize (longW, longH);
    EXPECT_EQ (longW, 320) << "a longer text makes the row taller, never wider";
    EXPECT_GE (longH, h);

    // The triangle sits in the icon column, the words start to its right, all above the bottom margin.
    auto& longRow = *warningRow()->customComponent;
    // No real menu lays the row out here, so it gets its ideal size by hand before it is painted.
    longRow.setSize (longW, longH);
    const auto img = paintOf (longRow, Theme::skinPalette.panel);
    const auto amber = Theme::skinPalette.caution;
    // Amber must show in x 17 to 32 and be absent from x 0 to 13. The tolerance of 40 and the low
    // count of 10 leave room for smoothed edges.
    EXPECT_GT (countNear (img, { 17, 6, 16, 16 }, amber, 40), 10);
    EXPECT_EQ (countNear (img, { 0, 0, 14, longH }, amber, 40), 0);
    EXPECT_TRUE (hasInk (img, { 36, 6, 270, 14 }, Theme::skinPalette.panel)) << "the title";
    // The lowest 5 px must stay bare panel. Text that wrapped to more lines than getIdealSize
    // allowed for would run into them.
    EXPECT_FALSE (hasInk (img, { 0, longH - 5, longW, 5 }, Theme::skinPalette.panel));
}

TEST_F (HeaderFilesTest, ExportsNeverOverwriteAndTakeTheNextNumber)
{
    drawLine();
    SystemOpen::replaceRevealerForTests ([] (const juce::String&) {});

    // Both exports must fall in one second for the clash: try again when the clock ticked between them.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        // Each attempt starts from an empty folder, so that two exports give exactly two files.
        for (const auto& f : exports())
            f.deleteFile();

        boxes.boxes.clear(); // a retry starts without the last attempt's notices
        header.filesMenuChosen (2);
        juce::MemoryBlock firstBytes;
        // Read between the two exports; an overwrite by the second would show as a difference
        // further down.
        exports()[0].loadFileAsData (firstBytes);
        header.filesMenuChosen (2);

        const auto files = exports();
        ASSERT_EQ (files.size(), 2);

        const auto first = files[0].getFileNameWithoutExtension();
        // Had the clock ticked, the two names would differ in their time and neither would end in
        // " 2", which proves nothing about a clash.
        if (files[1].getFileNameWithoutExtension() != first + " 2")
            continue;

        EXPECT_TRUE (first.startsWith ("tovrel - "));
        juce::MemoryBlock nowBytes;
        files[0].loadFileAsData (nowBytes);
        EXPECT_EQ (nowBytes, firstBytes) << "the first file is left as it was";
        EXPECT_EQ (exported (0)["format"].toString(), "tovrelfo-page");
        EXPECT_EQ ((int) exported (0)["version"], 12);

        // One notice for each export. The last one must name the numbered file, not the name that
        // was already taken.
        ASSERT_EQ (boxes.boxes.size(), 2u);
        const auto& notice = boxes.boxes.back();
        EXPECT_EQ (notice.icon, juce::MessageBoxIconType::InfoIcon);
        EXPECT_EQ (notice.title, "Exported");
        EXPECT_EQ (notice.message, "Saved as " + files[1].getFileName() + " in " + presetsFolder.getFullPathName());
        EXPECT_EQ (notice.buttons, juce::StringArray ("OK", "Show in Finder"));

        juce::StringArray revealed;
        SystemOpen::replaceRevealerForTests ([&] (const juce::String& path) { revealed.add (path); });
        const auto answer = notice.onResult;
        // Answers are indexes into the buttons: 0 is OK and reveals nothing, 1 is Show in Finder
        // and passes on the full path of the second file.
        answer (0);
        EXPECT_TRUE (revealed.isEmpty());
        answer (1);
        EXPECT_EQ (revealed, juce::StringArray (files[1].getFullPathName()));
        // Success ends the test here, so the failure below is reached after five attempts without
        // a clash.
        return;
    }

    FAIL() << "no two exports fell in one second";
}

TEST_F (HeaderFilesTest, ExportAllPagesWritesEightEntriesWithTheActiveAsShown)
{
    // An empty bank can be exported too: the file still has eight entries, each of them null.
    header.filesMenuChosen (4);
    auto slots = exported (0)["slots"];
    EXPECT_EQ (exported (0)["format"].toString(), "plemet-lfo-presets");
    ASSERT_EQ (slots.size(), 8);

    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE (slots[i].isVoid()) << i;

    // A stored page 3, and the active page 1 stored earlier but showing nothing worth keeping now.
    drawLine (0.3f);
    // Stores the line as page 1 and copies it to index 2, which is page 3. Blanking the controller
    // afterwards leaves both stored copies in place, so page 1 as shown and page 1 as stored now
    // differ.
    bank().storeSlot (0);
    bank().copyPage (0, 2);
    controller().restoreState (StateTree::blankPageState());
    ASSERT_FALSE (bank().activePageWorthKeeping());
    const auto bankBefore = bank().pages();

    // The earlier export goes first, or index 0 could still be the old file.
    exports()[0].deleteFile();
    header.filesMenuChosen (4);
    slots = exported (0)["slots"];
    EXPECT_TRUE (slots[0].isVoid()) << "the active page as shown, not its stored copy";
    EXPECT_TRUE (slots[2].isObject());
    EXPECT_EQ (bank().pages(), bankBefore) << "the bank itself is not changed";
}

TEST_F (HeaderFilesTest, ImportsAskOnlyBeforeReplacingContent)
{
    struct Case
    {
        const char* name;
        bool bank;
        bool activeContent;
        int otherStored; // -1: none
        int questions;
    };

    // A page import asks when the page on show has content; a bank import asks when any page has.
    // So a stored page 5 (index 4) costs a question before a bank import but none before a page
    // import, which leaves it alone.
    const Case cases[] {
        { "page onto an empty page", false, false, -1, 0 },
        { "page onto a page with content", false, true, -1, 1 },
        { "page while another page is stored", false, false, 4, 0 },
        { "bank into an empty bank", true, false, -1, 0 },
        { "bank while another page is stored", true, false, 4, 1 },
        { "bank over the page on show", true, true, -1, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Empties the slots, the controller and the bank's record of what is shown, so that no
        // case inherits pages from the one before.
        bank().replacePages ({}, bank().activePage());
        controller().restoreState (StateTree::blankPageState());
        bank().markActivePageShown();

        if (c.otherStored >= 0)
            bank().setPage (c.otherStored, StateTree::blankPage());

        const auto file = c.bank ? bankFile (5) : pageFile (0.6f);

        if (c.activeContent)
            drawLine (0.1f);

        boxes.boxes.clear();
        // Taken after all the preparation, which may itself report changes, so that the comparison
        // below sees the import alone.
        const int changes = hostChanges;

        // Skips the file dialog. Without a question the import is complete on return; with one,
        // nothing may be replaced until button 0, Import, is pressed.
        header.confirmThenImport (file);
        ASSERT_EQ ((int) boxes.boxes.size(), c.questions);

        if (c.questions > 0)
        {
            const auto& box = boxes.boxes.back();
            EXPECT_EQ (box.buttons, juce::StringArray ("Import", "Cancel"));
            EXPECT_EQ (box.title, c.bank ? "Replace all pages?" : "Replace page 1?");
            EXPECT_EQ (box.message, c.bank ? "Importing bank.json replaces all 8 pages, and this can't be undone."
                                           : "Importing page.json replaces page 1, and this can't be undone.");
            boxes.press (0);
        }

        EXPECT_EQ (controller().undoCount(), 0) << "an import clears the history";
        EXPECT_GT (hostChanges, changes) << "the host hears of the new pages";

        if (c.bank)
        {
            // Page 6 came from the file and the page stored before is gone: a bank import replaces
            // the slots and does not merge them. Where none was stored, index 4 is looked at
            // instead, which the file leaves empty.
            EXPECT_TRUE (pageStored (5));
            EXPECT_FALSE (pageStored (c.otherStored >= 0 ? c.otherStored : 4));
            EXPECT_TRUE (controller().getDrawingState().drawings[0].gesture.empty()) << "the bank's page 1 is empty";
        }
        else
        {
            // An imported page is stored as well as shown, so it does not count as modified
            // straight after.
            EXPECT_TRUE (pageStored (0));
            EXPECT_FALSE (controller().getDrawingState().drawings[0].gesture.empty());
            EXPECT_FALSE (bank().isActivePageModified());
        }
    }
}

TEST_F (HeaderFilesTest, AFileThatDoesNotReadChangesNothing)
{
    drawLine();
    // Leaves something to lose in three places: a stored page, a drawing on show and one undo
    // step. Each is compared after each file.
    bank().storeSlot (0);
    const auto pagesBefore = bank().pages();
    const auto stateBefore = controller().getDrawingState();

    const auto notPreset = settings.folder().getChildFile ("other.json");
    // Valid JSON with an unknown format, to reach the format check; the next file already fails in
    // the parser.
    notPreset.replaceWithText ("{\"format\": \"something\"}");
    const auto notJson = settings.folder().getChildFile ("broken.json");
    notJson.replaceWithText ("{ nope");

    // Larger than a bank file may be, without taking the disk space: only the size is looked at.
    const auto huge = settings.folder().getChildFile ("huge.json");
    huge.create();
    // Extends the empty file to one byte over the limit, the smallest size that has to be refused.
    ASSERT_EQ (::truncate (huge.getFullPathName().toRawUTF8(), (off_t) SafeJson::fileLimits.maxBytes + 1), 0);

    // The messages are compared as beginnings, because the parser adds its own detail after "Not
    // valid JSON: ".
    const std::pair<juce::File, juce::String> cases[] {
        { notPreset, "Not a tovreLFO preset file (format must be \"plemet-lfo-presets\" or \"tovrelfo-page\")" },
        { notJson, "Not valid JSON: " },
        { huge, "Not valid JSON: the text is larger than 1024 MB" },
    };

    for (const auto& [file, message] : cases)
    {
        SCOPED_TRACE (file.getFileName());
        boxes.boxes.clear();
        header.confirmThenImport (file);
        ASSERT_EQ (boxes.boxes.size(), 1u);
        EXPECT_EQ (boxes.boxes.back().icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (boxes.boxes.back().title, "Import failed");
        EXPECT_TRUE (boxes.boxes.back().message.startsWith (message)) << boxes.boxes.back().message;
        EXPECT_EQ (boxes.boxes.back().buttons, juce::StringArray ("OK"));
        EXPECT_EQ (bank().pages(), pagesBefore);
        EXPECT_EQ (controller().getDrawingState(), stateBefore);
        // The one step is the line drawn at the start. An import that went through would have
        // cleared it.
        EXPECT_EQ (controller().undoCount(), 1);
    }
}

TEST_F (HeaderFilesTest, TheDialogsStartInThePresetsFolderAndTheChosenFolderIsKept)
{
    header.filesMenuChosen (1);
    ASSERT_EQ (dialogs.size(), 1u);
    // Compares the whole request. The last field is false when a file is wanted and true for a
    // folder, as in the second dialog below.
    EXPECT_EQ (dialogs.back().request, (FileChoosers::Request { "Import a tovreLFO preset", presetsFolder, "*.json", false }));

    // A cancelled dialog and a path that is no file change nothing.
    dialogs.back().onResult ({});
    dialogs.back().onResult (settings.folder().getChildFile ("missing.json"));
    dialogs.back().onResult (settings.folder());
    EXPECT_EQ (UserSettings::presetFolder(), presetsFolder);
    EXPECT_TRUE (boxes.boxes.empty());

    // The chosen file's folder becomes the presets folder, even when the import is then cancelled.
    drawLine();
    const auto file = pageFile (0.4f);
    const auto stateBefore = controller().getDrawingState();
    // The same callback again, now with a readable file. The line on page 1 makes it ask first,
    // and button 1 is Cancel.
    dialogs.back().onResult (file);
    EXPECT_EQ (UserSettings::presetFolder(), file.getParentDirectory());
    ASSERT_EQ (boxes.boxes.size(), 1u);
    boxes.press (1);
    EXPECT_EQ (controller().getDrawingState(), stateBefore);

    // This dialog has to open in the folder the cancelled import left behind, not in the one the
    // fixture set.
    header.filesMenuChosen (5);
    ASSERT_EQ (dialogs.size(), 2u);
    EXPECT_EQ (dialogs.back().request, (FileChoosers::Request { "Choose the tovreLFO presets folder", file.getParentDirectory(), {}, true }));
    dialogs.back().onResult (file);
    EXPECT_EQ (UserSettings::presetFolder(), file.getParentDirectory()) << "a file is no folder";
    dialogs.back().onResult (presetsFolder);
    EXPECT_EQ (UserSettings::presetFolder(), presetsFolder);
}
