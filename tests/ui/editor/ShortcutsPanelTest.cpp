/*
 * Exercises a card panel that lists keyboard shortcuts and mouse gestures: its two static tables,
 * its layout and painting, its ways of closing, its tabs and the fades at the list's edges. The
 * fixture gives each test a visible 700 x 640 panel in the Graphite palette and counts onClose
 * calls in closes. Tests call handlers such as keyPressed and mouseDown directly, and judge
 * painting by counting or sampling pixels of a rendered image. The page only points at its table,
 * so tests that swap in a local list must put the static one back before that list is destroyed.
 */
#include "ui/editor/ShortcutsPanel.h"

#include "ui/style/Theme.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
class ShortcutsPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The palette is global state that outlives the panel, so it is set here before anything
        // is measured or painted, and set again in TearDown for whichever test runs next.
        Theme::skinPalette = Theme::paletteFor (Theme::Skin::Graphite);
        panel.setBounds (0, 0, 700, 640);
        // Counting calls, rather than setting a flag, lets the tests tell one close from two.
        panel.onClose = [this] { ++closes; };
        panel.setVisible (true);
    }

    void TearDown() override { Theme::skinPalette = Theme::paletteFor (Theme::Skin::Graphite); }

    ShortcutsPanel panel;
    int closes = 0;
};

// Reduces a table to its row count per section, so a single comparison checks both the number of
// sections and the size of each.
std::vector<int> rowCounts (const std::vector<ShortcutsPanel::Section>& table)
{
    std::vector<int> counts;
    for (const auto& section : table)
        counts.push_back (static_cast<int> (section.entries.size()));
    return counts;
}
} // namespace

TEST (ShortcutsPanelTables, HoldEveryRowInOrder)
{
    const auto& keys = ShortcutsPanel::keyboardSections();
    const auto& mouse = ShortcutsPanel::gestureSections();

    EXPECT_EQ (rowCounts (keys), (std::vector<int> { 9, 3, 7, 9, 1 }));
    EXPECT_EQ (rowCounts (mouse), (std::vector<int> { 13, 11, 4, 8, 4 }));
    // Compares addresses, not contents: the tab test below recognises the shown table by its
    // pointer, which works only if repeated calls return the same object.
    EXPECT_EQ (&keys, &ShortcutsPanel::keyboardSections()) << "one table for the life of the process";

    EXPECT_EQ (keys[0].title, "Anywhere");
    EXPECT_EQ (keys[4].title, "Sequencer window");
    EXPECT_EQ (mouse[2].title, "Page numbers");
    // 0x5C is the backslash.
    EXPECT_EQ (keys[0].entries[5].keys, juce::String::charToString (0x5C));
    EXPECT_EQ (keys[0].entries[7], (ShortcutsPanel::Entry { "?", "This card; Esc closes it" }));

    // Left, right, up and down arrows separated by spaces. The closing 0 is required, because
    // CharPointer_UTF32 reads up to a terminator.
    const juce::juce_wchar arrows[] = { 0x2190, ' ', 0x2192, ' ', 0x2191, ' ', 0x2193, 0 };
    EXPECT_EQ (keys[2].entries[4].keys, juce::String (juce::CharPointer_UTF32 (arrows)));
    // The first three characters are left arrow, space, right arrow.
    EXPECT_EQ (keys[3].entries[6].keys, juce::String (juce::CharPointer_UTF32 (arrows)).substring (0, 3));
    EXPECT_EQ (mouse[4].entries[3].action, "Land it on 5% steps, or an LFO's nearest point (Loop slider, LFO end lines, pad pins)");
}

