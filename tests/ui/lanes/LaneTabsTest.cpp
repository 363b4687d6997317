/*
 * Drives the strip of engine tabs with simulated mouse events and checks what reaches the
 * controller, the parameters and the callbacks. A right click adds a menu to a recorded list, and
 * a test answers it by calling onResult with an item id. State set directly on the controller or
 * the parameters reaches the strip through refresh, while pulseTick advances the pulse by the
 * fixture's clock. The last tests paint the strip into an image and count pixels in both skins.
 */
#include "params/ParamIDs.h"
#include "ui/lanes/LaneTabs.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Theme.h"
#include "ui/support/FakeEditorServices.h"
#include "ui/support/PartialRepaint.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
class LaneTabsTest : public WidgetFixture
{
protected:
    LaneTabsTest() { tabs.setSize (182, 26); }

    juce::Point<float> centreOf (int tab) const { return tabs.tabArea (tab).getCentre(); }

    // Opens a tab's menu with a right click and answers it with an item id. Earlier menus are
    // cleared first, so the size check shows that this click opened exactly one. A failed ASSERT
    // leaves only this helper; the calling test runs on.
    void choose (int tab, int id)
    {
        menus.clear();
        Mouse (tabs).click (centreOf (tab), right);
        ASSERT_EQ (menus.size(), 1u);
        menus.back().onResult (id);
    }

    static bool hasItem (const juce::PopupMenu& menu, const juce::String& text)
    {
        // The true makes the iterator go into submenus, so an item is found at whatever depth it
        // sits.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == text)
                return true;
        return false;
    }

    // The order of these three matters: controller refers into services and tabs is built from it,
    // so services has to be constructed first and destroyed last.
    FakeEditorServices services;
    TovrelController& controller = services.controller;
    LaneTabs tabs { services };
};

TEST_F (LaneTabsTest, PlainClickActivatesAndCallsBackGapsHitNothing)
{
    std::vector<int> picked;
    tabs.onEnginePicked = [&] (int e) { picked.push_back (e); };

    // Shift is held down, and the click still has to pick the tab like a plain one.
    Mouse (tabs).click (centreOf (2), left | shift);
    EXPECT_EQ (controller.getActiveIndex(), 2);
    EXPECT_EQ (tabs.shownKey().active, 2);
    EXPECT_EQ (picked, std::vector<int> ({ 2 }));

    // The 2 px between tabs 0 and 1, and below the strip.
    const auto gapX = tabs.tabArea (0).getRight() + 1.0f;
    // One pixel past tab 0's right edge is the middle of the gap, where tabAt answers -1 for no
    // tab.
    EXPECT_EQ (tabs.tabAt ({ gapX, 10.0f }), -1);
    Mouse (tabs).click ({ gapX, 10.0f });
    Mouse (tabs).click ({ gapX, 10.0f }, right);
    // The strip is 26 px high, so y = 30 lies outside it even though x is the centre of a tab.
    Mouse (tabs).click ({ centreOf (0).x, 30.0f });
    EXPECT_EQ (controller.getActiveIndex(), 2);
    EXPECT_TRUE (menus.empty());
    EXPECT_EQ (picked.size(), 1u);
}

