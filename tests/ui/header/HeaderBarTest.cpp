/*
 * Tests the header bar as a live component: its tooltips, undo buttons, page slots, sliding
 * marker, preset name and skin colours. A test usually changes the controller or the page bank,
 * calls the matching refresh method on the header, and then reads the buttons or a painted image.
 * Time comes from the fixture's now value, which the tests advance by hand before they fire the
 * marker's timer callback, so no test waits for a real animation. Colours are looked up in the
 * global skin palette, which is why a skin is selected before anything is painted or compared.
 */
#include "HeaderFixture.h"

#include "ui/style/Theme.h"

#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
class HeaderBarTest : public HeaderFixture
{
protected:
    // The header painted over the editor's background.
    juce::Image shot() { return paintOf (header, Theme::skinPalette.background); }

    // The marker's underline sits in the lower part of the active slot, under its number.
    int markerInkUnder (const juce::Image& img, int page)
    {
        // The probe is 10 px wide, centred on the slot, and covers the three rows from 5 to 3 px
        // above its bottom edge. That gives 30 pixels at most, of which the tests ask for more
        // than 6 when the marker is present.
        const auto r = slot (page).getBounds();
        return countNear (img, { r.getCentreX() - 5, r.getBottom() - 5, 10, 3 }, Theme::skinPalette.accent, 24);
    }
};
} // namespace