TEST_F (ShortcutsPanelTest, LaysOutTheCardOnALargeCanvas)
{
    // Card 640 x 560 centred; content 608 x 536 at (46, 52); tabs 42 below the card top.
    EXPECT_EQ (panel.cardBounds(), juce::Rectangle<int> (30, 40, 640, 560));
    // 82 is the card's top, 40, plus 42. The list starts at 114, 10 px under the 22 px tabs, and
    // ends at 556, 8 px above the close button. That button's far corner (654, 588) is the
    // content's bottom-right corner.
    EXPECT_EQ (panel.keyboardTab.getPosition(), juce::Point<int> (46, 82));
    EXPECT_EQ (panel.keyboardTab.getHeight(), 22);
    EXPECT_EQ (panel.gesturesTab.getX(), panel.keyboardTab.getRight() + 4);
    EXPECT_GT (panel.gesturesTab.getWidth(), panel.keyboardTab.getWidth());
    EXPECT_EQ (panel.listViewport.getBounds(), juce::Rectangle<int> (46, 114, 608, 442));
    EXPECT_EQ (panel.closeButton.getBounds(), juce::Rectangle<int> (584, 564, 70, 24));

    // The maximum visible width leaves out a showing vertical scroll bar, so rows are laid out
    // beside the bar and not beneath it.
    EXPECT_EQ (panel.page.getWidth(), panel.listViewport.getMaximumVisibleWidth());
    EXPECT_GT (panel.page.getHeight(), panel.listViewport.getHeight()) << "the keyboard page scrolls";
}

TEST_F (ShortcutsPanelTest, TinyCanvasPaintsOnlyTheDimming)
{
    // Far too small for the card, so the children must get empty bounds; otherwise they would
    // still paint or take clicks at their old places.
    panel.setBounds (0, 0, 40, 40);

    // The casts give the braced list a single element type, which a range-for over it needs.
    for (auto* child : { static_cast<juce::Component*> (&panel.keyboardTab), static_cast<juce::Component*> (&panel.gesturesTab),
                         static_cast<juce::Component*> (&panel.listViewport), static_cast<juce::Component*> (&panel.closeButton) })
        EXPECT_TRUE (child->getBounds().isEmpty());

    // Black at alpha 0x8C over white: 255 * (1 - 140 / 255) = 115.
    const auto image = paintOf (panel, juce::Colours::white);
    // 115 is 0x73. Matching all 1600 pixels proves that no part of the card, title or border is
    // drawn.
    EXPECT_EQ (countNear (image, image.getBounds(), juce::Colour (0xFF737373), 1), 40 * 40);
}

TEST_F (ShortcutsPanelTest, PaintsDimmingCardAndTitle)
{
    const auto image = paintOf (panel, juce::Colours::white);
    const auto& palette = Theme::skinPalette;

    // The card covers x 30 to 669 and y 40 to 599, so both sample points lie on the dimming, one
    // near the top-left corner and one to the right of the card.
    EXPECT_TRUE (near (image.getPixelAt (5, 5), juce::Colour (0xFF737373), 1));
    EXPECT_TRUE (near (image.getPixelAt (695, 320), juce::Colour (0xFF737373), 1));

    // Between the tab row and the list: bare card, the panel colour under a faint grain.
    EXPECT_TRUE (near (image.getPixelAt (400, 109), palette.panel, 24));

    // The title, in the text colour, in its strip left of the centre.
    const juce::Rectangle<int> title (46, 52, 608, 24);
    // Glyph edges are antialiased, so the test asks for a minimum number of near matches instead
    // of an exact count. The second check covers x from 346 to 653 and finds no text there, which
    // shows the title is not centred or stretched.
    EXPECT_GT (countNear (image, title.withWidth (200), palette.text, 30), 20);
    EXPECT_EQ (countNear (image, title.withTrimmedLeft (300), palette.text, 30), 0);

    // Key texts in the accent colour at the left of the list.
    EXPECT_GT (countNear (image, { 46, 136, 80, 20 }, palette.accent, 30), 10);
}

