/*
 * Checks a MenuToolButton in three ways: by the widths and overflow it reports, by the callbacks
 * that simulated clicks set off, and by the pixels of its painted image. Expected positions are
 * rebuilt from the measured label width plus fixed paddings, so they hold for whatever font the
 * look-and-feel returns. The marquee and the pulse run on the inherited now: a paint reads it
 * directly, while their end is noticed only when the ticker's callback runs, so tests move now
 * first and tick afterwards. The button belongs to the fixture, and loops over skins or rows put
 * its state back for the next round.
 */
#include "ui/widgets/MenuToolButton.h"

#include "ui/support/UiTestSupport.h"

#include <cmath>
#include <string>

namespace
{
using namespace UiTest;

// A tool button of 80 x 24 in the framework's default look-and-feel, whose text colours are set so
// that each shows apart.
class MenuToolButtonTest : public WidgetFixture
{
protected:
    MenuToolButtonTest()
    {
        button.setSize (80, 24);
        button.setVisible (true);
        button.setColour (juce::TextButton::textColourOffId, offColour);
        button.setColour (juce::TextButton::textColourOnId, onColour);
        button.onClick = [this] { log += "C"; };
    }

    // The font depends on the button's height, so widths measured here match getIdealWidthFor()
    // only while the button is as high as the height passed there, 24.
    juce::Font font() { return button.getLookAndFeel().getTextButtonFont (button, button.getHeight()); }
    float widthOf (const juce::String& s) { return juce::GlyphArrangement::getStringWidth (font(), s); }

    const juce::Colour offColour { 0xFFD04030 };
    const juce::Colour onColour { 0xFF30D040 };
    MenuToolButton button { "Tool" };
    // Declared after button because it is constructed from it.
    Mouse mouse { button };
    std::string log;
};

void fillGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    g.setColour (colour);
    g.fillRect (area);
}
} // namespace

TEST_F (MenuToolButtonTest, IdealWidthAddsUpItsParts)
{
    const float label = widthOf ("Tool");
    // 12 px of padding around the label. Rounding up before the cast keeps a fractional width from
    // cutting the label short.
    EXPECT_EQ (button.getIdealWidthFor ("Tool", 24), (int) std::ceil (label + 12.0f));

    button.setPrefix ("Mode");
    button.setEditedDot (true);
    button.setGlyph (fillGlyph);
    button.glyphSize = 10.0f;
    button.onRightClick = [] {};
    // Besides the two texts the parts add 6 + 10 + 4 + 12 + 12 + 10 = 54 px. Of these, 12 are the
    // padding, 12 the chevron's slot and 10 the edited dot with its gap; the rest belongs to the
    // prefix and the glyph.
    const float full = widthOf ("Mode") + 6.0f + label + 10.0f + 4.0f + 12.0f + 12.0f + 10.0f;
    EXPECT_EQ (button.getIdealWidthFor ("Tool", 24), (int) std::ceil (full));

    // A glyph alone: 28, or 36 with the chevron of a right-click menu.
    EXPECT_EQ (button.getIdealWidthFor ("", 24), 36);
    // The prefix and the dot are still set, but without a label they take no room: 28 is the 14 px
    // glyph with 7 px on either side, and the chevron adds 8 here, not 12.
    button.onRightClick = nullptr;
    EXPECT_EQ (button.getIdealWidthFor ("", 24), 28);
}