TEST_F (LaneTabsTest, CopyOneOntoFourTakesDrawingTypeAndWindowUndoKeepsWindow)
{
    controller.drawStraightLine ({ 0.1f, 0.2f }, { 0.9f, 0.7f }, 64, MirrorAxis::off);
    controller.setWaveGridX (8);
    controller.setTovrelMode (0, TovrelMode::lfo);
    services.setPlain (ParamIDs::lane (0, "loopStart"), 20.0f);
    services.setPlain (ParamIDs::lane (0, "loopEnd"), 70.0f);
    // A copy, not a reference, so it still holds engine 4's old drawing after the paste and can be
    // compared once the paste is undone.
    const auto before4 = controller.getDrawingState().drawings[3];

    std::vector<int> changed;
    tabs.onEngineTypeChanged = [&] (int e) { changed.push_back (e); };

    // Copy to lists the other engines in their colours.
    Mouse (tabs).click (centreOf (0), right);
    ASSERT_EQ (menus.size(), 1u);
    std::vector<int> targets;
    for (juce::PopupMenu::MenuItemIterator it (menus[0].menu, true); it.next();)
    {
        // The ids from copyToFirstId upwards encode the target engine counted from 0. Engine 1's
        // own menu must offer 1, 2 and 3 but not 0, itself.
        const auto& item = it.getItem();
        if (item.itemID >= LaneTabs::copyToFirstId && item.itemID < LaneTabs::copyToFirstId + 4)
        {
            targets.push_back (item.itemID - LaneTabs::copyToFirstId);
            EXPECT_EQ (item.colour, Theme::engineColour (targets.back()));
            EXPECT_EQ (item.text, "Engine " + juce::String (targets.back() + 1));
        }
    }
    EXPECT_EQ (targets, std::vector<int> ({ 1, 2, 3 }));

    const int undoBefore = controller.undoCount();
    menus[0].onResult (LaneTabs::copyToFirstId + 3);

    const auto& drawings = controller.getDrawingState().drawings;
    EXPECT_EQ (drawings[3], drawings[0]);
    EXPECT_EQ (controller.getTovrelMode (3), TovrelMode::lfo);
    EXPECT_NEAR (services.getParameterTree().getRawParameterValue (ParamIDs::lane (3, "loopStart"))->load(), 20.0f, 0.05f);
    EXPECT_NEAR (services.getParameterTree().getRawParameterValue (ParamIDs::lane (3, "loopEnd"))->load(), 70.0f, 0.05f);
    // Drawing and type change together, yet they must cost a single undo step.
    EXPECT_EQ (controller.undoCount(), undoBefore + 1);
    EXPECT_EQ (changed, std::vector<int> ({ 3 }));
    EXPECT_EQ (controller.getActiveIndex(), 0);

    // One step back restores engine 4's drawing and type together. The loop window stays at 20,
    // because it lives in the parameters and this history does not bring it back.
    controller.swapWithHistory (true);
    EXPECT_EQ (controller.getDrawingState().drawings[3], before4);
    EXPECT_EQ (controller.getTovrelMode (3), TovrelMode::tovrel);
    EXPECT_NEAR (services.getParameterTree().getRawParameterValue (ParamIDs::lane (3, "loopStart"))->load(), 20.0f, 0.05f);
}

TEST_F (LaneTabsTest, ChoosingTheTypeAnEngineHasRecordsNothing)
{
    controller.setTovrelMode (1, TovrelMode::lfo);
    // Read after setTovrelMode, so a step recorded by that call cannot blur the count.
    const int undoBefore = controller.undoCount();
    int calls = 0;
    tabs.onEngineTypeChanged = [&] (int) { ++calls; };

    choose (1, LaneTabs::typeLfoId);
    EXPECT_EQ (controller.undoCount(), undoBefore);
    EXPECT_EQ (calls, 0);

    choose (1, LaneTabs::typeTovrelId);
    EXPECT_EQ (controller.undoCount(), undoBefore + 1);
    EXPECT_EQ (controller.getTovrelMode (1), TovrelMode::tovrel);
    EXPECT_EQ (calls, 1);
}

TEST_F (LaneTabsTest, OffAndSoloTellTheHostOnlyOnAChange)
{
    int dirty = 0;
    controller.setHostDirtyCallback ([&] { ++dirty; });

    choose (2, LaneTabs::offId);
    // The masks hold one bit per engine, with engine 1 in bit 0: tab 2 gives 0b0100 and tab 1
    // gives 0b0010.
    EXPECT_EQ (controller.getOffMask(), 0b0100);
    choose (1, LaneTabs::soloId);
    EXPECT_EQ (controller.getSoloMask(), 0b0010);
    EXPECT_EQ (dirty, 2);
    // Engine 1 was never switched off; it is inaudible only because engine 2 is soloed.
    EXPECT_FALSE (tabs.shownKey().engines[0].audible);
    EXPECT_TRUE (tabs.shownKey().engines[1].audible);

    // Stale menu of a strip that is gone, and an engine out of range: nothing.
    tabs.menuChosen (7, LaneTabs::offId);
    EXPECT_EQ (dirty, 2);

    // Hiding changes its mask but is not reported to the host, so dirty stays at 2.
    choose (0, LaneTabs::hideId);
    EXPECT_EQ (controller.getHiddenMask(), 0b0001);
    EXPECT_EQ (dirty, 2);
}

