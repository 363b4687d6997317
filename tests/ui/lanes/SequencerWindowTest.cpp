/*
 * Drives the lane sequencer window with made-up mouse, key and menu input and checks what reaches
 * the controller. A gesture writes a LaneSequence into the controller under an undo label; changes
 * from the controller's side come back through syncFromController or the window's timer, which the
 * tests call by hand. Later tests check the placement arithmetic on plain rectangles, then opening
 * and closing from the lanes card with a backend that records desktop calls. The last one uses the
 * real desktop and needs a display.
 */
#include "ui/lanes/SequencerWindow.h"

#include "model/SequenceShapes.h"
#include "platform/FloatingWindows.h"
#include "platform/SeeThroughWindows.h"
#include "ui/lanes/LanesCard.h"
#include "ui/lanes/SequencerPlacement.h"
#include "ui/support/FakeEditorServices.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace UiTest;

namespace
{
// The window edits lane index 1, which is titled "Lane 2". The helpers below read and write that
// same index.
class SequencerWindowTest : public WidgetFixture
{
protected:
    SequencerWindowTest()
    {
        window.setUpControls();
        window.setSize (SequencerWindow::windowWidth, SequencerWindow::windowHeight);
    }

    TovrelController& controller() { return services.controller; }
    // Refers to the live state, so it changes with the next edit. A test that needs the earlier
    // value copies it with plain auto, as with atPress.
    const LaneSequence& stored() { return controller().getState().sequences[1]; }
    // Counts undo steps, not the steps of the sequence.
    int steps() { return controller().undoCount(); }
    juce::String newestLabel()
    {
        const auto& entries = controller().getHistory().undoEntries();
        return entries.empty() ? juce::String() : entries.back().label;
    }

    // The write can add an undo step of its own, so tests take their starting count after it. The
    // sync stands in for the window's timer.
    void store (const LaneSequence& s)
    {
        controller().setLaneSequence (1, s, "Setup");
        window.syncFromController();
    }

    // Takes a zero-based index and passes it on plus one, since a popup menu reports 0 when it is
    // dismissed. The callback is copied before menus is cleared, because clearing destroys the
    // entry that holds it.
    void pick (int itemIndex)
    {
        ASSERT_FALSE (menus.empty());
        auto callback = menus.back().onResult;
        menus.clear();
        callback (itemIndex + 1);
    }

    // The numbers are distances above the press point, not increments: { 20, 400 } ends 400 px up.
    // The list must not be empty, as the release uses its last entry.
    static void dragUp (juce::Component& c, std::initializer_list<float> pixels, int flags = left)
    {
        Mouse m (c);
        const juce::Point<float> start (10.0f, 10.0f);
        m.down (start, flags);
        for (float p : pixels)
            m.drag (start.translated (0.0f, -p), flags);
        m.up (start.translated (0.0f, -*std::prev (pixels.end())), flags);
    }

