/*
 * Opens the credits panel over a temporary plugin bundle and checks its layout, manual buttons,
 * ways of closing, notices and colours. Opening is the step that matters: it reads the host's
 * manuals folder, makes the buttons anew and shows the notices, so a test changes the disk or the
 * host first and then calls open. Whatever the panel asks the system to open is collected in a
 * list instead. The skin palette is global, and the fixture restores it around each test.
 */
#include "ui/editor/CreditsPanel.h"

#include "platform/BundleManuals.h"
#include "platform/HostDetect.h"
#include "platform/SystemOpen.h"
#include "ui/style/Theme.h"
#include "ui/support/ScopedPluginBundle.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
// The panel over a bundle of its own, whose manuals each test adds.
class CreditsPanelTest : public ::testing::Test
{
protected:
    // The size is fixed at 600 x 720 because the tests expect exact pixel positions worked out
    // from it.
    void SetUp() override
    {
        Theme::skinPalette = Theme::paletteFor (Theme::Skin::Graphite);
        panel.setBounds (0, 0, 600, 720);
        panel.onClose = [this] { ++closes; };
    }

    // The panel is a member and so is built before SetUp runs. Without this reset, a skin switched
    // in one test would still be in force while the next test's panel is constructed.
    void TearDown() override { Theme::skinPalette = Theme::paletteFor (Theme::Skin::Graphite); }

    juce::File manualsFolder (const char* host) const { return bundle.manualsFolder (host); }
    juce::File addManual (const char* host, const char* name) const { return bundle.addManual (host, name); }

    // The button labels in their order in the row, which is the order of the manuals.
    juce::StringArray buttonTexts() const
    {
        juce::StringArray texts;
        for (auto* button : panel.manualButtons)
            texts.add (button->getButtonText());
        return texts;
    }

    // Declared first because the references below bind to its members. The panel, declared later,
    // is also destroyed before it.
    ScopedPluginBundle bundle;
    const juce::File& root = bundle.root;
    const juce::File& contents = bundle.contents;
    // The full paths and mail links the panel has asked the system to open, in order of the
    // requests.
    juce::StringArray& opened = bundle.opened;
    CreditsPanel panel;
    // Counts the onClose calls, so a test can tell one closing from a repeated one.
    int closes = 0;
};
} // namespace

TEST_F (CreditsPanelTest, LaysOutTheCardWithAndWithoutManuals)
{
    // Card 476 x 640 centred, content 444 x 616 at (78, 52).
    panel.open();
    EXPECT_EQ (panel.cardBounds(), juce::Rectangle<int> (62, 40, 476, 640));
    // The rows stack down from 52: the logo ends at 92, the version at 106, and the support
    // heading follows after a gap of 20. Close ends at 668, the bottom of the content, and the
    // notices take what is left between 190 and 636, a gap of 8 above it.
    auto rows = panel.layoutRows();
    EXPECT_EQ (rows.logo, juce::Rectangle<int> (78, 52, 444, 40));
    EXPECT_EQ (rows.version, juce::Rectangle<int> (78, 92, 444, 14));
    EXPECT_EQ (rows.supportHeading, juce::Rectangle<int> (78, 126, 444, 14));
    EXPECT_EQ (rows.support, juce::Rectangle<int> (78, 140, 444, 20));
    EXPECT_TRUE (rows.manualsHeading.isEmpty());
    EXPECT_TRUE (rows.manuals.isEmpty());
    EXPECT_EQ (rows.noticesHeading, juce::Rectangle<int> (78, 172, 444, 14));
    EXPECT_EQ (rows.notices, juce::Rectangle<int> (78, 190, 444, 446));
    EXPECT_EQ (rows.close, juce::Rectangle<int> (452, 644, 70, 24));
    EXPECT_EQ (panel.notices->getBounds(), rows.notices);
    EXPECT_EQ (panel.closeButton.getBounds(), rows.close);
    EXPECT_EQ (panel.supportLink.getPosition(), rows.support.getPosition());
    EXPECT_LT (panel.supportLink.getWidth(), 444) << "the link shrinks to its text";

    // One manual adds a block of 54 pixels: heading 14, gap 4, buttons 24, gap 12. The notices
    // start that much lower, at 244 instead of 190, and shrink from 446 to 392, so their bottom
    // edge and the Close button stay put.
    addManual ("midi-cc", "Guide.pdf");
    panel.open();
    rows = panel.layoutRows();
    EXPECT_EQ (rows.manualsHeading, juce::Rectangle<int> (78, 172, 444, 14));
    EXPECT_EQ (rows.manuals, juce::Rectangle<int> (78, 190, 444, 24));
    EXPECT_EQ (rows.noticesHeading, juce::Rectangle<int> (78, 226, 444, 14));
    EXPECT_EQ (rows.notices, juce::Rectangle<int> (78, 244, 444, 392));
}

