/*
 * Drives a DiceDragButton with synthetic mouse events and checks what it reports and paints. The
 * fixture's callbacks write to a log string and a list of amounts, which the tests read after a
 * click or drag. Menus the button asks for are collected in menus, so a test can inspect their
 * items and give the user's answer through onResult. The painting tests render the button into an
 * image and probe pixels in both skins.
 */
#include "ui/widgets/DiceDragButton.h"

#include "ui/support/UiTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace UiTest;

// A dice button of 40 x 24 that records its callbacks.
class DiceDragButtonTest : public WidgetFixture
{
protected:
    DiceDragButtonTest()
    {
        dice->setSize (40, 24);
        dice->onPress = [this] { log += "P"; };
        dice->onAmount = [this] (float a) { amounts.push_back (a); };
        dice->onRelease = [this] { log += "E"; };
    }

    // Held by pointer so that a test can destroy the button early. It must stay declared before
    // mouse, which binds to *dice during construction.
    std::unique_ptr<DiceDragButton> dice = std::make_unique<DiceDragButton>();
    Mouse mouse { *dice };
    // P for a press and E for a release, in the order they arrive. Amounts go to their own list,
    // so their place between the two is not recorded.
    std::string log;
    std::vector<float> amounts;
};

struct Item
{
    int id;
    juce::String text;
    bool enabled;
};

std::vector<Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<Item> items;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isEnabled });

    return items;
}
} // namespace

TEST_F (DiceDragButtonTest, AClickReportsTheClickAmountThenReleases)
{
    // Two different amounts show that the value is read from the member at click time and is not a
    // constant.
    for (float clickAmount : { 1.0f, 0.4f })
    {
        SCOPED_TRACE (clickAmount);
        dice->clickAmount = clickAmount;
        log.clear();
        amounts.clear();

        mouse.down ({ 20.0f, 12.0f });
        EXPECT_TRUE (dice->isPressed());
        mouse.up ({ 20.0f, 12.0f });

        EXPECT_EQ (log, "PE");
        EXPECT_EQ (amounts, std::vector<float> { clickAmount });
        EXPECT_FALSE (dice->isPressed());
        EXPECT_FLOAT_EQ (dice->getAmount(), 0.0f);
    }
}

TEST_F (DiceDragButtonTest, DraggingUpwardsChoosesTheAmountPastATwoPixelDeadZone)
{
    struct Step
    {
        float y;
        // The amounts this one move must report; an empty list means the callback stays silent.
        std::vector<float> reported;
    };

    // Pressed at y 100: 80 px upwards is the whole amount.
    const Step steps[] = {
        { 98.0f, {} },
        { 102.0f, {} },
        { 97.0f, { 3.0f / 80.0f } },
        { 99.0f, { 1.0f / 80.0f } },
        { 20.0f, { 1.0f } },
        { -40.0f, { 1.0f } },
        { 110.0f, { 0.0f } },
    };

    mouse.down ({ 20.0f, 100.0f });

    // The steps share one press, so their order matters. 98 and 102 lie 2 px from the press and
    // report nothing. 97 leaves the dead zone and reports the full 3 px, 3/80, with nothing
    // subtracted. After that 99 reports 1/80, although it is back within 2 px. -40 is 140 px up
    // and clamps to 1; 110 is below the press and clamps to 0.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.y);
        amounts.clear();
        mouse.drag ({ 20.0f, step.y });
        // Must stop the test on a mismatch, because the loop below indexes step.reported by the
        // size of amounts.
        ASSERT_EQ (amounts.size(), step.reported.size());

        for (size_t i = 0; i < amounts.size(); ++i)
            EXPECT_FLOAT_EQ (amounts[i], step.reported[i]);
    }

    // Drops the 0 reported by the last step, so that the check below sees the release alone.
    amounts.clear();
    mouse.up ({ 20.0f, 110.0f });
    EXPECT_TRUE (amounts.empty()) << "a drag reports no click amount";
    EXPECT_EQ (log, "PE");
}

TEST_F (DiceDragButtonTest, RightClickShowsTheUndoMenuAndItsReleaseEndsNothing)
{
    mouse.down ({ 20.0f, 12.0f }, right);
    mouse.up ({ 20.0f, 12.0f }, right);
    EXPECT_EQ (log, "") << "no press, no release";

    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (menus[0].target, dice.get());
    const auto items = itemsOf (menus[0].menu);
    ASSERT_EQ (items.size(), 1u);
    EXPECT_EQ (items[0].id, 1);
    EXPECT_EQ (items[0].text, "Undo last roll");
    EXPECT_FALSE (items[0].enabled) << "nothing to call";

    // With a handler and extra items; only item 1 is the button's to answer.
    int undos = 0;
    dice->onMenuItem = [&] { ++undos; };
    dice->menuItemText = "Undo last morph";
    dice->extendMenu = [] (juce::PopupMenu& m) { m.addItem (7, "More"); };
    mouse.click ({ 20.0f, 12.0f }, right);
    // Earlier menus stay in the list, so this second right-click is found at index 1.
    ASSERT_EQ (menus.size(), 2u);
    const auto extended = itemsOf (menus[1].menu);
    ASSERT_EQ (extended.size(), 2u);
    EXPECT_EQ (extended[0].text, "Undo last morph");
    EXPECT_TRUE (extended[0].enabled);
    EXPECT_EQ (extended[1].id, 7);

    // 7 belongs to whoever added the extra item, and 0 is JUCE's result for a menu dismissed
    // without a choice. Neither may reach onMenuItem.
    menus[1].onResult (7);
    menus[1].onResult (0);
    EXPECT_EQ (undos, 0);
    menus[1].onResult (1);
    EXPECT_EQ (undos, 1);

    // The answer may come after the button is gone.
    mouse.click ({ 20.0f, 12.0f }, right);
    // The stored callback outlives the button here, so it has to notice the loss before using it.
    // mouse still refers to the destroyed button and must not be used after this line.
    dice.reset();
    menus[2].onResult (1);
    EXPECT_EQ (undos, 1);
}