TEST_F (LaneTabsTest, UnhideAllOnlyWithTwoHidden)
{
    Mouse (tabs).click (centreOf (0), right);
    EXPECT_FALSE (hasItem (menus.back().menu, "Unhide all"));
    controller.setHiddenMask (0b0100);
    Mouse (tabs).click (centreOf (0), right);
    EXPECT_FALSE (hasItem (menus.back().menu, "Unhide all"));
    controller.setHiddenMask (0b0101);
    // Ctrl with the left button opens the menu just as a right click does. With 0b0101, engines 1
    // and 3 are hidden, and the item appears for the first time.
    Mouse (tabs).click (centreOf (0), ctrl | left);
    ASSERT_TRUE (hasItem (menus.back().menu, "Unhide all"));
    menus.back().onResult (LaneTabs::unhideAllId);
    EXPECT_EQ (controller.getHiddenMask(), 0);
    EXPECT_EQ (controller.getActiveIndex(), 0); // a popup press never also picks
}

TEST (LaneTabsPulse, FoldIsAPureFunctionOfThePeriod)
{
    struct Row
    {
        const char* name;
        double in, out;
    };
    const Row rows[] = {
        { "x1 at 2000 ms", 2000.0, 2000.0 }, { "x8 at 2000 ms", 250.0, 500.0 },
        { "free rate 0", 1000.0 / 0.001, 15625.0 }, { "lowest rate 0.01 Hz", 100000.0, 12500.0 },
        { "edge 350", 350.0, 350.0 }, { "edge 16000", 16000.0, 16000.0 },
        { "zero", 0.0, 0.0 }, { "negative", -5.0, 0.0 }, { "infinite", std::numeric_limits<double>::infinity(), 0.0 },
    };

    // The fold doubles or halves a period until it lies within 350 to 16000 ms, edges included, so
    // the pulse stays in step with the loop. 250 doubles once to 500, 100000 halves three times to
    // 12500, and 1000000 halves six times to 15625. Zero, negative and infinite periods give 0.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_DOUBLE_EQ (LaneTabs::foldedPulseMs (row.in), row.out);
    }
}

TEST_F (LaneTabsTest, SyncPeriodFollowsTheChosenLoopLengthAndTheFastestLane)
{
    services.live.tempoBpm = 120.0;
    services.live.beatsPerBar = 3.0;
    services.setPlain (ParamIDs::lane (1, "enable"), 1.0f);
    // Points lane 2 at engine 1, so two lanes read the same engine and the faster one sets its
    // pulse. Engine 2 is left without a reader, hence read is false and its period 0.
    services.setPlain (ParamIDs::lane (1, "tovrel"), 0.0f);

    struct Row
    {
        int loopIndex;
        int clockIndex; // lane 2's clock, lane 1 stays x1
        double pulseMs;
    };
    // 1 bar of 3/4 at 120 = 1500 ms; 1/4 = 500 ms; 2 bars = 3000 ms; /2 is slower than lane 1's x1.
    const Row rows[] = { { 12, 3, 1500.0 }, { 6, 3, 500.0 }, { 15, 3, 3000.0 }, { 12, 5, 375.0 }, { 12, 2, 1500.0 }, { 15, 6, 375.0 } };

    // Clock index 3 is x1, and each step up halves the period: index 5 turns 1500 into 375, and
    // index 6 turns 3000 into 375. Index 2 would make lane 2 take 3000 ms, so lane 1's 1500
    // stands.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.loopIndex) + " / " + juce::String (row.clockIndex));
        services.setPlain ("loopLength", (float) row.loopIndex);
        services.setPlain (ParamIDs::lane (1, "clock"), (float) row.clockIndex);
        // readKey gives the period before folding, so the rows hold plain loop lengths; the free
        // timing check below folds it explicitly.
        const auto k = tabs.readKey();
        EXPECT_TRUE (k.engines[0].read);
        EXPECT_DOUBLE_EQ (k.engines[0].pulseMs, row.pulseMs);
        EXPECT_FALSE (k.engines[1].read);
        EXPECT_DOUBLE_EQ (k.engines[1].pulseMs, 0.0);
    }

    // Free timing at the lowest settable rate.
    services.setPlain ("timing", 0.0f);
    services.setPlain ("rate", 0.01f);
    // The last row left lane 2 at index 6, which would be the faster lane; x1 puts both at the
    // same rate. 0.01 Hz is 100000 ms, folded to 12500. The rate is a float, hence the tolerance.
    services.setPlain (ParamIDs::lane (1, "clock"), 3.0f);
    EXPECT_NEAR (LaneTabs::foldedPulseMs (tabs.readKey().engines[0].pulseMs), 12500.0, 1.0);
}

