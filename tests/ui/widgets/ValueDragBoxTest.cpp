/*
 * Drives a draggable number box through presses, drags, wheel moves and typed text, and checks the
 * value it ends on, the callbacks it makes and what it paints. The fixture's callbacks write one
 * character each into a shared log, so a string such as "[vv]" states both the count and the
 * order. Tests that vary the box's settings widely build a fresh box per row, while the others
 * reuse the fixture's box and set the fields they depend on before each row. Most expectations
 * follow from the default drag rate of 0.01 per pixel on a range from 0 to 1.
 */
#include "ui/widgets/ValueDragBox.h"

#include "ui/support/UiTestSupport.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
using namespace UiTest;

// A box of 60 x 20 that records its callbacks in order.
class ValueDragBoxTest : public WidgetFixture
{
protected:
    // The log's alphabet: "v" is a changed value, "[" and "]" open and close a drag, "R" is a
    // right-click and "C" a click. Tests add further letters of their own.
    ValueDragBoxTest()
    {
        box.setSize (60, 20);
        box.onValueChange = [this] { log += "v"; };
        box.onDragStart = [this] { log += "["; };
        box.onDragEnd = [this] { log += "]"; };
        box.onRightClick = [this] { log += "R"; };
        box.onClick = [this] { log += "C"; };
    }

    // A press at y 10 dragged `pixels` upwards and released.
    void dragUp (double pixels, int keys = left)
    {
        // Screen y grows downwards, so an upward drag subtracts the pixels. Negative pixels drag
        // down.
        mouse.down ({ 30.0f, 10.0f }, keys);
        mouse.drag ({ 30.0f, 10.0f - (float) pixels }, keys);
        mouse.up ({ 30.0f, 10.0f - (float) pixels }, keys);
    }

    void wheel (float dx, float dy, bool smooth, bool reversed = false)
    {
        juce::MouseWheelDetails details {};
        details.deltaX = dx;
        details.deltaY = dy;
        details.isSmooth = smooth;
        details.isReversed = reversed;
        box.mouseWheelMove (mouse.event ({ 30.0f, 10.0f }, 0), details);
    }

    // Types into the box's editor and closes it as Return would.
    void type (const juce::String& text)
    {
        box.label.showEditor();
        // A failed ASSERT leaves only this helper, not the test that called it. It stops the null
        // editor from being used on the next line.
        ASSERT_NE (box.label.getCurrentTextEditor(), nullptr);
        box.label.getCurrentTextEditor()->setText (text, false);
        // False means the edit is not discarded, so the text goes through the box's parsing. The
        // tests pass true where they only want to close the editor.
        box.label.hideEditor (false);
    }

    // Must stay above `mouse`, whose initialiser takes this box; members are built in the order of
    // their declaration.
    ValueDragBox box;
    Mouse mouse { box };
    std::string log;
};
} // namespace

