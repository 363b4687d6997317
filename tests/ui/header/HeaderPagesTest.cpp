/*
 * Drives the header's eight page slots through clicks with modifiers, C and V keys over a slot,
 * and the page menu. The outcome is read from the page bank, the controller's live drawing and
 * undo history, the recorded message boxes and the count of changes told to the host. An action
 * that asks first takes effect only once the test answers with boxes.press. Page indexes in the
 * code start at 0 while the texts shown to the user start at 1, so index 2 reads as page 3.
 */
#include "HeaderFixture.h"

#include "platform/DesktopMouse.h"
#include "state/ParamValueIO.h"

#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
class HeaderPagesTest : public HeaderFixture
{
protected:
    // The forced mouse position is set through a static call, so it would outlive the test object
    // and reach later tests if it were not cleared here.
    ~HeaderPagesTest() override { DesktopMouse::forceForTests (std::nullopt); }

    // A stored page `page` holding a line at height y, the active page left as it was.
    void storeLineOn (int page, float y)
    {
        // There is no explicit store here: leaving the page is what keeps its drawing, and the
        // assert at the end checks that. A failed ASSERT in a helper returns from the helper only,
        // so the calling test still runs on.
        const int back = bank().activePage();
        bank().goToPage (page);
        drawLine (y);
        bank().goToPage (back);
        ASSERT_TRUE (pageStored (page));
    }

    const GestureData& activeGesture() { return controller().getDrawingState().drawings[(size_t) controller().getActiveIndex()].gesture; }

    // Calls the key handler directly, so keyboard focus plays no part. The key itself names no
    // page; the slot comes from the mouse position, which therefore has to be set first.
    void pressKeyOver (int page, juce::juce_wchar character, int flags = 0)
    {
        DesktopMouse::forceForTests (onScreen (page));
        used = header.handlePageClipboardKey (key (character, flags));
    }

    // Whether the last key sent by pressKeyOver was taken by the header; it keeps that value until
    // the next press.
    bool used = false;
};
} // namespace

TEST_F (HeaderPagesTest, StoreOnTheActiveSlotAsksNothingAndFlashes)
{
    drawLine();
    // Counted after the drawing is made, so that only the change reported by the store itself is
    // measured.
    const int changesBefore = hostChanges;
    header.slotClicked (0, mods (shift));

    EXPECT_TRUE (boxes.boxes.empty());
    EXPECT_TRUE (pageStored (0));
    EXPECT_FALSE (bank().isActivePageModified());
    EXPECT_TRUE (slot (0).isFlashing());
    EXPECT_EQ (controller().undoCount(), 1) << "storing leaves the history alone";
    EXPECT_EQ (hostChanges, changesBefore + 1) << "the host is told the saved state changed";
}