TEST_F (DiceDragButtonTest, CtrlClickIsANormalPressAndDisabledButtonsIgnorePresses)
{
    // JUCE counts Ctrl with the left button as a popup click on macOS, so the press has to be told
    // apart by the button itself.
    mouse.click ({ 20.0f, 12.0f }, left | ctrl);
    EXPECT_EQ (log, "PE");
    EXPECT_TRUE (menus.empty());

    log.clear();
    dice->setEnabled (false);
    mouse.click ({ 20.0f, 12.0f });
    mouse.click ({ 20.0f, 12.0f }, right);
    EXPECT_EQ (log, "");
    EXPECT_TRUE (menus.empty());
}

TEST_F (DiceDragButtonTest, IdealWidthFitsTheIconOrTheLabel)
{
    // The expected widths agree with an icon of min(height - 4, 16) plus 12 px: 16 + 12 = 28 at
    // height 24, 6 + 12 = 18 at 10, and 28 again at 40, where the icon is capped.
    EXPECT_EQ (dice->getIdealWidthFor (24), 28);
    EXPECT_EQ (dice->getIdealWidthFor (10), 18);
    EXPECT_EQ (dice->getIdealWidthFor (40), 28);

    dice->label = "Morph";
    const float text = juce::GlyphArrangement::getStringWidth (Theme::sansAtPoint (11.0f, false), "Morph");
    EXPECT_EQ (dice->getIdealWidthFor (24), (int) std::ceil (text + 12.0f));
}

TEST_F (DiceDragButtonTest, PaintsRailFillOutlineAndFaceInBothSkins)
{
    juce::Colour faceColour;
    juce::Rectangle<float> faceArea;
    dice->facePainter = [&] (juce::Graphics&, juce::Rectangle<float> area, juce::Colour c)
    {
        faceArea = area;
        faceColour = c;
    };

    for (auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        useSkin (skin);
        const auto& p = Theme::skinPalette;
        const auto ground = p.panel;

        auto image = paintOf (*dice, ground);
        // x 5 lies left of the face, which starts at x 12, so this pixel shows the rail's own
        // colour.
        EXPECT_TRUE (near (image.getPixelAt (5, 12), p.control, 2));
        EXPECT_EQ (faceColour, p.icon);
        // s = min(23 - 4, 16), centred in (0.5, 0.5, 39, 23).
        EXPECT_EQ (faceArea, juce::Rectangle<float> (12.0f, 4.0f, 16.0f, 16.0f));

        mouse.enter();
        image = paintOf (*dice, ground);
        EXPECT_TRUE (near (image.getPixelAt (5, 12), p.controlHover, 2));
        EXPECT_EQ (faceColour, p.text);

        // Halfway up: the fill covers the lower half, and the press shows its outline.
        mouse.down ({ 20.0f, 100.0f });
        // 40 of the 80 px give an amount of 0.5.
        mouse.drag ({ 20.0f, 60.0f });
        image = paintOf (*dice, ground);
        // The fill is the accent at 0x59 of 255, about 35 %, laid over the hover colour because
        // the mouse is still inside.
        const auto fill = over (p.controlHover, p.accent.withAlpha (static_cast<juce::uint8> (0x59)));
        EXPECT_TRUE (near (image.getPixelAt (5, 19), fill, 2));
        EXPECT_TRUE (near (image.getPixelAt (5, 6), p.controlHover, 2));
        EXPECT_TRUE (near (image.getPixelAt (20, 0), p.thumb, 2));
        // Release and exit bring the button back to rest; otherwise the hover colour would stand
        // in the way of the tint check.
        mouse.up ({ 20.0f, 60.0f });
        mouse.exit();

        dice->tint = juce::Colours::red;
        paintOf (*dice, ground);
        EXPECT_EQ (faceColour, juce::Colours::red.withAlpha (0.8f));

        dice->setEnabled (false);
        paintOf (*dice, ground);
        EXPECT_EQ (faceColour, p.text.withAlpha (static_cast<juce::uint8> (0x40)));
        // Enabled state and tint are undone for the next skin, whose first checks expect an
        // untinted, enabled button.
        dice->setEnabled (true);
        dice->tint.reset();
    }
}

TEST_F (DiceDragButtonTest, WithoutAPainterTheDiceIconIsDrawnAndALabelReplacesIt)
{
    for (auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        useSkin (skin);
        const auto& p = Theme::skinPalette;

        auto image = paintOf (*dice, p.panel);
        EXPECT_GT (countNear (image, { 12, 4, 16, 16 }, p.icon, 40), 3);

        dice->label = "Morph";
        image = paintOf (*dice, p.panel);
        // The label may spread over nearly the whole width, so the search area is wider than the
        // icon's 16 x 16 square.
        EXPECT_GT (countNear (image, { 6, 0, 31, 23 }, p.icon, 60), 3);
        dice->label.clear();
    }
}