    // Declared before the window, which is built from it, so it is there first and goes last.
    FakeEditorServices services;
    SequencerWindow window { services, 1 };
};

// A window of its own that cannot be see-through shows its unpainted corners: there the panel
// fills it square and the lane's outline runs through the corners. Off the desktop, or with
// see-through windows, the corners stay rounded and clear.
TEST_F (SequencerWindowTest, SquareCornersOnTheDesktopOnlyWithoutSeeThroughWindows)
{
    const auto& p = Theme::skinPalette;
    // The outline is the lane colour at alpha 0xCC, 80 %, drawn over the panel fill, so the
    // expected pixel is that blend.
    const auto outline = over (p.panel, Theme::engineColour (1).withAlpha ((juce::uint8) 0xCC));

    const struct
    {
        const char* name;
        bool onDesktop, seeThrough, square;
    } rows[] = {
        { "on the desktop, opaque", true, false, true },
        { "on the desktop, see-through", true, true, false },
        { "off the desktop", false, false, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Static state that outlives the window, so it is set for each row and given back with
        // nullopt at the end.
        SeeThroughWindows::forceForTests (row.seeThrough);

        if (row.onDesktop)
            window.addToDesktop (SequencerWindow::desktopStyle);

        // Places the window leaves unpainted stay transparent in the snapshot, so a low alpha
        // marks a clear corner. The limit is 0x40 and not 0 because the rounded edge may leave a
        // trace there.
        const auto image = window.createComponentSnapshot (window.getLocalBounds());
        const int r = image.getWidth() - 1, b = image.getHeight() - 1;

        for (const auto corner : { juce::Point<int> (0, 0), { r, 0 }, { 0, b }, { r, b } })
        {
            SCOPED_TRACE (corner.toString());
            const auto pixel = image.getPixelAt (corner.x, corner.y);

            if (row.square)
                EXPECT_TRUE (near (pixel, outline, 3));
            else
                EXPECT_LT (pixel.getAlpha(), 0x40);
        }

        EXPECT_TRUE (near (image.getPixelAt (3, 3), p.panel, 3));

        // Takes the window off again so that the "off the desktop" row really starts off it.
        if (window.isOnDesktop())
            window.removeFromDesktop();
    }

    SeeThroughWindows::forceForTests (std::nullopt);
}

TEST_F (SequencerWindowTest, LaysOutTheRowAndTheGrid)
{
    // 8 + 884 = 892, which leaves the same 8 px at the right of the 900 px window.
    EXPECT_EQ (window.grid.getBounds(), juce::Rectangle<int> (8, 36, 884, 158));
    EXPECT_EQ (window.titleLabel.getText(), "Lane 2 Seq");

    const juce::Component* leftToRight[] = { &window.titleLabel, &window.orderBox, &window.stepsBox, &window.clockBox,
                                             &window.trigQBox, &window.snapBox, &window.glideBox, &window.presetsButton,
                                             &window.diceButton, &window.shuffleButton, &window.resetButton,
                                             &window.closeButton };
    // Compares neighbours in pairs, so an overlap or a swapped order fails. Controls that touch
    // are allowed.
    for (size_t i = 1; i < std::size (leftToRight); ++i)
        EXPECT_LE (leftToRight[i - 1]->getRight(), leftToRight[i]->getX()) << i;

    EXPECT_EQ (window.closeButton.getRight(), 890);
}

TEST_F (SequencerWindowTest, OrderListWritesAndShowsMeanderAndRandom)
{
    // Menu position and stored value are crossed: the item at index 4 stores order 5, and the one
    // at index 5 stores order 4.
    struct Row { int item; int order; const char* name; };
    for (const Row row : { Row { 4, 5, "Meander" }, Row { 5, 4, "Random" } })
    {
        SCOPED_TRACE (row.name);
        Mouse (window.orderBox).click ({ 40.0f, 10.0f });
        pick (row.item);
        EXPECT_EQ (stored().order, row.order);
        EXPECT_EQ (newestLabel(), "Sequence Order");

        auto s = stored();
        // Stores the other order first, so the text has to change twice through the sync.
        // Otherwise the name left by the menu pick would pass the check.
        s.order = row.order == 5 ? 4 : 5;
        store (s);
        s.order = row.order;
        store (s);
        EXPECT_EQ (window.orderBox.label.getText(), row.name);
    }

    // The current item picked again is still one step.
    const int before = steps();
    Mouse (window.orderBox).click ({ 40.0f, 10.0f });
    pick (5);
    EXPECT_EQ (steps(), before + 1);
}

TEST_F (SequencerWindowTest, StepsGrowWithStraightRunsAndComeBackWithinADrag)
{
    auto s = LaneSequence::makeDefault();
    s.steps = 4;
    // Slot 5 lies beyond the 4 steps in use. Its odd value shows whether unused slots survive the
    // drag.
    s.positions[5] = 0.9f;
    store (s);
    const auto atPress = stored();
    const int before = steps();

    Mouse m (window.stepsBox);
    m.down ({ 10.0f, 40.0f });
    m.drag ({ 10.0f, 8.0f }); // 32 px: 8 steps
    // Four steps over 32 px means 8 px per step. The slots that come into use get a straight run,
    // so slot 5 goes from 0.9 to 5/8, while slot 1, already in use, stays.
    EXPECT_EQ (stored().steps, 8);
    EXPECT_FLOAT_EQ (stored().positions[5], 5.0f / 8.0f);
    EXPECT_FLOAT_EQ (stored().positions[1], atPress.positions[1]);
    m.drag ({ 10.0f, 40.0f });
    m.up ({ 10.0f, 40.0f });

    // Slot 5 must be 0.9 again, so each move has to work from the sequence at the press and not
    // from the result of the move before.
    EXPECT_EQ (stored(), atPress);
    EXPECT_EQ (steps(), before) << "a drag that ends where it began makes no step";

    // Alt-click resets to 8: one step on 4, none on 8.
    Mouse (window.stepsBox).click ({ 10.0f, 10.0f }, left | alt);
    EXPECT_EQ (stored().steps, 8);
    EXPECT_EQ (steps(), before + 1);
    EXPECT_EQ (newestLabel(), "Sequence Steps");
    // Tells the box that the value is now 8, so the second Alt-click finds no change to make.
    window.syncFromController();
    Mouse (window.stepsBox).click ({ 10.0f, 10.0f }, left | alt);
    EXPECT_EQ (steps(), before + 1);
}

TEST_F (SequencerWindowTest, ResetGlideAndTheGridEachMakeOneLabelledStep)
{
    auto s = LaneSequence::makeDefault();
    s.steps = 5;
    s.order = LaneSequence::pingPong;
    s.positions.fill (0.7f);
    store (s);

    click (window.resetButton);
    EXPECT_EQ (newestLabel(), "Reset Sequence");
    // The reset fills all 16 slots, not just the 5 in use, and the ramp starts again every 5
    // slots: slot 7 gets 2/5 = 0.4.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ (stored().positions[(size_t) i], (float) (i % 5) / 5.0f) << i;
    EXPECT_EQ (stored().order, LaneSequence::pingPong);

    window.syncFromController();
    // 400 px goes past the end of the range, so this checks that glide stops at 1.
    dragUp (window.glideBox, { 20.0f, 400.0f });
    EXPECT_FLOAT_EQ (stored().glide, 1.0f);
    EXPECT_EQ (window.glideBox.label.getText(), "100%");
    EXPECT_EQ (newestLabel(), "Sequence Glide");

    Mouse (window.grid).click ({ 30.0f, 20.0f });
    EXPECT_EQ (newestLabel(), "Edit Sequence");
    // The release must end the edit even when the press was a plain click without a drag.
    EXPECT_FALSE (window.editing);
}

TEST_F (SequencerWindowTest, UndoWhileOpenResyncsInOneTick)
{
    auto s = LaneSequence::makeDefault();
    store (s);
    s.steps = 12;
    s.quantise = 8;
    s.glide = 0.25f;
    s.clock = 5;
    controller().setLaneSequence (1, s, "Change");
    window.timerCallback();
    // Shows that the window had taken up the change; without that, finding the defaults later
    // would prove little.
    EXPECT_EQ (window.glideBox.label.getText(), "25%");

    controller().swapWithHistory (true);
    services.live.laneSteps[1] = 3;
    // One tick has to bring in both the undone sequence and the playing step, which come from
    // different places: the controller and the live data.
    window.timerCallback();

    EXPECT_EQ (window.grid.sequence, LaneSequence::makeDefault());
    EXPECT_EQ (window.stepsBox.value, 8.0);
    EXPECT_EQ (window.snapBox.label.getText(), "Off");
    EXPECT_EQ (window.clockBox.label.getText(), "x1");
    EXPECT_EQ (window.glideBox.label.getText(), "0%");
    EXPECT_EQ (window.grid.playStep, 3);
}

TEST_F (SequencerWindowTest, EscapeClosesUnlessAModifierSendsItOn)
{
    std::vector<juce::KeyPress> passed;
    // Stands for the receiver of keys the window does not use itself. Returning true marks them as
    // handled, which is why pressKey succeeds below.
    window.onKey = [&passed] (const juce::KeyPress& k)
    {
        passed.push_back (k);
        return true;
    };

    EXPECT_TRUE (pressKey (window, escapeWith (mods (cmd))));
    ASSERT_EQ (passed.size(), 1u);
    EXPECT_TRUE (pressKey (window, key ('z', cmd)));
    EXPECT_EQ (passed.size(), 2u);

    // Shown first, so that being hidden afterwards is the work of the key.
    window.setVisible (true);
    EXPECT_TRUE (pressKey (window, escapeWith ({})));
    EXPECT_EQ (passed.size(), 2u);
    EXPECT_FALSE (window.isVisible());
}

TEST_F (SequencerWindowTest, DiceShuffleAndTheirUndo)
{
    auto s = LaneSequence::makeDefault();
    s.quantise = 4;
    store (s);

    Mouse (window.diceButton).click ({ 10.0f, 10.0f });
    EXPECT_EQ (newestLabel(), "Roll Sequence");
    // Snapping to quarters means v * 4 is a whole number: 0.75 gives 3, while 0.3 would give 1.2
    // and fail.
    for (float v : stored().positions)
        EXPECT_FLOAT_EQ (v * 4.0f, std::round (v * 4.0f));
    const auto rolled = stored();

    window.syncFromController();
    // Puts a newer edit on top of the roll. The first menu call takes back this reset and the
    // second takes back the roll, down to s.
    click (window.resetButton);
    window.diceButton.onMenuItem(); // "Undo last roll" after another edit undoes that edit
    EXPECT_EQ (stored(), rolled);
    window.diceButton.onMenuItem();
    EXPECT_EQ (stored(), s);

    Mouse (window.shuffleButton).click ({ 10.0f, 10.0f });
    EXPECT_EQ (newestLabel(), "Shuffle Sequence");
    EXPECT_EQ (window.shuffleButton.menuItemText, "Undo last shuffle");
}

TEST_F (SequencerWindowTest, PresetsMenuAppliesAShapeThroughItsAction)
{
    auto s = LaneSequence::makeDefault();
    s.steps = 6;
    store (s);

    click (window.presetsButton);
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (menus[0].target, &window.presetsButton);

    int items = 0;
    // The menu is not shown on screen, so the items are walked and the wanted one's action is
    // called directly, as a choice by the user would do.
    for (juce::PopupMenu::MenuItemIterator it (menus[0].menu); it.next();)
    {
        auto& item = it.getItem();
        ++items;
        EXPECT_NE (item.image, nullptr);
        if (item.text == "Leaps")
            item.action();
    }

    EXPECT_EQ (items, 11);
    EXPECT_EQ (newestLabel(), "Sequence Preset: Leaps");
    // Worked out from s with its 6 steps, so the preset has to start from the stored sequence and
    // not from a default one.
    EXPECT_EQ (stored(), SequenceShapes::apply (s, SequenceShapes::leaps));
}

// Writes the window in both skins as PNG files into $TOVREL_SEQUENCER_SNAPSHOT, to look at.
TEST_F (SequencerWindowTest, SnapshotForLookingAt)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("TOVREL_SEQUENCER_SNAPSHOT", {});

    // Without the variable the test counts as skipped, so normal runs write no files.
    if (folder.isEmpty())
        GTEST_SKIP();

    auto s = SequenceShapes::apply (LaneSequence::makeDefault(), SequenceShapes::upAndDown);
    s.steps = 12;
    s.quantise = 12;
    s.glide = 0.25f;
    s.order = LaneSequence::pongRepeat;
    store (s);
    services.live.laneSteps[1] = 4;
    PellixLookAndFeel lookAndFeel; // the editor's
    window.setLookAndFeel (&lookAndFeel);

    for (const auto skin : bothSkins)
    {
        useSkin (skin);
        // Components may keep colours from the last skin, so they are told to fetch them again
        // before the paint.
        window.sendLookAndFeelChange();
        window.timerCallback();
        const auto image = paintOf (window, Theme::skinPalette.background);
        juce::PNGImageFormat png;
        juce::FileOutputStream out (juce::File (folder).getChildFile (juce::String ("sequencer-") + skinName (skin) + ".png"));
        // The stream opens an existing file at its end. Without going back to 0 and cutting the
        // rest, a second run would append a new picture after the old one.
        out.setPosition (0);
        out.truncate();
        png.writeImageToStream (image, out);
    }

    // The window belongs to the fixture and outlives the local look-and-feel, so it must let go of
    // it here.
    window.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (SequencerPlacement, KeepsTheWindowInsideTheDisplayOfTheBox)
{
    using D = FloatingWindows::Display;
    // The first rectangle is the whole display, the second the part windows may use: here 25 px at
    // the top are taken, on the second display 40 px at the bottom.
    const D main { { 0, 0, 1440, 900 }, { 0, 25, 1440, 875 } };
    const D second { { 1440, 0, 1920, 1080 }, { 1440, 0, 1920, 1040 } };
    const juce::Point<int> size { 900, 220 };

    struct Row { const char* name; juce::Rectangle<int> box; std::vector<D> displays; juce::Point<int> expected; };
    // The window is centred under the box with a gap of 6 and then pushed inside the usable area.
    // In "middle", x = 620 - 450 = 170 and y = 320 + 6 = 326. At the right edge, 970 is pulled
    // back to 1440 - 900 = 540. On the second display, 1070 would straddle both, so it moves to
    // 1440.
    const Row rows[] = {
        { "middle", { 600, 300, 40, 20 }, { main }, { 170, 326 } },
        { "left edge", { 10, 300, 40, 20 }, { main }, { 0, 326 } },
        { "right edge", { 1400, 300, 40, 20 }, { main }, { 540, 326 } },
        { "bottom edge", { 600, 860, 40, 20 }, { main }, { 170, 680 } },
        { "top, under the menu bar", { 600, -40, 40, 20 }, { main }, { 170, 25 } },
        { "second display", { 1500, 500, 40, 20 }, { main, second }, { 1440, 526 } },
        { "second display's right edge", { 3300, 500, 40, 20 }, { main, second }, { 2460, 526 } },
        { "off every display goes to the nearest", { 4000, 500, 40, 20 }, { main, second }, { 2460, 526 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (SequencerPlacement::topLeft (row.box, row.displays, size), row.expected);
    }
}

//==============================================================================
class RecordingWindows final : public FloatingWindows::Backend
{
public:
    void add (juce::Component& w, int flags) override { log.push_back ({ &w, flags, true }); }
    void remove (juce::Component& w) override { log.push_back ({ &w, 0, false }); }
    std::vector<FloatingWindows::Display> displays() override { return { { { 0, 0, 2000, 1200 }, { 0, 0, 2000, 1200 } } }; }

    struct Call { juce::Component* window; int flags; bool added; };
    std::vector<Call> log;
};

class SequencerFromCard : public WidgetFixture
{
protected:
    SequencerFromCard()
    {
        // Set before the card exists, so no window it opens can reach the real desktop.
        FloatingWindows::setBackendForTests (&windows);
        card = std::make_unique<LanesCard> (services);
        card->setBounds (0, 0, 900, 300);
        editor.setSize (900, 300);
        editor.addAndMakeVisible (*card);
        screen = std::make_unique<ScreenWindow> (editor);
    }

    // The card goes while the recording backend is still in place, since closing its window may
    // call it. The backend is a raw pointer to a member and must be unset before that member is
    // destroyed.
    ~SequencerFromCard() override
    {
        screen.reset();
        card.reset();
        FloatingWindows::setBackendForTests (nullptr);
    }

    RecordingWindows windows;
    FakeEditorServices services;
    juce::Component editor;
    std::unique_ptr<LanesCard> card;
    std::unique_ptr<ScreenWindow> screen;
};

TEST_F (SequencerFromCard, AnotherLaneSwitchesInPlaceAndOutsideDoubleClicksClose)
{
    card->showSequencer (card->getRow (0));
    auto* window = card->getSequencerWindow();
    ASSERT_NE (window, nullptr);
    ASSERT_EQ (windows.log.size(), 1u);
    EXPECT_EQ (windows.log[0].flags, SequencerWindow::desktopStyle);
    EXPECT_TRUE (window->onDesktop);
    EXPECT_TRUE (window->isTimerRunning());

    const auto box = card->getRow (0).directionBox.getScreenBounds();
    EXPECT_EQ (window->getPosition(), SequencerPlacement::topLeft (box, windows.displays(), { 900, 220 }));

    // A position that the placement would not give, so staying there shows that switching lanes
    // does not place the window again.
    window->setTopLeftPosition (300, 400); // moved by the user
    // The pointer from above is used on, so the card must reuse the same window object for another
    // lane.
    card->showSequencer (card->getRow (2));
    EXPECT_EQ (window->getPosition(), juce::Point<int> (300, 400));
    EXPECT_EQ (window->titleLabel.getText(), "Lane 3 Seq");
    EXPECT_EQ (window->grid.laneColour, Theme::engineColour (2));
    EXPECT_EQ (windows.log.size(), 1u) << "already on the desktop";

    // What the editor's mouse listener hears of a double-click on each component.
    LanesCard::SequencerOutsideDoubleClick outside (*card);
    auto& direction = card->getRow (1).directionBox;
    outside.mouseDoubleClick (Mouse (direction).event ({ 2.0f, 2.0f }, left, 2));
    // Closing is posted to the message loop and not done inside the double-click. Running the
    // queue here too makes sure a close wrongly posted for the Direction box would show.
    runPostedCalls();
    EXPECT_TRUE (window->onDesktop) << "a Direction box keeps it";

    outside.mouseDoubleClick (Mouse (*card).event ({ 5.0f, 5.0f }, left, 2));
    runPostedCalls();
    EXPECT_FALSE (window->onDesktop);
    // An assertion, because the next line reads the second entry.
    ASSERT_EQ (windows.log.size(), 2u);
    EXPECT_FALSE (windows.log[1].added);
}
} // namespace

namespace
{
// The system's own desktop path, under a display (xvfb-run -a).
TEST (FloatingWindowsOnScreen, AddsAnAlwaysOnTopWindowWithoutATitleBarAndRemovesIt)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    FakeEditorServices services;
    SequencerWindow window (services, 0);
    window.setUpControls();
    window.setSize (SequencerWindow::windowWidth, SequencerWindow::windowHeight);

    // Uses the system's backend, which is in force because the fixture above unsets its own when
    // it ends.
    FloatingWindows::add (window, SequencerWindow::desktopStyle);
    ASSERT_TRUE (window.isOnDesktop());
    EXPECT_TRUE (window.isAlwaysOnTop());
    // An assertion, since the style check that follows goes through the peer.
    ASSERT_NE (window.getPeer(), nullptr);
    EXPECT_EQ (window.getPeer()->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar, 0);
    EXPECT_FALSE (FloatingWindows::displays().empty());

    FloatingWindows::remove (window);
    EXPECT_FALSE (window.isOnDesktop());
}
} // namespace
