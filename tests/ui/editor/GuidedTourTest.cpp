// The guided tour on a small tree of components carrying the tour's ids and a real controller:
// finding parts, the surface cut, clicks during the highlight's move, keys and buttons, the tasks,
// the frozen stop list, the card's placement and what the overlay paints.
#include "ui/editor/GuidedTour.h"

#include "model/TovrelController.h"
#include "ui/support/FakeEditorServices.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace UiTest;
using TourStops::Task;

namespace
{
// Stop numbers (0-based) in a Tovrel context.
constexpr int engines = 1, draw = 2, switchType = 9, dice = 16, mapping = 20, last = 22;

// Holds the overlay over a hand-placed tree whose numbers the tests compute with. The tour and the
// root share one origin and size, so a rectangle means the same in both. The hooks read and write
// the plain fields below, which lets a test change the host or the mapped count and see what was
// reported.
class GuidedTourTest : public WidgetFixture
{
protected:
    GuidedTourTest()
    {
        // Engines 0 and 2 become Tovrel, 1 and 3 LFO, so a test can switch engine with or without
        // changing the type.
        for (int e = 0; e < 4; ++e)
            c().setTovrelMode (e, e % 2 == 0 ? TovrelMode::tovrel : TovrelMode::lfo);

        // Engine 0 is a Tovrel, which the stop numbers above rely on: in an LFO context the tool
        // stops come in another order.
        c().setActiveTovrel (0);

        root.setBounds (0, 0, 900, 820);
        root.setVisible (true);
        place (enginesPart, "tour.engines", root, { 4, 4, 120, 30 });
        place (toolRow, {}, root, { 20, 300, 400, 40 });
        place (drawButton, "tour.tools.draw", toolRow, { 0, 0, 40, 40 });
        place (eraseButton, "tour.tools.erase", toolRow, { 50, 0, 40, 40 });
        place (selectButton, "tour.tools.select", toolRow, { 380, 0, 60, 40 }); // half outside its row
        // Its id begins with the same letters as the tools' ids but has no dot after them, so a
        // plain prefix search would wrongly take it in.
        place (lookAlike, "tour.toolsx", root, { 600, 700, 40, 30 });
        place (hiddenRow, {}, root, { 20, 200, 100, 40 });
        place (stepButton, "tour.tools.step", hiddenRow, { 0, 0, 40, 40 });
        // Hidden only now, since place() makes whatever it adds visible. The button inside stays
        // visible itself and is hidden through its parent alone.
        hiddenRow.setVisible (false);
        place (surface, "tour.surface", root, { 460, 20, 120, 260 });

        // Added after the parts, so it lies above them, and added hidden, so it shows only once a
        // test opens it.
        root.addChildComponent (tour);
        tour.setBounds (root.getLocalBounds());

        // Asks the fixture and the controller on each call, so a change to the live flag or to the
        // active engine is seen without setting the hook again.
        tour.contextProvider = [this] { return TourStops::Context { live, c().getTovrelMode (c().getActiveIndex()) }; };
        tour.onClose = [this] { ++closes; };
        tour.mappedTargetCount = [this] { return mapped; };
        tour.onEngineSwitched = [this] (int engine) { switchedTo.push_back (engine); };
        tour.setEngineMode = [this] (TovrelMode mode) { c().setTovrelMode (c().getActiveIndex(), mode); };
    }

    TovrelController& c() { return services.controller; }

    // Sets the bounds in the parent's coordinates, so a button at (380, 0) in the row at (20, 300)
    // sits at (400, 300) in the root.
    static void place (juce::Component& part, const juce::String& id, juce::Component& parent, juce::Rectangle<int> bounds)
    {
        part.setComponentID (id);
        part.setBounds (bounds);
        parent.addAndMakeVisible (part);
    }

    // Flips the grid between 8 and 4, so every call changes the drawing, however often it is
    // repeated. An edit that set a fixed value would change nothing the second time.
    void edit()
    {
        c().applyTovrelEdit ("Test Edit", [] (TovrelDrawing& d) { d.gridX = d.gridX == 8 ? 4 : 8; });
    }

    // Opens the tour on stop i with its highlight settled.
    void openAt (int i)
    {
        tour.openTour();
        tour.showStop (i);
        settle();
    }

    // One second is well past the highlight's 220 ms move, so the next question finds it at its
    // target.
    void settle() { now += 1000.0; }

    // The colour expected where the overlay only dims: the skin's shadow colour at alpha 0xC7 (199
    // of 255, about 78 %) laid over the ground.
    juce::Colour dim (juce::Colour ground) const { return over (ground, Theme::skinPalette.shadow.withAlpha ((juce::uint8) 0xC7)); }

