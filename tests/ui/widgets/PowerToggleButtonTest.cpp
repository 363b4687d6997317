#include "ui/widgets/PowerToggleButton.h"

#include "ui/support/UiTestSupport.h"

#include <string>

namespace
{
using namespace UiTest;

// A lane's power button of 24 x 24 that toggles on clicks; its symbol is centred on (12, 12).
class PowerToggleButtonTest : public WidgetFixture
{
protected:
    PowerToggleButtonTest()
    {
        power.setSize (24, 24);
        power.setVisible (true);
        power.setClickingTogglesState (true);
    }

    // A pixel on the ring at nine o'clock, and one inside the ring clear of the symbol.
    static constexpr juce::Point<int> ring { 4, 12 }, inside { 16, 16 };

    PowerToggleButton power;
    Mouse mouse { power };
};
} // namespace

TEST_F (PowerToggleButtonTest, RightOrCtrlClickWithAHandlerNeitherTogglesNorPresses)
{
    int rightClicks = 0;
    power.onRightClick = [&] { ++rightClicks; };

    for (int keys : { right, left | ctrl })
    {
        SCOPED_TRACE (keys);
        mouse.down ({ 12.0f, 12.0f }, keys);
        EXPECT_FALSE (power.isDown());
        mouse.up ({ 12.0f, 12.0f }, keys);
        EXPECT_FALSE (power.getToggleState());
    }

    EXPECT_EQ (rightClicks, 2);

    mouse.click ({ 12.0f, 12.0f });
    EXPECT_TRUE (power.getToggleState());

    // Without a handler a right-click is a plain press.
    power.onRightClick = nullptr;
    mouse.click ({ 12.0f, 12.0f }, right);
    EXPECT_FALSE (power.getToggleState());
}

TEST_F (PowerToggleButtonTest, SetOnColourRepaintsOnlyOnAChange)
{
    EXPECT_FALSE (power.getOnColour().has_value());
    RepaintCount repaints (power);

    power.setOnColour (juce::Colours::red);
    EXPECT_EQ (repaints.get(), 1);
    power.setOnColour (juce::Colours::red);
    EXPECT_EQ (repaints.get(), 1);
    EXPECT_EQ (power.getOnColour(), juce::Colours::red);
}

TEST_F (PowerToggleButtonTest, SymbolTakesItsOffOnOrOwnColourInBothSkins)
{
    struct Row
    {
        const char* name;
        bool on;
        std::optional<juce::Colour> own;
    };

    for (auto skin : bothSkins)
    {
        useSkin (skin);
        const auto& p = Theme::skinPalette;

        for (const auto& row : { Row { "off", false, std::nullopt }, Row { "on", true, std::nullopt },
                                 Row { "on, own colour", true, juce::Colours::red } })
        {
            SCOPED_TRACE (std::string (skinName (skin)) + " " + row.name);
            PowerToggleButton b;
            b.setSize (24, 24);
            b.setToggleState (row.on, juce::dontSendNotification);

            if (row.own)
                b.setOnColour (*row.own);

            // The first paint snaps to the state: no fade from a start nobody saw.
            const auto image = paintOf (b, p.panel);
            const auto expected = row.on ? row.own.value_or (p.accent) : p.neutral;
            EXPECT_TRUE (near (image.getPixelAt (ring.x, ring.y), expected, 8));
            EXPECT_TRUE (near (image.getPixelAt (inside.x, inside.y), p.panel, 2));
            // The ring is open at the top, where the line comes down to the centre.
            EXPECT_TRUE (near (image.getPixelAt (12, 6), expected, 8));
            EXPECT_TRUE (near (image.getPixelAt (8, 5), p.panel, 8));
        }
    }
}

TEST_F (PowerToggleButtonTest, SwitchingOnFadesOverNinetyAndJumpsWhileHeld)
{
    const auto& p = Theme::skinPalette;
    EXPECT_TRUE (near (paintOf (power, p.panel).getPixelAt (ring.x, ring.y), p.neutral, 8));

    power.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (near (paintOf (power, p.panel).getPixelAt (ring.x, ring.y), p.neutral, 8));
    now += 45.0;
    EXPECT_TRUE (near (paintOf (power, p.panel).getPixelAt (ring.x, ring.y), p.neutral.interpolatedWith (p.accent, 0.875f), 8));
    now += 45.0;
    EXPECT_TRUE (near (paintOf (power, p.panel).getPixelAt (ring.x, ring.y), p.accent, 8));

    // Held down, the levels jump to their targets.
    power.setToggleState (false, juce::dontSendNotification);
    mouse.down ({ 12.0f, 12.0f });
    const auto image = paintOf (power, p.panel);
    EXPECT_TRUE (near (image.getPixelAt (ring.x, ring.y), p.text, 8)) << "off and fully hovered";
    EXPECT_TRUE (near (image.getPixelAt (inside.x, inside.y), p.controlHover, 2));
    mouse.up ({ 12.0f, 12.0f });
}

TEST_F (PowerToggleButtonTest, HoverDiscIsAtMostTwentyFourAndTheSymbolKeepsItsSize)
{
    const auto& p = Theme::skinPalette;

    // 40 x 40: the disc spans x 8 to 32.
    power.setSize (40, 40);
    mouse.enter();
    auto image = paintOf (power, p.panel);
    EXPECT_TRUE (near (image.getPixelAt (9, 20), p.controlHover, 2));
    EXPECT_TRUE (near (image.getPixelAt (6, 20), p.panel, 2));

    // 10 x 10: the 16 px symbol stays centred and is cut off; its line runs down x 5 from y -4.
    power.setSize (10, 10);
    image = paintOf (power, p.panel);
    EXPECT_TRUE (near (image.getPixelAt (4, 1), p.text, 8));
    EXPECT_TRUE (near (image.getPixelAt (5, 1), p.text, 8));
}
