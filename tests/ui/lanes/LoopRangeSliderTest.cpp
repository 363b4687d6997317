/*
 * Drives a LoopRangeSlider with synthetic mouse events and checks the loopStart and loopEnd
 * percentages it writes, the gestures it opens, how it polls the playhead and which pixels it
 * paints. The fixture owns the fake services, one slider for engine 0 and a mouse bound to it, so
 * a test sets a window through the parameters, acts on the slider and reads the parameters back.
 * Pointer positions come from xAt, so the expected percentages hold only at the 104 by 40 size set
 * in the constructor. Painting tests render into a transparent image and compare ink by row.
 */
#include "ui/lanes/LoopRangeSlider.h"

#include "params/ParamIDs.h"
#include "ui/support/FakeEditorServices.h"
#include "model/GestureRecorder.h"
#include "ui/style/Theme.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace UiTest;

// Engine 1's slider at the play card's size: the ends sit 4 px in, so x = 4 + 96 f.
class LoopRangeSliderTest : public ::testing::Test
{
protected:
    LoopRangeSliderTest()
    {
        // Engine 1 starts as an LFO with a random wave; a Tovrel has no points to snap to.
        processor.getController().setTovrelMode (0, TovrelMode::tovrel);
        slider.setSize (104, 40);
    }

    // Maps a fraction of the track to a pixel: 0.25 gives 28, 0.5 gives 52 and 1.0 gives 100. One
    // percent is 0.96 px, which is where the decimals in the expected values come from.
    static float xAt (double fraction) { return 4.0f + static_cast<float> (fraction) * 96.0f; }

    float percent (int engine, const char* name)
    {
        return processor.getParameterTree().getRawParameterValue (ParamIDs::lane (engine, name))->load();
    }

    // Takes percentages and accepts start greater than end, which is how the tests build a
    // reversed window. The two ends are written one after the other.
    void setWindow (int engine, float start, float end)
    {
        for (auto [name, value] : { std::pair { "loopStart", start }, std::pair { "loopEnd", end } })
        {
            auto* parameter = processor.getParameterTree().getParameter (ParamIDs::lane (engine, name));
            // The host-facing setter takes a normalised value from 0 to 1, so the percentage has
            // to be converted first.
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }
    }

    // Order matters: setWavePoints takes no engine number, so the engine is made the active one
    // before the points are handed over.
    void makeLfo (int engine, std::vector<Breakpoint> points)
    {
        processor.getController().setTovrelMode (engine, TovrelMode::lfo);
        processor.getController().setActiveTovrel (engine);
        processor.getController().setWavePoints (std::move (points), "Test");
    }

    void setPlain (const juce::String& id, float value) { processor.setPlain (id, value); }
    void publishLanePosition (int lane, float position) { processor.live.lanePositions[static_cast<size_t> (lane)] = position; }