    FakeEditorServices services;
    juce::Component root, enginesPart, toolRow, lookAlike, hiddenRow, surface;
    juce::ToggleButton drawButton, eraseButton, selectButton, stepButton;
    // Declared after the root and the services it is given, so it is destroyed before them.
    GuidedTour tour { root, services.controller };

    bool live = false;
    int mapped = 0;
    int closes = 0;
    // Each engine number the tour reported, in order, so a repeated report shows as an extra
    // entry.
    std::vector<int> switchedTo;
};
} // namespace

//==============================================================================
TEST_F (GuidedTourTest, FindsPartsByIdOrAnIdBelowItWhereTheyShow)
{
    // The row's buttons, the third clipped by its row; neither the look-alike nor the hidden row.
    EXPECT_EQ (tour.findPart ("tour.tools", 0), juce::Rectangle<int> (20, 300, 400, 40));
    // The button covers 380 to 440 in a row 400 wide, so 20 pixels are left, starting at 20 + 380
    // = 400.
    EXPECT_EQ (tour.findPart ("tour.tools.select", 0), juce::Rectangle<int> (400, 300, 20, 40));
    EXPECT_EQ (tour.findPart ("tour.toolsx", 0), juce::Rectangle<int> (600, 700, 40, 30));
    // Matching goes by whole id segments: "tour.tools" continues this id with a letter, not with a
    // dot.
    EXPECT_TRUE (tour.findPart ("tour.tool", 0).isEmpty());
    EXPECT_TRUE (tour.findPart ({}, 6).isEmpty());

    // Padding stays inside the overlay.
    EXPECT_EQ (tour.findPart ("tour.engines", 6), juce::Rectangle<int> (0, 0, 130, 40));
    // Six pixels on each side: 20 - 6 = 14, 300 - 6 = 294, 400 + 12 = 412, 40 + 12 = 52. The
    // engines at (4, 4) would start at -2, which is why they are held to 0.
    EXPECT_EQ (tour.findPart ("tour.tools", 6), juce::Rectangle<int> (14, 294, 412, 52));

    hiddenRow.setVisible (true);
    // The step button now shows at y 200, and the result is the union of all matches: from 200 to
    // the tool row's bottom at 340, hence 140 high.
    EXPECT_EQ (tour.findPart ("tour.tools", 0), juce::Rectangle<int> (20, 200, 400, 140));

    // The overlay is no part, whatever its id.
    tour.setComponentID ("tour.tools.tour");
    // Must be visible here, or it would be left out merely for being hidden and the check would
    // prove nothing.
    tour.setVisible (true);
    EXPECT_EQ (tour.findPart ("tour.tools", 0), juce::Rectangle<int> (20, 200, 400, 140));

    // Hides only the parents; the buttons' own visible flags stay set, so the search has to
    // respect the whole chain.
    toolRow.setVisible (false);
    hiddenRow.setVisible (false);
    EXPECT_TRUE (tour.findPart ("tour.tools", 0).isEmpty());

    // Clipped to nothing is not found.
    toolRow.setVisible (true);
    // The buttons keep their size, but a row of width 0 leaves none of it on show.
    toolRow.setBounds (20, 300, 0, 40);
    EXPECT_TRUE (tour.findPart ("tour.tools", 0).isEmpty());
}

TEST_F (GuidedTourTest, CutsTheSurfaceOnePixelClearOfThePartOnTheSideOfItsCentre)
{
    // The surface as found with the usual padding, before any cut. It is called after openAt, so
    // it sees the bounds of the current case.
    const auto padded = [this] { return tour.findPart ("tour.surface", 6); };

    struct CutCase
    {
        const char* name;
        juce::Rectangle<int> row, surface;
        bool beside; // cut at the part's right, else below it
    };

    // In the first case the buttons show from 20 to 50 vertically and, padded, end at 56, while
    // the padded surface starts at 50; the cut moves its top to 57. In the second, the part ends
    // at x 66 and the surface starts at 54, so its left edge moves to 67.
    const CutCase cases[] = {
        { "surface below the row", { 20, 20, 200, 30 }, { 20, 56, 360, 200 }, false },
        { "surface right of the row", { 20, 20, 40, 300 }, { 60, 20, 300, 200 }, true },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        toolRow.setBounds (row.row);
        surface.setBounds (row.surface);
        openAt (draw);
        const auto t = tour.getTargetRect();
        const auto s = tour.getSurfaceRect();
        const auto p = padded();
        // Guards the case itself: without an overlap there would be no cut to test.
        ASSERT_TRUE (p.intersects (t));

        // One pixel clear of the part on the cut side; the other edges as found.
        EXPECT_EQ (s.getX(), row.beside ? t.getRight() + 1 : p.getX());
        EXPECT_EQ (s.getY(), row.beside ? p.getY() : t.getBottom() + 1);
        EXPECT_EQ (s.getRight(), p.getRight());
        EXPECT_EQ (s.getBottom(), p.getBottom());
    }
    {
        SCOPED_TRACE ("apart");
        // The row still has the second case's bounds, so the part ends at x 66, far from the
        // padded surface's left edge at 454, and nothing is cut.
        surface.setBounds (460, 20, 120, 260);
        openAt (draw);
        EXPECT_EQ (tour.getSurfaceRect(), padded());
        // The control to press gets a padding of 3, not 6: the button at (20, 20) of 40 x 40
        // becomes (17, 17) of 46 x 46.
        EXPECT_EQ (tour.getPressRect(), juce::Rectangle<int> (17, 17, 46, 46));
    }
}