TEST_F (ShortcutsPanelTest, EscapeWithoutModifiersCloses)
{
    struct Row
    {
        const char* name;
        juce::KeyPress key;
        bool consumed;
    };
    // On Windows and Linux JUCE defines the command modifier as Ctrl, so those two rows coincide
    // there; on macOS they are different keys.
    const Row rows[] = {
        { "Esc", escapeWith ({}), true },
        { "Shift+Esc", escapeWith (juce::ModifierKeys::shiftModifier), false },
        { "Ctrl+Esc", escapeWith (juce::ModifierKeys::ctrlModifier), false },
        { "Alt+Esc", escapeWith (juce::ModifierKeys::altModifier), false },
        { "Cmd+Esc", escapeWith (juce::ModifierKeys::commandModifier), false },
        { "a", juce::KeyPress ('a'), false },
        { "?", juce::KeyPress ('?'), false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A consumed row hides the panel, so visibility and the counter are reset to keep rows
        // independent of their order.
        panel.setVisible (true);
        closes = 0;
        // Returning false leaves the key for other handlers, so a refused key must also leave the
        // panel open and closes at 0.
        EXPECT_EQ (panel.keyPressed (row.key), row.consumed);
        EXPECT_EQ (panel.isVisible(), ! row.consumed);
        EXPECT_EQ (closes, row.consumed ? 1 : 0);
    }

    // Hidden: Esc is still taken, and nothing more happens.
    panel.setVisible (false);
    closes = 0;
    // The return value does not depend on visibility; only the hiding and the callback do.
    EXPECT_TRUE (panel.keyPressed (escapeWith ({})));
    EXPECT_EQ (closes, 0);
}

TEST_F (ShortcutsPanelTest, ClickOutsideTheCardClosesOnce)
{
    const auto card = panel.cardBounds();
    // Rectangles are half-open: getBottomRight() is (670, 600), the first point outside, so
    // subtracting (1, 1) gives (669, 599), the last pixel still on the card.
    for (auto inside : { juce::Point<int> (60, 60), card.getPosition(), card.getBottomRight() - juce::Point<int> (1, 1) })
    {
        panel.mouseDown (pressAt (panel, inside));
        EXPECT_TRUE (panel.isVisible());
    }
    EXPECT_EQ (closes, 0);

    // x = 670 is the first column past the card, while y = 300 is within its height, so the
    // horizontal edge alone decides this press.
    panel.mouseDown (pressAt (panel, { card.getRight(), 300 }));
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (closes, 1);

    panel.mouseDown (pressAt (panel, { 5, 5 }));
    EXPECT_EQ (closes, 1) << "a hidden panel does not close again";
}

TEST_F (ShortcutsPanelTest, CloseButtonClosesAndWorksWithoutOwner)
{
    click (panel.closeButton);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (closes, 1);

    // The panel is already hidden, so this click must not report a second close.
    click (panel.closeButton);
    EXPECT_EQ (closes, 1);

    // Hiding must not depend on a callback being set.
    panel.onClose = nullptr;
    panel.setVisible (true);
    click (panel.closeButton);
    EXPECT_FALSE (panel.isVisible());
}

TEST_F (ShortcutsPanelTest, TabsSwitchTablesAndAlwaysScrollToTheTop)
{
    EXPECT_TRUE (panel.keyboardTab.getToggleState());
    EXPECT_FALSE (panel.gesturesTab.getToggleState());
    EXPECT_EQ (panel.page.sections, &ShortcutsPanel::keyboardSections());
    const auto keyboardColumn = panel.page.keyColumnWidth();
    const auto keyboardHeight = panel.page.getHeight();

    // Moves off the top first; without this, the check for position 0 after the click would pass
    // even if nothing reset the scroll.
    panel.listViewport.setViewPosition (0, 120);
    click (panel.gesturesTab);
    EXPECT_FALSE (panel.keyboardTab.getToggleState());
    EXPECT_TRUE (panel.gesturesTab.getToggleState());
    EXPECT_EQ (panel.page.sections, &ShortcutsPanel::gestureSections());
    EXPECT_EQ (panel.listViewport.getViewPositionY(), 0);
    EXPECT_GT (panel.page.keyColumnWidth(), keyboardColumn) << "\"Alt+double-click a stroke\" is the longest key";
    EXPECT_NE (panel.page.getHeight(), keyboardHeight);

    panel.listViewport.setViewPosition (0, 80);
    click (panel.gesturesTab);
    EXPECT_EQ (panel.listViewport.getViewPositionY(), 0) << "even to the page already shown";
    // The buttons do not flip their own state on a click; the panel sets it. That keeps the
    // current tab lit when it is clicked again.
    EXPECT_FALSE (panel.gesturesTab.getClickingTogglesState());

    click (panel.keyboardTab);
    // Coming back gives the first measurements again, so nothing from the wider gesture table
    // carries over.
    EXPECT_EQ (panel.page.keyColumnWidth(), keyboardColumn);
    EXPECT_EQ (panel.page.getHeight(), keyboardHeight);
}

// The page is as tall as its rows; each row is at least 16 px plus 7 of spacing.
TEST_F (ShortcutsPanelTest, PageHeightFollowsItsRows)
{
    int rows = 0;
    for (const auto& section : ShortcutsPanel::keyboardSections())
        rows += static_cast<int> (section.entries.size());
    // A lower bound, since wrapped rows only add height: 5 sections at 31 plus 29 rows at 23 make
    // 155 + 667 = 822 px.
    EXPECT_GE (panel.page.getHeight(), 5 * 31 + rows * 23);

    // A long action wraps onto more lines in a narrow column.
    const juce::String longAction = ShortcutsPanel::keyboardSections()[3].entries[5].action;
    EXPECT_GT (ShortcutsPanel::Page::wrappedTextHeight (longAction, 120), ShortcutsPanel::Page::wrappedTextHeight (longAction, 2000));
    // A column with no width must still yield a usable, positive height.
    EXPECT_GT (ShortcutsPanel::Page::wrappedTextHeight (longAction, 0), 0);

    const std::vector<ShortcutsPanel::Section> shortList { { "Few", { { "X", "One row" } } } };
    panel.page.sections = &shortList;
    // Changing the pointer alone does not resize the page; this call measures the new table. One
    // row is shorter than the viewport, so the page is stretched to the viewport's height.
    panel.fitPageToViewport();
    EXPECT_EQ (panel.page.getHeight(), panel.listViewport.getHeight());
    panel.page.sections = &ShortcutsPanel::keyboardSections();
}

TEST_F (ShortcutsPanelTest, FadesShowOnlyWhereTheListContinues)
{
    const auto v = panel.listViewport.getBounds();
    // Runs only the overlay pass on a fully transparent image, so any alpha found there comes from
    // the fades and not from the card or the rows.
    auto fades = [this]
    {
        juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        panel.paintOverChildren (g);
        return image;
    };
    const auto topEdge = juce::Point<int> (v.getX() + 20, v.getY());
    const auto bottomEdge = juce::Point<int> (v.getX() + 20, v.getBottom() - 1);
    // 4 px in from the right edge, inside the scroll bar's strip, which the fade must leave
    // uncovered.
    const auto underScrollBar = juce::Point<int> (v.getRight() - 4, v.getBottom() - 1);

    auto atTop = fades();
    EXPECT_EQ (atTop.getPixelAt (topEdge.x, topEdge.y).getAlpha(), 0);
    EXPECT_GT (atTop.getPixelAt (bottomEdge.x, bottomEdge.y).getAlpha(), 200);
    // The fade is translucent, so alpha is forced to full to compare its colour alone with the
    // panel's.
    EXPECT_TRUE (near (atTop.getPixelAt (bottomEdge.x, bottomEdge.y).withAlpha (1.0f), Theme::skinPalette.panel, 2));
    EXPECT_EQ (atTop.getPixelAt (underScrollBar.x, underScrollBar.y).getAlpha(), 0);
    // With the list's bottom at 556 this samples y = 537, so the fade may cover at most the 18
    // rows from 538 to 555.
    EXPECT_EQ (atTop.getPixelAt (bottomEdge.x, v.getBottom() - 19).getAlpha(), 0);

    // The page height lies beyond the last valid position; the viewport clamps it, which lands
    // exactly at the end of the list.
    panel.listViewport.setViewPosition (0, panel.page.getHeight());
    auto atBottom = fades();
    EXPECT_GT (atBottom.getPixelAt (topEdge.x, topEdge.y).getAlpha(), 200);
    EXPECT_EQ (atBottom.getPixelAt (bottomEdge.x, bottomEdge.y).getAlpha(), 0);

    const std::vector<ShortcutsPanel::Section> shortList { { "Few", { { "X", "One row" } } } };
    panel.page.sections = &shortList;
    panel.fitPageToViewport();
    panel.listViewport.setViewPosition (0, 0);
    juce::Image none = fades();
    // A page as tall as the viewport has nowhere to scroll, so neither edge may fade. Every third
    // pixel in each direction is enough to catch a band.
    for (int y = 0; y < none.getHeight(); y += 3)
        for (int x = 0; x < none.getWidth(); x += 3)
            ASSERT_EQ (none.getPixelAt (x, y).getAlpha(), 0);
    panel.page.sections = &ShortcutsPanel::keyboardSections();
}
