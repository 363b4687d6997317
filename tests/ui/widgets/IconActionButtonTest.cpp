/*
 * Drives an IconActionButton with simulated mouse events and a clock the tests move by hand, then
 * checks its callbacks and the colour and area it hands to its icon painter. The painter is a free
 * function, so it leaves what it was given in two file-level variables, which hold the values of
 * the latest paint. A test therefore sets the state, paints, and only then reads them. Fades
 * depend on the inherited now, which has to be moved before the paint or tick that should see the
 * new time.
 */
#include "ui/widgets/IconActionButton.h"

#include "ui/support/UiTestSupport.h"

#include <string>

namespace
{
using namespace UiTest;

// What the icon painter was last given; it fills its area in its colour.
juce::Colour paintedColour;
// Not cleared by colourPainted(), so it keeps the area of the last paint that reached the painter.
juce::Rectangle<float> paintedArea;

void recordingIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    paintedColour = colour;
    paintedArea = area;
    g.setColour (colour);
    g.fillRect (area);
}

class IconActionButtonTest : public WidgetFixture
{
protected:
    IconActionButtonTest()
    {
        button.setSize (24, 24);
        button.setVisible (true);
        button.onClick = [this] { log += "C"; };
        button.onRightClick = [this] { log += "R"; };
    }

    // Clears the record first, so a paint that never calls the painter yields the default
    // transparent colour and not the one left by an earlier paint.
    juce::Colour colourPainted()
    {
        paintedColour = {};
        paintOf (button, Theme::skinPalette.panel);
        return paintedColour;
    }

    IconActionButton button { recordingIcon };
    // Declared after button because it is constructed from it.
    Mouse mouse { button };
    std::string log;
};

// The lit colour: each channel x becomes 51 + 0.8 x, truncated; alpha kept.
juce::Colour litFrom (juce::Colour c)
{
    // Integer arithmetic: 0 gives 51, 255 gives 51 + 204 = 255, and 48 gives 51 + 192 / 5 = 51 +
    // 38 = 89. The result stays within 51 to 255, so the cast cannot wrap.
    auto ch = [] (int x) { return static_cast<juce::uint8> (51 + (x * 4) / 5); };
    return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
}
} // namespace

