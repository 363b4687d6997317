/*
 * Checks where the multimap panel opens, how its button labels are shortened and how its slot rows
 * trade edits with the device. The panel sends SlotEdit records to the fake services and reads
 * back mapSlots, the device's report, which the tests change by hand because the fake does not
 * apply edits to it. A row shows what the user asked for while a hold time runs or the edit is
 * still in pendingEdits, and after that the report decides. Time is the fixture's now value, so
 * tests advance it and call refreshRow to see the result.
 */
#include "platform/HostDetect.h"
#include "ui/lanes/LanesCard.h"
#include "ui/lanes/MapButtonLook.h"
#include "ui/lanes/MultimapPanel.h"
#include "ui/support/FakeEditorServices.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace UiTest;

namespace
{
// Covers the placement rule as plain arithmetic on rectangles, with no card built.
TEST (MultimapPlacement, AboveTheCardWhenThereIsRoomElseUnderMapClamped)
{
    struct Row
    {
        const char* name;
        juce::Rectangle<int> button;
        int cardTop, w, h;
        juce::Rectangle<int> expected;
    };
    // The panel is 300 by 188 and sits 2 px above the card: 300 - 188 - 2 = 110. With the card top
    // at 100 that would be negative, so it goes to the button's bottom, 130 + 24 = 154. Clamping
    // gives x = 900 - 300 = 600 at the right edge and y = 820 - 188 = 632 at the bottom. A host
    // 250 wide shrinks the panel to 250 at x = 0.
    const Row rows[] = {
        { "room above", { 100, 400, 118, 24 }, 300, 900, 820, { 100, 110, 300, 188 } },
        { "100 px above: under Map", { 100, 130, 118, 24 }, 100, 900, 820, { 100, 154, 300, 188 } },
        { "right edge", { 800, 400, 118, 24 }, 300, 900, 820, { 600, 110, 300, 188 } },
        { "bottom edge", { 10, 800, 118, 24 }, 100, 900, 820, { 10, 632, 300, 188 } },
        { "narrow host", { 100, 130, 118, 24 }, 100, 250, 820, { 0, 154, 250, 188 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (LanesCard::multimapPanelBounds (row.button, row.cardTop, row.w, row.h), row.expected);
    }
}

TEST (MapButtonLookTest, FitLabelCutsWithAnEllipsisBeforeTheSuffix)
{
    const auto font = juce::Font (juce::FontOptions (12.0f));
    const juce::String dots = juce::String::charToString ((juce::juce_wchar) 0x2026);

    EXPECT_EQ (MapButtonLook::fitLabel (font, 200.0f, "Filter Cutoff", " +2"), "Filter Cutoff +2");
    // A width of zero returns the text whole instead of cutting it down to nothing.
    EXPECT_EQ (MapButtonLook::fitLabel (font, 0.0f, "Filter Cutoff", ""), "Filter Cutoff");
    // Only the name is shortened; the suffix survives whole behind the ellipsis, and the result,
    // suffix included, must fit the 40 px.
    const auto cut = MapButtonLook::fitLabel (font, 40.0f, "Filter Cutoff Frequency", " +2");
    EXPECT_TRUE (cut.endsWith (dots + " +2"));
    EXPECT_TRUE (cut.startsWith ("F"));
    EXPECT_LE (juce::GlyphArrangement::getStringWidth (font, cut), 40.0f);
    // The least that is ever returned here is the ellipsis alone, even if no letter fits beside
    // it.
    EXPECT_EQ (MapButtonLook::fitLabel (font, 1.0f, "Filter", ""), dots);
}

class MultimapPanelTest : public WidgetFixture
{
protected:
    FakeEditorServices services;
    // The lane number counts from zero, so 2 is the lane the title calls Lane 3 and the first
    // field of each SlotEdit below.
    MultimapPanel panel { services, 2 };
};

TEST_F (MultimapPanelTest, LaidOutAtItsSizeMinDragStreamsAndHolds)
{
    // The test never sizes the panel, so the constructor has to lay it out. Rows are 20 px apart:
    // the first is at y = 25 and the eighth at 25 + 7 * 20 = 165.
    EXPECT_EQ (panel.getRow (0).slotMapButton.getBounds(), juce::Rectangle<int> (28, 25, 146, 18));
    EXPECT_EQ (panel.getRow (7).slotUnmapButton.getBounds(), juce::Rectangle<int> (274, 165, 18, 18));
    EXPECT_EQ (panel.title.getText(), "Lane 3 slots");

    auto& box = panel.getRow (1).minReachBox;
    Mouse mouse (box);
    // Each pixel upwards adds one, and each step is sent at once as an edit of its own, so three
    // drags give 1, 2 and 3.
    mouse.down ({ 20.0f, 9.0f });
    for (int dy = 1; dy <= 3; ++dy)
        mouse.drag ({ 20.0f, 9.0f - (float) dy });
    ASSERT_GE (services.slotEdits.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (services.slotEdits[(size_t) i], (SlotEdit { 2, 1, SlotEditField::minReach, i + 1 }));

    // The report still says 0: no jump back while dragging, nor within the hold.
    panel.refreshRow (1);
    EXPECT_EQ (box.value, 3.0);
    mouse.up ({ 20.0f, 6.0f });
    // 500 ms after the last change is still inside the hold, so the box keeps 3 although the
    // report says 0.
    now += 500.0;
    panel.refreshRow (1);
    EXPECT_EQ (box.value, 3.0);
    services.pendingEdits = { { 2, 1, SlotEditField::minReach, 3 } };
    // Now 700 ms have passed and the hold is over; only the edit still waiting keeps the 3. Once
    // it is cleared, the next refresh falls back to the reported 0.
    now += 200.0;
    panel.refreshRow (1);
    EXPECT_EQ (box.value, 3.0);
    services.pendingEdits.clear();
    panel.refreshRow (1);
    EXPECT_EQ (box.value, 0.0);
}

TEST_F (MultimapPanelTest, AltClickOnMaxSendsOneHundredOnlyWhenItChanges)
{
    services.mapSlots[2][4].maxReach = 60;
    panel.refreshRow (4);
    auto& box = panel.getRow (4).maxReachBox;
    Mouse (box).click ({ 20.0f, 9.0f }, left | alt);
    ASSERT_EQ (services.slotEdits.size(), 1u);
    EXPECT_EQ (services.slotEdits[0], (SlotEdit { 2, 4, SlotEditField::maxReach, 100 }));
    // The report still reads 60, so the second click stays silent because of what the first one
    // left in the panel, not because the device confirmed it.
    Mouse (box).click ({ 20.0f, 9.0f }, left | alt);
    EXPECT_EQ (services.slotEdits.size(), 1u);
}

// The map button through its states as the user sees them: an arm asked for shows at once and
// holds for 600 ms, and while its edit waits, then the device's report decides again.
TEST_F (MultimapPanelTest, TheMapButtonArmsHoldsThenFollowsTheDevice)
{
    auto& button = panel.getRow (5).slotMapButton;
    // A reference into the fake's report: the steps below change it to play the device.
    auto& report = services.mapSlots[2][5];
    const SlotEdit armEdit { 2, 5, SlotEditField::arm, 1 };
    const auto remap = juce::String ("Filter Cutoff. Click to map another parameter here instead.");

    struct Step
    {
        const char* name;
        std::function<void()> act;
        const char* shown;
        bool armed;
        // Empty and 0 differ here: 0 is a disarm edit that must be sent, empty means that no edit
        // may go out.
        std::optional<int> sent; // the arm edit's value when the step sends one
        juce::String tooltip;
    };

    const auto click = [&button] { clickAsUser (button); };
    // Builds a step that moves the clock. The inner lambda copies ms, because the parameter is
    // gone by the time the step runs.
    const auto wait = [this] (double ms) { return [this, ms] { now += ms; }; };

    // The steps form one timeline, each starting from the state the last one left, so they cannot
    // be reordered. After the first click the clock reaches 250 ms and then 700 ms; at 700 only
    // the pending edit keeps the button armed. After the disarm click 500 ms is within the hold
    // and 700 ms is past it, so the report takes over. The reported name has spaces around it,
    // which the button must trim.
    const Step steps[] {
        { "never reported", [] {}, "Map", false, {}, MultimapPanel::slotMapTooltip },
        { "clicking Map asks to arm", click, "Click...", true, 1, MultimapPanel::slotMapTooltip },
        { "the device silent within the hold", wait (250.0), "Click...", true, {}, MultimapPanel::slotMapTooltip },
        { "past the hold while the edit waits", [&] { services.pendingEdits = { armEdit }; now += 450.0; }, "Click...", true, {},
          MultimapPanel::slotMapTooltip },
        { "the edit gone, never confirmed: the report again", [&] { services.pendingEdits.clear(); }, "Map", false, {},
          MultimapPanel::slotMapTooltip },
        { "the device reports armed", [&] { report.armed = true; }, "Click...", true, {}, MultimapPanel::slotMapTooltip },
        { "clicking Click... asks to disarm", click, "Map", false, 0, MultimapPanel::slotMapTooltip },
        { "the device still armed within the hold", wait (500.0), "Map", false, {}, MultimapPanel::slotMapTooltip },
        { "past the hold the report decides", wait (200.0), "Click...", true, {}, MultimapPanel::slotMapTooltip },
        { "the device maps a target", [&] { report.armed = false; report.mapped = true; report.name = " Filter Cutoff "; },
          "Filter Cutoff", false, {}, remap },
        { "clicking a mapped slot arms it again", click, "Click...", true, 1, MultimapPanel::slotMapTooltip },
        { "past the hold it shows its target", wait (700.0), "Filter Cutoff", false, {}, remap },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        // Taken before the step acts, so the checks below see only the edits this step sent.
        const auto editsBefore = services.slotEdits.size();
        step.act();
        panel.refreshRow (5);

        EXPECT_EQ (button.getButtonText(), step.shown);
        EXPECT_EQ (button.getToggleState(), step.armed);
        EXPECT_EQ (button.getTooltip(), step.tooltip);

        if (step.sent.has_value())
        {
            // Fatal on failure, since the next line reads the last edit and needs one to be there.
            ASSERT_EQ (services.slotEdits.size(), editsBefore + 1);
            EXPECT_EQ (services.slotEdits.back(), (SlotEdit { 2, 5, SlotEditField::arm, *step.sent }));
        }
        else
        {
            EXPECT_EQ (services.slotEdits.size(), editsBefore) << "nothing sent";
        }
    }

    // Armed, the lit face blinks: a quarter second later it is not the same colour.
    report.armed = true;
    panel.refreshRow (5);
    const auto lit = button.findColour (juce::TextButton::buttonOnColourId);
    now += 250.0;
    panel.refreshRow (5);
    EXPECT_NE (button.findColour (juce::TextButton::buttonOnColourId), lit);
}

TEST_F (MultimapPanelTest, UnmappedSlotsXIsDimmedAndDisabled)
{
    services.mapSlots[2][0].mapped = true;
    services.mapSlots[2][0].name = "Filter Cutoff";
    panel.refreshRow (0);
    EXPECT_TRUE (panel.getRow (0).slotUnmapButton.isEnabled());
    EXPECT_EQ (panel.getRow (0).slotMapButton.getButtonText(), "Filter Cutoff");
    // Row 1 was never refreshed or reported, so this is the state the panel gives a slot on
    // construction.
    EXPECT_FALSE (panel.getRow (1).slotUnmapButton.isEnabled());
    EXPECT_FLOAT_EQ (panel.getRow (1).slotUnmapButton.getAlpha(), 0.4f);
}
} // namespace

namespace
{
TEST_F (MultimapPanelTest, AMappedSlotWearsThePlainButtonFaceAndAFreeOneTheLaneColour)
{
    // Declared outside the loop so that it outlives each panel using it.
    PellixLookAndFeel lookAndFeel;
    services.mapSlots[2][0].mapped = true;
    services.mapSlots[2][0].name = "Filter Cutoff";

    for (auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        // The skin is switched before the panel is built, so the panel picks its colours up as it
        // is constructed, not through a change message.
        useSkin (skin);
        // Opened in this skin, as the lanes card opens it.
        MultimapPanel opened { services, 2 };
        opened.setLookAndFeel (&lookAndFeel);
        const auto& palette = Theme::skinPalette;

        // The left edge of the face, where a button shows its colour as a strip, once the
        // buttons' colour fades have settled.
        const auto edgeOf = [this, &palette] (juce::TextButton& button)
        {
            paintOf (button, palette.panel);
            now += 100.0;
            return paintOf (button, palette.panel).getPixelAt (1, button.getHeight() / 2);
        };

        EXPECT_TRUE (near (edgeOf (opened.getRow (0).slotMapButton), palette.control, 2));
        // Slot 1 is free and shows the colour of engine index 2, the same number the panel was
        // opened with.
        EXPECT_TRUE (near (edgeOf (opened.getRow (1).slotMapButton), Theme::engineColour (2), 2));
        // Detached before the panel goes, so that no component still refers to the look and feel
        // when that is destroyed at the end of the test.
        opened.setLookAndFeel (nullptr);
    }
}
} // namespace
