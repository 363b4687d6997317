/*
 * Exercises FineDragSlider and its CtrlClickRandomize helper: fine and plain drags, modifier
 * clicks, right-clicks and the temporary text field. The fixture fixes range, sensitivity and
 * start value, so a drag distance translates directly into an expected value, and it counts value
 * changes. Random results are made repeatable by seeding JUCE's system generator. The text field
 * is removed through a posted call, so tests run runPostedCalls before they expect it to be gone.
 * The last two tests work without the fixture and address the helper and its value box directly.
 */
#include "ui/widgets/FineDragSlider.h"

#include "ui/support/UiTestSupport.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace UiTest;

// A slider of 200 x 40 over 0..1 whose relative drags move 0.01 per pixel.
class FineDragSliderTest : public WidgetFixture
{
protected:
    FineDragSliderTest()
    {
        // Fixes the sequence of random values, so the Ctrl-click tests see the same draws on each
        // run.
        juce::Random::getSystemRandom().setSeed (0x5EED);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange (0.0, 1.0);
        slider.setMouseDragSensitivity (100);
        slider.setBounds (0, 0, 200, 40);
        // Set without notification and before onValueChange is attached, so changes starts at 0.
        slider.setValue (0.2, juce::dontSendNotification);
        slider.onValueChange = [this] { ++changes; };
    }

    FineDragSlider slider;
    Mouse mouse { slider };
    int changes = 0;
};

// One stretch of a drag: where it ends, relative to the press, and the keys held.
struct Stretch
{
    // Measured from the press, not from the previous stretch: 50 followed by 100 means 50 px
    // further.
    float dx;
    int keys;
};

bool onInterval (double v, double start, double interval)
{
    // Whole steps from start pass within a small rounding error. For example, 12.5 from 10 in
    // steps of 0.5 is 5 steps, while 12.7 gives 5.4 and fails.
    const double steps = (v - start) / interval;
    return std::abs (steps - std::round (steps)) < 1e-9;
}
} // namespace