TEST_F (IconActionButtonTest, OnlyAPressReleasedInsideClicks)
{
    struct Row
    {
        const char* name;
        int keys;
        // The far edge is exclusive: on a 24 px button x = 23.9 still clicks and x = 24.0 does
        // not.
        juce::Point<float> releaseAt;
        // Leaving cancels the press for good; coming back before the release does not revive it.
        bool exitBetween;
        const char* expected;
        // Only a completed left click flashes; a right click calls its handler without one.
        bool flashes;
    };

    const Row rows[] = {
        { "inside", left, { 12.0f, 12.0f }, false, "C", true },
        { "at the far edge", left, { 23.9f, 0.0f }, false, "C", true },
        { "released outside", left, { 24.0f, 12.0f }, false, "", false },
        { "released above", left, { 12.0f, -1.0f }, false, "", false },
        { "dragged off and back", left, { 12.0f, 12.0f }, true, "", false },
        { "right button", right, { 12.0f, 12.0f }, false, "R", false },
        { "Ctrl", left | ctrl, { 12.0f, 12.0f }, false, "R", false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        IconActionButton b (recordingIcon);
        b.setSize (24, 24);
        std::string calls;
        b.onClick = [&] { calls += "C"; };
        b.onRightClick = [&] { calls += "R"; };
        Mouse m (b);

        m.down ({ 12.0f, 12.0f }, row.keys);
        // A press with the right button or with Ctrl held never counts as pressed, so only plain
        // left is expected to.
        EXPECT_EQ (b.isPressed(), row.keys == left);

        if (row.exitBetween)
        {
            m.exit();
            m.enter();
        }

        m.up (row.releaseAt, row.keys);
        EXPECT_FALSE (b.isPressed());
        EXPECT_EQ (calls, row.expected);
        EXPECT_EQ (b.isFlashing(), row.flashes);
    }
}

TEST_F (IconActionButtonTest, ADisabledButtonIgnoresPressesAndDrawsNeutral)
{
    juce::Component parent;
    parent.addAndMakeVisible (button);
    // Disabling the parent is enough, since a JUCE component counts as enabled only when its
    // ancestors are too.
    parent.setEnabled (false);

    mouse.click ({ 12.0f, 12.0f });
    mouse.click ({ 12.0f, 12.0f }, right);
    EXPECT_EQ (log, "");
    EXPECT_FALSE (button.isFlashing());
    EXPECT_EQ (colourPainted(), Theme::skinPalette.neutral);
}

// Each state gets a fresh button in each skin, so no hover, press or tint carries over to the next
// row.
TEST_F (IconActionButtonTest, IconColourFollowsTintMutedHoverPressAndLitState)
{
    struct Row
    {
        const char* name;
        std::function<void (IconActionButton&, Mouse&)> setUp;
        // A function of the palette, because the rows are built once, before useSkin() selects the
        // colours they are compared with.
        std::function<juce::Colour (const Theme::Palette&)> expected;
    };

    // Rows set it at half alpha, yet expect 0xCC at rest and full opacity when hovered: the button
    // replaces the tint's own alpha.
    const auto tint = juce::Colour (0xFF3080C0);
    // Its alpha of 0x80 must survive lighting, and hovering must not change a lit colour: 10 20 30
    // becomes 63, 76, 89 in decimal.
    const auto own = juce::Colour (0x80102030);

    const Row rows[] = {
        { "resting", [] (IconActionButton&, Mouse&) {}, [] (const Theme::Palette& p) { return p.icon; } },
        { "muted", [] (IconActionButton& b, Mouse&) { b.muted = true; }, [] (const Theme::Palette& p) { return p.neutral; } },
        { "tinted", [=] (IconActionButton& b, Mouse&) { b.tint = tint.withAlpha (0.5f); }, [=] (const Theme::Palette&) { return tint.withAlpha (static_cast<juce::uint8> (0xCC)); } },
        { "hovered", [] (IconActionButton&, Mouse& m) { m.enter(); }, [] (const Theme::Palette& p) { return p.text; } },
        { "hovered, tinted", [=] (IconActionButton& b, Mouse& m) { b.tint = tint.withAlpha (0.5f); m.enter(); }, [=] (const Theme::Palette&) { return tint; } },
        { "pressed", [] (IconActionButton&, Mouse& m) { m.down ({ 5.0f, 5.0f }); }, [] (const Theme::Palette& p) { return p.accent; } },
        { "lit", [] (IconActionButton& b, Mouse&) { b.alternate = true; }, [] (const Theme::Palette& p) { return litFrom (p.text); } },
        { "lit, own colour, hovered", [=] (IconActionButton& b, Mouse& m) { b.alternate = true; b.ownColour = own; m.enter(); }, [=] (const Theme::Palette&) { return litFrom (own); } },
    };

    for (auto skin : bothSkins)
    {
        useSkin (skin);

        for (const auto& row : rows)
        {
            SCOPED_TRACE (std::string (skinName (skin)) + " " + row.name);
            IconActionButton b (recordingIcon);
            b.setSize (24, 24);
            Mouse m (b);
            row.setUp (b, m);

            const auto image = paintOf (b, Theme::skinPalette.panel);
            EXPECT_EQ (paintedColour, row.expected (Theme::skinPalette));
            // The icon is inset by 2 px on each side: 24 - 2 - 2 = 20.
            EXPECT_EQ (paintedArea, juce::Rectangle<float> (2.0f, 2.0f, 20.0f, 20.0f));
        }
    }
}

TEST_F (IconActionButtonTest, AClickFlashesTheAccentAndFadesBackOverFlashMs)
{
    const auto& p = Theme::skinPalette;

    // Two lengths show that the fade scales with flashMs: its midpoint falls at 60 ms and at 180
    // ms.
    for (int length : { 120, 360 })
    {
        SCOPED_TRACE (length);
        button.flashMs = length;
        const double start = now;
        mouse.click ({ 12.0f, 12.0f });

        EXPECT_EQ (colourPainted(), p.accent) << "at the release";

        now = start + length / 2.0;
        button.getFlashTicker().timerCallback();
        EXPECT_TRUE (button.isFlashing());
        // Halfway through, the accent's share is (1 - 0.5) cubed = 0.125, so the flash drops
        // quickly at first and slowly at the end.
        EXPECT_EQ (colourPainted(), p.icon.interpolatedWith (p.accent, 0.125f));

        now = start + length;
        button.getFlashTicker().timerCallback();
        // The flash is over at exactly flashMs, not one tick later.
        EXPECT_FALSE (button.isFlashing());
        EXPECT_EQ (colourPainted(), p.icon);
        now += 1000.0;
    }

    // An owner's flash looks like a click's.
    button.flash();
    EXPECT_EQ (colourPainted(), p.accent);
    // One C for each click in the loop; flash() shows the colour without calling onClick.
    EXPECT_EQ (log, "CC");
}

TEST_F (IconActionButtonTest, HoverWashShowsOnlyWhileHoveredAndEnabled)
{
    for (auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        useSkin (skin);
        const auto& p = Theme::skinPalette;
        IconActionButton b (recordingIcon);
        b.setSize (24, 24);
        b.hoverWash = true;
        Mouse m (b);

        // Column 1 lies outside the icon, which starts at x = 2, so this pixel shows the wash
        // alone.
        EXPECT_TRUE (near (paintOf (b, p.panel).getPixelAt (1, 12), p.panel, 2));
        m.enter();
        EXPECT_TRUE (near (paintOf (b, p.panel).getPixelAt (1, 12), p.panel, 2)) << "the hover level fades in";
        now += 45.0;
        // The level rises over 90 ms. At 45 ms it is 1 - 0.5 cubed = 0.875 of the full 0.06 alpha,
        // worked out at the paint without a tick.
        EXPECT_TRUE (near (paintOf (b, p.panel).getPixelAt (1, 12), over (p.panel, p.ink.withAlpha (0.06f * 0.875f)), 2));
        now += 45.0;
        EXPECT_TRUE (near (paintOf (b, p.panel).getPixelAt (1, 12), over (p.panel, p.ink.withAlpha (0.06f)), 2));
        // The mouse is still over the button and the clock has not moved, so disabling removes the
        // wash at once, without a fade.
        b.setEnabled (false);
        EXPECT_TRUE (near (paintOf (b, p.panel).getPixelAt (1, 12), p.panel, 2));
    }
}

TEST_F (IconActionButtonTest, TheIconAreaNeverGoesNegative)
{
    button.setSize (3, 3);
    colourPainted();
    // 3 - 2 - 2 would be -1; the size is held at 0 while the corner stays at (2, 2).
    EXPECT_EQ (paintedArea, juce::Rectangle<float> (2.0f, 2.0f, 0.0f, 0.0f));
}
