/*
 * Drives a 40 x 24 button with simulated mouse events and checks both the callbacks it makes and
 * the pixels it paints. The callbacks append a letter to a shared log, so one string comparison
 * shows which ran and how often. The flash test does not wait: it moves the fixture's clock
 * forward, calls the button's ticker itself and then paints.
 */
#include "ui/widgets/SlotButton.h"

#include "ui/support/UiTestSupport.h"

#include <string>

namespace
{
using namespace UiTest;

// A page button of 40 x 24 without text, so the paint checks see only the button's own marks.
class SlotButtonTest : public WidgetFixture
{
protected:
    SlotButtonTest()
    {
        slot.setSize (40, 24);
        slot.setVisible (true);
        slot.onClick = [this] { log += "C"; };
        slot.onRightClick = [this] { log += "R"; };
        // Two colours that are easy to tell apart: the bar is expected in the orange one and the
        // flash in the green one, so mixing them up fails a test.
        slot.setColour (juce::TextButton::buttonOnColourId, juce::Colours::orange);
        slot.setColour (juce::TextButton::buttonColourId, juce::Colours::green);
    }

    SlotButton slot;
    Mouse mouse { slot };
    std::string log;
};
} // namespace

TEST_F (SlotButtonTest, RightOrCtrlClickGoesToThePageMenuAndNeverClicks)
{
    for (int keys : { right, left | ctrl })
    {
        SCOPED_TRACE (keys);
        log.clear();
        mouse.down ({ 20.0f, 12.0f }, keys);
        EXPECT_FALSE (slot.isDown());
        mouse.up ({ 20.0f, 12.0f }, keys);
        EXPECT_EQ (log, "R");
    }

    // With no handler the right-click is swallowed; it does not fall back to onClick.
    slot.onRightClick = nullptr;
    log.clear();
    mouse.click ({ 20.0f, 12.0f }, right);
    EXPECT_EQ (log, "");

    mouse.click ({ 20.0f, 12.0f });
    EXPECT_EQ (log, "C");
}

TEST_F (SlotButtonTest, BarShowsAStoredSetupUnlessActiveAndTheDotAModifiedActivePage)
{
    struct Row
    {
        const char* name;
        bool holdsSetup, active, modified;
        bool bar, dot;
    };

    const Row rows[] = {
        { "empty page", false, false, false, false, false },
        { "stored page", true, false, false, true, false },
        { "active stored page", true, true, false, false, false },
        { "active modified page", true, true, true, false, true },
    };

    for (auto skin : bothSkins)
    {
        useSkin (skin);
        const auto& p = Theme::skinPalette;
        const auto ground = p.panel;

        for (const auto& row : rows)
        {
            SCOPED_TRACE (std::string (skinName (skin)) + " " + row.name);
            // The toggle state carries whether the page holds a setup, while `active` and
            // `modified` are plain fields that the next paint has to pick up.
            slot.setToggleState (row.holdsSetup, juce::dontSendNotification);
            slot.active = row.active;
            slot.modified = row.modified;

            const auto image = paintOf (slot, ground);
            // The bar: (0.5 * 39 - 4.5, 23 - 4.5, 10, 2).
            EXPECT_EQ (near (image.getPixelAt (20, 19), juce::Colours::orange, 2), row.bar);
            // The bar spans x 15 to 25 and y 18.5 to 20.5, so pixel row 19 is fully covered at x
            // 20, and x 13 is just left of it.
            EXPECT_TRUE (near (image.getPixelAt (13, 19), ground, 2));
            // The dot: a circle in (W - 7, 3, 4, 4).
            EXPECT_EQ (near (image.getPixelAt (34, 5), p.text, 40), row.dot);
            EXPECT_TRUE (near (image.getPixelAt (20, 12), ground, 2));
        }
    }
}

TEST_F (SlotButtonTest, HoverAndPressWashOnlyWhenEnabled)
{
    const auto ground = Theme::skinPalette.panel;
    const auto ink = Theme::skinPalette.ink;

    mouse.enter();
    // Alpha 0x0F is 15 / 255, about 6 %; the press below uses 0x1A, 26 / 255 or about 10 %. The
    // press wash replaces the hover wash and is not added to it.
    EXPECT_TRUE (near (paintOf (slot, ground).getPixelAt (20, 12), over (ground, ink.withAlpha (static_cast<juce::uint8> (0x0F))), 2));

    mouse.down ({ 20.0f, 12.0f });
    EXPECT_TRUE (near (paintOf (slot, ground).getPixelAt (20, 12), over (ground, ink.withAlpha (static_cast<juce::uint8> (0x1A))), 2));
    mouse.up ({ 20.0f, 12.0f });

    // A press or hover of a disabled button is never drawn.
    slot.setEnabled (false);
    mouse.enter();
    EXPECT_TRUE (near (paintOf (slot, ground).getPixelAt (20, 12), ground, 2));
}

TEST_F (SlotButtonTest, FlashFadesOverOneHundredTwentyAndRestartsAtFullStrength)
{
    const auto ground = Theme::skinPalette.panel;
    auto flashAt = [&] { return paintOf (slot, ground).getPixelAt (8, 12); };

    EXPECT_TRUE (near (flashAt(), ground, 2)) << "no flash before the first";

    slot.flash();
    EXPECT_TRUE (slot.isFlashing());
    EXPECT_TRUE (near (flashAt(), over (ground, juce::Colours::green.withAlpha (0.35f)), 2));

    now += 60.0;
    slot.getFlashTicker().timerCallback();
    EXPECT_TRUE (slot.isFlashing());
    // Half of the 120 ms has passed, and the strength falls with the cube of what remains: 0.5 *
    // 0.5 * 0.5 = 0.125 of the first 0.35.
    EXPECT_TRUE (near (flashAt(), over (ground, juce::Colours::green.withAlpha (0.35f * 0.125f)), 2));

    // A second flash within the first starts again from full strength.
    slot.flash();
    EXPECT_DOUBLE_EQ (slot.getFlashStartMs(), now);
    EXPECT_TRUE (near (flashAt(), over (ground, juce::Colours::green.withAlpha (0.35f)), 2));

    now += 120.0;
    // The clock alone does not end the flash in this test; the ticker's callback sees that the
    // full 120 ms are over and clears the flashing state.
    slot.getFlashTicker().timerCallback();
    EXPECT_FALSE (slot.isFlashing());
    EXPECT_TRUE (near (flashAt(), ground, 2));
}