TEST_F (FineDragSliderTest, BuiltSoThatNoModifierChangesTheDragMode)
{
    FineDragSlider fresh;
    EXPECT_EQ (fresh.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (fresh.getTextBoxPosition(), juce::Slider::TextBoxLeft);
    EXPECT_DOUBLE_EQ (fresh.getVelocitySensitivity(), 1.0);
    EXPECT_EQ (fresh.getVelocityThreshold(), 1);
    EXPECT_DOUBLE_EQ (fresh.getVelocityOffset(), 0.0);
    // In JUCE, a held modifier can swap a slider between absolute and velocity dragging. With
    // swapping off, Cmd is free to mean a fine drag.
    EXPECT_FALSE (fresh.getVelocityModeIsSwappable());
    EXPECT_FALSE (fresh.getWantsKeyboardFocus());
    EXPECT_FALSE (fresh.getMouseClickGrabsKeyboardFocus());
    EXPECT_TRUE (fresh.fineDrag);
    EXPECT_EQ (fresh.getTextEntry(), nullptr);

    // Asserted because the next line dereferences the box.
    ASSERT_NE (fresh.getRandomiser().getValueBox(), nullptr);
    EXPECT_EQ (fresh.getRandomiser().getValueBox()->getParentComponent(), &fresh);
}

TEST_F (FineDragSliderTest, CmdSlowsTheDragTenfoldWithoutAJump)
{
    struct Row
    {
        const char* name;
        bool fineDrag;
        std::vector<Stretch> stretches;
        double expected;
    };

    // Full rate is 0.01 per pixel and the Cmd rate 0.001. With Cmd released after 50 px, those add
    // 0.05 and the next 50 px add 0.5, giving 0.75. With Cmd pressed after 30 px, the first part
    // keeps its 0.3 and the next 30 px add 0.03, giving 0.53. Applying the current rate to the
    // whole distance from the press would make the value jump at the change of keys.
    const Row rows[] = {
        { "plain 10 px", true, { { 10.0f, left } }, 0.30 },
        { "Cmd 100 px is a plain 10 px", true, { { 100.0f, left | cmd } }, 0.30 },
        { "Cmd let go after 50 px goes on at full rate", true, { { 50.0f, left | cmd }, { 100.0f, left } }, 0.2 + 0.05 + 0.5 },
        { "Cmd pressed after 30 px slows from there", true, { { 30.0f, left }, { 60.0f, left | cmd } }, 0.2 + 0.3 + 0.03 },
        { "fine drag off", false, { { 50.0f, left | cmd } }, 0.70 },
        { "leftwards", true, { { -100.0f, left | cmd } }, 0.10 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // The rows share one slider, so the start value is restored without counting as a change.
        slider.setValue (0.2, juce::dontSendNotification);
        slider.fineDrag = row.fineDrag;

        mouse.down ({ 50.0f, 20.0f }, row.stretches.front().keys);

        for (const auto& stretch : row.stretches)
            mouse.drag ({ 50.0f + stretch.dx, 20.0f }, stretch.keys);

        // Releases at the last drag position with the same keys, so the release itself adds no
        // movement.
        mouse.up ({ 50.0f + row.stretches.back().dx, 20.0f }, row.stretches.back().keys);
        EXPECT_NEAR (slider.getValue(), row.expected, 1e-9);
    }
}

TEST_F (FineDragSliderTest, CmdClickWithoutMovementReturnsToTheDoubleClickValue)
{
    struct Row
    {
        const char* name;
        bool returnEnabled;
        int keys;
        float dragBy;
        double expected;
    };

    // The return value of 0.75 is far from the start value of 0.2, so a return cannot be mistaken
    // for a small drag. The 40 px Cmd-drag moves by 40 x 0.001 and ends at 0.24 without returning.
    const Row rows[] = {
        { "Cmd-click", true, left | cmd, 0.0f, 0.75 },
        { "Cmd+Alt-click", true, left | cmd | alt, 0.0f, 0.2 },
        { "Cmd-drag only drags finely", true, left | cmd, 40.0f, 0.24 },
        { "no double-click value", false, left | cmd, 0.0f, 0.2 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        slider.setDoubleClickReturnValue (row.returnEnabled, 0.75);
        slider.setValue (0.2, juce::dontSendNotification);

        mouse.down ({ 50.0f, 20.0f }, row.keys);
        // Until the release it is still open whether the press becomes a drag, so the value must
        // not move yet.
        EXPECT_DOUBLE_EQ (slider.getValue(), 0.2) << "nothing before the release";

        // Rows without movement send no drag event at all, as in a real click.
        if (! juce::exactlyEqual (row.dragBy, 0.0f))
            mouse.drag ({ 50.0f + row.dragBy, 20.0f }, row.keys);

        mouse.up ({ 50.0f + row.dragBy, 20.0f }, row.keys);
        EXPECT_NEAR (slider.getValue(), row.expected, 1e-9);
    }
}

TEST_F (FineDragSliderTest, CtrlClickSetsARandomSnappedValueAndStartsNoDrag)
{
    // Leaves 21 possible values, 10 to 20 in halves. The start value of 0.2 lies below the new
    // range, and JUCE pulls it up to 10.
    slider.setRange (10.0, 20.0, 0.5);
    std::vector<double> seen;

    for (int i = 0; i < 40; ++i)
    {
        const double before = slider.getValue();
        changes = 0;
        mouse.down ({ 50.0f, 20.0f }, left | ctrl);
        // Read before any drag event, because the random value is set by the press itself.
        const double chosen = slider.getValue();

        // Letting go of Ctrl mid-press changes nothing: the press is not a drag.
        mouse.drag ({ 120.0f, 20.0f }, left | ctrl);
        // 100 px from the press would cover the full range if the press had started a drag.
        mouse.drag ({ 150.0f, 20.0f }, left);
        mouse.up ({ 150.0f, 20.0f }, left);

        EXPECT_EQ (slider.getValue(), chosen);
        EXPECT_GE (chosen, 10.0);
        EXPECT_LE (chosen, 20.0);
        EXPECT_TRUE (onInterval (chosen, 10.0, 0.5)) << chosen;
        // A draw can land on the value the slider already has, and then no change is reported.
        EXPECT_EQ (changes, juce::approximatelyEqual (chosen, before) ? 0 : 1);
        seen.push_back (chosen);
    }

    // std::unique removes neighbouring duplicates only, so the values are sorted before the
    // distinct ones are counted.
    std::sort (seen.begin(), seen.end());
    EXPECT_GT (std::unique (seen.begin(), seen.end()) - seen.begin(), 5) << "values spread over the range";
}

TEST_F (FineDragSliderTest, CtrlClickOnADisabledSliderChangesNothing)
{
    juce::Component parent;
    parent.addAndMakeVisible (slider);
    // Disables the parent, not the slider: JUCE counts a component as disabled when a parent is,
    // and the slider has to respect that.
    parent.setEnabled (false);

    mouse.down ({ 50.0f, 20.0f }, left | ctrl);
    mouse.up ({ 50.0f, 20.0f }, left | ctrl);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.2);
    EXPECT_EQ (changes, 0);
}

TEST_F (FineDragSliderTest, RightClickGoesToTheOwnerThenTheTextFieldThenIsAPlainPress)
{
    int rightClicks = 0;
    slider.onRightClick = [&] { ++rightClicks; };

    mouse.down ({ 50.0f, 20.0f }, right);
    // These 40 px would add 0.4 if the press fell through to an ordinary drag. A handler in
    // onRightClick takes the whole gesture, and no text field opens either.
    mouse.drag ({ 90.0f, 20.0f }, right);
    mouse.up ({ 90.0f, 20.0f }, right);
    EXPECT_EQ (rightClicks, 1);
    EXPECT_EQ (slider.getTextEntry(), nullptr);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.2);

    // A linear slider has no field: the right button drags like the left, or randomises with Ctrl.
    slider.onRightClick = nullptr;
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    // A linear slider that snaps would jump to the pointer on the press. Without snapping the drag
    // is relative, and 10 px take 0.2 to 0.3.
    slider.setSliderSnapsToMousePosition (false);
    EXPECT_FALSE (slider.offersTextEntry());

    mouse.down ({ 50.0f, 20.0f }, right);
    mouse.drag ({ 60.0f, 20.0f }, right);
    mouse.up ({ 60.0f, 20.0f }, right);
    EXPECT_EQ (slider.getTextEntry(), nullptr);
    EXPECT_NEAR (slider.getValue(), 0.3, 1e-9);

    // Two generators with the same seed give the same first number. The system one is seeded right
    // before the press, so that the press takes that first draw.
    juce::Random::getSystemRandom().setSeed (7);
    const double expected = juce::Random (7).nextDouble();
    mouse.down ({ 50.0f, 20.0f }, right | ctrl);
    mouse.up ({ 50.0f, 20.0f }, right | ctrl);
    EXPECT_NEAR (slider.getValue(), expected, 1e-12) << "the system generator's next double, linear in value";
}

TEST_F (FineDragSliderTest, OnlyRotaryStylesOfferTheTextField)
{
    using S = juce::Slider;
    const std::pair<S::SliderStyle, bool> rows[] = {
        { S::Rotary, true }, { S::RotaryHorizontalDrag, true }, { S::RotaryVerticalDrag, true },
        { S::RotaryHorizontalVerticalDrag, true }, { S::LinearHorizontal, false }, { S::LinearVertical, false },
        { S::LinearBar, false }, { S::IncDecButtons, false }, { S::TwoValueHorizontal, false },
    };

    for (const auto& [style, offers] : rows)
    {
        SCOPED_TRACE (static_cast<int> (style));
        // One slider goes through the styles in turn, so the answer has to follow the current
        // style and not the one at construction.
        slider.setSliderStyle (style);
        EXPECT_EQ (slider.offersTextEntry(), offers);
    }
}

TEST_F (FineDragSliderTest, TextFieldIsCentredAtMostSixteenHighWithTheTextSelected)
{
    struct Row
    {
        int height;
        juce::Rectangle<int> field;
    };

    // The field is min(height, 16) high and starts at half the remaining height, rounded down: (40
    // - 16) / 2 = 12, 0 for a slider of 10 px that it fills, and (17 - 16) / 2 = 0.
    for (const auto& row : { Row { 40, { 0, 12, 200, 16 } }, Row { 10, { 0, 0, 200, 10 } }, Row { 17, { 0, 0, 200, 16 } } })
    {
        SCOPED_TRACE (row.height);
        slider.setSize (200, row.height);
        // With a suffix set, the comparison below shows that the field starts with the formatted
        // text and not the bare number.
        slider.setTextValueSuffix (" Hz");
        mouse.down ({ 50.0f, 5.0f }, right);
        mouse.up ({ 50.0f, 5.0f }, right);

        auto* field = slider.getTextEntry();
        ASSERT_NE (field, nullptr);
        EXPECT_EQ (field->getParentComponent(), &slider);
        EXPECT_EQ (field->getBounds(), row.field);
        EXPECT_EQ (field->getText(), slider.getTextFromValue (0.2));
        // With the whole text selected, the first key typed replaces it.
        EXPECT_EQ (field->getHighlightedRegion(), juce::Range<int> (0, field->getText().length()));
        EXPECT_EQ (field->getJustificationType(), juce::Justification::centred);

        // While it is open a second request keeps the same field.
        slider.beginTextEntry();
        EXPECT_EQ (slider.getTextEntry(), field);

        // The dismissal is posted, so the field disappears when runPostedCalls delivers it.
        slider.dismissTextEntry();
        runPostedCalls();
        EXPECT_EQ (slider.getTextEntry(), nullptr);
    }
}

TEST_F (FineDragSliderTest, TextFieldCommitsOnReturnAndClosesUnchangedOtherwise)
{
    slider.setRange (0.0, 10.0, 0.5);
    slider.setValue (2.0, juce::dontSendNotification);

    struct Row
    {
        const char* name;
        const char* typed;
        // Ends the entry in one particular way, acting on the open editor.
        std::function<void (juce::TextEditor&)> close;
        double expected;
    };

    auto pressReturn = [] (juce::TextEditor& f) { f.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); };
    // 7.3 snaps to the nearest half, 7.5, and 42 is limited to the top of the range, 10. Escape
    // and lost focus throw the typed text away and leave 2.0.
    const Row rows[] = {
        { "Return", "7.3", pressReturn, 7.5 },
        { "Return clamps", "42", pressReturn, 10.0 },
        { "Escape", "7.3", [] (juce::TextEditor& f) { f.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, 2.0 },
        { "focus lost", "7.3", [] (juce::TextEditor& f) { f.focusLost (juce::Component::focusChangedByMouseClick); }, 2.0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        slider.setValue (2.0, juce::dontSendNotification);
        changes = 0;
        slider.beginTextEntry();
        ASSERT_NE (slider.getTextEntry(), nullptr);
        slider.getTextEntry()->setText (row.typed, false);

        row.close (*slider.getTextEntry());
        // The field goes only from the message loop, never inside its own callbacks.
        EXPECT_NE (slider.getTextEntry(), nullptr);
        runPostedCalls();

        EXPECT_EQ (slider.getTextEntry(), nullptr);
        EXPECT_DOUBLE_EQ (slider.getValue(), row.expected);
        // One notification for a commit that changes the value, none when it stays at 2.0.
        EXPECT_EQ (changes, juce::approximatelyEqual (row.expected, 2.0) ? 0 : 1);
    }
}

TEST_F (FineDragSliderTest, DestroyingTheSliderWithADismissalPostedIsSafe)
{
    auto doomed = std::make_unique<FineDragSlider>();
    // The text field is offered in the rotary styles, so the default linear style would leave
    // nothing to dismiss.
    doomed->setSliderStyle (juce::Slider::Rotary);
    doomed->setSize (60, 60);
    doomed->beginTextEntry();
    doomed->dismissTextEntry();
    // The slider dies while its dismissal is still queued. The posted call then runs without its
    // target and must not touch it; the test passes if nothing crashes.
    doomed.reset();

    runPostedCalls();
    SUCCEED();
}

TEST (CtrlClickRandomize, RandomisesFromTheValueBoxAndKeepsItsEditorShut)
{
    juce::Random::getSystemRandom().setSeed (11);
    juce::Slider slider;
    slider.setRange (0.0, 100.0, 1.0);
    slider.setValue (50.0);
    // The helper is attached to a plain juce::Slider, so it must not rely on anything
    // FineDragSlider adds.
    CtrlClickRandomize randomiser (slider);

    auto* box = randomiser.getValueBox();
    ASSERT_NE (box, nullptr);
    // Used here just to build events; the test calls the helper's mouse callbacks itself to
    // control their order.
    Mouse onBox (*box);

    // The box opens its editor on its own release, before its listeners hear of it.
    box->showEditor();
    ASSERT_NE (box->getCurrentTextEditor(), nullptr);
    box->getCurrentTextEditor()->setText ("12", false);

    // A second generator with the same seed foretells the draw: the first double scaled to 0..100
    // and rounded to the interval of 1.
    const double expected = std::round (juce::Random (11).nextDouble() * 100.0);
    randomiser.mouseDown (onBox.event ({ 5.0f, 5.0f }, left | ctrl));
    EXPECT_DOUBLE_EQ (slider.getValue(), expected);
    // The release has to close the editor and drop its "12", which would otherwise overwrite the
    // random value.
    randomiser.mouseUp (onBox.event ({ 5.0f, 5.0f }, left | ctrl));

    EXPECT_EQ (box->getCurrentTextEditor(), nullptr);
    EXPECT_DOUBLE_EQ (slider.getValue(), expected) << "the editor's text was discarded";

    // A plain press leaves the value and a later editor alone.
    randomiser.mouseDown (onBox.event ({ 5.0f, 5.0f }, left));
    box->showEditor();
    randomiser.mouseUp (onBox.event ({ 5.0f, 5.0f }, left));
    EXPECT_NE (box->getCurrentTextEditor(), nullptr);
    box->hideEditor (true);
    EXPECT_DOUBLE_EQ (slider.getValue(), expected);

    // Disabled: nothing.
    slider.setEnabled (false);
    randomiser.mouseDown (onBox.event ({ 5.0f, 5.0f }, left | ctrl));
    randomiser.mouseUp (onBox.event ({ 5.0f, 5.0f }, left | ctrl));
    EXPECT_DOUBLE_EQ (slider.getValue(), expected);
}

TEST (CtrlClickRandomize, FollowsTheValueBoxWhenTheSliderRebuildsIt)
{
    FineDragSlider slider;

    // Finds the current text box by type among the slider's children, independently of what the
    // helper reports.
    auto firstLabel = [&]() -> juce::Label*
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;

        return nullptr;
    };

    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 50, 20);
    EXPECT_NE (firstLabel(), nullptr);
    EXPECT_EQ (slider.getRandomiser().getValueBox(), firstLabel());

    // JUCE deletes the label when the style asks for no text box, so a pointer kept by the helper
    // would dangle; it has to report null.
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    EXPECT_EQ (slider.getRandomiser().getValueBox(), nullptr);

    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 20);
    slider.setLookAndFeel (nullptr);
    // The slider has no look and feel of its own, so setting null changes nothing. This call is
    // what makes it rebuild its text box.
    slider.sendLookAndFeelChange();
    EXPECT_NE (firstLabel(), nullptr);
    EXPECT_EQ (slider.getRandomiser().getValueBox(), firstLabel());
}
