// The message boxes as the framework's own alert window shows them where the system has no alert
// of its own (Linux): real boxes on the test display, through MessageBoxes as the editor asks.
#include "ui/laf/PellixLookAndFeel.h"

#include "platform/MessageBoxes.h"
#include "ui/support/UiTestSupport.h"

#include <optional>

using namespace UiTest;

namespace
{
const juce::String longFolder { "/home/someone/Music/tovreLFO Presets/Sets for the spring tour/Second night/Encores" };

juce::AlertWindow* shownAlert()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)); alert != nullptr && alert->isShowing())
            return alert;

    return nullptr;
}

// A stand-in for the editor's window, on the desktop, with a header strip at its top that asks.
class AlertsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&laf);
        window.setLookAndFeel (&laf);
        window.setBounds (300, 150, 700, 600);
        header.setBounds (0, 0, 700, 44);
        window.addAndMakeVisible (header);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    void TearDown() override
    {
        if (auto* alert = shownAlert())
            alert->exitModalState (0);

        runPostedCalls();
        window.removeFromDesktop();
        window.setLookAndFeel (nullptr);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        SkinSwitch::resetForTests();
    }

    juce::AlertWindow* show (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                             const juce::StringArray& buttons)
    {
        auto options = juce::MessageBoxOptions().withIconType (icon).withTitle (title).withMessage (message).withAssociatedComponent (&header);

        for (const auto& b : buttons)
            options = options.withButton (b);

        MessageBoxes::showAsync (options, [this] (int r) { result = r; });
        runPostedCalls();
        return shownAlert();
    }

    PellixLookAndFeel laf;
    juce::Component window, header;
    std::optional<int> result;
};
} // namespace

TEST_F (AlertsTest, TheExportNoticeSitsOnTheWindowWithItsButtonsAndItsResult)
{
    for (const auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        ScopedPalette palette (Theme::paletteFor (skin));
        laf.applyThemeColours();
        result.reset();

        auto* alert = show (juce::MessageBoxIconType::InfoIcon, "Exported", "Saved as Pad - 2026-12-28.json in " + longFolder,
                            { "OK", "Show in Finder" });
        ASSERT_NE (alert, nullptr);

        // On the window's middle, not on the strip that asked.
        EXPECT_LE (alert->getScreenBounds().getCentre().getDistanceFrom (window.getScreenBounds().getCentre()), 1.0f);

        ASSERT_EQ (alert->getNumButtons(), 2);
        auto* ok = alert->getButton (0);
        auto* reveal = alert->getButton (1);
        EXPECT_EQ (ok->getButtonText(), "OK");
        EXPECT_EQ (reveal->getButtonText(), "Show in Finder");
        EXPECT_LT (ok->getRight(), reveal->getX()) << "in the order given";

        for (auto* b : { ok, reveal })
            EXPECT_TRUE (alert->getLocalBounds().reduced (4).contains (b->getBounds())) << b->getButtonText();

        // The box in the panel's colours to its corners: no tinted icon set across them.
        const auto& p = Theme::skinPalette;
        const auto image = alert->createComponentSnapshot (alert->getLocalBounds());
        EXPECT_TRUE (near (image.getPixelAt (0, 0), p.border, 3));
        EXPECT_EQ (countNear (image, { 1, 1, 12, 12 }, p.popup, 3), 144);

        // The title and the message draw inside the box, above the buttons.
        const int buttonsTop = juce::jmin (ok->getY(), reveal->getY());
        EXPECT_TRUE (hasInk (image, { 8, 8, alert->getWidth() - 16, buttonsTop - 8 }, p.popup));

        reveal->triggerClick();
        runPostedCalls();
        EXPECT_EQ (result, 1) << "the second button given";
        EXPECT_EQ (shownAlert(), nullptr);
    }
}

TEST_F (AlertsTest, AConfirmationKeepsItsFirstButtonAsTheAction)
{
    auto* alert = show (juce::MessageBoxIconType::WarningIcon, "Empty page 3?",
                        "Page 3's drawing and settings are removed, and this can't be undone.", { "Empty", "Cancel" });
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getButton (0)->getButtonText(), "Empty");
    EXPECT_EQ (alert->getButton (1)->getButtonText(), "Cancel");

    alert->getButton (0)->triggerClick();
    runPostedCalls();
    EXPECT_EQ (result, 0);
}

// A long path wraps at its folders, not after its first "/", and no character is lost.
TEST_F (AlertsTest, ALongPathWrapsAtItsSeparators)
{
    const auto message = "Could not write a new file in " + longFolder;
    const float width = 300.0f;
    const auto lines = PellixLookAndFeel::alertMessageLines (message, width);

    ASSERT_GE (lines.size(), 3);
    EXPECT_EQ (lines.joinIntoString (""), message);

    for (int i = 0; i < lines.size(); ++i)
    {
        SCOPED_TRACE (lines[i]);
        EXPECT_LE (juce::GlyphArrangement::getStringWidth (laf.getAlertWindowMessageFont(), lines[i].trimEnd()), width);

        if (i + 1 < lines.size())
        {
            EXPECT_TRUE (lines[i].endsWithChar (' ') || lines[i].endsWithChar ('/'));
        }
    }

    EXPECT_NE (lines[0].trimEnd(), "Could not write a new file in /") << "broken after the path's first separator";

    // The layout keeps those lines: the title, a blank line, then the message's lines.
    const auto layout = PellixLookAndFeel::alertTextLayout ("Export failed", message, width + 4.0f);
    EXPECT_EQ (layout.getNumLines(), 2 + lines.size());
}
