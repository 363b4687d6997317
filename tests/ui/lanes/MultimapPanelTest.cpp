#include "platform/HostDetect.h"
#include "ui/lanes/LanesCard.h"
#include "ui/lanes/MapButtonLook.h"
#include "ui/lanes/MultimapPanel.h"
#include "ui/support/FakeEditorServices.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
TEST (MultimapPlacement, AboveTheCardWhenThereIsRoomElseUnderMapClamped)
{
    struct Row
    {
        const char* name;
        juce::Rectangle<int> button;
        int cardTop, w, h;
        juce::Rectangle<int> expected;
    };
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
    EXPECT_EQ (MapButtonLook::fitLabel (font, 0.0f, "Filter Cutoff", ""), "Filter Cutoff");
    const auto cut = MapButtonLook::fitLabel (font, 40.0f, "Filter Cutoff Frequency", " +2");
    EXPECT_TRUE (cut.endsWith (dots + " +2"));
    EXPECT_TRUE (cut.startsWith ("F"));
    EXPECT_LE (juce::GlyphArrangement::getStringWidth (font, cut), 40.0f);
    EXPECT_EQ (MapButtonLook::fitLabel (font, 1.0f, "Filter", ""), dots);
}

class MultimapPanelTest : public WidgetFixture
{
protected:
    FakeEditorServices services;
    MultimapPanel panel { services, 2 };
};

TEST_F (MultimapPanelTest, LaidOutAtItsSizeMinDragStreamsAndHolds)
{
    EXPECT_EQ (panel.getRow (0).slotMapButton.getBounds(), juce::Rectangle<int> (28, 25, 146, 18));
    EXPECT_EQ (panel.getRow (7).slotUnmapButton.getBounds(), juce::Rectangle<int> (274, 165, 18, 18));
    EXPECT_EQ (panel.title.getText(), "Lane 3 slots");

    auto& box = panel.getRow (1).minReachBox;
    Mouse mouse (box);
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
    now += 500.0;
    panel.refreshRow (1);
    EXPECT_EQ (box.value, 3.0);
    services.pendingEdits = { { 2, 1, SlotEditField::minReach, 3 } };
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
    Mouse (box).click ({ 20.0f, 9.0f }, left | alt);
    EXPECT_EQ (services.slotEdits.size(), 1u);
}

TEST_F (MultimapPanelTest, UnmappedSlotsXIsDimmedAndDisabled)
{
    services.mapSlots[2][0].mapped = true;
    services.mapSlots[2][0].name = "Filter Cutoff";
    panel.refreshRow (0);
    EXPECT_TRUE (panel.getRow (0).slotUnmapButton.isEnabled());
    EXPECT_EQ (panel.getRow (0).slotMapButton.getButtonText(), "Filter Cutoff");
    EXPECT_FALSE (panel.getRow (1).slotUnmapButton.isEnabled());
    EXPECT_FLOAT_EQ (panel.getRow (1).slotUnmapButton.getAlpha(), 0.4f);
}
} // namespace

namespace
{
TEST_F (MultimapPanelTest, AMappedSlotWearsThePlainButtonFaceAndAFreeOneTheLaneColour)
{
    PellixLookAndFeel lookAndFeel;
    services.mapSlots[2][0].mapped = true;
    services.mapSlots[2][0].name = "Filter Cutoff";

    for (auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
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
        EXPECT_TRUE (near (edgeOf (opened.getRow (1).slotMapButton), Theme::engineColour (2), 2));
        opened.setLookAndFeel (nullptr);
    }
}
} // namespace