    // Calls paint directly, so the slider needs no window. The image starts out cleared, which
    // lets the ink checks compare against transparent black.
    juce::Image paint()
    {
        juce::Image image (juce::Image::ARGB, 104, 40, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        slider.paint (g);
        return image;
    }

    // Declaration order is also lifetime order: the slider is destroyed before the services it was
    // built on, which it still needs then to end an open gesture.
    FakeEditorServices processor;
    LoopRangeSlider slider { processor, 0 };
    Mouse mouse { slider };
};

// Each row sets its own window, then presses, drags and releases at y = 10, inside the track. The
// same slider serves all rows, so a grab left over from one row would spoil the next; the last
// check in the loop guards against that.
TEST_F (LoopRangeSliderTest, DragsSetTheParameters)
{
    struct Row
    {
        const char* name;
        float start, end; // the window before, in percent
        float pressX, dragX;
        int keys;
        float expectedStart, expectedEnd;
    };
    // Worked rows: a drag to x = 11 puts the end at (11 - 4) / 96 = 7.3%. A 10 px drag is 10.4%,
    // so the end goes from 100 to 89.6, or with Shift by a tenth of that to 99.0. The 48 px slide
    // is exactly 50%, which takes the reversed 50 to 25 window to 100 to 75. With Alt, 33.5% lands
    // on 35%.
    const Row rows[] = {
        // 32 px left of the start: the start jumps to the pointer at the press.
        { "a press left of the window", 50.0f, 100.0f, 20.0f, 20.0f, left, 16.7f, 100.0f },
        { "a window drag stops at 100%", 25.0f, 50.0f, 40.0f, 200.0f, left, 75.0f, 100.0f },
        { "a window drag stops at 0%", 25.0f, 50.0f, 40.0f, -200.0f, left, 0.0f, 25.0f },
        { "the end past the start reverses the window", 25.0f, 50.0f, xAt (0.5), 11.0f, left, 25.0f, 7.3f },
        { "a reversed window slides reversed", 50.0f, 25.0f, 40.0f, 40.0f + 48.0f, left, 100.0f, 75.0f },
        { "Shift moves a tenth", 0.0f, 100.0f, xAt (1.0), xAt (1.0) - 10.0f, left | shift, 0.0f, 99.0f },
        { "without Shift the full move", 0.0f, 100.0f, xAt (1.0), xAt (1.0) - 10.0f, left, 0.0f, 89.6f },
        { "Alt on a Tovrel lands on 5% steps", 0.0f, 100.0f, xAt (1.0), xAt (0.335), left | alt, 0.0f, 35.0f },
        { "the ends may meet", 25.0f, 50.0f, xAt (0.5), xAt (0.25), left, 25.0f, 25.0f },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        setWindow (0, row.start, row.end);
        mouse.down ({ row.pressX, 10.0f }, row.keys);
        mouse.drag ({ row.dragX, 10.0f }, row.keys);
        mouse.up ({ row.dragX, 10.0f }, row.keys);
        // Expected values are written to one decimal, so the tolerance is just over half of 0.1:
        // 16.67 passes for 16.7.
        EXPECT_NEAR (percent (0, "loopStart"), row.expectedStart, 0.051f);
        EXPECT_NEAR (percent (0, "loopEnd"), row.expectedEnd, 0.051f);
        EXPECT_EQ (slider.getGrabbed(), LoopRangeSlider::none);
    }
}

TEST_F (LoopRangeSliderTest, AltOnAnLfoLandsOnItsPointsWhenNearer)
{
    // At 33.5% the nearest 5% step is 35, 1.5 away, while the point at 33 is only 0.5 away, so the
    // point wins.
    makeLfo (0, { { 0.0f, 0.0f, 0.0f }, { 0.33f, 1.0f, 0.0f }, { 0.9f, 0.5f, 0.0f } });
    mouse.down ({ xAt (1.0), 10.0f }, left | alt);
    mouse.drag ({ xAt (0.335), 10.0f }, left | alt);
    EXPECT_NEAR (percent (0, "loopEnd"), 33.0f, 0.051f);

    // Alt let go mid-drag: the end goes where the pointer is.
    slider.modifierKeysChanged (juce::ModifierKeys (left));
    // No mouse event comes between the two checks: the modifier change alone has to recompute the
    // end from the last pointer position.
    EXPECT_NEAR (percent (0, "loopEnd"), 33.5f, 0.051f);
    mouse.up ({ xAt (0.335), 10.0f }, left);
}

// A Cmd press copies this engine's window to the other three at once, and the drag that follows
// moves all four together. Engine 2 starts at 10 to 90 to show that its own window is replaced,
// not shifted.
TEST_F (LoopRangeSliderTest, CmdSetsEveryOtherEngineToThisWindow)
{
    setWindow (0, 25.0f, 50.0f);
    setWindow (2, 10.0f, 90.0f);
    // x = 40 is the middle of the 25 to 50 window, which spans 28 to 52, so the press grabs the
    // window and changes nothing on engine 0 itself.
    mouse.down ({ 40.0f, 10.0f }, left | cmd);
    for (int engine = 1; engine < 4; ++engine)
    {
        SCOPED_TRACE (engine);
        EXPECT_FLOAT_EQ (percent (engine, "loopStart"), 25.0f) << "linked at the press";
        EXPECT_FLOAT_EQ (percent (engine, "loopEnd"), 50.0f);
    }
    // 24 px is 25% of the track, so 25 to 50 becomes 50 to 75 on every engine.
    mouse.drag ({ 40.0f + 24.0f, 10.0f }, left | cmd);
    mouse.up ({ 40.0f + 24.0f, 10.0f }, left | cmd);
    for (int engine = 0; engine < 4; ++engine)
    {
        SCOPED_TRACE (engine);
        EXPECT_NEAR (percent (engine, "loopStart"), 50.0f, 0.051f);
        EXPECT_NEAR (percent (engine, "loopEnd"), 75.0f, 0.051f);
    }

    // Without Cmd only this engine moves.
    mouse.down ({ xAt (0.75), 10.0f }, left);
    // The end sits at 75% after the linked drag, so this press lands exactly on it and the drag
    // carries it to 90. Engine 3 keeps the 75 that the linked drag gave it.
    mouse.drag ({ xAt (0.9), 10.0f }, left);
    mouse.up ({ xAt (0.9), 10.0f }, left);
    EXPECT_NEAR (percent (0, "loopEnd"), 90.0f, 0.051f);
    EXPECT_NEAR (percent (3, "loopEnd"), 75.0f, 0.051f);
}

TEST_F (LoopRangeSliderTest, ADoubleClickResetsAnEndButNotTheWindow)
{
    setWindow (0, 25.0f, 50.0f);
    setWindow (1, 30.0f, 60.0f);
    // Handed straight to the slider as an event with a click count of 2, with no press before it.
    // The middle of the window belongs to neither end, so nothing is reset.
    slider.mouseDoubleClick (mouse.event ({ 40.0f, 10.0f }, left, 2));
    EXPECT_FLOAT_EQ (percent (0, "loopStart"), 25.0f);
    EXPECT_FLOAT_EQ (percent (0, "loopEnd"), 50.0f);

    // x = 54 is 2 px right of the end, which goes back to 100. The later click at x = 25 is 3 px
    // left of the start, which goes back to 0.
    slider.mouseDoubleClick (mouse.event ({ xAt (0.5) + 2.0f, 10.0f }, left | cmd, 2));
    EXPECT_FLOAT_EQ (percent (0, "loopEnd"), 100.0f);
    slider.mouseDoubleClick (mouse.event ({ xAt (0.25) - 3.0f, 10.0f }, left, 2));
    EXPECT_FLOAT_EQ (percent (0, "loopStart"), 0.0f);
    EXPECT_FLOAT_EQ (percent (1, "loopStart"), 30.0f) << "only this engine, Cmd or not";
}

// Counts open gestures over the eight loop parameters while a second slider is destroyed in
// mid-drag. A gesture that is begun but not ended would leave the count above zero.
TEST_F (LoopRangeSliderTest, EveryGestureEndsEvenWhenTheSliderGoesMidDrag)
{
    struct Gestures final : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        // Adds one for a begin and takes one off for an end, so zero means every begin was
        // matched.
        void parameterGestureChanged (int, bool starting) override { open += starting ? 1 : -1; }
        int open = 0;
    } gestures;
    for (int engine = 0; engine < 4; ++engine)
        for (const auto* name : { "loopStart", "loopEnd" })
            processor.getParameterTree().getParameter (ParamIDs::lane (engine, name))->addListener (&gestures);