TEST_F (GuidedTourTest, LetsClicksThroughWhereTheHighlightIsDrawnDuringItsMove)
{
    openAt (engines);
    // A false hitTest makes the framework pass the click on to what lies beneath, so false means
    // the user reaches the real control.
    EXPECT_FALSE (tour.hitTest (50, 20)) << "inside the settled highlight";
    EXPECT_TRUE (tour.hitTest (300, 600)) << "on the dimmed area";

    tour.showStop (draw); // from the engines to the tool row, over 220 ms
    EXPECT_FALSE (tour.hitTest (50, 20)) << "the highlight has not moved yet";
    EXPECT_TRUE (tour.hitTest (200, 320));

    // Half of the move's 220 ms. The highlight is then below the engines, which end at 40, and
    // still ends above 340, so both old and new places can be tested as dimmed.
    now += 110.0;
    const auto midway = tour.animatedHighlight();
    EXPECT_GT (midway.getY(), 40.0f);
    EXPECT_LT (midway.getBottom(), 340.0f);
    EXPECT_FALSE (tour.hitTest ((int) midway.getCentreX(), (int) midway.getCentreY()));
    EXPECT_TRUE (tour.hitTest (50, 20));
    EXPECT_TRUE (tour.hitTest (200, 340));

    // 230 ms in all, just past the end of the move.
    now += 120.0;
    EXPECT_FALSE (tour.hitTest (200, 320));
    EXPECT_TRUE (tour.hitTest (50, 20));

    // The framework's own search finds the control beneath the highlight, and the overlay
    // elsewhere.
    EXPECT_EQ (root.getComponentAt (40, 320), &drawButton);
    EXPECT_EQ (root.getComponentAt (300, 600), &tour);
    // The button's bounds are in the overlay's coordinates, which equal the root's because both
    // start at the same origin.
    EXPECT_EQ (root.getComponentAt (tour.nextButton.getBounds().getCentre()), &tour.nextButton);

    // The surface lets clicks through; the card never does.
    EXPECT_FALSE (tour.hitTest (500, 100));
    EXPECT_EQ (root.getComponentAt (500, 100), &surface);
    const auto card = tour.getCardRect();
    EXPECT_TRUE (tour.hitTest (card.getCentreX(), card.getY() + 2));

    // The card takes clicks also where it lies over the highlight.
    enginesPart.setBounds (10, 10, 880, 800);
    tour.showStop (engines);
    settle();
    // The part fills almost the whole overlay, so the card cannot avoid it. This makes sure of the
    // overlap before asking which of the two wins.
    ASSERT_TRUE (tour.getCardRect().intersects (tour.getTargetRect()));
    EXPECT_TRUE (tour.hitTest (tour.getCardRect().getCentreX(), tour.getCardRect().getY() + 2));
    // Inside the highlight but off the card, so the part still gets the click.
    EXPECT_FALSE (tour.hitTest (30, 30));
}

TEST_F (GuidedTourTest, StepsWithPlainKeysAndPassesEveryOtherKeyOn)
{
    // One key press from stop 5, which has neighbours on both sides: 6 after a step on, 4 after a
    // step back, 5 when the key is passed on.
    struct KeyCase
    {
        const char* name;
        int code;
        int flags;
        bool used;
        int index; // -1: the tour closed
    };

    const KeyCase cases[] = {
        { "Return", juce::KeyPress::returnKey, 0, true, 6 },
        { "Right", juce::KeyPress::rightKey, 0, true, 6 },
        { "Left", juce::KeyPress::leftKey, 0, true, 4 },
        { "Escape", juce::KeyPress::escapeKey, 0, true, -1 },
        { "Shift-Return", juce::KeyPress::returnKey, shift, false, 5 },
        { "Ctrl-Right", juce::KeyPress::rightKey, ctrl, false, 5 },
        { "Alt-Left", juce::KeyPress::leftKey, alt, false, 5 },
        { "Cmd-Escape", juce::KeyPress::escapeKey, cmd, false, 5 },
        { "Space", juce::KeyPress::spaceKey, 0, false, 5 },
        { "A", 'a', 0, false, 5 },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        // Opened afresh for each row, since Escape leaves the tour closed and other keys leave it
        // on another stop.
        openAt (5);
        closes = 0;
        EXPECT_EQ (tour.keyPressed (juce::KeyPress (row.code, mods (row.flags), 0)), row.used);
        EXPECT_EQ (tour.isVisible(), row.index >= 0);
        EXPECT_EQ (closes, row.index >= 0 ? 0 : 1);

        if (row.index >= 0)
        {
            EXPECT_EQ (tour.getIndex(), row.index);
        }
    }
}

