/*
 * Tests a FoldableCard and its CardDisclosureButton: click area, chevron, hover, open and close
 * animation, and the caption CardFold paints. A click flips the button's toggle state, which
 * starts a tween and calls onToggle once. Time is simulated: tests advance now and fire the
 * tween's ticker by hand, so a value midway can be checked exactly. After a change of state or
 * size, layout has to run again before the button's bounds are right.
 */
#include "ui/widgets/FoldableCard.h"

#include "ui/support/UiTestSupport.h"
#include "ui/widgets/CardFold.h"

#include <memory>

namespace
{
using namespace UiTest;

// A card of 300 x 200 with its fold frame laid out, counting the fold reports.
class FoldableCardTest : public WidgetFixture
{
protected:
    FoldableCardTest()
    {
        // Sized before layout runs, because the button's bounds are derived from the owner's.
        owner.setSize (300, 200);
        fold->onToggle = [this]
        {
            ++toggles;
            // Notes the state at the moment of the callback, which shows whether it is already the
            // new one.
            stateSeenByToggle = fold->disclosure.getToggleState();
        };
        fold->layout (owner.getLocalBounds());
    }

    juce::Component owner;
    // Declared after owner, so the frame and its button are destroyed while the parent still
    // exists. The pointer lets a test destroy it earlier.
    std::unique_ptr<FoldableCard> fold = std::make_unique<FoldableCard> (owner, "P L A Y", false);
    int toggles = 0;
    bool stateSeenByToggle = true;

    CardDisclosureButton& button() { return fold->disclosure; }
    Motion::Tween& openTween() { return button().getOpenTween(); }

    // Takes an absolute time, so callers add their own start. The clock moves first, because the
    // ticker's callback works out the tween from it.
    void tickTo (double ms, Motion::Tween& tween)
    {
        now = ms;
        tween.getTicker().timerCallback();
    }
};

// Ink of one chevron painted alone, on a black ground.
juce::Image chevronImage (CardDisclosureButton& b)
{
    juce::Image image (juce::Image::ARGB, b.getWidth(), b.getHeight(), true);
    // Black leaves the chevron as the one source of brightness, so inkAt can measure it as the
    // distance from black.
    image.clear (image.getBounds(), juce::Colours::black);
    juce::Graphics g (image);
    b.paintEntireComponent (g, true);
    return image;
}

int inkAt (const juce::Image& image, int x, int y) { return difference (image.getPixelAt (x, y), juce::Colours::black); }
} // namespace

TEST_F (FoldableCardTest, ANewCardIsOpenWithTheChevronDownAndNothingRunning)
{
    EXPECT_EQ (button().getName(), "P L A Y fold");
    EXPECT_EQ (button().getParentComponent(), &owner);
    EXPECT_TRUE (button().isVisible());
    EXPECT_TRUE (button().getClickingTogglesState());
    EXPECT_TRUE (fold->isOpen());
    EXPECT_EQ (button().getTint(), Theme::skinPalette.frameAccent);

    EXPECT_FALSE (openTween().isRunning());
    // 1 stands for open and 0 for folded; a new card starts at its end value without animating
    // there.
    EXPECT_FLOAT_EQ (openTween().valueShown(), 1.0f);

    // Open, the button is a 22 px spine down the left side, and the 14 px chevron is centred
    // across it: (22 - 14) / 2 = 4.
    EXPECT_EQ (button().getBounds(), juce::Rectangle<int> (0, 0, 22, 200));
    EXPECT_EQ (button().getChevronArea(), juce::Rectangle<int> (4, 8, 14, 14));
    EXPECT_EQ (toggles, 0);

    // Destroying the frame has to take its button out of the owner.
    fold.reset();
    EXPECT_EQ (owner.getNumChildComponents(), 0);
}