    setWindow (0, 25.0f, 50.0f);
    {
        // Lives only in this block and gets no mouse up, so its destructor is the only thing left
        // that can close the gestures. The block ends before the count is checked again.
        LoopRangeSlider doomed (processor, 0);
        doomed.setSize (104, 40);
        Mouse hand (doomed);
        hand.down ({ 40.0f, 10.0f }, left | cmd);
        EXPECT_EQ (gestures.open, 8) << "both ends here and on the three linked engines";
        hand.drag ({ 50.0f, 10.0f }, left | cmd);
    }
    EXPECT_EQ (gestures.open, 0);

    // The listener is a local while the parameters belong to the fixture and outlive it, so it
    // must be unregistered before the test returns.
    for (int engine = 0; engine < 4; ++engine)
        for (const auto* name : { "loopStart", "loopEnd" })
            processor.getParameterTree().getParameter (ParamIDs::lane (engine, name))->removeListener (&gestures);
}

TEST_F (LoopRangeSliderTest, ItPollsOnlyWhileVisible)
{
    slider.setVisible (true);
    EXPECT_TRUE (slider.isPolling());
    EXPECT_TRUE (FrameClock::isTicking());
    slider.setVisible (false);
    EXPECT_FALSE (slider.isPolling());
}

// On screen it follows the playhead every frame; after a quarter of a second without change it
// looks every third frame, and the first change it sees brings back every frame.
TEST_F (LoopRangeSliderTest, AStillSliderLooksLessOftenUntilThePlayheadMoves)
{
    // The slider is put on screen first, since the frame-by-frame following tested here is for a
    // visible slider.
    ScreenWindow window (slider);
    setPlain (ParamIDs::lane (0, "enable"), 1.0f);
    // Lane 0 is switched on and pointed at engine 0, the slider's own engine; without both there
    // would be no playhead to follow.
    setPlain (ParamIDs::lane (0, "tovrel"), 0.0f);
    publishLanePosition (0, 0.25f);
    slider.frame();
    ASSERT_TRUE (slider.isPlayheadShown());
    EXPECT_FLOAT_EQ (slider.getPlayheadPosition(), 0.25f) << "a moving playhead is followed at once";

    for (int frame = 0; frame < 12; ++frame)
        slider.frame(); // a third of a second at rest

    // Seen within three frames, not at the first.
    publishLanePosition (0, 0.5f);
    // Counts the frames until the new position shows. The cap of 10 makes a slider that never
    // looks fail the check below instead of looping forever.
    int framesToSee = 0;
    while (! juce::exactlyEqual (slider.getPlayheadPosition(), 0.5f) && framesToSee < 10)
    {
        slider.frame();
        ++framesToSee;
    }
    EXPECT_GE (framesToSee, 2) << "a still slider does not look at every frame";
    EXPECT_LE (framesToSee, 3);

    // Moving again, it is followed every frame.
    for (const auto position : { 0.55f, 0.6f, 0.65f })
    {
        // One frame for each new position: a slider still looking at every third frame would miss
        // at least one of them.
        publishLanePosition (0, position);
        slider.frame();
        EXPECT_FLOAT_EQ (slider.getPlayheadPosition(), position);
    }
}