TEST_F (LaneTabsTest, PulseRunsOnlyWhileHeardAndAdvancesWithTheClock)
{
    tabs.refresh();
    ASSERT_TRUE (tabs.isPulsing()); // lane 1 reads engine 1 by default
    // This first tick sets the moment from which time is measured. The next one comes 500 ms later
    // and moves the phase on by 500 / period, wrapped to stay below 1.
    tabs.pulseTick();
    now += 500.0;
    tabs.pulseTick();
    const auto period = LaneTabs::foldedPulseMs (tabs.shownKey().engines[0].pulseMs);
    EXPECT_NEAR (tabs.phaseOf (0), std::fmod (500.0 / period, 1.0), 1e-9);
    EXPECT_EQ (tabs.phaseOf (1), 0.0);

    // The Off item is a toggle: choosing it once stops the pulse and choosing it again brings it
    // back.
    choose (0, LaneTabs::offId);
    EXPECT_FALSE (tabs.isPulsing());
    choose (0, LaneTabs::offId);
    EXPECT_TRUE (tabs.isPulsing());

    SystemMotion::forceForTests (true);
    services.live.tempoBpm = 90.0; // a change of key, so the strip looks again
    tabs.refresh();
    EXPECT_FALSE (tabs.isPulsing());
}

// The pulse moves on at every refresh of the display but asks for its repaint on the editor's
// frame, and then only for the tab that breathes.
TEST_F (LaneTabsTest, APulseRepaintsOnlyItsTabAndOnlyOnTheEditorsFrame)
{
    tabs.refresh();
    ASSERT_TRUE (tabs.isPulsing()); // lane 1 reads engine 1 by default
    tabs.setVisible (true);
    auto& log = RepaintLog::attachTo (tabs);
    // This tick and the take that follows empty the log of whatever the setup asked for, so later
    // entries come from the pulse alone.
    tabs.pulseTick();
    log.take();

    juce::RectangleList<int> asked;
    // The number of 16 ms steps before a frame asks for a repaint is left open: up to 20 are
    // tried, 320 ms in all, and the loop stops at the first request. Each round also checks that
    // pulseTick by itself asks for nothing.
    for (int refresh = 0; refresh < 20 && asked.isEmpty(); ++refresh)
    {
        now += 16.0;
        tabs.pulseTick();
        EXPECT_TRUE (log.take().isEmpty()) << "no repaint between the editor's frames";
        FrameClock::tickForTests();
        asked = log.take();
    }

    ASSERT_FALSE (asked.isEmpty()) << "a breathing glyph is repainted";
    EXPECT_TRUE (asked.getBounds().intersects (tabs.tabArea (0).toNearestInt()));
    EXPECT_FALSE (asked.getBounds().intersects (tabs.tabArea (2).toNearestInt())) << "a tab that does not pulse is left alone";

    // No pulseTick has run since the last frame, so this one has no new phase to show.
    FrameClock::tickForTests();
    EXPECT_TRUE (log.take().isEmpty()) << "nothing new, nothing asked";
}