TEST_F (ValueDragBoxTest, DragsMoveByStepRangeOrGrowthAndClampAndSnap)
{
    struct Row
    {
        const char* name;
        std::function<void (ValueDragBox&)> setUp;
        double start;
        double pixels;
        double expected;
    };

    // The middle of this range is far from its arithmetic mean: 20 + 19980 * 0.5^(1 / 0.3) is
    // about 2002. A drag that moved in values instead of in proportions would miss it.
    const juce::NormalisableRange<double> skewed (20.0, 20000.0, 0.0, 0.3);

    // At 0.01 per pixel, 249 px give 2.49 and snap to 2, while 250 px give 2.5 and snap to 3. With
    // the minimum at 1 and steps of 2, 290 px reach 3.9, which is 1.45 steps above the minimum and
    // so lands on 1 + 2 = 3; counting from zero would give 4. In exponential mode each pixel
    // multiplies by 1.01, so 10 px up turn 100 into about 110.46.
    const Row rows[] = {
        { "50 px up", [] (ValueDragBox&) {}, 0.0, 50.0, 0.5 },
        { "150 px up clamps", [] (ValueDragBox&) {}, 0.0, 150.0, 1.0 },
        { "down clamps", [] (ValueDragBox&) {}, 0.0, -30.0, 0.0 },
        { "interval rounds 2.49 down", [] (ValueDragBox& b) { b.interval = 1.0; b.maximum = 10.0; }, 0.0, 249.0, 2.0 },
        { "interval rounds 2.5 up", [] (ValueDragBox& b) { b.interval = 1.0; b.maximum = 10.0; }, 0.0, 250.0, 3.0 },
        { "interval counts from the minimum", [] (ValueDragBox& b) { b.interval = 2.0; b.minimum = 1.0; b.maximum = 11.0; }, 1.0, 290.0, 3.0 },
        { "100 px cross a skewed range", [skewed] (ValueDragBox& b) { b.range = skewed; b.minimum = 20.0; b.maximum = 20000.0; }, 20.0, 100.0, 20000.0 },
        { "50 px reach its middle", [skewed] (ValueDragBox& b) { b.range = skewed; b.minimum = 20.0; b.maximum = 20000.0; }, 20.0, 50.0, skewed.convertFrom0to1 (0.5) },
        { "exponential up", [] (ValueDragBox& b) { b.exponentialDrag = true; b.maximum = 1000.0; }, 100.0, 10.0, 100.0 * std::pow (1.01, 10.0) },
        { "exponential down", [] (ValueDragBox& b) { b.exponentialDrag = true; b.maximum = 1000.0; }, 100.0, -10.0, 100.0 * std::pow (1.01, -10.0) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A new box per row, because setUp changes just a few fields and anything left from the
        // row before would leak into this one.
        ValueDragBox fresh;
        fresh.setSize (60, 20);
        row.setUp (fresh);
        fresh.value = row.start;
        Mouse m (fresh);
        m.down ({ 30.0f, 200.0f });
        m.drag ({ 30.0f, 200.0f - (float) row.pixels });
        m.up ({ 30.0f, 200.0f - (float) row.pixels });
        // The tolerance grows with the expected value, since rounding errors near 20000 are far
        // larger than near 1.
        EXPECT_NEAR (fresh.value, row.expected, 1e-9 * juce::jmax (1.0, row.expected));
    }
}

// A range that is no whole number of intervals: snapping the maximum itself would round past it.
TEST_F (ValueDragBoxTest, SnappingNeverPassesTheMaximum)
{
    struct Row
    {
        const char* name;
        double minimum, maximum, interval, wanted, expected;
        // Where a drag far beyond the top lands.
        double top;
    };

    // 1 / 0.4 is 2.5 steps, which would round to 3 and land on 1.2, so the last step that fits is
    // 2 * 0.4 = 0.8. The 0.3 row guards the other side: in doubles 0.3 / 0.1 comes out just under
    // 3, so plainly rounding down would lose the top step, and 3 * 0.1 comes out just above 0.3,
    // which the EXPECT_LE below would catch.
    const Row rows[] = {
        { "1 in steps of 0.4 keeps the last step", 0.0, 1.0, 0.4, 1.0, 0.8, 0.8 },
        { "above the range too", 0.0, 1.0, 0.4, 5.0, 0.8, 0.8 },
        { "counted from the minimum", 1.0, 8.0, 3.0, 8.0, 7.0, 7.0 },
        { "between steps rounds as before", 0.0, 1.0, 0.4, 0.5, 0.4, 0.8 },
        { "a maximum on a step keeps it", 0.0, 0.3, 0.1, 0.3, 0.3, 0.3 },
        { "whole steps are untouched", 0.0, 127.0, 1.0, 127.0, 127.0, 127.0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ValueDragBox fresh;
        fresh.setSize (60, 20);
        fresh.minimum = row.minimum;
        fresh.maximum = row.maximum;
        fresh.interval = row.interval;
        fresh.value = row.minimum;
        // Resetting is used here as a direct way to send any wanted value, even one above the
        // range, through clamping and snapping.
        fresh.defaultValue = row.wanted;
        fresh.resetToDefault();
        EXPECT_NEAR (fresh.value, row.expected, 1e-12);
        EXPECT_LE (fresh.value, row.maximum);

        fresh.value = row.minimum;
        // One pixel now crosses the whole range, so the 200 px below overshoot the top by far and
        // the result depends on clamping and snapping alone.
        fresh.dragStep = row.maximum - row.minimum;
        Mouse m (fresh);
        m.down ({ 30.0f, 300.0f });
        m.drag ({ 30.0f, 100.0f });
        m.up ({ 30.0f, 100.0f });
        EXPECT_NEAR (fresh.value, row.top, 1e-12);
        EXPECT_LE (fresh.value, row.maximum);
    }
}

TEST_F (ValueDragBoxTest, ADragIsBracketedAndReportsEachChange)
{
    mouse.down ({ 30.0f, 10.0f });
    mouse.drag ({ 30.0f, 0.0f });
    mouse.drag ({ 30.0f, 0.0f }); // no change, no report
    mouse.drag ({ 30.0f, -10.0f });
    mouse.up ({ 30.0f, -10.0f });

    // The first drag of 10 px gives 0.1 and the last one, 20 px from the press, gives 0.2. The
    // repeated position in between adds no "v".
    EXPECT_EQ (log, "[vv]");
    EXPECT_DOUBLE_EQ (box.value, 0.2);
    EXPECT_EQ (box.label.getText(), juce::String (0.2));

    // A press without movement is a click, after the bracket closes.
    log.clear();
    mouse.click ({ 30.0f, 10.0f });
    EXPECT_EQ (log, "[]C");
}

TEST_F (ValueDragBoxTest, LeavingTheSpecialValueLandsOnWhatTheOwnerNames)
{
    box.maximum = 127.0;
    box.interval = 1.0;
    box.specialValue = 0.0;
    // Zero stands apart from the other values here: the first step away from it lands on 20
    // instead of 1.
    box.leaveSpecial = [] { return 20.0; };

    struct Row
    {
        const char* name;
        double pixels;
        double expected;
    };

    // 100 px is one step of 1.
    for (const auto& row : { Row { "under half a step", 40.0, 0.0 }, Row { "one step", 100.0, 20.0 },
                             Row { "and on from there", 300.0, 22.0 }, Row { "downwards", -100.0, 0.0 } })
    {
        // 40 px are 0.4 and round back to 0, so the box never leaves the special value. 300 px are
        // three steps: the first lands on 20 and the other two count on to 22. Downwards the clamp
        // at 0 holds.
        SCOPED_TRACE (row.name);
        box.value = 0.0;
        dragUp (row.pixels);
        EXPECT_DOUBLE_EQ (box.value, row.expected);
    }

    // Away from the special value nothing jumps.
    box.value = 5.0;
    dragUp (100.0);
    EXPECT_DOUBLE_EQ (box.value, 6.0);

    // A wheel notch leaves the special value by the same rule as a drag.
    box.value = 0.0;
    wheel (0.0f, 1.0f, false);
    EXPECT_DOUBLE_EQ (box.value, 20.0);
}

TEST_F (ValueDragBoxTest, WheelStepsByIntervalOrAsAFourPixelDrag)
{
    struct Row
    {
        const char* name;
        double interval;
        float dx, dy;
        bool smooth, reversed;
        double expected;
    };

    // A notch moves one interval whatever its size, so 0.3 and -0.02 both count as one step, up
    // and down. Without an interval it acts as a drag of 4 px: 4 * 0.01 = 0.04. Smooth input is
    // measured instead, so 0.25 makes two steps and 0.05 none.
    const Row rows[] = {
        { "notch with interval", 1.0, 0.0f, 0.3f, false, false, 6.0 },
        { "notch down", 1.0, 0.0f, -0.02f, false, false, 4.0 },
        { "notch without interval", 0.0, 0.0f, 1.0f, false, false, 5.04 },
        { "reversed", 1.0, 0.0f, 0.3f, false, true, 4.0 },
        { "sideways counts against x", 1.0, -0.5f, 0.2f, false, false, 6.0 },
        { "trackpad 0.25 is two steps", 1.0, 0.0f, 0.25f, true, false, 7.0 },
        { "trackpad under a step", 1.0, 0.0f, 0.05f, true, false, 5.0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ValueDragBox fresh;
        fresh.maximum = 10.0;
        fresh.interval = row.interval;
        fresh.value = 5.0;
        std::string calls;
        fresh.onDragStart = [&] { calls += "["; };
        fresh.onDragEnd = [&] { calls += "]"; };
        juce::MouseWheelDetails details {};
        details.deltaX = row.dx;
        details.deltaY = row.dy;
        details.isSmooth = row.smooth;
        details.isReversed = row.reversed;
        fresh.mouseWheelMove (Mouse (fresh).event ({}, 0), details);
        EXPECT_NEAR (fresh.value, row.expected, 1e-9);
        // A movement that changes nothing must not open a bracket. There is no "v" in the expected
        // text because this box has no onValueChange set.
        EXPECT_EQ (calls, juce::approximatelyEqual (row.expected, 5.0) ? "" : "[]");
    }

    // What a trackpad movement leaves over counts towards the next one.
    box.maximum = 10.0;
    box.interval = 1.0;
    box.value = 5.0;
    wheel (0.0f, 0.25f, true);
    EXPECT_DOUBLE_EQ (box.value, 7.0);
    // 0.06 is too little for a step of its own; it only completes the third step together with the
    // remainder of the 0.25 before it.
    wheel (0.0f, 0.06f, true);
    EXPECT_DOUBLE_EQ (box.value, 8.0);
}

TEST_F (ValueDragBoxTest, AltOrCmdClickResetsAndTheRestOfThePressChangesNothing)
{
    struct Row
    {
        const char* name;
        int keys;
        bool withDefault;
        bool withCmdHandler;
        std::string expectedLog;
        double expected;
    };

    // The drag of 30 px after the press would add 0.3. A reset must therefore stay at 0.25 and not
    // reach 0.55, while the row without a default does move, from 0.6 to 0.9. With a Cmd handler
    // neither the value nor the bracket is touched.
    const Row rows[] = {
        { "Alt with a default", left | alt, true, false, "[v]", 0.25 },
        { "Cmd without a handler resets too", left | cmd, true, false, "[v]", 0.25 },
        { "Cmd with a handler goes there only", left | cmd, true, true, "K", 0.6 },
        // Without a default the press is a plain drag.
        { "Alt without a default", left | alt, false, false, "[v]", 0.9 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        box.value = 0.6;
        box.defaultValue = row.withDefault ? std::optional<double> (0.25) : std::nullopt;
        box.onCmdClick = row.withCmdHandler ? std::function<void()> ([this] { log += "K"; }) : nullptr;
        log.clear();

        dragUp (30.0, row.keys);
        EXPECT_EQ (log, row.expectedLog);
        EXPECT_DOUBLE_EQ (box.value, row.expected);
    }
}

TEST_F (ValueDragBoxTest, RightOrCtrlPressGoesToTheOwnerAndNeverDrags)
{
    for (int keys : { right, left | ctrl })
    {
        SCOPED_TRACE (keys);
        box.value = 0.5;
        log.clear();
        mouse.down ({ 30.0f, 10.0f }, keys);
        mouse.drag ({ 30.0f, -20.0f }, keys);
        // Ctrl let go mid-press: still not a drag, and no bracket to close.
        mouse.drag ({ 30.0f, -30.0f }, left);
        // The release carries the plain left button, so the box has to remember how the press
        // began; judging by the current keys would log a stray "]" or a click.
        mouse.up ({ 30.0f, -30.0f }, left);
        EXPECT_EQ (log, "R");
        EXPECT_DOUBLE_EQ (box.value, 0.5);
    }
}

TEST_F (ValueDragBoxTest, ChoiceBoxClicksOpenTheListAndDoubleClicksReset)
{
    box.clickOpensList = true;
    box.defaultValue = 0.0;
    box.value = 0.7;

    // With onClick empty, a click on a choice box goes to onRightClick, which is why "R" is
    // expected below.
    box.onClick = nullptr;
    mouse.click ({ 30.0f, 10.0f });
    EXPECT_EQ (log, "[]R");

    log.clear();
    mouse.doubleClick ({ 30.0f, 10.0f });
    // Read in parts: "[]R" is the first click, "[]" the second press, which opens no list, and
    // "[v]" the reset from 0.7 to 0.
    EXPECT_EQ (log, "[]R[][v]") << "the second click is no click; the double-click resets";
    EXPECT_DOUBLE_EQ (box.value, 0.0);
    EXPECT_EQ (box.label.getCurrentTextEditor(), nullptr);

    // Shift+double-click types instead.
    box.mouseDoubleClick (mouse.event ({ 30.0f, 10.0f }, left | shift, 2));
    EXPECT_NE (box.label.getCurrentTextEditor(), nullptr);
    // Closes the editor and discards its text, so that the next check for a null editor starts
    // from a closed one.
    box.label.hideEditor (true);

    // A plain box types on a double-click; Alt or Cmd held does nothing.
    box.clickOpensList = false;
    box.mouseDoubleClick (mouse.event ({ 30.0f, 10.0f }, left | alt, 2));
    EXPECT_EQ (box.label.getCurrentTextEditor(), nullptr);
    box.mouseDoubleClick (mouse.event ({ 30.0f, 10.0f }, left, 2));
    EXPECT_NE (box.label.getCurrentTextEditor(), nullptr);
    box.label.hideEditor (true);
}

TEST_F (ValueDragBoxTest, TypedTextIsParsedClampedOrRejected)
{
    box.maximum = 10.0;
    box.interval = 0.5;

    struct Row
    {
        const char* name;
        bool ownParser;
        const char* typed;
        double expected;
        std::string expectedLog;
    };

    // With steps of 0.5, 3.3 is 6.6 steps and rounds to 7, giving 3.5. Text without a digit leaves
    // the 2.0 alone. When the box's own parser rejects "12", the built-in reading must not step
    // in, or the value would be clamped to 10.
    const Row rows[] = {
        { "a number", false, " 3.3 ", 3.5, "[v]" },
        { "leading number", false, "7 steps", 7.0, "[v]" },
        { "no digit", false, "abc", 2.0, "" },
        { "above the range", false, "99", 10.0, "[v]" },
        { "parser accepts", true, "four", 4.0, "[v]" },
        { "parser rejects", true, "12", 2.0, "" },
        // Clamping would turn a NaN into the maximum.
        { "parser gives NaN", true, "nan", 2.0, "[]" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        box.value = 2.0;
        // Puts the 2 into the label before the editor opens, so each row starts from text that
        // matches the value.
        box.updateDisplay();
        box.valueFromText = row.ownParser ? std::function<std::optional<double> (const juce::String&)> (
                                                [] (const juce::String& t) -> std::optional<double>
                                                {
                                                    if (t == "nan")
                                                        return std::numeric_limits<double>::quiet_NaN();

                                                    return t == "four" ? std::optional<double> (4.0) : std::nullopt;
                                                })
                                          : nullptr;
        log.clear();

        type (row.typed);
        EXPECT_DOUBLE_EQ (box.value, row.expected);
        EXPECT_EQ (log, row.expectedLog);
        // Holds for rejected input as well: after "abc" the label must show the old value again
        // and not the typed text.
        EXPECT_EQ (box.label.getText(), juce::String (row.expected)) << "the shown text is the value's";
    }
}

TEST_F (ValueDragBoxTest, TextColourFollowsAccentWarningAndDim)
{
    const auto& p = Theme::skinPalette;
    box.accentColour = juce::Colours::orange;
    box.textFromValue = [] (double v) { return juce::String (v, 1) + " st"; };

    struct Row
    {
        const char* name;
        int accentValue;
        std::optional<juce::Colour> outline;
        std::optional<double> dim;
        double value;
        juce::Colour expected;
    };

    // The accent compares the rounded value: 4.6 becomes 5 and matches, 4.4 becomes 4 and does
    // not. The second row sets all three conditions at once to show that the accent wins over
    // warning and dim.
    const Row rows[] = {
        { "plain", -1, std::nullopt, std::nullopt, 4.6, p.text },
        { "rounds to the accent", 5, juce::Colours::red, 4.6, 4.6, juce::Colours::orange },
        { "warning", 5, juce::Colours::red, std::nullopt, 4.4, juce::Colours::red },
        { "dim", 5, std::nullopt, 4.4, 4.4, p.textDim },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        box.accentValue = row.accentValue;
        box.outlineColour = row.outline;
        box.dimValue = row.dim;
        box.value = row.value;
        box.updateDisplay();
        EXPECT_EQ (box.label.findColour (juce::Label::textColourId), row.expected);
        EXPECT_EQ (box.label.getText(), juce::String (row.value, 1) + " st");
    }
}

TEST_F (ValueDragBoxTest, ChipTakesClicksOnlyInsideItsAreaAndWhileClickable)
{
    // Captured by reference in chipClickable, so each row can switch the chip on or off without
    // installing a new callback.
    bool clickable = true;
    box.chipWidth = 10.0f;
    box.chipPainter = [] (juce::Graphics&, juce::Rectangle<float>) {};
    box.onChipClick = [this] { log += "P"; };
    box.chipClickable = [&] { return clickable; };

    struct Row
    {
        float x;
        bool isClickable;
        const char* expected;
    };

    // The chip area runs from x 2 to chipWidth + 6.
    for (const auto& row : { Row { 1.0f, true, "[]C" }, Row { 2.0f, true, "[]P" }, Row { 15.4f, true, "[]P" },
                             Row { 16.0f, true, "[]C" }, Row { 5.0f, false, "[]C" } })
    {
        // With a chip width of 10 the area ends at 16. Its left edge counts as inside and its
        // right edge as outside, hence "P" at 2.0 and "C" at 16.0. The drag bracket runs in either
        // case, and an unclickable chip hands its click on to onClick.
        SCOPED_TRACE (row.x);
        clickable = row.isClickable;
        log.clear();
        mouse.click ({ row.x, 10.0f });
        EXPECT_EQ (log, row.expected);
    }

    EXPECT_EQ (box.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
    // The flag is set before the move, because the cursor is expected to follow what chipClickable
    // answers at that time. Here x 5 lies within the chip area and x 30 beyond it.
    clickable = true;
    box.mouseMove (mouse.event ({ 5.0f, 10.0f }, 0));
    EXPECT_EQ (box.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    box.mouseMove (mouse.event ({ 30.0f, 10.0f }, 0));
    EXPECT_EQ (box.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST_F (ValueDragBoxTest, LabelLeavesRoomForTheChipAndTheCaret)
{
    box.resized();
    EXPECT_EQ (box.label.getBounds(), juce::Rectangle<int> (0, 0, 60, 20));

    box.chipPainter = [] (juce::Graphics&, juce::Rectangle<float>) {};
    box.chipWidth = 11.5f;
    box.clickOpensList = true;
    // Called by hand because the fields above are plain data and the size has not changed. The
    // chip starts at x 4, so 4 + 11.5 = 15.5 becomes 16 as a whole pixel; the caret takes 10 px on
    // the right, which leaves 60 - 16 - 10 = 34.
    box.resized();
    EXPECT_EQ (box.label.getBounds(), juce::Rectangle<int> (16, 0, 34, 20));

    box.setSize (20, 20);
    // 20 - 16 - 10 would be -6, so the width stops at 0.
    EXPECT_EQ (box.label.getBounds(), juce::Rectangle<int> (16, 0, 0, 20));
    // Both start as true so that the check below can only pass if the label reports false. Presses
    // have to go through the label to the box, which handles the dragging.
    bool clicks = true, childClicks = true;
    box.label.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
}

TEST_F (ValueDragBoxTest, PaintsWellStripeOutlineChipAndCaretInBothSkins)
{
    for (auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        useSkin (skin);
        const auto& p = Theme::skinPalette;
        const auto ground = p.panel;
        box.label.setVisible (false); // the text is the label's to draw

        box.accentValue = -1;
        box.stripeColour = juce::Colours::blue;
        box.clickOpensList = true;
        auto image = paintOf (box, ground);
        EXPECT_TRUE (near (image.getPixelAt (30, 10), p.fieldWell, 2));
        EXPECT_TRUE (near (image.getPixelAt (1, 10), juce::Colours::blue, 4));
        // Caret around (53, 10), in textDim.
        EXPECT_GT (countNear (image, { 48, 7, 10, 6 }, p.textDim, 30), 0);

        // The stripe colour is still blue from above, and 3.2 rounds to the accent value 3, so
        // both claim the stripe in this paint.
        box.accentValue = 3;
        box.accentColour = juce::Colours::orange;
        box.value = 3.2;
        image = paintOf (box, ground);
        EXPECT_TRUE (near (image.getPixelAt (1, 10), juce::Colours::orange, 4)) << "the accent wins the stripe";
        EXPECT_TRUE (near (image.getPixelAt (59, 10), juce::Colours::orange, 60)) << "and draws the outline";

        // Without the well and not hovered only the chip shows.
        box.showWell = false;
        box.accentValue = -1;
        box.stripeColour.reset();
        box.chipWidth = 8.0f;
        juce::Rectangle<float> chipArea;
        // The painter records the area it is handed: it starts at x 4, is chipWidth wide and takes
        // the full height of the box.
        box.chipPainter = [&] (juce::Graphics& g, juce::Rectangle<float> area)
        {
            chipArea = area;
            g.setColour (juce::Colours::green);
            g.fillRect (area);
        };
        image = paintOf (box, ground);
        EXPECT_EQ (chipArea, juce::Rectangle<float> (4.0f, 0.0f, 8.0f, 20.0f));
        EXPECT_TRUE (near (image.getPixelAt (30, 10), ground, 2));
        EXPECT_TRUE (near (image.getPixelAt (55, 10), ground, 2)) << "no caret without the well unless hovered";
        EXPECT_TRUE (near (image.getPixelAt (6, 10), juce::Colours::green, 2));

        // Undoes the settings that the top of the loop does not set again, so that the second skin
        // starts from the same box as the first.
        box.showWell = true;
        box.clickOpensList = false;
        // The painter refers to chipArea, which lives for one pass of the loop; a paint after that
        // pass would write to a dead variable if the painter stayed installed.
        box.chipPainter = nullptr;
        box.label.setVisible (true);
    }
}