TEST_F (LoopRangeSliderTest, RightClicksAndTheTagStripAreLeftAlone)
{
    setWindow (0, 25.0f, 50.0f);
    // A left press here, at 6.25% of the track, would have pulled the start over from 25%.
    mouse.down ({ 10.0f, 10.0f }, right);
    mouse.up ({ 10.0f, 10.0f }, right);
    EXPECT_FLOAT_EQ (percent (0, "loopStart"), 25.0f);
    // The track covers rows 0 to 25 and the tag strip starts at row 26, so these two rows are the
    // boundary.
    EXPECT_TRUE (slider.hitTest (10, 25));
    EXPECT_FALSE (slider.hitTest (10, 26)) << "the tag strip lets clicks through";
}

TEST_F (LoopRangeSliderTest, TheRegionRuleNamesTheEndsAndTheWindow)
{
    setWindow (0, 25.0f, 50.0f);
    struct Row
    {
        const char* name;
        float x;
        int region;
    };
    // The window runs from x = 28 to x = 52. At 35, 7 px inside, the start still wins, while at
    // 40, 12 px from both ends, the window does. Outside the window the nearer end is taken at any
    // distance: 90 is 38 px from the end.
    for (const auto& row : { Row { "on the start", xAt (0.25), LoopRangeSlider::startEnd },
                             Row { "7 px inside the start", xAt (0.25) + 7.0f, LoopRangeSlider::startEnd },
                             Row { "inside the window", xAt (0.375), LoopRangeSlider::window },
                             Row { "right of the end", 90.0f, LoopRangeSlider::endEnd },
                             Row { "left of the start", 8.0f, LoopRangeSlider::startEnd } })
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (slider.regionAt ({ row.x, 10.0f }), row.region);
    }
    EXPECT_EQ (slider.regionAt ({ 40.0f, 30.0f }), LoopRangeSlider::none) << "below the track";

    // Both ends now sit at x = 52, so distance alone cannot choose between them: 51 gives the
    // start and 53 the end.
    setWindow (0, 50.0f, 50.0f); // a zero-width window: the pointer's side picks the end
    EXPECT_EQ (slider.regionAt ({ xAt (0.5) - 1.0f, 10.0f }), LoopRangeSlider::startEnd);
    EXPECT_EQ (slider.regionAt ({ xAt (0.5) + 1.0f, 10.0f }), LoopRangeSlider::endEnd);
}
// Compares the same pixel for a forward and a reversed window of equal extent, so the only
// expected difference is the arrow.
TEST_F (LoopRangeSliderTest, AReversedWindowShowsItsArrowOnceEighteenPixelsWide)
{
    // A flat wave high in the track keeps the preview away from the arrow.
    makeLfo (0, { { 0.0f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } });
    const auto colour = Theme::skinPalette.engine1;
    // Start and end may come in either order: the midpoint is the same, so both directions read
    // the same pixel. For 31.2 and 50 that is x = 42.98, rounded to 43, and for 31.3 and 50 also
    // 43.
    const auto arrowPixel = [&] (float start, float end)
    {
        setWindow (0, start, end);
        const auto cx = (xAt (start * 0.01) + xAt (end * 0.01)) * 0.5f;
        return paint().getPixelAt (juce::roundToInt (cx), 21);
    };
    // Sum of the three channel differences, from 0 to 765. The channels are unsigned bytes, but
    // the subtraction is done in int, so a negative difference does not wrap.
    const auto distance = [&] (juce::Colour c)
    {
        return std::abs (c.getRed() - colour.getRed()) + std::abs (c.getGreen() - colour.getGreen())
               + std::abs (c.getBlue() - colour.getBlue());
    };

    // The reversed window must bring the pixel more than 60 closer to the engine colour than the
    // forward one does. At 18.7% wide, 17.95 px, both directions must give the identical pixel.
    const auto forward = arrowPixel (31.2f, 50.0f);
    EXPECT_LT (distance (arrowPixel (50.0f, 31.2f)), distance (forward) - 60) << "18.05 px wide";
    EXPECT_EQ (arrowPixel (50.0f, 31.3f), arrowPixel (31.3f, 50.0f)) << "17.95 px wide";
}