TEST_F (LaneTabsTest, TooltipStates)
{
    services.setPlain (ParamIDs::lane (0, "tovrel"), 2.0f); // lane 1 reads engine 3 now
    const auto stateOf = [&] (int tab)
    {
        // The mouse position decides whose tooltip getTooltip returns, so the move has to come
        // first.
        Mouse (tabs).move (centreOf (tab));
        return tabs.getTooltip();
    };

    EXPECT_TRUE (stateOf (2).startsWith ("Engine 3 (Tovrel). Key 3 picks it."));
    EXPECT_TRUE (stateOf (1).contains (" Off: no switched-on lane reads it."));

    controller.setTovrelMode (1, TovrelMode::lfo);
    // The off mask comes first, then the solo mask: engine 1 is both off and soloed, engine 2 only
    // soloed. Engine 1's text must say Off, so off takes precedence over solo.
    controller.setAudibility ({ 0b0001, 0b0011 });
    controller.setHiddenMask (0b0010);
    EXPECT_TRUE (stateOf (0).startsWith ("Engine 1 (Tovrel). Off: its lanes hold still. Key 1"));
    EXPECT_TRUE (stateOf (1).startsWith ("Engine 2 (LFO). Soloed. Drawing hidden on the canvas (it still plays). Key 2"));
    EXPECT_TRUE (stateOf (2).contains (" Silent while another engine is soloed."));
    EXPECT_TRUE (stateOf (2).endsWith ("Right-click for Tovrel / LFO, Copy to another engine, Off, Solo and Hide."));

    Mouse (tabs).exit();
    EXPECT_TRUE (tabs.getTooltip().startsWith ("Engine 1 ")); // the active engine
}

// Ink of tab 1's right half, where the type glyph sits when there is room.
int glyphSideInk (LaneTabs& tabs, int width)
{
    tabs.setSize (width, 26);
    const auto img = paintOf (tabs, Theme::skinPalette.panel);
    const auto area = tabs.tabArea (1).toNearestInt();
    // Only the last third of the tab is counted, which leaves the number out. Ink is measured
    // against the same panel colour that the image was painted over.
    return countInked (img, area.withTrimmedLeft (area.getWidth() * 2 / 3), Theme::skinPalette.panel);
}

TEST_F (LaneTabsTest, NarrowStripDrawsNumbersOnlyButKeepsSoloAndOff)
{
    for (auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        useSkin (skin);
        EXPECT_GT (glyphSideInk (tabs, 182), 10);
        EXPECT_GT (glyphSideInk (tabs, 114), 10);
        // One pixel decides: 114 is the narrowest width that still shows the glyph, and at 113
        // nothing but the number is drawn.
        EXPECT_EQ (glyphSideInk (tabs, 113), 0);

        controller.setAudibility ({ 0b0010, 0b0010 });
        tabs.refresh();
        EXPECT_GT (glyphSideInk (tabs, 113), 0); // the outline and the strike still show
        // Clears both masks so that the second skin starts from the same state as the first.
        controller.setAudibility ({});
        tabs.refresh();
    }
}
} // namespace

namespace
{
// Pixels of area whose colour is close to `colour` in hue and strength, whatever the coverage
// of the lines painted over them.
int countDominated (const juce::Image& image, juce::Rectangle<int> area, bool red)
{
    int n = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const int main = red ? c.getRed() : c.getBlue();
            const int other = std::max ((int) c.getGreen(), red ? (int) c.getBlue() : (int) c.getRed());
            // A pixel counts when the wanted channel is above 200 and both others are below 90.
            // White and light greys fail, because their channels rise together.
            n += main > 200 && other < 90 ? 1 : 0;
        }

    return n;
}

TEST_F (LaneTabsTest, TheHiddenEyesSlashIsCutOutInTheButtonWell)
{
    controller.setHiddenMask (0b0010);
    tabs.refresh();

    for (auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        // The button well and the field well told apart by hue, in each skin's palette.
        auto palette = Theme::paletteFor (skin);
        palette.control = juce::Colour (0xFFFF0000);
        palette.fieldWell = juce::Colour (0xFF0000FF);
        // Has to be in force before paintOf runs. It is scoped to one round, so the next skin
        // starts from its own palette.
        ScopedPalette scoped (palette);

        const auto img = paintOf (tabs, palette.panel);
        const auto area = tabs.tabArea (1).toNearestInt();
        const auto glyphSide = area.withTrimmedLeft (area.getWidth() / 2);
        // Red is the control colour here and blue the field well, so red pixels with no blue show
        // which of the two fills the cut.
        EXPECT_GT (countDominated (img, glyphSide, true), 6) << "the cut along the slash";
        EXPECT_EQ (countDominated (img, glyphSide, false), 0);
        EXPECT_EQ (countDominated (img, tabs.tabArea (0).toNearestInt(), true), 0) << "a shown engine has no cut";
    }
}
} // namespace
