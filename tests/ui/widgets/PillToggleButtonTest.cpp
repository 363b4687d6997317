/*
 * Checks the geometry, colours and caption of a pill-shaped toggle by asking for its bounds and by
 * reading pixels back from a painted image. The fixture holds one button of 60 x 30 captioned
 * "Uni"; the tests change its caption, size, state or hover and compare with the palette of the
 * current skin. A new image is painted after a change, since an image keeps what was drawn at that
 * moment.
 */
#include "ui/widgets/PillToggleButton.h"

#include "ui/support/UiTestSupport.h"

#include <string>

namespace
{
using namespace UiTest;

class PillToggleButtonTest : public WidgetFixture
{
protected:
    PillToggleButtonTest()
    {
        pill.setButtonText ("Uni");
        pill.setSize (60, 30);
        pill.setVisible (true);
    }

    PillToggleButton pill;
};

// Walks the size of `a`, so both images must be equally large; here both are painted from the same
// button.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
} // namespace

TEST_F (PillToggleButtonTest, PillIsAsWideAsItsTextAtMostTheButtonAndTwentyHigh)
{
    const auto font = Theme::monoAtPoint (10.0f, true);
    // Measured on "UNI" although the caption was set as "Uni", because the pill fits the capitals
    // it draws. The 16 px are padding. Half a pixel comes off each side for the outline, which
    // gives textPill - 1 in width, 20 - 1 = 19 in height and (30 - 20) / 2 + 0.5 = 5.5 for y.
    const int textPill = (int) std::ceil (juce::GlyphArrangement::getStringWidth (font, "UNI") + 16.0f);

    auto bounds = pill.pillBounds();
    EXPECT_FLOAT_EQ (bounds.getWidth(), (float) (textPill - 1));
    EXPECT_FLOAT_EQ (bounds.getHeight(), 19.0f);
    EXPECT_FLOAT_EQ (bounds.getX(), (float) (60 - textPill) / 2.0f + 0.5f);
    EXPECT_FLOAT_EQ (bounds.getY(), 5.5f);

    // Text wider than the button: the pill takes its whole width.
    pill.setButtonText ("a much longer caption");
    bounds = pill.pillBounds();
    EXPECT_FLOAT_EQ (bounds.getX(), 0.5f);
    EXPECT_FLOAT_EQ (bounds.getWidth(), 59.0f);

    pill.setSize (60, 12);
    EXPECT_FLOAT_EQ (pill.pillBounds().getHeight(), 11.0f);
}

TEST_F (PillToggleButtonTest, OnEnabledIsFilledAndEverythingElseIsAnOutline)
{
    struct Row
    {
        const char* name;
        bool on, enabled;
    };

    for (auto skin : bothSkins)
    {
        useSkin (skin);
        const auto& p = Theme::skinPalette;
        const auto ground = p.panel;
        const auto bounds = pill.pillBounds();
        // Inside the pill, clear of its text; and on its top edge.
        const juce::Point<int> inside ((int) bounds.getX() + 5, 15), edge (30, 5);

        for (const auto& row : { Row { "on", true, true }, Row { "off", false, true }, Row { "disabled on", true, false } })
        {
            SCOPED_TRACE (std::string (skinName (skin)) + " " + row.name);
            pill.setToggleState (row.on, juce::dontSendNotification);
            pill.setEnabled (row.enabled);
            const auto image = paintOf (pill, ground);
            const bool filled = row.on && row.enabled;

            EXPECT_TRUE (near (image.getPixelAt (inside.x, inside.y), filled ? p.accent : ground, 2));
            // The pill's top edge lies on y 5.5, so its 1 px outline fills the row of pixels 5.
            EXPECT_TRUE (near (image.getPixelAt (edge.x, edge.y), filled ? p.accent : p.controlMuted, 6));

            // Disabled is asked first, so the "disabled on" row expects neutral and not onAccent.
            const auto textColour = ! row.enabled ? p.neutral : (row.on ? p.onAccent : p.textDim);
            EXPECT_GT (countNear (image, bounds.toNearestInt().reduced (6, 3), textColour, 8), 0);
        }
    }
}

TEST_F (PillToggleButtonTest, HoverTurnsTheOutlineNeutralAndTheTextFull)
{
    const auto& p = Theme::skinPalette;
    Mouse (pill).enter();
    const auto image = paintOf (pill, p.panel);
    EXPECT_TRUE (near (image.getPixelAt (30, 5), p.neutral, 6));
    EXPECT_GT (countNear (image, pill.pillBounds().toNearestInt().reduced (6, 3), p.text, 8), 0);
}

TEST_F (PillToggleButtonTest, TextIsShownInCapitals)
{
    const auto upper = paintOf (pill, juce::Colours::black);
    pill.setButtonText ("UNI");
    EXPECT_TRUE (sameImage (paintOf (pill, juce::Colours::black), upper));
}