TEST_F (CreditsPanelTest, ListsThisHostsManualsInNaturalOrder)
{
    // Plain text order would put "Manual 10" before "Manual 2"; natural order compares the
    // numbers. The text file and the PDF in a subfolder must both stay out of the list.
    addManual ("midi-cc", "Manual 10.pdf");
    addManual ("midi-cc", "Manual 2.pdf");
    addManual ("midi-cc", "notes.txt");
    ASSERT_TRUE (manualsFolder ("midi-cc").getChildFile ("old").getChildFile ("Old.pdf").create());
    ASSERT_TRUE (manualsFolder ("max-for-live").createDirectory());

    panel.open();
    EXPECT_EQ (buttonTexts(), juce::StringArray ("Manual 2", "Manual 10"));
    EXPECT_EQ (panel.manualButtons[0]->getTooltip(), "Open Manual 2.pdf");
    // The single manual offered for this device is the first of the same natural order.
    EXPECT_EQ (BundleManuals::forThisDevice(), manualsFolder ("midi-cc").getChildFile ("Manual 2.pdf"));

    click (*panel.manualButtons[1]);
    EXPECT_EQ (opened, juce::StringArray (manualsFolder ("midi-cc").getChildFile ("Manual 10.pdf").getFullPathName()));

    // Inside Live the Max for Live folder counts, and it is empty.
    HostDetect::forceForTests (true);
    // Only a new opening brings the buttons in line with the changed host.
    panel.open();
    EXPECT_TRUE (panel.manualButtons.isEmpty());
    EXPECT_EQ (BundleManuals::forThisDevice(), juce::File());
    EXPECT_TRUE (panel.layoutRows().manualsHeading.isEmpty());
}