TEST_F (HeaderBarTest, ControlsCarryTheirTooltipsAndTourIds)
{
    struct Row
    {
        // The shared tooltip base lets buttons of different classes sit in one table.
        juce::SettableTooltipClient* control;
        const char* tooltip;
    };

    const Row rows[] {
        { &header.logoButton, "Skin: Graphite (dark) or Studio (light), remembered for every tovreLFO" },
        { &header.backButton, "Previous preset ([): the one before the active engine's last, of its Type" },
        { &header.nextButton, "Next preset (]): the one after the active engine's last, of its Type" },
        { &header.randomButton, "Random preset (\\): one of the active engine's Type, picked at random" },
        { &header.saveButton, "Save the drawing on show as a preset of your own" },
        { &header.questionButton, "Tooltips: show or hide these hover hints on every control (remembered for every tovreLFO)" },
        { &header.keyboardButton, "Keyboard shortcuts and mouse gestures (?)" },
        { &header.copyButton, "Copy the drawing (Cmd+C), to paste into another tovreLFO or page" },
        { &header.pasteButton, "Paste a copied drawing (Cmd+V)" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (row.control->getTooltip(), juce::String (row.tooltip));

    // Only parts of these tooltips are pinned, so the rest of their wording can change without
    // breaking the test.
    EXPECT_TRUE (header.presetsButton.getTooltip().startsWith ("Presets: load a factory or your own Tovrel or LFO"));
    EXPECT_TRUE (header.presetsButton.getTooltip().contains ("; \\ loads a random one"));
    EXPECT_TRUE (header.filesButton.getTooltip().contains ("as a new \"tovrel - <date> <time>\" file"));
    EXPECT_EQ (slot (4).getTooltip(), "Page 5, or Shift+5 (click with Shift: copy the current page here, Shift+Alt: empty it; right-click for more)");

    EXPECT_EQ (header.logoButton.getComponentID(), "tour.logo");
    EXPECT_EQ (header.logoButton.getTitle(), "Skin");

    // A braced list in a range-for needs elements of one type, so each differing button pointer is
    // cast to Component. The slots are sampled at indices 0 and 7.
    for (juce::Component* c : { (juce::Component*) &header.backButton, (juce::Component*) &header.presetsButton,
                                (juce::Component*) &header.nextButton, (juce::Component*) &header.randomButton, (juce::Component*) &slot (0),
                                (juce::Component*) &slot (7) })
        EXPECT_EQ (c->getComponentID(), "tour.presets");

    EXPECT_EQ (header.backButton.flashMs, 360);
    EXPECT_TRUE (header.randomButton.hoverWash);
    EXPECT_TRUE (header.questionButton.muted);
    EXPECT_EQ (header.presetsButton.getButtonText(), "Presets");
    EXPECT_TRUE (header.presetsButton.getScrollsOnHover());
}

TEST_F (HeaderBarTest, UndoAndRedoFollowTheHistory)
{
    EXPECT_FALSE (header.undoButton.isEnabled());
    EXPECT_FALSE (header.redoButton.isEnabled());
    EXPECT_EQ (header.undoButton.getTooltip(), "Undo");
    EXPECT_EQ (header.redoButton.getTooltip(), "Redo");

    // A stroke that begins and ends without drawing anything still counts as one step in the
    // history. The controller is driven directly here, so the test refreshes the buttons itself
    // before reading them.
    ASSERT_TRUE (controller().beginStroke (MirrorAxis::off));
    controller().endStroke();
    header.refreshUndoRedo();
    EXPECT_TRUE (header.undoButton.isEnabled());
    EXPECT_EQ (header.undoButton.getTooltip(), "Undo Draw Stroke");
    EXPECT_FALSE (header.redoButton.isEnabled());
    EXPECT_EQ (header.redoButton.getTooltip(), "Redo");

    // Collecting the calls in a vector shows how many arrived as well as their value. Exactly one
    // is expected, from the undo and not from the setTovrelMode call below.
    std::vector<TovrelMode> modes;
    header.onModeChanged = [&modes] (TovrelMode m) { modes.push_back (m); };
    // This adds a second undo step. The test makes no refresh of its own after it, so the tooltips
    // read next show that the click handler updates the buttons.
    controller().setTovrelMode (controller().getActiveIndex(), TovrelMode::lfo);
    header.undoButton.onClick();

    EXPECT_EQ (modes, std::vector<TovrelMode> { TovrelMode::tovrel }) << "told the type the undo brought back";
    EXPECT_EQ (header.undoButton.getTooltip(), "Undo Draw Stroke") << "the click refreshed the buttons";
    EXPECT_EQ (header.redoButton.getTooltip(), "Redo Change Type");

    header.undoButton.onClick();
    EXPECT_FALSE (header.undoButton.isEnabled());
    EXPECT_EQ (header.undoButton.getTooltip(), "Undo");
    EXPECT_EQ (header.redoButton.getTooltip(), "Redo Draw Stroke");

    // Redo walks back in the opposite order: the stroke was undone last, so it returns first, and
    // the history then holds one step.
    header.redoButton.onClick();
    EXPECT_EQ (controller().undoCount(), 1);
    EXPECT_EQ (header.undoButton.getTooltip(), "Undo Draw Stroke");
}

TEST_F (HeaderBarTest, SlotFlagsFollowTheBank)
{
    EXPECT_EQ (bank().activePage(), 0);
    EXPECT_TRUE (slot (0).active);
    EXPECT_FALSE (slot (0).getToggleState()) << "an empty active page is not worth keeping";

    drawLine();
    // Storing to slot 5 doesn't move to that page: slot 0 stays active, and its live drawing still
    // counts as unsaved.
    bank().storeSlot (5);
    header.refreshSlots();
    EXPECT_TRUE (slot (0).getToggleState()) << "the active page holds a drawing before it is stored";
    EXPECT_TRUE (slot (5).getToggleState());
    EXPECT_FALSE (slot (5).active);
    EXPECT_TRUE (slot (0).modified) << "the drawing differs from the page as it was shown";
    EXPECT_FALSE (slot (5).modified);

    bank().storeSlot (0);
    header.refreshSlots();
    EXPECT_FALSE (slot (0).modified) << "stored: nothing left to lose";

    // Moving away must not lose the page just stored, so slot 0 keeps its toggle state while the
    // active flag moves to slot 5.
    bank().goToPage (5);
    header.refreshSlots();
    EXPECT_TRUE (slot (5).active);
    EXPECT_FALSE (slot (0).active);
    EXPECT_TRUE (slot (0).getToggleState()) << "the page left behind was kept";

    for (int i : { 1, 2, 3, 4, 6, 7 })
        EXPECT_FALSE (slot (i).getToggleState()) << "page " << i + 1;
}

TEST_F (HeaderBarTest, MarkerJumpsFirstThenSlides)
{
    // The page is chosen before the bar is built, so the bar's first refresh already finds page 4
    // active. A marker that started at 0 and slid there would fail the next checks.
    bank().goToPage (4);
    HeaderBar fresh { services };
    fresh.setBounds (0, 0, 870, 44);
    EXPECT_FLOAT_EQ (fresh.markerTween.valueShown(), 4.0f) << "the first refresh puts the marker on the active slot";
    EXPECT_FALSE (fresh.markerTween.isRunning());

    bank().goToPage (1);
    fresh.refreshSlots();
    EXPECT_TRUE (fresh.markerTween.isRunning());
    EXPECT_FLOAT_EQ (fresh.markerTween.valueShown(), 4.0f) << "a page change slides from where it was";

    float previous = 4.0f;

    // Seven steps of 20 ms make up the slide. As each step must still lower the value, including
    // the last, the slide is unfinished at 120 ms and must be complete at 140 ms.
    for (int ms = 20; ms <= 140; ms += 20)
    {
        now += 20.0;
        fresh.markerTween.getTicker().timerCallback();
        const float v = fresh.markerTween.valueShown();
        EXPECT_LT (v, previous) << "at " << ms << " ms";
        previous = v;

        // An even slide from 4 to 1 over 140 ms would stand at 4 - 3 * 40 / 140, about 3.14, after
        // 40 ms. Asking for less than 3 therefore rules out linear motion.
        if (ms == 40)
        {
            EXPECT_LT (v, 3.0f) << "an ease-out covers most of the way early";
        }
    }

    EXPECT_FLOAT_EQ (previous, 1.0f);
    EXPECT_FALSE (fresh.markerTween.isRunning());
}

TEST_F (HeaderBarTest, MarkerIsPaintedUnderTheActiveSlot)
{
    for (const auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        useSkin (skin);
        auto img = shot();
        EXPECT_GT (markerInkUnder (img, 0), 6);
        EXPECT_EQ (markerInkUnder (img, 3), 0);

        bank().goToPage (3);
        header.refreshSlots();
        // A jump of 200 ms is longer than the slide, so a single timer callback puts the marker on
        // its final slot before the picture is taken.
        now += 200.0;
        header.markerTween.getTicker().timerCallback();
        img = shot();
        EXPECT_EQ (markerInkUnder (img, 0), 0);
        EXPECT_GT (markerInkUnder (img, 3), 6);

        // Going back to page 0 lets the next skin start from the same state.
        bank().goToPage (0);
        header.refreshSlots();
        now += 200.0;
        header.markerTween.getTicker().timerCallback();
    }
}

TEST_F (HeaderBarTest, CopiedPageCarriesADashedFrame)
{
    // Columns along a slot's top edge where the frame changed the picture: dashes, with gaps.
    const auto framedColumns = [this] (const juce::Image& img, const juce::Image& plain, int page)
    {
        const auto r = slot (page).getBounds();
        int columns = 0;

        // The 3 px at each end are left out to avoid the corners. A column counts once if either
        // of its top two rows differs from the plain picture, so only the change made by the frame
        // is measured, whatever the skin's colours are.
        for (int x = r.getX() + 3; x < r.getRight() - 3; ++x)
        {
            bool changed = false;

            for (int y = r.getY(); y < r.getY() + 2; ++y)
                changed = changed || difference (img.getPixelAt (x, y), plain.getPixelAt (x, y)) > 30;

            columns += changed ? 1 : 0;
        }

        return columns;
    };

    for (const auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        useSkin (skin);
        // The picture with no page copied is the baseline, and it must be taken anew for each
        // skin.
        header.copiedPage = -1;
        const auto plain = shot();

        header.copiedPage = 3;
        const auto framed = shot();
        const int dashes = framedColumns (framed, plain, 3);
        EXPECT_GT (dashes, 6) << "slot 4 is framed";
        // The scan covers the slot's width less 6 columns, so staying below the width less 8 means
        // at least three columns are unframed. A solid frame would fail.
        EXPECT_LT (dashes, slot (3).getWidth() - 8) << "with gaps between the dashes";

        // Pages 2 and 4 are the direct neighbours of the framed page, where a frame that was too
        // wide would show first.
        for (int i : { 0, 2, 4, 7 })
            EXPECT_EQ (framedColumns (framed, plain, i), 0) << "page " << i + 1;
    }
}

TEST_F (HeaderBarTest, PresetNameShowsWhatWasLoadedAndWhetherItChanged)
{
    EXPECT_EQ (header.presetsButton.getButtonText(), "Presets");
    EXPECT_FALSE (header.presetsButton.hasEditedDot());

    drawLine();
    const int e = controller().getActiveIndex();
    // Each engine has its own entry, holding the drawing and type as they were at load time. The
    // edited dot comes from comparing the current state with this copy, so the entry must be
    // filled after drawLine, or the preset would look edited at once.
    header.loadedPresets[(size_t) e] = HeaderBar::LoadedPreset { "Bass/Wobble", "Wobble", "Bass", controller().getDrawingState().drawings[(size_t) e],
                                                                controller().getTovrelMode (e) };
    header.refreshPresetName();
    EXPECT_EQ (header.presetsButton.getButtonText(), "Wobble");
    EXPECT_EQ (header.presetsButton.getPrefix(), "Bass");
    EXPECT_FALSE (header.presetsButton.hasEditedDot());
    EXPECT_TRUE (header.presetsButton.getTooltip().startsWith ("Presets: load"));

    controller().setTovrelMode (e, TovrelMode::lfo);
    header.refreshPresetName();
    EXPECT_TRUE (header.presetsButton.hasEditedDot()) << "a change of type alone is an edit";
    EXPECT_TRUE (header.presetsButton.getTooltip().startsWith ("\"Wobble\" has been edited since it was loaded (the dot). Presets: load"));

    // The remainder keeps the index within 0 to 3, so engine 3 is followed by engine 0. The entry
    // for engine e stays in place; only the active engine changes.
    controller().setActiveTovrel ((e + 1) % 4);
    header.refreshPresetName();
    EXPECT_EQ (header.presetsButton.getButtonText(), "Presets") << "the other engine loaded nothing";
    EXPECT_EQ (header.presetsButton.getPrefix(), "");
    EXPECT_FALSE (header.presetsButton.hasEditedDot());
}

TEST_F (HeaderBarTest, SkinColoursFollowTheActivePalette)
{
    for (const auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        useSkin (skin);
        // The buttons hold their own copies of some palette colours, so the look-and-feel callback
        // is run after the skin change and before the copies are compared.
        header.lookAndFeelChanged();
        const auto& p = Theme::skinPalette;
        EXPECT_EQ (slot (2).findColour (juce::TextButton::buttonOnColourId), p.icon);
        EXPECT_EQ (slot (2).findColour (juce::TextButton::textColourOffId), p.textDim);
        EXPECT_EQ (header.keyboardButton.ownColour, std::optional<juce::Colour> (p.accent));
    }
}

TEST_F (HeaderBarTest, LogoOutlineFollowsTheHover)
{
    const auto outlineAt = [this]
    {
        // Each call paints a fresh picture, so it shows the hover state of that moment. The pixel
        // read is the middle of the plate's top edge, where the outline runs.
        const auto img = shot();
        const auto plate = header.logoPlate.toNearestInt();
        return img.getPixelAt (plate.getCentreX(), plate.getY());
    };

    const auto& p = Theme::skinPalette;
    EXPECT_TRUE (near (outlineAt(), p.border, 24));

    Mouse (header.logoButton).enter();
    EXPECT_TRUE (header.logoButton.isHovered());
    EXPECT_TRUE (near (outlineAt(), p.textDim, 24));

    Mouse (header.logoButton).exit();
    EXPECT_TRUE (near (outlineAt(), p.border, 24));
}

TEST_F (HeaderBarTest, BarBodyPaintsInBothSkinsAndNarrowHeadersDoNotFail)
{
    for (const auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        useSkin (skin);
        const auto img = shot();
        EXPECT_TRUE (near (img.getPixelAt (120, 4), Theme::skinPalette.panel, 12)) << "the bar's own fill";
        EXPECT_TRUE (hasInk (img, header.wordmarkArea, Theme::skinPalette.panel)) << "the wordmark";
    }

    // These widths leave little or no room for the layout. There is no expectation on the result:
    // the case passes if resizing and painting run to the end.
    for (const int w : { 0, 10, 16, 30 })
    {
        header.setSize (w, 44);
        // A JUCE image needs at least one pixel of width, so a header of width 0 is painted into a
        // 1 px image.
        auto img = image (juce::jmax (1, w), 44);
        juce::Graphics g (img);
        header.paintEntireComponent (g, true);
    }
}