TEST_F (GuidedTourTest, StartsAtTheFirstStopAndClosesOnceFromTheLast)
{
    tour.openTour();
    ASSERT_EQ (tour.getStops().size(), 23u);
    EXPECT_TRUE (tour.isVisible());
    EXPECT_TRUE (tour.isTimerRunning());
    EXPECT_EQ (tour.getIndex(), 0);
    EXPECT_FALSE (tour.backButton.isEnabled());
    EXPECT_EQ (tour.nextButton.getButtonText(), "Next");
    // Going back from the first stop moves nowhere, yet the key counts as used, so it does not
    // reach the editor behind.
    EXPECT_TRUE (tour.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (tour.getIndex(), 0);

    // A button holding the keyboard focus would be offered Return and the arrows before the tour.
    for (auto* b : { &tour.backButton, &tour.nextButton, &tour.skipButton })
        EXPECT_FALSE (b->getWantsKeyboardFocus());

    // The welcome stop lights nothing: every click outside the card is taken.
    EXPECT_TRUE (tour.getTargetRect().isEmpty());
    EXPECT_TRUE (tour.hitTest (50, 20));

    click (tour.nextButton);
    EXPECT_EQ (tour.getIndex(), 1);
    EXPECT_TRUE (tour.backButton.isEnabled());
    click (tour.backButton);
    EXPECT_EQ (tour.getIndex(), 0);

    tour.showStop (last);
    EXPECT_EQ (tour.nextButton.getButtonText(), "Done");
    EXPECT_TRUE (tour.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (tour.isVisible());
    EXPECT_FALSE (tour.isTimerRunning());
    EXPECT_EQ (closes, 1);

    // Neither a second close nor a click on Skip may call the hook again once the tour is closed.
    tour.closeTour();
    click (tour.skipButton);
    EXPECT_EQ (closes, 1) << "a closed tour closes no more";

    // Opening again, or while open, starts over.
    tour.openTour();
    tour.showStop (7);
    // Opening while open returns to stop 0 without counting as a close, so the Skip below brings
    // the count from 1 to 2.
    tour.openTour();
    EXPECT_EQ (tour.getIndex(), 0);
    EXPECT_EQ (tour.nextButton.getButtonText(), "Next");
    click (tour.skipButton);
    EXPECT_EQ (closes, 2);
}

TEST_F (GuidedTourTest, ClickingTheDimmedAreaTakesTheKeyboardFocus)
{
    // Keyboard focus can only be held by a component in a window on screen, so the tree needs a
    // real one here.
    ScreenWindow screen (root, { 100, 50 }, true);
    openAt (engines);
    drawButton.grabKeyboardFocus();
    // The focus has to start elsewhere, or the check after the click would pass without it.
    ASSERT_FALSE (tour.hasKeyboardFocus (false));

    Mouse (tour).down ({ 300.0f, 600.0f });
    EXPECT_TRUE (tour.hasKeyboardFocus (false));
}

//==============================================================================
TEST_F (GuidedTourTest, SwitchEngineCompletesOnAnotherEngineAndTellsTheEditor)
{
    openAt (engines);
    // A tick with no change in between must not complete the task.
    tour.timerCallback();
    EXPECT_FALSE (tour.isTaskDone());

    // Engine 2 is a Tovrel like engine 0, so only the engine changes here and not the type.
    c().setActiveTovrel (2);
    tour.timerCallback();
    EXPECT_TRUE (tour.isTaskDone());
    EXPECT_EQ (switchedTo, std::vector<int> { 2 });

    tour.timerCallback();
    EXPECT_EQ (switchedTo, std::vector<int> { 2 }) << "told once per switch";

    // Showing the stop again clears the done state.
    tour.showStop (engines);
    // Engine 2 is still active. The task now waits for a switch away from it, not from the engine
    // the tour began on.
    EXPECT_FALSE (tour.isTaskDone());
}

TEST_F (GuidedTourTest, DrawWithToolCountsOnlyEditsMadeWithTheStopsTool)
{
    openAt (draw);
    // The lit button tells which tool is in use. Here Erase is lit while the stop asks for Draw.
    drawButton.setToggleState (false, juce::dontSendNotification);
    eraseButton.setToggleState (true, juce::dontSendNotification);
    edit();
    tour.timerCallback();
    EXPECT_FALSE (tour.isTaskDone()) << "drawn with another tool";

    drawButton.setToggleState (true, juce::dontSendNotification);
    tour.timerCallback();
    // The tick above already took note of the edit made with the wrong tool, so lighting the right
    // button afterwards must not credit it.
    EXPECT_FALSE (tour.isTaskDone()) << "that drawing no longer counts";

    edit();
    tour.timerCallback();
    EXPECT_TRUE (tour.isTaskDone());

    // Done survives the part moving.
    toolRow.setTopLeftPosition (20, 500);
    tour.timerCallback();
    // The row's new top at 500 less the padding of 6: the tick looks the part up again.
    EXPECT_EQ (tour.getTargetRect().getY(), 494);
    EXPECT_TRUE (tour.isTaskDone());

    // An unlit button with the id ends the search in its list; a lit one further down still counts.
    EXPECT_TRUE (tour.pressPartIsLit());
    drawButton.setToggleState (false, juce::dontSendNotification);
    EXPECT_FALSE (tour.pressPartIsLit());
    // Both locals leave the tree when the test ends, since a juce::Component removes itself from
    // its parent on destruction.
    juce::Component otherRow;
    juce::ToggleButton otherDraw;
    place (otherRow, {}, root, { 20, 600, 100, 40 });
    place (otherDraw, "tour.tools.draw", otherRow, { 0, 0, 40, 40 });
    otherDraw.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (tour.pressPartIsLit());
    otherRow.setVisible (false);
    EXPECT_FALSE (tour.pressPartIsLit()) << "hidden";
}

TEST_F (GuidedTourTest, ChangeDrawingSwitchTypeAndMappingCompleteOnTheirOwnChange)
{
    {
        SCOPED_TRACE ("dice");
        openAt (dice);
        tour.timerCallback();
        EXPECT_FALSE (tour.isTaskDone());
        // No tool button is lit at this point, so this task, unlike the draw stop's, takes an edit
        // whatever the tool.
        edit();
        tour.timerCallback();
        EXPECT_TRUE (tour.isTaskDone());
    }
    {
        SCOPED_TRACE ("switch type");
        openAt (draw); // freezes the list to Tovrel first
        tour.showStop (switchType);
        tour.timerCallback();
        EXPECT_FALSE (tour.isTaskDone());
        c().setTovrelMode (c().getActiveIndex(), TovrelMode::lfo);
        tour.timerCallback();
        EXPECT_TRUE (tour.isTaskDone());
    }
    {
        SCOPED_TRACE ("mapping");
        live = true;
        // Set before the stop is shown, so two mapped targets are the starting count that the task
        // has to exceed.
        mapped = 2;
        // The block above left engine 0 as an LFO; it goes back to Tovrel so that the stop numbers
        // hold again.
        c().setTovrelMode (0, TovrelMode::tovrel);
        openAt (mapping);
        ASSERT_EQ (tour.currentStop().task, Task::mapParameter);

        // Dropping to 1 and returning to 2 is no new mapping. If the starting count followed the
        // drop, the second pass would wrongly complete the task.
        for (const int count : { 1, 2 })
        {
            mapped = count;
            tour.timerCallback();
            EXPECT_FALSE (tour.isTaskDone()) << count << " mapped";
        }

        mapped = 3;
        tour.timerCallback();
        EXPECT_TRUE (tour.isTaskDone());
    }
}

TEST_F (GuidedTourTest, FollowsTheActiveTypeUntilAStopWithATypeIsShown)
{
    tour.openTour();
    // This stop belongs to no type, so the list may still change its order under it.
    tour.showStop (engines);
    EXPECT_EQ (tour.getStops()[draw].mode, TovrelMode::tovrel);

    c().setActiveTovrel (1); // an LFO engine
    tour.timerCallback();
    EXPECT_EQ (tour.getStops()[draw].mode, TovrelMode::lfo) << "the LFO tools come first now";
    EXPECT_EQ (tour.getIndex(), engines);
    EXPECT_FALSE (tour.isModePinned());

    // Showing a stop with a type sets the engine to that type, but only where it differs. Here it
    // matches, so no undo step may appear.
    const int steps = c().undoCount();
    tour.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_TRUE (tour.isModePinned());
    EXPECT_EQ (c().undoCount(), steps) << "the engine is an LFO already";

    // One less than in the Tovrel order, where the same task is at 9.
    tour.showStop (8); // the switch-type stop of this order
    ASSERT_EQ (tour.currentStop().task, Task::switchType);
    c().setTovrelMode (1, TovrelMode::tovrel);
    tour.timerCallback();
    EXPECT_TRUE (tour.isTaskDone());
    EXPECT_EQ (tour.getStops()[draw].mode, TovrelMode::lfo) << "the list stays as it was";

    tour.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_EQ (tour.currentStop().title, "Draw");
    // Taken on the first Tovrel stop. The engine is a Tovrel by now, so the only step to follow is
    // the one made on the way back.
    const int afterSwitch = c().undoCount();

    // Back to the LFO tools sets the type back, as one more step.
    tour.keyPressed (juce::KeyPress (juce::KeyPress::leftKey));
    // From 9 to 8, the switch-type stop, which leaves the type alone, and on to 7, the last LFO
    // tool, which sets it. Hence one step and not two.
    tour.keyPressed (juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_EQ (tour.currentStop().title, "Mirror and Grid");
    EXPECT_EQ (c().getTovrelMode (1), TovrelMode::lfo);
    EXPECT_EQ (c().undoCount(), afterSwitch + 1);
    EXPECT_EQ (c().getHistory().undoEntries().back().label, "Change Type");

    // Opening again follows the type once more.
    tour.openTour();
    EXPECT_FALSE (tour.isModePinned());
}

TEST_F (GuidedTourTest, ResizingSnapsTheHighlightToItsPart)
{
    openAt (engines);
    // Not settled on purpose: the resize has to arrive in the middle of the move.
    tour.showStop (draw);
    ASSERT_TRUE (tour.getHighlightTween().isRunning());

    toolRow.setTopLeftPosition (100, 400);
    // The height must really differ from 820, since JUCE calls resized() only when the size
    // changes.
    tour.setBounds (root.getLocalBounds().withHeight (810));
    EXPECT_FALSE (tour.getHighlightTween().isRunning());
    EXPECT_EQ (tour.animatedHighlight(), tour.findPart ("tour.tools", 6).toFloat());
    // The start of the move is set to its end as well, so nothing is left to travel from the old
    // place.
    EXPECT_EQ (tour.getFromRect(), tour.getTargetRect());
}

//==============================================================================
TEST_F (GuidedTourTest, PlacesTheCardClearOfTheFocusOrOverItsBottom)
{
    {
        SCOPED_TRACE ("welcome: centred");
        openAt (0);
        const auto card = tour.getCardRect();
        // The overlay is 900 x 820, so its middle is (450, 410); one pixel is allowed for
        // rounding.
        EXPECT_NEAR (card.getCentreX(), 450, 1);
        EXPECT_NEAR (card.getCentreY(), 410, 1);
        EXPECT_EQ (card.getWidth(), 320);
    }
    {
        SCOPED_TRACE ("low part: above it");
        // Padded, the part ends at 796 and leaves 24 pixels below, too few for the card, which
        // therefore ends 12 above the part's top at 754.
        enginesPart.setBounds (100, 760, 120, 30);
        openAt (engines);
        EXPECT_EQ (tour.getCardRect().getBottom(), tour.getTargetRect().getY() - 12);
    }
    {
        SCOPED_TRACE ("tall part: beside it");
        // Padded, it runs from 14 to 806, which leaves no room above or below. Its right edge is
        // at 226, so the card starts at 238.
        enginesPart.setBounds (20, 20, 200, 780);
        openAt (engines);
        EXPECT_EQ (tour.getCardRect().getX(), tour.getTargetRect().getRight() + 12);
    }
    {
        SCOPED_TRACE ("no room: over its bottom");
        // Padded, it covers 4 to 896 by 4 to 816, so no side is free and the card lies on the
        // part, ending at 816 - 12 = 804.
        enginesPart.setBounds (10, 10, 880, 800);
        openAt (engines);
        const auto card = tour.getCardRect();
        EXPECT_EQ (card.getBottom(), tour.getTargetRect().getBottom() - 12);
        EXPECT_NEAR (card.getCentreX(), tour.getTargetRect().getCentreX(), 1);
    }
    {
        SCOPED_TRACE ("part and surface: clear of both");
        openAt (draw);
        EXPECT_FALSE (tour.getCardRect().intersects (tour.getTargetRect()));
        EXPECT_FALSE (tour.getCardRect().intersects (tour.getSurfaceRect()));
    }

    // The card is painted where it was placed.
    const auto ground = juce::Colour (0xFF406080);
    const auto shot = paintOf (tour, ground);
    const auto placed = tour.getCardRect();
    EXPECT_FALSE (near (shot.getPixelAt (placed.getX() + 6, placed.getCentreY()), dim (ground), 4));
    // Twelve pixels left of the card only the dimming shows. A card closer to the edge than that
    // has no such pixel, so the check is waived.
    EXPECT_TRUE (near (shot.getPixelAt (placed.getX() - 12, placed.getCentreY()), dim (ground)) || placed.getX() < 12);

    // The buttons sit along the card's bottom: Skip at the left, Back beside Next at the right.
    const auto card = tour.getCardRect().reduced (14);
    // The rectangle is the card less its inner margin of 14, whose edges the outer buttons meet
    // exactly.
    EXPECT_EQ (tour.skipButton.getX(), card.getX());
    EXPECT_EQ (tour.nextButton.getRight(), card.getRight());
    EXPECT_EQ (tour.backButton.getRight() + 4, tour.nextButton.getX());
    EXPECT_EQ (tour.skipButton.getBottom(), card.getBottom());
    EXPECT_EQ (tour.cardHeightFor (320), tour.getCardRect().getHeight());
}

TEST_F (GuidedTourTest, WelcomeDimsEverythingAndAPartShowsThroughItsOutline)
{
    const auto ground = juce::Colour (0xFF406080);

    openAt (0);
    auto shot = paintOf (tour, ground);
    // This point lies on the engines part, which the welcome stop must dim like everything else.
    EXPECT_TRUE (near (shot.getPixelAt (60, 20), dim (ground)));
    EXPECT_TRUE (near (shot.getPixelAt (890, 810), dim (ground)));

    // Moved away from the corner, where the padding is cut off at the overlay's edge, so the
    // outline is whole on every side.
    enginesPart.setBounds (100, 100, 120, 30);
    openAt (engines);
    shot = paintOf (tour, ground);
    const auto t = tour.getTargetRect();
    // paintOf gets the tour alone on a plain ground, so an undimmed hole shows the ground's own
    // colour and not the part.
    EXPECT_TRUE (near (shot.getPixelAt (t.getCentreX(), t.getCentreY()), ground)) << "the hole is not dimmed";
    EXPECT_TRUE (near (shot.getPixelAt (t.getX() + 1, t.getCentreY()), Theme::skinPalette.engine1, 3)) << "the outline";
    EXPECT_TRUE (near (shot.getPixelAt (600, 600), dim (ground)));
}

TEST_F (GuidedTourTest, DrawsTheCardShadowOnlyInSkinsWithPanelShadows)
{
    const auto ground = juce::Colour (0xFF808080);

    for (const auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        useSkin (skin);
        openAt (0);
        const auto shot = paintOf (tour, ground);
        const auto card = tour.getCardRect();
        // Two pixels under the card, where a shadow would darken the dimmed ground further.
        // Without one the pixel is just the dimmed ground.
        const auto below = shot.getPixelAt (card.getCentreX(), card.getBottom() + 2);
        EXPECT_EQ (near (below, dim (ground)), ! Theme::skinPalette.panelShadows);
    }
}

TEST_F (GuidedTourTest, APendingTaskMarksItsControlAndADoneOneShowsTheCheckMark)
{
    const auto ground = juce::Colour (0xFF202020);
    const auto lit = Theme::skinPalette.engine1;
    openAt (draw);
    // Lit before the edit, or the edit would not count and the task would stay pending.
    drawButton.setToggleState (true, juce::dontSendNotification);

    const auto card = tour.getCardRect();
    // The card above its buttons and within its side margins, so the buttons' own colours do not
    // enter the counts.
    const auto text = card.withBottom (tour.skipButton.getY()).reduced (14, 0);
    const auto press = tour.getPressRect();

    const auto pending = paintOf (tour, ground);
    edit();
    tour.timerCallback();
    ASSERT_TRUE (tour.isTaskDone());
    const auto done = paintOf (tour, ground);

    // The prompt is drawn in the highlight colour; the done line in the text colour beside a mark.
    const int litPending = countNear (pending, text, lit, 8);
    // Falls when the prompt goes, but not to zero, since the check mark uses the same highlight
    // colour.
    const int litDone = countNear (done, text, lit, 8);
    EXPECT_GT (litPending, litDone);
    EXPECT_GT (litDone, 5) << "the check mark";
    EXPECT_GT (countNear (done, text, Theme::skinPalette.text, 8), countNear (pending, text, Theme::skinPalette.text, 8));

    // The press marker goes once done.
    const auto centre = press.getCentre();
    // In the middle of the control the colour is closer to the highlight while the marker is there
    // than after it has gone.
    EXPECT_LT (difference (pending.getPixelAt (centre.x, centre.y), lit), difference (done.getPixelAt (centre.x, centre.y), lit));
}

TEST_F (GuidedTourTest, PulsesWhilePendingAndHoldsStillUnderReducedMotion)
{
    const auto ground = juce::Colour (0xFF202020);
    openAt (draw);

    const auto first = paintOf (tour, ground);
    // Still the same stop with a settled highlight, so a difference between the two pictures can
    // only come from the pulse.
    now += 300.0;
    const auto later = paintOf (tour, ground);
    const auto t = tour.getTargetRect();
    // Three pixels outside the highlight, at its left and its top. The two changes are added, so
    // movement at either is enough.
    EXPECT_GT (pixelChange (first, later, t.getX() - 3, t.getCentreY()) + pixelChange (first, later, t.getCentreX(), t.getY() - 3), 0);

    SystemMotion::forceForTests (true);
    const auto still = paintOf (tour, ground);
    now += 300.0;
    const auto stillLater = paintOf (tour, ground);

    // Every third pixel each way, over the whole overlay: under reduced motion nothing may depend
    // on the time.
    for (int y = 0; y < still.getHeight(); y += 3)
        for (int x = 0; x < still.getWidth(); x += 3)
            ASSERT_EQ (still.getPixelAt (x, y), stillLater.getPixelAt (x, y)) << x << ", " << y;

    // Nor does it ask for repaints.
    RepaintCount repaints (tour);
    tour.repaintPulse();
    EXPECT_EQ (repaints.get(), 0);
}

TEST_F (GuidedTourTest, RunsWithoutHooks)
{
    // A second tour on the same root with no hook set; the fixture's own stays hidden beside it.
    GuidedTour bare { root, services.controller };
    root.addChildComponent (bare);
    bare.setBounds (root.getLocalBounds());

    live = true; // not asked: without a provider the tour is for other hosts and a Tovrel
    bare.openTour();
    EXPECT_EQ (bare.getStops(), TourStops::all ({}));
    bare.showStop (10); // an LFO tool stop: the engine keeps its type
    // The stop wants an LFO, but without setEngineMode the tour has no means to change the type,
    // so engine 0 stays a Tovrel.
    EXPECT_EQ (c().getTovrelMode (c().getActiveIndex()), TovrelMode::tovrel);

    // Nothing to call on the way, and closing still works.
    c().setActiveTovrel (2);
    // Shown while engine 2 is active, so going back to engine 0 is the switch that completes the
    // task, with no onEngineSwitched to call.
    bare.showStop (engines);
    c().setActiveTovrel (0);
    bare.timerCallback();
    EXPECT_TRUE (bare.isTaskDone());
    bare.closeTour();
    EXPECT_FALSE (bare.isVisible());
    root.removeChildComponent (&bare);
}

TEST_F (GuidedTourTest, RepaintsTheNewStopsTextsAfterTheTextChanges)
{
    const auto ground = juce::Colour (0xFF202020);
    openAt (draw);
    // Painting the first stop matters in itself: text kept from this pass would show up in the
    // next one.
    const auto first = paintOf (tour, ground);
    const auto text = tour.getCardRect().withBottom (tour.skipButton.getY()).reduced (14, 0);

    tour.showStop (draw + 1);
    settle();
    // Two stops with the same body would make the counts below meaningless.
    ASSERT_NE (tour.currentStop().body, tour.getStops()[(size_t) draw].body);
    const auto next = paintOf (tour, ground);

    // A tour that never showed the first stop paints the second one the same.
    GuidedTour fresh { root, services.controller };
    fresh.setBounds (root.getLocalBounds());
    // The same context and mapped count give this tour the same stops. It needs no setEngineMode,
    // as the engine already has the type the stop asks for.
    fresh.contextProvider = tour.contextProvider;
    fresh.mappedTargetCount = tour.mappedTargetCount;
    fresh.openTour();
    fresh.showStop (draw + 1);
    settle();
    const auto expected = paintOf (fresh, ground);

    int changed = 0, stale = 0;

    for (int y = text.getY(); y < text.getBottom(); ++y)
        for (int x = text.getX(); x < text.getRight(); ++x)
        {
            // Only clear differences count as changed, above 24, while a single differing pixel
            // against the fresh tour counts as stale.
            changed += pixelChange (first, next, x, y) > 24 ? 1 : 0;
            stale += pixelChange (expected, next, x, y) > 0 ? 1 : 0;
        }

    EXPECT_GT (changed, 100) << "the second stop's texts are drawn";
    EXPECT_EQ (stale, 0) << "nothing of the first stop's texts is left";
}