TEST_F (FoldableCardTest, AClickFoldsOrOpensWithItsOwnCurveAndReportsOnce)
{
    struct Row
    {
        const char* name;
        bool startsOpen;
        juce::Point<float> clickAt;
        int durationMs;
        float valueHalfway;
        float target;
    };

    // Folding eases in over 84 ms (1 - 0.5^3 shown halfway); opening eases out over 140 ms.
    const Row rows[] = {
        { "fold from the spine", true, { 10.0f, 100.0f }, 84, 1.0f - 0.125f, 0.0f },
        { "open from anywhere on the folded bar", false, { 250.0f, 150.0f }, 140, 0.875f, 1.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        button().setToggleState (row.startsOpen, juce::dontSendNotification);
        // The click area depends on the state: x 250 is inside the button when folded, but far
        // outside the 22 px spine when open. So the layout follows the state change.
        fold->layout (owner.getLocalBounds());
        toggles = 0;
        // now keeps running from row to row, so the times below count from this point.
        const double start = now;

        Mouse mouse (button());
        mouse.click (row.clickAt);

        EXPECT_EQ (toggles, 1);
        // The owner must find the new state during the callback, not the one from before the
        // click.
        EXPECT_EQ (stateSeenByToggle, ! row.startsOpen);
        EXPECT_TRUE (openTween().isRunning());
        EXPECT_FLOAT_EQ (openTween().getTarget(), row.target);

        // Both rows show 0.875 halfway for different reasons: folding starts slowly and has
        // covered 0.125 of the way down from 1, while opening starts fast and has covered 0.875 of
        // the way up from 0.
        tickTo (start + row.durationMs / 2.0, openTween());
        EXPECT_NEAR (openTween().valueShown(), row.valueHalfway, 1e-5f);

        tickTo (start + row.durationMs, openTween());
        EXPECT_FALSE (openTween().isRunning());
        EXPECT_FLOAT_EQ (openTween().valueShown(), row.target);
    }
}

TEST_F (FoldableCardTest, FoldedLayoutCoversTheCardWithTheChevronCentredAtTheLeft)
{
    struct Row
    {
        int height;
        // Half the height minus half the chevron's 14 px: 100 - 7 = 93, 50 - 7 = 43 and 4 - 7 =
        // -3. A bar lower than the chevron gives a negative y, which is not clamped.
        int chevronY;
    };

    // H / 2 rounds towards zero.
    for (const auto& row : { Row { 200, 93 }, Row { 101, 43 }, Row { 9, -3 } })
    {
        SCOPED_TRACE (row.height);
        owner.setSize (300, row.height);
        button().setToggleState (false, juce::dontSendNotification);
        fold->layout (owner.getLocalBounds());

        EXPECT_EQ (button().getBounds(), juce::Rectangle<int> (0, 0, 300, row.height));
        EXPECT_EQ (button().getChevronArea(), juce::Rectangle<int> (4, row.chevronY, 14, 14));
    }
}

TEST_F (FoldableCardTest, ChangesInCodeAnimateAndReportOnlyWithClickNotification)
{
    // A silent change jumps straight to the end value. Code can therefore restore a state without
    // an animation or a report.
    button().setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (toggles, 0);
    EXPECT_FALSE (openTween().isRunning());
    EXPECT_FLOAT_EQ (openTween().valueShown(), 0.0f);

    button().setToggleState (true, juce::sendNotification);
    EXPECT_EQ (toggles, 1);
    EXPECT_TRUE (openTween().isRunning());
    EXPECT_FLOAT_EQ (openTween().getTarget(), 1.0f);
}

TEST_F (FoldableCardTest, ReducedMotionMakesEveryTurnAndHoverImmediate)
{
    // Set before the first event, so the tweens it starts already jump to their targets.
    SystemMotion::forceForTests (true);
    Mouse mouse (button());

    mouse.click ({ 10.0f, 10.0f });
    EXPECT_FALSE (openTween().isRunning());
    EXPECT_FLOAT_EQ (openTween().valueShown(), 0.0f);

    mouse.enter();
    EXPECT_FALSE (button().getHoverTween().isRunning());
    EXPECT_FLOAT_EQ (button().getHoverTween().valueShown(), 1.0f);
}

TEST_F (FoldableCardTest, HoverFadesInOverNinetyAndOutOverFiftyFour)
{
    auto& hover = button().getHoverTween();
    Mouse mouse (button());
    const double start = now;

    mouse.enter();
    EXPECT_TRUE (hover.isRunning());
    // Halfway in, the ease-out has covered 1 - 0.5^3 = 0.875.
    tickTo (start + 45.0, hover);
    EXPECT_NEAR (hover.valueShown(), 0.875f, 1e-5f);
    tickTo (start + 90.0, hover);
    EXPECT_FLOAT_EQ (hover.valueShown(), 1.0f);
    EXPECT_FALSE (hover.isRunning());

    mouse.exit();
    // The way out starts at start + 90, where the last tick left the clock. After 27 of its 54 ms
    // the ease-in has covered 0.5^3 = 0.125.
    tickTo (start + 90.0 + 27.0, hover);
    EXPECT_NEAR (hover.valueShown(), 1.0f - 0.125f, 1e-5f);
    tickTo (start + 90.0 + 54.0, hover);
    EXPECT_FLOAT_EQ (hover.valueShown(), 0.0f);
}

TEST_F (FoldableCardTest, HoverWashAndChevronColourInBothSkins)
{
    for (auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        useSkin (skin);
        const auto& p = Theme::skinPalette;
        // The tint is set again after the skin change, so the resting chevron is compared with
        // this skin's frameAccent.
        button().setTint (p.frameAccent);
        const auto ground = p.panel;

        // Resting: nothing but the chevron, in the tint.
        auto image = paintOf (button(), ground);
        EXPECT_TRUE (near (image.getPixelAt (1, 100), ground, 2));
        EXPECT_GT (countNear (image, { 4, 8, 14, 14 }, p.frameAccent, 6), 0);

        Mouse mouse (button());
        mouse.enter();
        // Moves the clock past the full fade of 90 ms without firing the ticker here, so the
        // painted hover has to follow the clock.
        now += 90.0;
        image = paintOf (button(), ground);
        // x 1 lies on the bright line at the left edge, while x 12 shows the 10 % wash over the
        // rest of the spine.
        EXPECT_TRUE (near (image.getPixelAt (1, 100), p.frameAccent.brighter (0.35f), 2));
        EXPECT_TRUE (near (image.getPixelAt (12, 100), over (ground, p.frameAccent.withAlpha (0.1f)), 2));
        // The chevron has moved all the way to the text colour.
        EXPECT_GT (countNear (image, { 4, 8, 14, 14 }, p.text, 6), 0);
        // Leaves and lets the 54 ms fade run out, so the next skin starts at rest.
        mouse.exit();
        now += 54.0;
    }
}

TEST_F (FoldableCardTest, ChevronPointsItsWayFoldedAndTurnsAQuarterClockwiseOpen)
{
    struct Row
    {
        Theme::ChevronDirection direction;
        bool open;
        // A pixel at the chevron's point and one on its open side, each 1.5 px from the centre.
        juce::Point<int> tip, openSide;
    };

    // The chevron area is (4, 8, 14, 14): its centre (11, 15) lies on a pixel corner.
    const Row rows[] = {
        { Theme::ChevronDirection::Right, false, { 12, 14 }, { 9, 14 } },
        { Theme::ChevronDirection::Left, false, { 9, 14 }, { 12, 14 } },
        { Theme::ChevronDirection::Down, false, { 10, 16 }, { 10, 13 } },
        { Theme::ChevronDirection::Up, false, { 10, 13 }, { 10, 16 } },
        // Open, a right chevron points down.
        { Theme::ChevronDirection::Right, true, { 10, 16 }, { 10, 13 } },
    };

    for (const auto& row : rows)
    {
        // Gives each row its own number: the direction times ten, plus 1 when open.
        SCOPED_TRACE (static_cast<int> (row.direction) * 10 + (row.open ? 1 : 0));
        // Both direction arguments are equal, so when the open Right chevron points down, that
        // comes from the quarter turn alone.
        CardDisclosureButton b ("b", row.direction, row.direction);
        b.setBounds (0, 0, 22, 40);
        b.setChevronArea ({ 4, 8, 14, 14 });
        b.setTint (juce::Colours::white);
        b.setToggleState (row.open, juce::dontSendNotification);

        const auto image = chevronImage (b);
        // The tip has to be clearly brighter than the open side, not just a little through
        // antialiasing. A chevron pointing the other way would reverse the comparison.
        EXPECT_GT (inkAt (image, row.tip.x, row.tip.y), inkAt (image, row.openSide.x, row.openSide.y) + 60);
    }
}

TEST_F (FoldableCardTest, SetTintRepaintsOnlyOnAChange)
{
    RepaintCount repaints (button());

    button().setTint (button().getTint());
    EXPECT_EQ (repaints.get(), 0);

    button().setTint (juce::Colours::red);
    EXPECT_EQ (repaints.get(), 1);
    EXPECT_EQ (button().getTint(), juce::Colours::red);
}

TEST_F (FoldableCardTest, CaptionFillsTheSpineColumnWhenOpenAndTheBarWhenFolded)
{
    constexpr int w = 300, h = 200;

    for (auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        useSkin (skin);
        const auto& p = Theme::skinPalette;
        const auto ground = p.panel;

        juce::Image open (juce::Image::ARGB, w, h, true);
        open.clear (open.getBounds(), ground);
        {
            // The block ends the Graphics object before pixels are read, so that all drawing has
            // reached the image.
            juce::Graphics g (open);
            // Without a colour of its own the caption is drawn in textDim; the folded case below
            // passes red instead.
            CardFold::paintCaption (g, "L A N E S", { 0, 0, w, h }, false, std::nullopt);
        }

        // The spine is the shadow colour at 0x1F of 255, about 12 %. It covers the 22 px column,
        // whose last pixel, x 21, is the border.
        const auto spine = over (ground, p.shadow.withAlpha (static_cast<juce::uint8> (0x1F)));
        EXPECT_TRUE (near (open.getPixelAt (3, 20), spine, 2));
        EXPECT_TRUE (near (open.getPixelAt (21, 100), p.border, 2));
        EXPECT_TRUE (near (open.getPixelAt (22, 100), ground, 2));
        // Outside the corner-9 clip the ground shows.
        EXPECT_TRUE (near (open.getPixelAt (1, 1), ground, 2));

        // Upright letters turned a quarter: ink only in x 6..16, from y 32 down to H - 6.
        EXPECT_GT (countNear (open, { 6, 32, 10, h - 38 }, p.textDim, 40), 0);
        // Covers y 8 to 31, where the chevron sits, which the caption must leave free.
        EXPECT_EQ (countInked (open, { 2, 8, 19, 24 }, spine), 0);
        EXPECT_EQ (countInked (open, { 6, h - 6, 10, 3 }, spine), 0);

        juce::Image folded (juce::Image::ARGB, w, 24, true);
        folded.clear (folded.getBounds(), ground);
        {
            juce::Graphics g (folded);
            CardFold::paintCaption (g, "L A N E S", { 0, 0, w, 24 }, true, juce::Colours::red);
        }

        // Folded, the first 26 px stay free for the chevron. They must also equal the plain
        // ground, so no spine is painted in this state.
        EXPECT_EQ (countInked (folded, { 0, 0, 26, 24 }, ground), 0);
        EXPECT_GT (countNear (folded, { 26, 0, 60, 24 }, juce::Colours::red, 60), 0);
    }
}

TEST_F (FoldableCardTest, CaptionLeftOutWhenThereIsNoRoom)
{
    const auto ground = Theme::skinPalette.panel;
    const auto spine = over (ground, Theme::skinPalette.shadow.withAlpha (static_cast<juce::uint8> (0x1F)));

    // Open and 38 px tall: the spine, but no caption.
    juce::Image open (juce::Image::ARGB, 100, 38, true);
    open.clear (open.getBounds(), ground);
    {
        juce::Graphics g (open);
        CardFold::paintCaption (g, "P L A Y", { 0, 0, 100, 38 }, false, juce::Colours::red);
    }
    // An open caption runs from y 32 to the height minus 6, so 38 px leave 38 - 32 - 6 = 0 for it.
    // The spine is still painted.
    EXPECT_TRUE (near (open.getPixelAt (10, 19), spine, 2));
    EXPECT_EQ (countNear (open, open.getBounds(), juce::Colours::red, 120), 0);

    // Folded and 26 px wide: nothing at all.
    juce::Image folded (juce::Image::ARGB, 26, 24, true);
    folded.clear (folded.getBounds(), ground);
    {
        juce::Graphics g (folded);
        CardFold::paintCaption (g, "P L A Y", { 0, 0, 26, 24 }, true, juce::Colours::red);
    }
    // The folded caption starts at x 26, so a bar of 26 px has no width left for it, and without a
    // spine the image stays untouched.
    EXPECT_EQ (countInked (folded, folded.getBounds(), ground), 0);
}