TEST_F (HeaderPagesTest, StoreOverAStoredPageAsksAndCancelKeepsBoth)
{
    storeLineOn (2, 0.2f);
    // A copy of the drawings, not a reference, so a wrong overwrite shows up. The heights 0.2 and
    // 0.8 make the stored and the current drawing differ.
    const auto before = bank().pages()[2]->drawings;
    drawLine (0.8f);
    const int changesBefore = hostChanges;

    header.slotClicked (2, mods (shift));
    ASSERT_EQ (boxes.boxes.size(), 1u);
    const auto& box = boxes.boxes.back();
    EXPECT_EQ (box.icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (box.title, "Replace page 3?");
    EXPECT_EQ (box.message, "Page 3 already holds a drawing or settings. Copying the current page over it replaces them, and this can't be undone.");
    EXPECT_EQ (box.buttons, juce::StringArray ("Replace", "Cancel"));

    // Answers are indexes into the button list: 0 is Replace, 1 is Cancel.
    boxes.press (1);
    EXPECT_EQ (bank().pages()[2]->drawings, before);
    EXPECT_EQ (hostChanges, changesBefore);

    // The same click has to ask again, since the cancelled question left no answer behind.
    header.slotClicked (2, mods (shift));
    boxes.press (0);
    EXPECT_EQ (bank().pages()[2]->drawings, controller().getDrawingState().drawings);
    EXPECT_TRUE (slot (2).isFlashing());
    EXPECT_EQ (hostChanges, changesBefore + 1);
}

TEST_F (HeaderPagesTest, StoreOnAnEmptySlotAsksNothing)
{
    drawLine();
    header.slotClicked (6, mods (shift));
    EXPECT_TRUE (boxes.boxes.empty());
    EXPECT_TRUE (pageStored (6));
    EXPECT_EQ (bank().activePage(), 0) << "storing does not switch pages";
}

TEST_F (HeaderPagesTest, PlainAndAltClicksGoToThePage)
{
    storeLineOn (3, 0.3f);

    for (const int flags : { 0, alt, cmd })
    {
        // Back to page 0 on each round; otherwise the second and third clicks would land on a page
        // that is already active and prove nothing.
        bank().goToPage (0);
        header.slotClicked (3, mods (flags));
        EXPECT_EQ (bank().activePage(), 3) << flags;
        EXPECT_TRUE (boxes.boxes.empty());
    }

    std::vector<TovrelMode> told;
    header.onModeChanged = [&told] (TovrelMode m) { told.push_back (m); };
    // The loop left page 3 active, so this click hits the active slot.
    header.slotClicked (3, {});
    EXPECT_EQ (told.size(), 1u) << "clicking the active slot still refreshes and tells the type";
}

TEST_F (HeaderPagesTest, EmptyAnEmptyPageDoesNothing)
{
    // Slot 5 stands for any other page and slot 0 for the active one. Nothing was drawn or stored
    // before, so the host count can be compared with plain 0.
    header.slotClicked (5, mods (shift | alt));
    header.slotClicked (0, mods (shift | alt)) /* the active page, not worth keeping */;
    EXPECT_TRUE (boxes.boxes.empty());
    EXPECT_EQ (hostChanges, 0);
}

TEST_F (HeaderPagesTest, EmptyTheActivePageLoadsTheBlankPage)
{
    drawLine();
    bank().storeSlot (0);
    const int changesBefore = hostChanges;

    header.slotClicked (0, mods (shift | alt));
    ASSERT_EQ (boxes.boxes.size(), 1u);
    EXPECT_EQ (boxes.boxes.back().title, "Empty page 1?");
    EXPECT_EQ (boxes.boxes.back().message, "Page 1's drawing and settings are removed, and this can't be undone.");
    EXPECT_EQ (boxes.boxes.back().buttons, juce::StringArray ("Empty", "Cancel"));

    boxes.press (0);
    // Both sides have to go: the stored page and the live engines. With only the slot emptied, the
    // old drawing would stay on show and leaving the page could store it again.
    EXPECT_FALSE (pageStored (0));
    EXPECT_TRUE (activeGesture().empty());
    EXPECT_EQ (controller().undoCount(), 0) << "loading the blank page clears the history";
    EXPECT_FALSE (bank().isActivePageModified());
    EXPECT_EQ (hostChanges, changesBefore + 1);
}

TEST_F (HeaderPagesTest, EmptyAnotherPageKeepsTheEngines)
{
    storeLineOn (4, 0.4f);
    // This line is the one undo step on page 0. It has to survive the emptying of page 4, which
    // touches the stored page and not the engines.
    drawLine (0.6f);
    header.confirmThenEmpty (4);
    boxes.press (0);

    EXPECT_FALSE (pageStored (4));
    EXPECT_FALSE (activeGesture().empty());
    EXPECT_EQ (controller().undoCount(), 1);
}

TEST_F (HeaderPagesTest, CopyMarkedEmptyPageOntoAStoredOneEmptiesIt)
{
    storeLineOn (6, 0.6f);
    // Keeps the header on screen for the length of the test; without a shown header the clipboard
    // keys are refused.
    const ScreenWindow window (header);

    pressKeyOver (2, 'c');
    EXPECT_TRUE (used);
    EXPECT_EQ (header.getCopiedPage(), 2) << "an empty page can be marked too";

    // Pasting an empty page is a way of emptying the target: slot 2 holds nothing, so once
    // confirmed slot 6 holds nothing either.
    pressKeyOver (6, 'v');
    EXPECT_TRUE (used);
    ASSERT_EQ (boxes.boxes.size(), 1u);
    EXPECT_EQ (boxes.boxes.back().title, "Replace page 7?");
    EXPECT_EQ (boxes.boxes.back().message, "Page 7 already holds a drawing or settings. Copying page 3 over it replaces them.");

    const int changesBefore = hostChanges;
    boxes.press (0);
    EXPECT_FALSE (pageStored (6));
    // -1 means no page is marked. A finished paste uses up the mark.
    EXPECT_EQ (header.getCopiedPage(), -1);
    EXPECT_TRUE (slot (6).isFlashing());
    EXPECT_GT (hostChanges, changesBefore);
}

TEST_F (HeaderPagesTest, ClipboardKeysNeedTheMarkAndBareKeys)
{
    storeLineOn (1, 0.1f);
    const ScreenWindow window (header);

    pressKeyOver (1, 'v');
    EXPECT_TRUE (used) << "V over a slot is used up even with nothing marked";
    EXPECT_TRUE (boxes.boxes.empty());

    pressKeyOver (1, 'c');
    pressKeyOver (1, 'v');
    EXPECT_TRUE (used);
    EXPECT_TRUE (boxes.boxes.empty()) << "V over the marked slot itself does nothing";
    EXPECT_EQ (header.getCopiedPage(), 1);

    // With a modifier held the key is reported as not used, which leaves combinations such as
    // Cmd+C to other handlers.
    for (const int flags : { cmd, shift, alt, ctrl })
    {
        pressKeyOver (3, 'c', flags);
        EXPECT_FALSE (used) << flags;
    }

    // The refused keys were pressed over slot 3, so a mark still on slot 1 proves that none of
    // them moved it.
    EXPECT_EQ (header.getCopiedPage(), 1);

    pressKeyOver (3, 'x');
    EXPECT_FALSE (used) << "other letters over a slot";

    DesktopMouse::forceForTests (juce::Point<float> (110.0f, 60.0f)); // over the logo
    // Called without pressKeyOver, which would put the mouse back over a slot.
    EXPECT_FALSE (header.handlePageClipboardKey (key ('c')));

    pressKeyOver (5, 'C');
    EXPECT_TRUE (used) << "the letter in either case";
    EXPECT_EQ (header.getCopiedPage(), 5);
}

TEST_F (HeaderPagesTest, ClipboardKeysNeedTheHeaderOnScreen)
{
    // The mouse is over slot 2, but no ScreenWindow is made here, so the only thing lacking is a
    // header on screen.
    DesktopMouse::forceForTests (onScreen (2));
    EXPECT_FALSE (header.handlePageClipboardKey (key ('c')));
    EXPECT_EQ (header.getCopiedPage(), -1);
}

TEST_F (HeaderPagesTest, MenuOfTheActivePage)
{
    // The line is drawn but not stored by the test. It already counts as content, which is why
    // copying, duplicating, reverting and emptying are on offer below.
    drawLine();
    header.showPageMenu (0);
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (menus.back().target, &slot (0));

    struct Row
    {
        int id;
        const char* text;
        bool enabled;
    };

    // Rows 1 and 2 are off because the page is the active one already, and row 4 because no page
    // is marked.
    for (const auto& row : { Row { 1, "Go to page", false }, Row { 2, "Copy the current page here (Shift-click)", false },
                             Row { 3, "Copy page (C)", true }, Row { 4, "Paste page here (V)", false },
                             Row { 5, "Duplicate to the next empty page", true }, Row { 6, "Revert page", true },
                             Row { 7, "Empty page (Shift+Alt-click)", true } })
    {
        SCOPED_TRACE (row.id);
        const auto* item = menuItem (row.id);
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->text, row.text);
        EXPECT_EQ (item->isEnabled, row.enabled);
    }

    bank().storeSlot (0);
    // The menu is opened again because each menu is judged by the state at the time it was built;
    // after the store the drawing equals the stored page.
    header.showPageMenu (0);
    ASSERT_NE (menuItem (6), nullptr);
    EXPECT_FALSE (menuItem (6)->isEnabled) << "nothing to revert";

    header.showPageMenu (4);
    EXPECT_EQ (menuItem (6), nullptr) << "only the active page can be reverted";
    EXPECT_TRUE (menuItem (1)->isEnabled);
    EXPECT_FALSE (menuItem (3)->isEnabled) << "an empty page cannot be copied";
}