TEST_F (LoopRangeSliderTest, ThePlayheadFollowsTheFirstLaneThatIsOnAndReadsThisEngine)
{
    struct Lane
    {
        bool on;
        int engine;
        float position;
    };
    struct Row
    {
        const char* name;
        std::array<Lane, 4> lanes;
        bool shown;
        float position;
    };
    // In the third row lane 2 does read engine 0 but is off, so no lane qualifies. In the last row
    // only lane 3 qualifies, and its 1.7 is held to 1.0.
    const Row rows[] = {
        { "two lanes: the lower-numbered one", { { { true, 0, 0.3f }, { true, 0, 0.6f }, { false, 1, 0.0f }, { false, 1, 0.0f } } }, true, 0.3f },
        { "an off lane is passed over", { { { false, 0, 0.3f }, { true, 0, 0.6f }, { false, 1, 0.0f }, { false, 1, 0.0f } } }, true, 0.6f },
        { "lanes of other engines", { { { true, 1, 0.3f }, { true, 2, 0.6f }, { false, 0, 0.1f }, { false, 1, 0.0f } } }, false, 0.0f },
        { "out of range is clamped", { { { false, 0, 0.3f }, { false, 0, 0.6f }, { false, 1, 0.0f }, { true, 0, 1.7f } } }, true, 1.0f },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // All four lanes are rewritten for every row, so nothing carries over from the row before.
        for (int lane = 0; lane < 4; ++lane)
        {
            const auto& l = row.lanes[static_cast<size_t> (lane)];
            setPlain (ParamIDs::lane (lane, "enable"), l.on ? 1.0f : 0.0f);
            setPlain (ParamIDs::lane (lane, "tovrel"), static_cast<float> (l.engine));
            publishLanePosition (lane, l.position);
        }
        // Asks for one look directly, without going through frame() and its pacing.
        slider.poll();
        EXPECT_EQ (slider.isPlayheadShown(), row.shown);
        // A hidden playhead has no position worth comparing.
        if (row.shown)
        {
            EXPECT_FLOAT_EQ (slider.getPlayheadPosition(), row.position);
        }
    }
}
// How strongly the preview's stroke shows on row y inside the window, summed over its columns.
long strokeAt (const juce::Image& image, int y, int fromX, int toX)
{
    // Measures a strip one pixel high against the transparent ground that paint() starts from.
    return inkAmount (image, { fromX, y, toX - fromX, 1 }, juce::Colours::transparentBlack);
}