TEST_F (MenuToolButtonTest, AGlyphAloneIsAFourteenPixelSquareWhateverGlyphSize)
{
    juce::Rectangle<float> area;
    button.setButtonText ({});
    // Differs from 14 to show that glyphSize has no effect when there is no label.
    button.glyphSize = 9.0f;
    button.setGlyph ([&] (juce::Graphics&, juce::Rectangle<float> a, juce::Colour) { area = a; });

    struct Row
    {
        int width, height;
        bool chevron;
        juce::Rectangle<float> expected;
    };

    // The chevron's 8 px are taken off before centring, so widths 28 and 36 both give x = (28 -
    // 14) / 2 = 7. Odd sizes round up: (29 - 14) / 2 = 7.5 becomes 8, and (25 - 14) / 2 = 5.5
    // becomes 6.
    for (const auto& row : { Row { 28, 24, false, { 7.0f, 5.0f, 14.0f, 14.0f } }, Row { 36, 24, true, { 7.0f, 5.0f, 14.0f, 14.0f } },
                             Row { 29, 25, false, { 8.0f, 6.0f, 14.0f, 14.0f } } })
    {
        SCOPED_TRACE (row.width);
        button.setSize (row.width, row.height);
        // The lambda is wrapped in std::function because a bare lambda and nullptr have no common
        // type for the conditional.
        button.onRightClick = row.chevron ? std::function<void()> ([] {}) : nullptr;
        paintOf (button, juce::Colours::black);
        EXPECT_EQ (area, row.expected);
    }
}

TEST_F (MenuToolButtonTest, OverflowCountsOnlyWhenTheMarqueeIsOnAndTheLabelTooLong)
{
    EXPECT_FLOAT_EQ (button.textOverflow(), 0.0f) << "marquee off";

    button.setScrollsOnHover (true);
    EXPECT_FLOAT_EQ (button.textOverflow(), 0.0f) << "the label fits";

    button.setButtonText ({});
    EXPECT_FLOAT_EQ (button.textOverflow(), 0.0f) << "no label";

    const juce::String longLabel ("A label far too long for its button");
    button.setButtonText (longLabel);
    button.setEditedDot (true);
    // The dot scrolls with the label, so its 10 px count as content. The room is 80 - 12 = 68 px;
    // a label 200 px wide would overflow by 200 + 10 - 68 = 142.
    EXPECT_NEAR (button.textOverflow(), widthOf (longLabel) + 10.0f - (80.0f - 12.0f), 1e-3f);
}

// A cycle waits 700 ms, travels, holds for 1200 ms and returns in 350 ms. With an overflow of 80
// the travel takes 2000 ms, so the end is reached at 2700, the return starts at 3900 and the cycle
// is over at 4250.
TEST_F (MenuToolButtonTest, MarqueeTimingWaitsScrollsHoldsAndReturns)
{
    struct Row
    {
        // Milliseconds since the cycle began, the initial wait included.
        double t;
        float overflow;
        // The share of the overflow scrolled away, from 0 at rest to 1 at the far end. The travel
        // eases in and out: a quarter of the way through its time it is at 4 x 0.25 cubed =
        // 0.0625, halfway at 0.5.
        float expected;
    };

    // Travel: 40 px/s, at least 400 ms (overflow 8 -> 400 ms, 80 -> 2000 ms).
    const Row rows[] = {
        { 0.0, 80.0f, 0.0f }, { 699.0, 80.0f, 0.0f }, { 700.0 + 1000.0, 80.0f, 0.5f },
        { 700.0 + 500.0, 80.0f, 4.0f * 0.25f * 0.25f * 0.25f }, { 700.0 + 2000.0, 80.0f, 1.0f },
        { 700.0 + 2000.0 + 1199.0, 80.0f, 1.0f }, { 700.0 + 2000.0 + 1200.0 + 175.0, 80.0f, 0.5f },
        { 700.0 + 2000.0 + 1550.0, 80.0f, 0.0f }, { 700.0 + 200.0, 8.0f, 0.5f }, { 700.0 + 400.0, 8.0f, 1.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.t);
        EXPECT_NEAR (MenuToolButton::marqueeProgress (row.t, row.overflow), row.expected, 1e-5f);
    }
}