// Every way of having no manual: no buttons, no heading, no manual for the logo menu.
TEST_F (CreditsPanelTest, MissingManualsLeaveNoButtons)
{
    struct Row
    {
        const char* name;
        std::function<void()> arrange;
    };
    // The last two rows change which binary counts as the plugin, and the loop doesn't undo that.
    // Rows that need the bundle therefore have to come before them.
    const Row rows[] = {
        { "no Manuals folder", [] {} },
        { "host folder is a file", [this]
          {
              ASSERT_TRUE (manualsFolder ("midi-cc").getParentDirectory().createDirectory());
              ASSERT_TRUE (manualsFolder ("midi-cc").replaceWithText ("x"));
          } },
        { "no PDF files", [this] { addManual ("midi-cc", "readme.txt"); } },
        { "binary outside a bundle", [this] { SystemOpen::forceExecutableForTests (root.getChildFile ("a/b/c/d/tovreLFO.so")); } },
        { "no binary known", [] { SystemOpen::forceExecutableForTests (juce::File()); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Removes what the row before put into the bundle, so each row starts with no manuals at
        // all.
        contents.getChildFile ("Resources").deleteRecursively();
        row.arrange();
        panel.open();
        EXPECT_TRUE (panel.manualButtons.isEmpty());
        EXPECT_TRUE (panel.layoutRows().manualsHeading.isEmpty());
        // 446 is the full height without a manuals block, so no empty space is kept for it.
        EXPECT_EQ (panel.layoutRows().notices.getHeight(), 446);
        EXPECT_EQ (BundleManuals::forThisDevice(), juce::File());
    }
}

TEST_F (CreditsPanelTest, ManualRemovedAfterOpeningDoesNothing)
{
    const auto manual = addManual ("midi-cc", "Guide.pdf");
    panel.open();
    ASSERT_EQ (panel.manualButtons.size(), 1);

    // The button outlives its file. Its click has to look at the disk again and pass nothing on to
    // the system.
    ASSERT_TRUE (manual.deleteFile());
    click (*panel.manualButtons[0]);
    EXPECT_TRUE (opened.isEmpty());

    // The next opening reads the disk again.
    addManual ("midi-cc", "Other.pdf");
    panel.open();
    EXPECT_EQ (buttonTexts(), juce::StringArray ("Other"));
}

TEST_F (CreditsPanelTest, ManualButtonsFillTheRowThenGetNoWidth)
{
    for (auto name : { "A.pdf", "B.pdf", "C.pdf", "D.pdf", "E.pdf" })
        addManual ("midi-cc", name);
    panel.open();

    ASSERT_EQ (panel.manualButtons.size(), 5);
    // The row runs from 78 to 522 and each button takes 120 plus a gap of 4. The fourth starts at
    // 450 and gets the remaining 72; the fifth finds no room and is left with width 0, though it
    // keeps its height.
    const int widths[] = { 120, 120, 120, 72, 0 };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (panel.manualButtons[i]->getWidth(), widths[i]) << i;
        EXPECT_EQ (panel.manualButtons[i]->getHeight(), 24);
    }
    EXPECT_EQ (panel.manualButtons[1]->getX(), 78 + 124);
}

TEST_F (CreditsPanelTest, ClosesOnPlainEscapeCloseButtonAndClickOutside)
{
    panel.open();
    // Escape with a modifier, like any other key tried here, is left unconsumed for others to
    // handle and doesn't close the panel.
    EXPECT_FALSE (panel.keyPressed (escapeWith (juce::ModifierKeys::commandModifier)));
    EXPECT_FALSE (panel.keyPressed (escapeWith (juce::ModifierKeys::shiftModifier)));
    EXPECT_FALSE (panel.keyPressed (juce::KeyPress ('q')));
    EXPECT_TRUE (panel.isVisible());

    EXPECT_TRUE (panel.keyPressed (escapeWith ({})));
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (closes, 1);
    EXPECT_TRUE (panel.keyPressed (escapeWith ({}))) << "consumed while hidden";
    // A second Escape is consumed but reports no second closing, so onClose runs once for each
    // time the panel was open.
    EXPECT_EQ (closes, 1);

    panel.open();
    panel.mouseDown (pressAt (panel, { 300, 60 }));
    EXPECT_TRUE (panel.isVisible()) << "inside the card";
    // The card's left edge is at 62, so x = 61 is the first pixel outside it.
    panel.mouseDown (pressAt (panel, { 61, 300 }));
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (closes, 2);

    panel.open();
    click (panel.closeButton);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (closes, 3);
}

TEST_F (CreditsPanelTest, SupportLinkOpensMailThroughTheSystem)
{
    EXPECT_EQ (panel.supportLink.getButtonText(), CreditsPanel::supportAddress);
    EXPECT_EQ (panel.supportLink.getTooltip(), "Write to zarovaDSP");
    EXPECT_EQ (panel.supportLink.getURL().toString (true), juce::String ("mailto:") + CreditsPanel::supportAddress);

    // Stands for a click on the link. The address must arrive in the same list as the manuals,
    // which shows that the panel's own route to the system is used.
    panel.supportLink.clicked();
    EXPECT_EQ (opened, juce::StringArray (juce::String ("mailto:") + CreditsPanel::supportAddress));
}

TEST_F (CreditsPanelTest, NoticesShowTheEmbeddedTextFromItsStart)
{
    panel.open();
    ASSERT_NE (panel.notices, nullptr);
    // Kept as a copy for the end of the test, when the editor it came from has been destroyed.
    const auto text = panel.notices->getText();
    EXPECT_TRUE (text.startsWith ("tovreLFO"));
    for (auto entry : { "1. JUCE", "2. VST 3 SDK", "3. HarfBuzz", "4. SheenBidi", "5. zlib", "6. libpng",
                        "7. The Independent JPEG Group's JPEG software", "8. Hanken Grotesk (font)", "9. Geist Mono (font)",
                        "10. Lexend (font)", "11. SIL Open Font License, Version 1.1", "Trademarks" })
        EXPECT_TRUE (text.contains (entry)) << entry;
    EXPECT_TRUE (panel.notices->isReadOnly());
    EXPECT_TRUE (panel.notices->isMultiLine());

    // Puts the caret at the far end first; otherwise a caret at 0 after the next opening would
    // prove nothing.
    panel.notices->moveCaretToEnd();
    panel.open();
    EXPECT_EQ (panel.notices->getCaretPosition(), 0);

    // Closed, the panel lets its notices go (once the closing press or key is through); opened
    // again, they show the same text from its start.
    EXPECT_TRUE (panel.keyPressed (escapeWith ({})));
    // The release is a posted call, so the editor outlives the key press that closed the panel and
    // goes only when the message queue runs.
    EXPECT_NE (panel.notices, nullptr);
    runPostedCalls();
    EXPECT_EQ (panel.notices, nullptr);

    // Opened again before the closing has let them go, they show and stay.
    panel.open();
    // Here the release is still queued when the panel opens again. When it arrives it has to see
    // that the panel is showing and leave the notices alone.
    EXPECT_TRUE (panel.keyPressed (escapeWith ({})));
    panel.open();
    runPostedCalls();
    ASSERT_NE (panel.notices, nullptr);
    EXPECT_TRUE (panel.notices->isVisible());
    EXPECT_TRUE (panel.keyPressed (escapeWith ({})));
    runPostedCalls();

    // The notices were let go above, so this opening has to build the editor again, with its text,
    // bounds and caret all set anew.
    panel.open();
    ASSERT_NE (panel.notices, nullptr);
    EXPECT_EQ (panel.notices->getText(), text);
    EXPECT_EQ (panel.notices->getBounds(), panel.layoutRows().notices);
    EXPECT_EQ (panel.notices->getCaretPosition(), 0);
}

TEST_F (CreditsPanelTest, PaintsDimmingLogoAndHeadings)
{
    addManual ("midi-cc", "Guide.pdf");
    panel.open();
    const auto image = paintOf (panel, juce::Colours::white);
    const auto rows = panel.layoutRows();

    // This pixel lies outside the card, which starts at (62, 40), so it shows only the dimming:
    // white comes out as 0x73, 115 of 255 or about 45 per cent of its brightness.
    EXPECT_TRUE (near (image.getPixelAt (10, 10), juce::Colour (0xFF737373), 1));
    EXPECT_GT (countNear (image, rows.logo, Theme::zarovaMint, 8), 10);
    EXPECT_GT (countNear (image, rows.logo, Theme::zarovaSky, 8), 10);
    EXPECT_GT (countNear (image, rows.logo, Theme::zarovaPaper, 0), 30) << "the white suffix";
    EXPECT_GT (countNear (image, rows.logo, Theme::zarovaPaperEdge, 8), 5) << "its grey edge";

    // The lettering is centred in the logo row.
    int left = image.getWidth(), right = 0;
    // Finds the outermost columns holding mint or pure paper pixels. Their midpoint may be at most
    // 4 pixels from 300, the centre of a row that runs from 78 to 522.
    for (int y = rows.logo.getY(); y < rows.logo.getBottom(); ++y)
        for (int x = rows.logo.getX(); x < rows.logo.getRight(); ++x)
            if (near (image.getPixelAt (x, y), Theme::zarovaMint, 8) || near (image.getPixelAt (x, y), Theme::zarovaPaper, 0))
            {
                left = std::min (left, x);
                right = std::max (right, x);
            }
    EXPECT_NEAR ((left + right) / 2.0, rows.logo.getCentreX(), 4.0);

    // Headings at the left of their rows, the version line in the middle of its own.
    for (auto text : { rows.supportHeading.withWidth (60), rows.manualsHeading.withWidth (60), rows.noticesHeading.withWidth (60),
                       rows.version.withSizeKeepingCentre (120, 14) })
    {
        SCOPED_TRACE (text.toString());
        // The wide tolerance of 40 also counts the softened edges of small text, which are blended
        // with the background.
        EXPECT_GT (countNear (image, text, Theme::skinPalette.textDim, 40), 5);
    }
    // Nothing in the first 60 pixels shows that the version line is really centred and doesn't
    // start at the left like the headings.
    EXPECT_EQ (countNear (image, rows.version.withWidth (60), Theme::skinPalette.textDim, 40), 0);
}

TEST_F (CreditsPanelTest, SkinSwitchRecoloursLinkAndNotices)
{
    panel.open();
    Theme::skinPalette = Theme::paletteFor (Theme::Skin::Studio);
    // Assigning the palette notifies no component. This call reaches the panel and its children,
    // which take up the new colours in response.
    panel.sendLookAndFeelChange();

    EXPECT_EQ (panel.supportLink.findColour (juce::HyperlinkButton::textColourId), Theme::skinPalette.accent);
    EXPECT_EQ (panel.notices->findColour (juce::TextEditor::textColourId), Theme::skinPalette.text);

    // Paints the notices alone into a software image, so neither the card nor the dimming can add
    // pixels to the counts.
    juce::Image image (juce::Image::ARGB, panel.notices->getWidth(), panel.notices->getHeight(), true, juce::SoftwareImageType());
    {
        // The inner block ends the graphics context before the image is read, so the drawing is
        // complete by then.
        juce::Graphics g (image);
        panel.notices->paintEntireComponent (g, true);
    }
    EXPECT_GT (countNear (image, { 0, 0, 300, 40 }, Theme::skinPalette.text, 30), 10);
    // In a TextEditor the text colour id by itself affects only text inserted later. That no pixel
    // of the old skin's colour remains proves the text already there was recoloured too.
    EXPECT_EQ (countNear (image, { 0, 0, 300, 40 }, Theme::paletteFor (Theme::Skin::Graphite).text, 30), 0);
}
