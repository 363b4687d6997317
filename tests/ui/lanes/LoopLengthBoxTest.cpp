/*
 * Checks the loop length box from its menu's layout to the parameter a choice sets. The fixture
 * puts its own presenter in place of the real popup, so opening the box only stores the menu, its
 * options and the result callback. A test then plays the user by calling that callback with an
 * item id, or 0 for a dismissal, and runs the posted calls before it looks at the outcome. Item
 * ids count from 1 and parameter indices from 0, so id 5 stands for index 4.
 */
#include "ui/lanes/LoopLengthBox.h"

#include "params/ParamChoices.h"
#include "params/ParamIDs.h"
#include "platform/PopupMenus.h"
#include "ui/support/FakeEditorServices.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace UiTest;

struct Column
{
    juce::String title;
    std::vector<std::pair<int, juce::String>> items; // id, text
    std::vector<int> ticked;
};

// The popup's columns as the user sees them: a title, then its items, up to each column break.
std::vector<Column> columnsOf (const juce::PopupMenu& menu)
{
    // Starts with one column, so back() is valid from the first item on.
    std::vector<Column> columns (1);
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSectionHeader)
            columns.back().title = item.text;
        else if (item.itemID != 0)
        {
            columns.back().items.emplace_back (item.itemID, item.text);
            if (item.isTicked)
                columns.back().ticked.push_back (item.itemID);
        }
        // The break belongs to the item before it, so that item is stored first and the next one
        // opens the new column.
        if (item.shouldBreakAfter)
            columns.emplace_back();
    }
    return columns;
}

// The box as the play card builds it, attached to a fresh processor's "loopLength".
class LoopLengthBoxTest : public ::testing::Test
{
protected:
    LoopLengthBoxTest()
    {
        // Ids start at 1 because 0 means no selection in a combo box. The items go in before the
        // attachment is made, which at once selects the one for the parameter's current value.
        for (size_t i = 0; i < loopLengthChoices.size(); ++i)
            box.addItem (loopLengthChoices[i].name, static_cast<int> (i) + 1);
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
            processor.getParameterTree(), ParamIDs::loopLength, box);
        // Captures this fixture, so the destructor has to remove the presenter before the members
        // it writes to are gone.
        PopupMenus::setPresenterForTests ([this] (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                                  PopupMenus::ResultCallback callback)
                                          {
                                              shown = std::move (menu);
                                              shownOptions = options;
                                              answer = std::move (callback);
                                          });
    }
    ~LoopLengthBoxTest() override { PopupMenus::setPresenterForTests ({}); }

    // The raw value of a choice parameter is its index held as a float, hence the rounding.
    int index() { return juce::roundToInt (processor.getParameterTree().getRawParameterValue (ParamIDs::loopLength)->load()); }

    FakeEditorServices processor;
    LoopLengthBox box;
    // Declared after the processor and the box, so it is destroyed first and detaches while both
    // still exist.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;
    std::optional<juce::PopupMenu> shown;
    juce::PopupMenu::Options shownOptions;
    PopupMenus::ResultCallback answer;
};

TEST_F (LoopLengthBoxTest, ThePopupShowsStraightDottedAndTripletColumns)
{
    // Takes the zero-based index: 4 ticks the item with id 5.
    const auto columns = columnsOf (LoopLengthBox::buildMenu (4));
    ASSERT_EQ (columns.size(), 3u);
    // 14 + 6 + 6 = 26, matching the last id checked below.
    const std::vector<std::pair<const char*, size_t>> expected { { "Straight", 14 }, { "Dotted", 6 }, { "Triplet", 6 } };
    for (size_t c = 0; c < 3; ++c)
    {
        SCOPED_TRACE (expected[c].first);
        EXPECT_EQ (columns[c].title, expected[c].first);
        EXPECT_EQ (columns[c].items.size(), expected[c].second);
        // Each id leads back to its choice through id - 1; the column title carries the rest of
        // the name, so "1/8 dotted" appears as just "1/8".
        for (const auto& [id, text] : columns[c].items)
            EXPECT_TRUE (juce::String (loopLengthChoices[static_cast<size_t> (id - 1)].name).startsWith (text))
                << "short names: " << text;
    }
    EXPECT_EQ (columns[1].items[1], std::make_pair (5, juce::String ("1/8")));
    EXPECT_EQ (columns[1].ticked, std::vector<int> { 5 }) << "1/8 dotted ticked under Dotted";
    EXPECT_TRUE (columns[0].ticked.empty() && columns[2].ticked.empty());
    EXPECT_EQ (columns[0].items.back(), std::make_pair (26, juce::String ("16 bars")));
    EXPECT_EQ (columns[0].items[6], std::make_pair (19, juce::String ("3 bars"))) << "long bars only under Straight";
}

TEST_F (LoopLengthBoxTest, OpeningShowsTheSelectionAndAChoiceSetsTheParameter)
{
    // The synchronous notification makes the attachment write the parameter before the next line
    // reads it.
    box.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (index(), 4);
    EXPECT_EQ (box.getText(), "1/8 dotted");

    box.showPopup();
    ASSERT_TRUE (shown.has_value());
    EXPECT_EQ (columnsOf (*shown)[1].ticked, std::vector<int> { 5 });
    EXPECT_EQ (shownOptions.getInitiallySelectedItemId(), 5);
    EXPECT_EQ (shownOptions.getStandardItemHeight(), 24);
    EXPECT_EQ (shownOptions.getTargetComponent(), &box);

    // Picks "3 bars" as the user would: id 19 becomes index 18.
    answer (19);
    runPostedCalls();
    EXPECT_EQ (index(), 18) << "3 bars";
    EXPECT_EQ (box.getText(), "3 bars");
}

TEST_F (LoopLengthBoxTest, DismissingChangesNothingAndClearsTheMenuMark)
{
    box.setSelectedId (13, juce::sendNotificationSync);
    box.setSize (100, 26);
    Mouse (box).down ({ 10.0f, 10.0f }); // marks the box as showing its menu, then asks for it
    runPostedCalls();
    ASSERT_TRUE (answer);
    EXPECT_TRUE (box.isPopupActive());
    // A result of 0 is a menu closed without a choice: index 12, set through id 13, stays, and the
    // box must stop counting its popup as open.
    answer (0);
    runPostedCalls();
    EXPECT_EQ (index(), 12);
    EXPECT_FALSE (box.isPopupActive());
}

TEST_F (LoopLengthBoxTest, ADisabledOrDeletedBoxOpensNothingAndDropsTheResult)
{
    box.setEnabled (false);
    box.showPopup();
    EXPECT_FALSE (shown.has_value());

    LoopLengthBox::popupFinished (3, nullptr); // a box gone before its menu closed
    box.setEnabled (true);
    auto doomed = std::make_unique<LoopLengthBox>();
    doomed->addItem ("a", 1);
    // Opening this second box replaces the stored callback, so answer now belongs to doomed.
    doomed->showPopup();
    ASSERT_TRUE (answer);
    doomed.reset();
    // The result arrives after its box has been deleted; the test passes if it is dropped without
    // touching the box.
    answer (1);
    runPostedCalls();
}
} // namespace