// Rows 4, 13 and 22 stand for wave values 1, 0.5 and 0: the usable height is 18 px, so a value v
// lies at 22 - 18 v. Comparing ink between rows tells where the curve runs without depending on
// exact pixels.
TEST_F (LoopRangeSliderTest, ThePreviewFollowsEditsAndTheStrokeBeingDrawn)
{
    // A wave at its top sits 4 px below the track's top; at its bottom 4 px above the track's end.
    makeLfo (0, { { 0.0f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } });
    auto image = paint();
    EXPECT_GT (strokeAt (image, 4, 20, 80), strokeAt (image, 22, 20, 80));
    processor.getController().setWavePoints ({ { 0.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } }, "Test");
    image = paint();
    EXPECT_LT (strokeAt (image, 4, 20, 80), strokeAt (image, 22, 20, 80)) << "a new revision rebuilds the preview";

    // A Tovrel engine: its x samples, and while the pen draws into it, the stroke so far.
    double now = 1000.0;
    // Replaces the recorder's clock with the local variable, so stroke time passes only when the
    // test adds to it.
    GestureRecorder::setClockForTests ([&now] { return now; });
    auto& controller = processor.getController();
    controller.setTovrelMode (0, TovrelMode::tovrel);
    controller.clearDrawing (false);
    image = paint();
    // Ink of a full stroke through the middle row; half of it serves below as the line between
    // stroke present and stroke gone.
    const auto middle = strokeAt (image, 13, 20, 80);
    EXPECT_GT (middle, strokeAt (image, 4, 20, 80)) << "an empty gesture reads 0.5";

    // The preview shows the x samples, so the cursor's x of 1.0 should lift the curve to the top
    // row while its y plays no part.
    processor.cursor.setPosition (1.0f, 0.5f);
    ASSERT_TRUE (controller.beginStroke (MirrorAxis::off));
    now += 20.0;
    // The timer callback is run by hand after 20 ms of test time, which records the stroke so far
    // without waiting for a real timer.
    controller.getRecorder().hiResTimerCallback();
    image = paint();
    EXPECT_GT (strokeAt (image, 4, 20, 80), middle / 2) << "the live stroke at the far right of the pad";
    EXPECT_LT (strokeAt (image, 13, 20, 80), middle / 2);
    controller.endStroke();
    // The clock refers to a local variable and is set on the class itself, so it is cleared before
    // that variable goes out of scope.
    GestureRecorder::setClockForTests ({});
}

TEST_F (LoopRangeSliderTest, TheTagShowsUnderAHoveredOrGrabbedEndOnly)
{
    setWindow (0, 25.0f, 50.0f);
    const juce::Rectangle<int> tagStrip (0, 26, 104, 14);
    const auto ground = juce::Colours::transparentBlack;
    struct Row
    {
        const char* name;
        float x;
        bool tag;
    };
    for (const auto& row : { Row { "the start", xAt (0.25), true }, Row { "the end", xAt (0.5), true },
                             Row { "the window", xAt (0.375), false } })
    {
        SCOPED_TRACE (row.name);
        // Key flags of 0 mean no button is down, so this is a pure hover.
        slider.mouseMove (mouse.event ({ row.x, 10.0f }, 0));
        EXPECT_EQ (hasInk (paint(), tagStrip, ground), row.tag);
        slider.mouseExit (mouse.event ({ row.x, 10.0f }, 0));
        EXPECT_FALSE (hasInk (paint(), tagStrip, ground)) << "gone with the pointer";
    }

    mouse.down ({ xAt (0.5), 10.0f });
    mouse.drag ({ 95.0f, 30.0f }); // below the track: the drag still holds the end
    // The end follows the pointer to x = 95, about 94.8%, so its tag is looked for in the
    // rightmost 34 px of the strip only.
    EXPECT_TRUE (hasInk (paint(), tagStrip.withX (70).withWidth (34), ground));
    mouse.up ({ 95.0f, 30.0f });
}
} // namespace