TEST_F (MenuToolButtonTest, HoverRunsOneMarqueeCycleAndStartScrollRestartsIt)
{
    button.setScrollsOnHover (true);

    // A label that fits never scrolls.
    mouse.enter();
    EXPECT_FALSE (button.isScrolling());
    // An explicit start is refused as well when nothing overflows.
    button.startScroll();
    EXPECT_FALSE (button.isScrolling());

    button.setButtonText ("A label far too long for its button");
    const double start = now;
    mouse.enter();
    EXPECT_TRUE (button.isScrolling());
    EXPECT_DOUBLE_EQ (button.getScrollStartMs(), start);

    // Still inside the 700 ms wait, so the cycle is running although nothing has moved yet.
    now += 300.0;
    mouse.exit();
    mouse.enter();
    EXPECT_DOUBLE_EQ (button.getScrollStartMs(), start) << "leaving and entering keep the cycle";

    button.startScroll();
    EXPECT_DOUBLE_EQ (button.getScrollStartMs(), now) << "startScroll restarts it";

    // The same travel time marqueeProgress() uses: 40 px a second, but at least 400 ms.
    const double travel = juce::jmax (button.textOverflow() / 40.0 * 1000.0, 400.0);
    // Counted from the restart above, this lands exactly on the cycle's end, which still counts as
    // scrolling; one millisecond more is needed to finish.
    now += 700.0 + travel + 1200.0 + 350.0;
    button.getScrollTicker().timerCallback();
    EXPECT_TRUE (button.isScrolling()) << "not yet past the end";
    now += 1.0;
    button.getScrollTicker().timerCallback();
    EXPECT_FALSE (button.isScrolling());
    // A negative start time means that no cycle is running.
    EXPECT_LT (button.getScrollStartMs(), 0.0);

    // A cycle stops early when the label comes to fit.
    mouse.exit();
    mouse.enter();
    // The earlier cycle has ended, so entering again starts a new one.
    EXPECT_TRUE (button.isScrolling());
    button.setSize (600, 24);
    // The overflow is looked at again on a tick, so the cycle ends here although its time is not
    // up.
    button.getScrollTicker().timerCallback();
    EXPECT_FALSE (button.isScrolling());
}