TEST_F (HeaderPagesTest, MenuMarksAndPastes)
{
    storeLineOn (2, 0.2f);
    header.showPageMenu (2);
    // Id 3 marks the page, as the C key does, and id 4 further down pastes it, as V does. The
    // paste text names the marked page by its shown number, so index 2 gives "page 3".
    choose (3);
    EXPECT_EQ (header.getCopiedPage(), 2);
    EXPECT_TRUE (boxes.boxes.empty());

    header.showPageMenu (5);
    EXPECT_EQ (menuItem (4)->text, "Paste page 3 here (V)");
    EXPECT_TRUE (menuItem (4)->isEnabled);
    choose (4);
    EXPECT_TRUE (boxes.boxes.empty()) << "the target is empty: nothing to ask";
    EXPECT_EQ (bank().pages()[5]->drawings, bank().pages()[2]->drawings);
    EXPECT_EQ (header.getCopiedPage(), -1);

    header.showPageMenu (4);
    EXPECT_EQ (menuItem (4)->text, "Paste page here (V)");
    EXPECT_FALSE (menuItem (4)->isEnabled) << "after a copy no page is marked";
}

TEST_F (HeaderPagesTest, DuplicateFromPageEightLooksFromPageOne)
{
    // Index 7 is the last page, so the search for an empty one has to wrap round to index 0.
    bank().goToPage (7);
    drawLine();

    // With 0, 1 and 3 filled, the search from 7 passes 0 and 1 and stops at 2. Page 3 is filled so
    // that the next gap after it would be 4, a different answer.
    for (int page : { 0, 1, 3 })
        storeLineOn (page, 0.1f * (float) (page + 1));

    header.showPageMenu (7);
    choose (5);
    EXPECT_TRUE (pageStored (2)) << "pages 1 and 2 hold content; page 3 is the first empty one";
    EXPECT_EQ (bank().pages()[2]->drawings, controller().getDrawingState().drawings);
    EXPECT_TRUE (slot (2).isFlashing());

    // Page 2 was filled by the duplicate above, so with these three the pages 0 to 6 are all
    // taken.
    for (int page : { 4, 5, 6 })
        storeLineOn (page, 0.5f);

    header.showPageMenu (7);
    EXPECT_FALSE (menuItem (5)->isEnabled) << "all seven other pages hold content";
}

