/*
 * Builds a whole PlayCard on fake services and checks which controls it shows, enables, labels and
 * lays out as parameters change. Tests set a parameter, let the posted calls run and then look the
 * controls up among the card's direct children, by name or by label text. That middle step
 * matters: the card changes visibility and enablement in calls posted to the message loop, so a
 * check made without it would see the old state. Control names count engines from 1, while
 * parameter IDs and controller calls count from 0.
 */
#include "ui/lanes/PlayCard.h"

#include "params/ParamIDs.h"
#include "ui/support/FakeEditorServices.h"
#include "ui/style/Theme.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace
{
using namespace UiTest;

// A fresh processor's play card at its size in a 900 px editor.
class PlayCardTest : public ::testing::Test
{
protected:
    PlayCardTest() { card.setSize (870, 95); }

    // Finds a direct child by both type and name, hidden or not. It throws rather than returning
    // null, so a renamed control fails the test with its name instead of crashing it.
    template <typename Control>
    Control& child (const juce::String& name)
    {
        for (auto* c : card.getChildren())
            if (auto* control = dynamic_cast<Control*> (c); control != nullptr && c->getName() == name)
                return *control;
        throw std::runtime_error (("no control named " + name).toStdString());
    }

    // Finds a label by the exact text it shows now, so the lookup itself checks the wording. A
    // label whose text follows the state is found only under its current text.
    juce::Label& labelReading (const juce::String& text)
    {
        for (auto* c : card.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (c); label != nullptr && label->getText() == text)
                return *label;
        throw std::runtime_error (("no label reading " + text).toStdString());
    }

    float plain (const juce::String& id) { return processor.getParameterTree().getRawParameterValue (id)->load(); }

    // Takes the value in the parameter's own units and normalises it, as the host-facing setter
    // expects 0 to 1.
    void setPlain (const juce::String& id, float value)
    {
        auto* parameter = processor.getParameterTree().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    FakeEditorServices processor;
    PlayCard card { processor };
};

TEST_F (PlayCardTest, TimingShowsRateOrLoopLengthAndSwingFollowsSync)
{
    struct Row
    {
        const char* name;
        float timing;
        bool sync;
    };
    for (const auto& row : { Row { "Free", 0.0f, false }, Row { "Sync", 1.0f, true } })
    {
        SCOPED_TRACE (row.name);
        setPlain (ParamIDs::timing, row.timing);
        runPostedCalls();
        EXPECT_EQ (child<LoopLengthBox> ("Loop Length").isVisible(), row.sync);
        EXPECT_EQ (labelReading ("LOOP LENGTH").isVisible(), row.sync);
        EXPECT_EQ (child<juce::Slider> ("Rate").isVisible(), ! row.sync);
        EXPECT_EQ (labelReading ("RATE").isVisible(), ! row.sync);
        // The bounds are compared in both states, since the hidden control is laid out as well.
        EXPECT_EQ (child<juce::Slider> ("Rate").getBounds(), child<LoopLengthBox> ("Loop Length").getBounds())
            << "one place for both";
        auto& swing = child<juce::Slider> ("Swing");
        auto& grid = child<juce::ComboBox> ("Grid");
        EXPECT_EQ (swing.isEnabled(), row.sync);
        EXPECT_EQ (grid.isEnabled(), row.sync);
        // JUCE keeps a component's alpha in 8 bits, so 0.45 comes back as 115 / 255 = 0.451; hence
        // a tolerance and not an exact match.
        EXPECT_NEAR (swing.getAlpha(), row.sync ? 1.0f : 0.45f, 0.005f);
        EXPECT_NEAR (grid.getAlpha(), row.sync ? 1.0f : 0.45f, 0.005f);
        // Only the control dims; its label keeps full strength in both states.
        EXPECT_FLOAT_EQ (labelReading ("SWING").getAlpha(), 1.0f);
    }
}
TEST_F (PlayCardTest, TheRetriggerSourcePicksTheTriggerButtonOrTheNoteBoxes)
{
    struct Row
    {
        const char* name;
        float source;
        bool button, buttonEnabled, notes;
    };
    // The button gives way to the note boxes only for source 3. For the other three it stays in
    // place and is enabled for source 1 alone.
    for (const auto& row : { Row { "Off", 0.0f, true, false, false }, Row { "Button", 1.0f, true, true, false },
                             Row { "Transport start", 2.0f, true, false, false },
                             Row { "MIDI note in", 3.0f, false, false, true } })
    {
        SCOPED_TRACE (row.name);
        setPlain (ParamIDs::retriggerSource, row.source);
        runPostedCalls();
        auto& trigger = child<juce::TextButton> ("Trigger");
        EXPECT_EQ (trigger.isVisible(), row.button);
        EXPECT_EQ (trigger.isEnabled(), row.buttonEnabled);
        EXPECT_EQ (labelReading ("TRIG NOTES").isVisible(), row.notes);
        for (int engine = 1; engine <= 4; ++engine)
            EXPECT_EQ (child<ValueDragBox> ("Engine " + juce::String (engine) + " Trig Note").isVisible(), row.notes);
        // The tooltip names the current source, so it must be rewritten on each change. It is
        // checked for the MIDI source too, where the button is hidden.
        if (! row.buttonEnabled)
        {
            EXPECT_EQ (trigger.getTooltip(),
                       "Trigger does nothing while Retrigger is " + juce::String (row.name) + ". Set Retrigger to Button to use it.");
        }
    }
}

TEST_F (PlayCardTest, TheTriggerIsOnExactlyWhileHeld)
{
    auto& trigger = child<juce::TextButton> ("Trigger");
    trigger.setBounds (trigger.getBounds()); // a real size for its own events
    Mouse mouse { trigger };

    setPlain (ParamIDs::retriggerSource, 1.0f);
    runPostedCalls();
    mouse.down ({ 5.0f, 5.0f });
    // The parameter must already be on during the press, not only after the release, and the
    // button's lit state has to agree with it.
    EXPECT_FLOAT_EQ (plain (ParamIDs::retrigger), 1.0f);
    EXPECT_TRUE (trigger.getToggleState());
    mouse.up ({ 5.0f, 5.0f });
    EXPECT_FLOAT_EQ (plain (ParamIDs::retrigger), 0.0f);
    EXPECT_FALSE (trigger.getToggleState());

    setPlain (ParamIDs::retriggerSource, 2.0f);
    runPostedCalls();
    // The button is still visible for source 2 but disabled, so the press must reach neither the
    // parameter nor the toggle state.
    mouse.down ({ 5.0f, 5.0f });
    EXPECT_FLOAT_EQ (plain (ParamIDs::retrigger), 0.0f) << "disabled";
    EXPECT_FALSE (trigger.getToggleState());
    mouse.up ({ 5.0f, 5.0f });
}

TEST_F (PlayCardTest, SwingReadsTheShareOfEachPair)
{
    auto& swing = child<juce::Slider> ("Swing");
    struct Row
    {
        double amount;
        const char* text;
    };
    // The text runs from 50% to 100% while the parameter runs from 0 to 100: 34 is half of its
    // value above 50, so it reads 67%.
    for (const auto& row : { Row { 0.0, "50%" }, Row { 50.5, "75%" }, Row { 100.0, "100%" }, Row { 34.0, "67%" } })
    {
        SCOPED_TRACE (row.text);
        EXPECT_EQ (swing.getTextFromValue (row.amount), row.text);
    }
    // The slider's travel is not linear in the parameter: three quarters of the way gives 5000 /
    // 99 = 50.505, not 75, and 50.5 is the amount that reads 75%.
    EXPECT_NEAR (swing.proportionOfLengthToValue (0.75), 5000.0 / 99.0, 1.0e-9);
    // The two mappings must undo each other along the travel and at both ends, or the thumb would
    // not stay where it was dragged.
    for (const auto p : { 0.0, 0.3, 0.75, 0.9, 1.0 })
        EXPECT_NEAR (swing.valueToProportionOfLength (swing.proportionOfLengthToValue (p)), p, 1.0e-12);
}

TEST_F (PlayCardTest, TriggerNotesReadAndParseNoteNames)
{
    setPlain (ParamIDs::retriggerSource, 3.0f);
    runPostedCalls();
    // The box called Engine 2 belongs to lane index 1, whose parameter is read below.
    auto& box = child<ValueDragBox> ("Engine 2 Trig Note");
    const auto id = ParamIDs::lane (1, "trigNote");

    struct Shown
    {
        float note;
        const char* text;
    };
    // -1 stands for any note. Note 60 is C3, so the octave is 60 / 12 - 2 = 3, and note 0 falls in
    // octave -2.
    for (const auto& row : { Shown { -1.0f, "Any" }, Shown { 60.0f, "C3" }, Shown { 0.0f, "C-2" } })
    {
        // No posted calls are run here: the box has to update its text during the parameter change
        // itself.
        setPlain (id, row.note);
        EXPECT_EQ (box.label.getText(), row.text);
    }

    struct Typed
    {
        const char* text;
        float expected;
    };
    // Starts from a value that no row expects, so the first entry cannot pass by leaving things
    // alone.
    setPlain (id, 10.0f);
    // Order matters: 200 and H3 are expected to leave the value of the row before, -1 and 73. Eb3
    // is 60 + 3 = 63, and C#4 is an octave and a semitone above C3, so 73. ANY in capitals is
    // accepted as well.
    for (const auto& row : { Typed { "Eb3", 63.0f }, Typed { "60", 60.0f }, Typed { "ANY", -1.0f }, Typed { "200", -1.0f },
                             Typed { "C#4", 73.0f }, Typed { "H3", 73.0f } })
    {
        SCOPED_TRACE (row.text);
        box.label.showEditor();
        ASSERT_NE (box.label.getCurrentTextEditor(), nullptr);
        box.label.getCurrentTextEditor()->setText (row.text, false);
        // Passing false keeps the typed text, so closing the editor commits it as leaving the
        // field would.
        box.label.hideEditor (false);
        EXPECT_FLOAT_EQ (plain (id), row.expected);
    }

    Mouse mouse { box };
    mouse.click ({ 5.0f, 5.0f }, left | alt);
    EXPECT_FLOAT_EQ (plain (id), -1.0f);
    EXPECT_EQ (box.label.getText(), "Any");
}

TEST_F (PlayCardTest, TheLoopWindowFollowsTheActiveEngine)
{
    // Index 2 is engine 3 in the control names, so only that slider may show and the label changes
    // its number and colour with it.
    processor.getController().setActiveTovrel (2);
    runPostedCalls();
    for (int engine = 1; engine <= 4; ++engine)
        EXPECT_EQ (child<LoopRangeSlider> ("Engine " + juce::String (engine) + " Loop").isVisible(), engine == 3);
    auto& label = labelReading ("ENGINE 3 LOOP");
    // 0xd9 is 217 of 255, about 85% opacity. The cast picks the overload that takes a byte; the
    // float one expects 0 to 1.
    EXPECT_EQ (label.findColour (juce::Label::textColourId),
               Theme::skinPalette.engine3.withAlpha (static_cast<juce::uint8> (0xd9)));
}

TEST_F (PlayCardTest, ASkinSwitchRetintsTheNoteBoxesAndTheLoopLabel)
{
    // The palette is replaced before the card is told, because the card reads the colours again
    // when the change message arrives.
    const ScopedPalette studio (Theme::paletteFor (Theme::Skin::Studio));
    card.sendLookAndFeelChange();
    // Checked straight after the message with no posted calls run, so the retint has to happen
    // inside the change handler.
    for (int engine = 0; engine < 4; ++engine)
        EXPECT_EQ (child<ValueDragBox> ("Engine " + juce::String (engine + 1) + " Trig Note").stripeColour,
                   std::optional (Theme::engineColour (engine)));
    EXPECT_EQ (labelReading ("ENGINE 1 LOOP").findColour (juce::Label::textColourId),
               Theme::engineColour (0).withAlpha (static_cast<juce::uint8> (0xd9)));
}

TEST_F (PlayCardTest, FoldingHidesEveryControlAndTellsTheOwner)
{
    int folds = 0;
    card.onFoldChanged = [&folds] { ++folds; };
    // triggerClick only posts the click, so the callback has not run until the posted calls have.
    card.fold.disclosure.triggerClick();
    runPostedCalls();
    EXPECT_EQ (folds, 1);
    // Walks all children, so a control added to the card without being tied to the fold fails here
    // by name. The disclosure button is exempt, since it is needed to unfold again.
    for (auto* c : card.getChildren())
    {
        if (c != &card.fold.disclosure)
        {
            EXPECT_FALSE (c->isVisible()) << c->getName() << " " << c->getComponentID();
        }
    }
    card.fold.disclosure.triggerClick();
    runPostedCalls();
    EXPECT_EQ (folds, 2);
    EXPECT_TRUE (child<juce::ComboBox> ("Mode").isVisible());
}

TEST_F (PlayCardTest, ANarrowCardKeepsTheTriggerColumnAtTheRight)
{
    // Source 3 shows the note boxes and hides the Trigger button, whose bounds are still laid out
    // and checked below.
    setPlain (ParamIDs::retriggerSource, 3.0f);
    runPostedCalls();
    for (const auto width : { 870, 800, 420 })
    {
        SCOPED_TRACE (width);
        card.setSize (width, 95);
        const auto column = labelReading ("TRIG NOTES").getBounds();
        // The column keeps an 8 px margin from the right edge at every width: its right side is at
        // 862 for 870 and at 412 for 420.
        EXPECT_EQ (column.getRight(), width - 8);
        EXPECT_EQ (child<ValueDragBox> ("Engine 1 Trig Note").getX(), column.getX());
        const auto trigger = child<juce::TextButton> ("Trigger").getBounds();
        EXPECT_GE (trigger.getRight(), width - 12);
        EXPECT_LE (trigger.getRight(), width - 8);
        // Picks out what belongs to the trigger column by name or label text; every other visible
        // child must end at or before the column's left edge.
        const auto inColumn = [] (const juce::Component* c)
        {
            const auto* label = dynamic_cast<const juce::Label*> (c);
            return c->getName() == "Trigger" || c->getName().endsWith ("Trig Note")
                   || (label != nullptr && label->getText() == "TRIG NOTES");
        };
        for (auto* c : card.getChildren())
        {
            if (c->isVisible() && c != &card.fold.disclosure && ! inColumn (c))
            {
                EXPECT_LE (c->getRight(), column.getX()) << c->getName() << " is cut, not pushed over the column";
            }
        }
    }
}

TEST_F (PlayCardTest, TheTourFindsTheTimingAndRetriggerGroups)
{
    // Tallies all children by component ID, hidden ones included. Children without an ID are
    // counted under the empty string.
    std::map<juce::String, int> counts;
    for (auto* c : card.getChildren())
        ++counts[c->getComponentID()];
    // Exact counts: a control or label added to either group, or one that loses its ID, changes
    // them. A missing group reads as 0 rather than failing the lookup.
    EXPECT_EQ (counts["tour.timing"], 11);
    EXPECT_EQ (counts["tour.retrigger"], 10);
    EXPECT_EQ (child<juce::Slider> ("Rate").getComponentID(), "tour.timing");
    EXPECT_EQ (child<juce::Slider> ("Swing").getComponentID(), "") << "the groove group has no stop";
}

TEST_F (PlayCardTest, TheGroupsRunLeftToRight)
{
    // Asking for juce::Component matches any control type by name alone. Within this test left is
    // this kind of lambda and hides the mouse flag of that name used elsewhere in the file.
    const auto right = [this] (const juce::String& name) { return child<juce::Component> (name).getRight(); };
    const auto left = [this] (const juce::String& name) { return child<juce::Component> (name).getX(); };
    // getRight is the first column past the control, so strictly less means at least one empty
    // pixel between neighbours. Hidden controls are compared too, by the bounds they were given.
    EXPECT_LT (right ("Mode"), left ("Loop Length"));
    EXPECT_LT (right ("Loop Length"), left ("Engine 1 Loop"));
    EXPECT_LT (right ("Engine 1 Loop"), left ("Swing"));
    EXPECT_LT (right ("Swing"), left ("Grid"));
    EXPECT_LT (right ("Grid"), left ("Drift"));
    EXPECT_LT (right ("Drift"), left ("Source"));
    EXPECT_LT (right ("Source"), left ("Retrigger Mode"));
    EXPECT_LT (right ("Retrigger Mode"), left ("Trigger"));
}
} // namespace