TEST_F (MenuToolButtonTest, RightOrCtrlClickGoesToTheHandlerAndNeverPresses)
{
    struct Row
    {
        const char* name;
        int keys;
        bool handler;
        const char* expected;
    };

    const Row rows[] = {
        { "plain click", left, true, "C" },
        { "right, handled", right, true, "R" },
        { "Ctrl, handled", left | ctrl, true, "R" },
        { "right, no handler", right, false, "" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        log.clear();
        button.onRightClick = row.handler ? std::function<void()> ([this] { log += "R"; }) : nullptr;

        mouse.down ({ 40.0f, 12.0f }, row.keys);
        // Only a plain left press puts the button down; the right button and Ctrl leave it up,
        // with or without a handler.
        EXPECT_EQ (button.isDown(), row.keys == left);
        mouse.up ({ 40.0f, 12.0f }, row.keys);
        // Without a handler a right click does nothing at all; it does not fall back to onClick.
        EXPECT_EQ (log, row.expected);
    }

    // Ctrl let go before the release: still no click.
    log.clear();
    button.onRightClick = [this] { log += "R"; };
    mouse.down ({ 40.0f, 12.0f }, left | ctrl);
    // The release carries plain left, as an ordinary click would, so the kind of click must be
    // settled by the press.
    mouse.up ({ 40.0f, 12.0f }, left);
    EXPECT_EQ (log, "R");

    // A release whose press began on another component.
    log.clear();
    mouse.up ({ 40.0f, 12.0f });
    // With no press before it, the release calls neither onClick nor the right-click handler.
    EXPECT_EQ (log, "");
}

TEST_F (MenuToolButtonTest, PulseWashesTheAccentAndStopsWhenSpent)
{
    for (auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        useSkin (skin);
        const auto& p = Theme::skinPalette;
        const auto ground = p.panel;
        const double start = now;

        button.pulse (360);
        // Column 3 is left of the content, which starts at x = 8 or later, so the pixel shows the
        // wash and no text.
        EXPECT_TRUE (near (paintOf (button, ground).getPixelAt (3, 12), over (ground, p.accent.withAlpha (0.22f)), 2));

        now = start + 180.0;
        button.getPulseTicker().timerCallback();
        EXPECT_TRUE (button.isPulsing());
        // Halfway through, (1 - 0.5) cubed = 0.125 of the wash is left: 0.22 x 0.125 = 0.0275
        // alpha.
        EXPECT_TRUE (near (paintOf (button, ground).getPixelAt (3, 12), over (ground, p.accent.withAlpha (0.22f * 0.125f)), 2));

        now = start + 360.0;
        button.getPulseTicker().timerCallback();
        EXPECT_FALSE (button.isPulsing());
        EXPECT_TRUE (near (paintOf (button, ground).getPixelAt (3, 12), ground, 2));

        // A pulse of no length shows nothing and stops at its first tick.
        button.pulse (0);
        EXPECT_TRUE (near (paintOf (button, ground).getPixelAt (3, 12), ground, 2));
        button.getPulseTicker().timerCallback();
        EXPECT_FALSE (button.isPulsing());
        now += 1000.0;
    }
}

TEST_F (MenuToolButtonTest, HoverFillPillAndDisabledContentInBothSkins)
{
    for (auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        useSkin (skin);
        const auto& p = Theme::skinPalette;
        const auto ground = p.panel;
        const juce::Rectangle<int> text (20, 4, 40, 16);

        auto image = paintOf (button, ground);
        EXPECT_TRUE (near (image.getPixelAt (3, 12), ground, 2));
        // Text edges blend into the ground, so pixels near the colour are counted instead of
        // testing one place. Presence uses a tolerance of 30; most checks for absence use 60,
        // which also catches blended pixels.
        EXPECT_GT (countNear (image, text, offColour, 30), 0);

        mouse.enter();
        image = paintOf (button, ground);
        // Full strength with no time passed: this hover fill does not fade in.
        EXPECT_TRUE (near (image.getPixelAt (3, 12), over (ground, p.ink.withAlpha (static_cast<juce::uint8> (0x0F))), 2));
        mouse.exit();

        button.pillWhenOn = true;
        button.setToggleState (true, juce::dontSendNotification);
        image = paintOf (button, ground);
        EXPECT_TRUE (near (image.getPixelAt (4, 12), p.accent, 2));
        EXPECT_GT (countNear (image, text, p.onAccent, 30), 0);
        // On the pill the text takes the palette's onAccent and ignores the button's own
        // textColourOnId.
        EXPECT_EQ (countNear (image, text, onColour, 60), 0);
        button.pillWhenOn = false;
        button.setToggleState (false, juce::dontSendNotification);

        button.setEnabled (false);
        // Entering after disabling shows that hovering a disabled button brings no fill.
        mouse.enter();
        image = paintOf (button, ground);
        EXPECT_TRUE (near (image.getPixelAt (3, 12), ground, 2)) << "no hover fill";
        EXPECT_GT (countNear (image, text, p.neutral, 30), 0);
        EXPECT_EQ (countNear (image, text, offColour, 60), 0);
        // The next skin's round starts with this same button and expects it enabled and not
        // hovered.
        button.setEnabled (true);
        mouse.exit();
    }
}

TEST_F (MenuToolButtonTest, LitSegmentInvertsTheContentInsideIt)
{
    juce::Component group;
    group.setSize (200, 40);
    group.addAndMakeVisible (button);
    button.setBounds (10, 5, 80, 24);
    // Wide enough to put letters in both halves, so each half has text to check.
    button.setButtonText ("MMMMMMMM");

    juce::Rectangle<float> segment;
    // Captured by reference and asked for again at the paint, so assigning segment is enough to
    // move it.
    button.setLitSegment ([&] { return segment; });
    // An inverted colour that no ground or text colour comes near.
    Theme::skinPalette.onAccent = juce::Colour (0xFF2050F0);

    for (bool on : { false, true })
    {
        SCOPED_TRACE (on);
        button.setToggleState (on, juce::dontSendNotification);
        const auto& p = Theme::skinPalette;
        const auto ground = p.panel;
        const juce::Rectangle<int> leftHalf (0, 0, 40, 24), rightHalf (40, 0, 40, 24);

        // Covering the left half of the button, in the group's coordinates.
        segment = { 10.0f, 5.0f, 40.0f, 24.0f };
        // The button sits at x = 10 in the group, so the segment from 10 to 50 covers 0 to 40 in
        // its own coordinates. A label crossing that edge changes colour there.
        auto image = paintOf (button, ground);
        EXPECT_GT (countNear (image, leftHalf, p.onAccent, 30), 0);
        EXPECT_EQ (countNear (image, leftHalf, offColour, 60), 0);
        EXPECT_GT (countNear (image, rightHalf, offColour, 30), 0);
        EXPECT_EQ (countNear (image, rightHalf, p.onAccent, 30), 0);
        EXPECT_EQ (countNear (image, image.getBounds(), onColour, 60), 0) << "always the off colour";

        // A segment beside the button: everything in the off colour.
        segment = { 100.0f, 5.0f, 40.0f, 24.0f };
        // The button ends at 10 + 80 = 90 in the group, short of the segment's start at 100.
        image = paintOf (button, ground);
        EXPECT_EQ (countNear (image, image.getBounds(), p.onAccent, 30), 0);
        EXPECT_GT (countNear (image, leftHalf, offColour, 30), 0);
    }
}

TEST_F (MenuToolButtonTest, EditedDotFollowsTheLabelAndScrollsWithIt)
{
    const auto& p = Theme::skinPalette;
    const auto ground = p.panel;
    button.setEditedDot (true);

    // Static: the text block is centred in the room left of the dot; the dot starts 4 px after it.
    const float labelW = widthOf ("Tool");
    const float avail = 80.0f - 12.0f;
    const float used = labelW + 10.0f;
    const float rx = 8.0f + (avail - used) / 2.0f;
    const float textSpace = used - 10.0f;
    // Comes to rx + labelW + 4. With a label of 24 px: used = 34, rx = 8 + (68 - 34) / 2 = 25,
    // textSpace = 24 and dotX = 25 + 12 + 12 + 4 = 53.
    const float dotX = rx + textSpace / 2.0f + labelW / 2.0f + 4.0f;
    auto image = paintOf (button, ground);
    // Of the dot's 10 px, 4 are the gap and 6 the dot itself, so 3 px in is its middle.
    EXPECT_TRUE (near (image.getPixelAt ((int) std::floor (dotX + 3.0f), 12), p.text, 30));

    // Scrolled fully, a long label's dot ends at the right edge of the room (x 76).
    button.setScrollsOnHover (true);
    button.setButtonText ("A label far too long for its button");
    const double start = now;
    button.startScroll();
    image = paintOf (button, ground);
    EXPECT_FALSE (near (image.getPixelAt (73, 12), p.text, 30)) << "beyond the room before it scrolls";

    // The extra 100 ms fall within the 1200 ms hold, where the label is fully scrolled.
    now = start + 700.0 + juce::jmax (button.textOverflow() / 40.0 * 1000.0, 400.0) + 100.0;
    image = paintOf (button, ground);
    // The room ends at 8 + 68 = 76, and the 6 px dot ends with it, so its middle is at 73.
    EXPECT_TRUE (near (image.getPixelAt (73, 12), p.text, 30));
}

TEST_F (MenuToolButtonTest, ChevronMarksAButtonWithARightClickHandler)
{
    const auto ground = Theme::skinPalette.panel;
    button.setSize (120, 24);
    const auto plain = paintOf (button, ground);

    button.onRightClick = [] {};
    const auto marked = paintOf (button, ground);

    // Centred row: content then a 12 px chevron slot, the chevron 8 px into it.
    const float labelW = widthOf ("Tool");
    const float avail = 120.0f - 12.0f;
    const float used = labelW + 12.0f;
    const float x0 = 8.0f + (avail - used) / 2.0f;
    // With a label of 24 px: used = 36, x0 = 8 + (108 - 36) / 2 = 44 and chevronX = 44 + 24 + 8 =
    // 76.
    const int chevronX = (int) std::floor (x0 + labelW + 8.0f);
    // Starts about 5 px to the right of the label's end in the marked button, so ink found there
    // belongs to the chevron and not to the text.
    const juce::Rectangle<int> around (chevronX - 3, 9, 6, 6);
    EXPECT_EQ (countInked (plain, around, ground), 0);
    EXPECT_GT (countNear (marked, around, offColour.withAlpha (0.8f).withAlpha (1.0f), 120), 0);
}