TEST_F (HeaderPagesTest, RevertOnlyWhenModifiedAndItClearsTheHistory)
{
    drawLine (0.3f);
    bank().storeSlot (0);
    const auto stored = controller().getDrawingState().drawings;

    header.confirmThenRevert();
    EXPECT_TRUE (boxes.boxes.empty()) << "nothing changed since the page was stored";

    drawLine (0.7f);
    // A parameter is changed along with the drawing, since reverting has to bring back both: drift
    // goes from 42 to the 0 it had when the page was stored.
    services.setPlain ("drift", 42.0f);
    const int changesBefore = hostChanges;
    header.confirmThenRevert();
    ASSERT_EQ (boxes.boxes.size(), 1u);
    EXPECT_EQ (boxes.boxes.back().title, "Revert page 1?");
    EXPECT_EQ (boxes.boxes.back().message, "Every change made to this page since it was opened is dropped, along with the undo history.");
    EXPECT_EQ (boxes.boxes.back().buttons, juce::StringArray ("Revert", "Cancel"));

    boxes.press (0);
    EXPECT_EQ (controller().getDrawingState().drawings, stored);
    EXPECT_EQ (ParamValueIO::capture (services.host.parameters).at ("drift"), 0.0f) << "the parameters go back too";
    EXPECT_EQ (controller().undoCount(), 0);
    EXPECT_FALSE (bank().isActivePageModified());
    EXPECT_EQ (hostChanges, changesBefore + 1);
}

TEST_F (HeaderPagesTest, WhichActionsClearTheHistory)
{
    storeLineOn (3, 0.3f);
    storeLineOn (4, 0.4f);

    struct Row
    {
        const char* name;
        std::function<void()> act;
        bool clears;
    };

    // The rows share one state and run in this order. Page 3 is the source of two copies and the
    // target of the last row, so no earlier row may empty it; going to a page comes last because
    // it leaves page 0, which the other rows count on.
    const Row rows[] {
        { "store the active page", [this] { header.confirmThenStore (0); }, false },
        { "store another page", [this] { header.confirmThenStore (6); }, false },
        { "copy onto another page", [this] { header.confirmThenCopyPage (3, 5); }, false },
        { "empty another page", [this] { header.confirmThenEmpty (4); }, false },
        { "copy onto the active page", [this] { header.confirmThenCopyPage (3, 0); }, true },
        { "go to a page", [this] { header.slotClicked (3, {}); }, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Gives every row at least one undo step to lose. Without it a count of 0 could be left
        // over from the row before.
        drawLine (0.9f);
        const int changesBefore = hostChanges;
        row.act();

        // Some rows ask and others do not. Answered boxes stay in the list, so the callback is
        // checked too: only a box that still has one is waiting for an answer.
        if (! boxes.boxes.empty() && boxes.boxes.back().onResult)
            boxes.press (0);

        EXPECT_EQ (controller().undoCount() == 0, row.clears);
        EXPECT_GT (hostChanges, changesBefore) << "the host marks its project changed";
    }
}

TEST_F (HeaderPagesTest, AnswerAfterTheHeaderIsGoneDoesNothing)
{
    storeLineOn (2, 0.2f);
    drawLine();

    {
        // A second header that dies at the end of this block while its question is still open.
        // Page 2 was filled first, because storing on an empty slot would ask nothing.
        HeaderBar doomed { services };
        doomed.confirmThenStore (2);
    }

    const auto before = bank().pages()[2];
    // The answer is Replace, the one that would write to the page if the callback still acted for
    // the dead header.
    boxes.press (0);
    EXPECT_EQ (bank().pages()[2], before);
}
