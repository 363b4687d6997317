/*
 * Drives a real LanesCard with synthetic mouse, wheel and text input and checks what comes out:
 * parameter values, host gestures, menus, tooltips, layout and painted pixels. The fixture owns
 * the fake services and the card, and a forced host answer picks the MIDI-CC or the Live form
 * before the card is built. Tests change parameters from outside with set(), read them back with
 * plain(), and count gestures with a HostLog placed around the action. Changes that the card picks
 * up by polling need a call to poll() before they can be checked; others must show at once.
 */
#include "ui/lanes/LanesCard.h"

#include "params/ParamIDs.h"
#include "platform/HostDetect.h"
#include "ui/support/FakeEditorServices.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace
{
using namespace UiTest;

// Counts what reaches the host of one parameter: gesture begins and ends, and value changes.
class HostLog final : private juce::AudioProcessorParameter::Listener
{
public:
    // Listens from construction to destruction, so the counts cover just the actions inside the
    // log's scope. The parameter is held by reference and must outlive the log.
    explicit HostLog (juce::RangedAudioParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostLog() override { parameter.removeListener (this); }

    int begins = 0, ends = 0, changes = 0;

private:
    void parameterValueChanged (int, float) override { ++changes; }
    // Both branches are int members, so the conditional yields the member itself and the increment
    // lands on the chosen counter.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::RangedAudioParameter& parameter;
};

// A card of 870 x 170 on the plug-in's parameters, outside Live unless a test says otherwise.
class LanesCardTest : public WidgetFixture
{
protected:
    ~LanesCardTest() override
    {
        // The card goes while its forced host is still in force; only then is the override lifted,
        // so the next test starts without one.
        card.reset();
        HostDetect::forceForTests (std::nullopt);
    }

    // Replaces the card but not the services, so parameter values set earlier in a test survive a
    // rebuild. The order matters: the old card goes first, then the host answer changes, then the
    // new card is constructed under it.
    void build (bool live = false)
    {
        card.reset();
        HostDetect::forceForTests (live);
        card = std::make_unique<LanesCard> (services);
        card->setSize (870, 170);
    }

    juce::RangedAudioParameter& param (int lane, const char* name)
    {
        auto* p = services.getParameterTree().getParameter (ParamIDs::lane (lane, name));
        EXPECT_NE (p, nullptr) << name;
        return *p;
    }

    // Reads the value in the parameter's own units. getValue() is normalised to 0..1, and
    // convertFrom0to1 takes it through the parameter's range, including any skew, so tests can
    // compare with numbers such as 250 ms or CC 21.
    float plain (int lane, const char* name)
    {
        auto& p = param (lane, name);
        return p.convertFrom0to1 (p.getValue());
    }

    // Changes a parameter without touching the card's controls, as automation would. It must open
    // no host gesture: the reset row of EveryUserChangeIsOneHostGesture calls it while a HostLog
    // is running that expects exactly one begin.
    void set (int lane, const char* name, float value) { services.setPlain (ParamIDs::lane (lane, name), value); }

    LanesCard::LaneRow& row (int lane) { return card->getRow (lane); }

    // Presses, moves in two steps to the full distance and releases there. A negative distance
    // drags down. Both moves are offsets from the press point, so 20 pixels means moves to 10 and
    // then 20 above it, not 30 in total. Two moves also show that a drag of several events stays
    // one gesture.
    static void dragUp (juce::Component& c, float pixels)
    {
        Mouse m (c);
        const juce::Point<float> start (c.getWidth() / 2.0f, 100.0f);
        m.down (start);
        m.drag (start.translated (0.0f, -pixels / 2.0f));
        m.drag (start.translated (0.0f, -pixels));
        m.up (start.translated (0.0f, -pixels));
    }

    static void wheel (juce::Component& c, float dy)
    {
        // Value-initialised, so the fields not set here are zero or false and the vertical delta
        // alone drives the box.
        juce::MouseWheelDetails details {};
        details.deltaY = dy;
        c.mouseWheelMove (Mouse (c).event ({ 5.0f, 5.0f }, 0), details);
    }

    // Enters text the way a user does, through the label's own editor. Passing false to setText
    // sends no change message while the text goes in, and passing false to hideEditor keeps the
    // contents instead of discarding them, which is what commits the entry. A failed ASSERT leaves
    // this helper, not the test that called it.
    static void type (ValueDragBox& box, const juce::String& text)
    {
        box.label.showEditor();
        ASSERT_NE (box.label.getCurrentTextEditor(), nullptr);
        box.label.getCurrentTextEditor()->setText (text, false);
        box.label.hideEditor (false);
    }

    FakeEditorServices services;
    std::unique_ptr<LanesCard> card;
};

// Builds in the constructor, so the card exists before the test body runs. A test may still call
// build() again for a fresh one.
class MidiCcCard : public LanesCardTest
{
protected:
    MidiCcCard() { build (false); }
};

class LiveCard : public LanesCardTest
{
protected:
    LiveCard() { build (true); }
};
} // namespace

//==============================================================================
TEST (LanesCardColumns, FitTheNarrowestRowAndSpreadOrCutTheRest)
{
    // Checks the column arithmetic without a card, at three widths: the narrowest that fits, one
    // with 400 px to spare and one 200 px short.
    for (const bool live : { false, true })
    {
        SCOPED_TRACE (live ? "Live" : "MIDI-CC");
        const int minimum = live ? 793 : 777;
        // Lists the columns of both modes from left to right, since the checks below compare each
        // one with its neighbour. There are 20, and three of them belong to the other mode in
        // either case, which leaves the 17 expected below.
        const auto fields = { &LanesCard::Columns::power, &LanesCard::Columns::engine, &LanesCard::Columns::source,
                              &LanesCard::Columns::channel, &LanesCard::Columns::cc, &LanesCard::Columns::split,
                              &LanesCard::Columns::map, &LanesCard::Columns::multimap, &LanesCard::Columns::unmap,
                              &LanesCard::Columns::min, &LanesCard::Columns::max, &LanesCard::Columns::amount,
                              &LanesCard::Columns::polarity, &LanesCard::Columns::invert, &LanesCard::Columns::clock,
                              &LanesCard::Columns::phase, &LanesCard::Columns::direction,
                              &LanesCard::Columns::quantise, &LanesCard::Columns::delay, &LanesCard::Columns::smooth };

        // The shown columns in order, each with the gap to the next.
        auto shownOf = [&] (const LanesCard::Columns& c)
        {
            std::vector<juce::Rectangle<int>> shown;

            // Keeps a column that has an area or belongs to this mode. A column cut to zero width
            // therefore stays in the list, and a column of the other mode that was wrongly given
            // space gets in too and upsets the count.
            for (auto f : fields)
                if (! (c.*f).isEmpty() || (live ? f != &LanesCard::Columns::channel && f != &LanesCard::Columns::cc
                                                      && f != &LanesCard::Columns::split
                                                : f != &LanesCard::Columns::map && f != &LanesCard::Columns::multimap
                                                      && f != &LanesCard::Columns::unmap))
                    shown.push_back (c.*f);

            return shown;
        };

        const juce::Rectangle<int> tight (10, 20, minimum, 30);
        const auto exact = LanesCard::computeColumns (tight, live);
        const auto columns = shownOf (exact);
        // Must hold before front() and back() are used and before the loops below index two lists
        // side by side, so a wrong count ends the test here.
        ASSERT_EQ (columns.size(), 17u);
        EXPECT_EQ (columns.front().getX(), tight.getX());
        EXPECT_EQ (columns.back().getRight(), tight.getRight()) << "the narrowest row fits exactly";

        for (size_t i = 0; i + 1 < columns.size(); ++i)
        {
            EXPECT_EQ (columns[i + 1].getX() - columns[i].getRight(), 4) << "column " << i;
            EXPECT_EQ (columns[i].getY(), tight.getY());
            EXPECT_EQ (columns[i].getHeight(), tight.getHeight());
        }

        if (live)
            EXPECT_EQ (exact.map.getWidth(), 118);
        else
            EXPECT_TRUE (exact.map.isEmpty() && exact.multimap.isEmpty() && exact.unmap.isEmpty());

        // Wide: every gap grows by 8 but those after map and multimap.
        const auto wide = LanesCard::computeColumns (tight.withWidth (minimum + 400), live);
        const auto spread = shownOf (wide);

        for (size_t i = 0; i + 1 < spread.size(); ++i)
        {
            // Finds the map and multimap columns by comparing rectangles, as the list no longer
            // says which field each came from. Their gaps stay at 4 so that the three mapping
            // buttons keep together, while the others grow from 4 to 12. Of the 400 px to spare,
            // the gaps take 16 x 8 = 128 in MIDI-CC and 14 x 8 = 112 in Live; no column gets
            // wider.
            const bool afterMap = live && (spread[i] == wide.map || spread[i] == wide.multimap);
            EXPECT_EQ (spread[i + 1].getX() - spread[i].getRight(), afterMap ? 4 : 12) << "column " << i;
            EXPECT_EQ (spread[i].getWidth(), columns[i].getWidth()) << "widths stay";
        }

        // Narrow: the map column gives back at most 38 px, and the right end is cut to 0.
        const auto narrow = LanesCard::computeColumns (tight.withWidth (minimum - 200), live);
        const auto cut = shownOf (narrow);
        EXPECT_EQ (cut.back().getWidth(), 0);
        EXPECT_LE (cut.back().getX(), tight.getX() + minimum - 200);

        if (live)
        {
            // The map column gives way first, from 118 px down to 80. At 200 px short it is at
            // that limit; at 10 px short it takes the whole loss by itself and ends at 108.
            EXPECT_EQ (narrow.map.getWidth(), 80);
            EXPECT_EQ (LanesCard::computeColumns (tight.withWidth (minimum - 10), live).map.getWidth(), 108);
        }

        // Holds for the columns of zero width as well: none may start or end beyond the row.
        for (const auto& c : cut)
            EXPECT_LE (c.getRight(), tight.getX() + minimum - 200);
    }
}

//==============================================================================
TEST_F (MidiCcCard, EveryUserChangeIsOneHostGesture)
{
    // One user action and what it must do to one parameter of lane 1. The actions look up row (0)
    // when they run, not when the table is made, because each row of the table gets a newly built
    // card.
    struct Row
    {
        const char* name;
        const char* parameter;
        std::function<void()> act;
        float expected;
    };

    const Row rows[] = {
        { "drag", "min", [this] { dragUp (row (0).minBox, 20.0f); }, 25.0f },
        { "wheel", "max", [this] { wheel (row (0).maxBox, -1.0f); }, 126.0f },
        { "reset", "amount",
          [this]
          {
              // Moves the value away from its default first; otherwise the Alt-click would have
              // nothing to reset and the expected 100 would prove nothing.
              set (0, "amount", -35.0f);
              Mouse (row (0).amountBox).click ({ 10.0f, 10.0f }, left | alt);
          },
          100.0f },
        { "typed entry", "delay", [this] { type (row (0).delayBox, " 250 ms"); }, 250.0f },
        { "list pick", "clock", [this] { row (0).clockBox.listChosen (6); }, 5.0f },
        { "list pick through the menu", "quantise",
          [this]
          {
              row (0).quantiseBox.showList();
              ASSERT_FALSE (menus.empty());
              // Item IDs are the parameter value plus one, because a JUCE menu returns 0 when it
              // is dismissed. Item 3 therefore sets 2 here, just as item 6 sets 5 for the clock.
              menus.back().onResult (3);
          },
          2.0f },
        { "Cmd-click sets Seq", "direction",
          [this] { Mouse (row (0).directionBox).click ({ 40.0f, 10.0f }, left | cmd); }, 5.0f },
        { "engine click", "tovrel", [this] { Mouse (*row (0).tovrelSelector).click ({ 14.0f, 12.0f }); }, 1.0f },
        { "engine drag", "tovrel",
          [this]
          {
              // The engine click above left the value at 1, and a rebuilt card does not reset
              // parameters. From 0, a drag of 24 px at 12 px a step ends at engine 2.
              set (0, "tovrel", 0.0f);
              dragUp (*row (0).tovrelSelector, 24.0f);
          },
          2.0f },
        { "source click", "source", [this] { Mouse (*row (0).sourceSelector).click ({ 30.0f, 12.0f }); }, 0.0f },
        { "smooth drag crosses the skewed range", "smooth", [this] { dragUp (row (0).smoothBox, 100.0f); }, 500.0f },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        // A new card and an empty menu list keep one row from seeing the last one's state. The log
        // comes after them, so what it counts belongs to the action alone.
        build();
        menus.clear();
        HostLog log (param (0, r.parameter));
        r.act();
        EXPECT_FLOAT_EQ (plain (0, r.parameter), r.expected);
        EXPECT_EQ (log.begins, 1);
        EXPECT_EQ (log.ends, 1);
        // One action may send several values, for instance one for each move of a drag, so only
        // the gesture's begin and end are counted exactly.
        EXPECT_GE (log.changes, 1);
    }
}

// Split is -1 when Off. The first step up from Off lands on the CC after the lane's own, but no
// higher than 119, and not on the lane's own CC: 20 gives 21, 125 gives 119, and 119 gives 118
// because 119 itself is taken. Drag and wheel must agree.
TEST_F (MidiCcCard, SplitLeavesOffAfterTheLanesCcAndReadsOff)
{
    struct Row
    {
        float cc;
        float expected;
    };

    for (const auto& r : { Row { 20.0f, 21.0f }, Row { 119.0f, 118.0f }, Row { 125.0f, 119.0f } })
    {
        SCOPED_TRACE (r.cc);
        set (0, "cc", r.cc);
        set (0, "splitCc", -1.0f);
        dragUp (row (0).splitBox, 1.0f);
        EXPECT_FLOAT_EQ (plain (0, "splitCc"), r.expected) << "dragged";

        // Back to Off, so the wheel makes the same first step as the drag did.
        set (0, "splitCc", -1.0f);
        wheel (row (0).splitBox, 1.0f);
        EXPECT_FLOAT_EQ (plain (0, "splitCc"), r.expected) << "scrolled";
    }

    EXPECT_EQ (row (0).splitBox.label.getText(), juce::String (119));
    // The last row of the loop left Split at 119, and 300 px down is far more than enough to reach
    // the bottom of the range, where the box reads Off instead of -1.
    dragUp (row (0).splitBox, -300.0f);
    EXPECT_FLOAT_EQ (plain (0, "splitCc"), -1.0f) << "dragged below 0";
    EXPECT_EQ (row (0).splitBox.label.getText(), "Off");

    for (const char* typed : { "OFF", " off " })
    {
        // Starts from a real CC so that the change to Off can be seen. Neither case nor
        // surrounding spaces matter in the typed word.
        set (0, "splitCc", 30.0f);
        type (row (0).splitBox, typed);
        EXPECT_FLOAT_EQ (plain (0, "splitCc"), -1.0f) << typed;
    }

    // Text that is neither a number nor Off must be dropped: the value stays, the host hears of no
    // gesture, and the label returns from the typed text to 30.
    set (0, "splitCc", 30.0f);
    HostLog log (param (0, "splitCc"));
    type (row (0).splitBox, "x");
    EXPECT_FLOAT_EQ (plain (0, "splitCc"), 30.0f);
    EXPECT_EQ (log.begins, 0);
    EXPECT_EQ (row (0).splitBox.label.getText(), "30");
}

// A drag on the engine selector moves one engine for each 12 px from the press and stops at either
// end, whereas a click goes on to the next engine. These cases guard the border between the two.
TEST_F (MidiCcCard, EngineDragsStepEvery12PixelsAndNeverCycle)
{
    auto& selector = *row (1).tovrelSelector;
    set (1, "tovrel", 1.0f);
    const juce::Point<float> press (14.0f, 100.0f);

    {
        HostLog log (param (1, "tovrel"));
        // This first press ends inside its own scope, so its log and mouse are gone before the
        // real drag starts and the counts below belong to that drag alone.
        Mouse m (selector);
        m.down (press);
        m.drag (press.translated (0.0f, -11.0f));
        m.up (press.translated (0.0f, -11.0f));
        EXPECT_EQ (selector.getEngine(), 1) << "11 px neither drags nor clicks";
        EXPECT_EQ (log.begins, 0);
    }

    HostLog log (param (1, "tovrel"));
    Mouse m (selector);
    m.down (press);

    // Each distance is measured from the press, where the engine was 1, not from the move before.
    // At -36 the sum would be 4 and is held at 3. Going straight to +12 gives 1 - 1 = 0, so the
    // distance dragged past the end leaves no debt to work off.
    for (const auto& [dy, engine] : { std::pair { -12.0f, 2 }, { -24.0f, 3 }, { -36.0f, 3 }, { 12.0f, 0 } })
    {
        m.drag (press.translated (0.0f, dy));
        EXPECT_EQ (selector.getEngine(), engine) << dy;
    }

    m.up (press.translated (0.0f, 12.0f));
    EXPECT_EQ (selector.getEngine(), 0) << "the release does not cycle";
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);
}

TEST_F (MidiCcCard, ARightClickListsTheEnginesAndNeverCycles)
{
    auto& selector = *row (0).tovrelSelector;

    // Gives the third engine another mode, so that the menu text has to follow each engine's own
    // mode and not one shared label.
    for (int e = 0; e < 4; ++e)
        set (e, "mode", e == 2 ? 1.0f : 0.0f);

    // Bit 1 stands for Engine 2, which the menu must still offer, marked as hidden.
    services.controller.setHiddenMask (0b0010);
    card->updateTovrelChips();

    // A Ctrl-click with the left button counts as a context click just like the right button.
    // Press and release together must open exactly one menu and leave the engine alone.
    for (const int flags : { right, left | ctrl })
    {
        menus.clear();
        Mouse m (selector);
        m.down ({ 14.0f, 12.0f }, flags);
        m.up ({ 14.0f, 12.0f }, flags);
        EXPECT_EQ (selector.getEngine(), 0);
        ASSERT_EQ (menus.size(), 1u);
    }

    juce::StringArray texts;

    for (juce::PopupMenu::MenuItemIterator it (menus.back().menu); it.next();)
    {
        const auto& item = it.getItem();
        texts.add (item.text);
        // Item IDs are the engine index plus one. The lane reads engine 0, so item 1 carries the
        // tick, and item 3 chosen below selects engine 2.
        EXPECT_EQ (item.isTicked, item.itemID == 1);
        EXPECT_EQ (item.colour, Theme::engineColour (item.itemID - 1));
    }

    EXPECT_EQ (texts.joinIntoString ("|"),
               "Engine 1 (Tovrel)|Engine 2 (Tovrel) (hidden)|Engine 3 (LFO)|Engine 4 (Tovrel)");

    HostLog log (param (0, "tovrel"));
    menus.back().onResult (1);
    EXPECT_EQ (log.begins, 0) << "the engine already read";
    menus.back().onResult (3);
    EXPECT_EQ (selector.getEngine(), 2);
    EXPECT_EQ (log.begins, 1);
}

TEST_F (MidiCcCard, PasteCarriesTheLaneSettingsButNotWhereItSends)
{
    // The two lanes differ in every setting checked below. Amount, direction and engine must
    // travel from the first to the second, while the second keeps its own on/off state, channel,
    // CC and Split.
    set (0, "amount", 37.0f);
    set (0, "direction", 3.0f);
    set (0, "tovrel", 2.0f);
    set (0, "channel", 2.0f);
    set (1, "enable", 0.0f);
    set (1, "channel", 5.0f);
    set (1, "cc", 40.0f);
    set (1, "splitCc", 50.0f);

    card->showLaneMenu (1);
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (menus.back().target, &row (1).power);

    auto enabled = [] (const juce::PopupMenu& menu)
    {
        std::map<int, bool> items;

        // Items with ID 0, such as separators and headings, cannot be chosen and are left out, so
        // the map holds only the entries a user can pick.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID != 0)
                items[it.getItem().itemID] = it.getItem().isEnabled;

        return items;
    };

    // Item 1 copies, item 2 pastes into the lane whose menu is open, and item 3 pastes into all
    // lanes. Both pastes stay disabled until a lane has been copied.
    EXPECT_EQ (enabled (menus.back().menu), (std::map<int, bool> { { 1, true }, { 2, false }, { 3, false } }));

    card->showLaneMenu (0);
    menus.back().onResult (1);
    card->showLaneMenu (1);
    EXPECT_EQ (enabled (menus.back().menu), (std::map<int, bool> { { 1, true }, { 2, true }, { 3, true } }));
    menus.back().onResult (2);

    EXPECT_FLOAT_EQ (plain (1, "amount"), 37.0f);
    EXPECT_FLOAT_EQ (plain (1, "direction"), 3.0f);
    EXPECT_EQ (row (1).tovrelSelector->getEngine(), 2) << "the row shows it at once";
    EXPECT_FLOAT_EQ (plain (1, "enable"), 0.0f);
    EXPECT_FLOAT_EQ (plain (1, "channel"), 5.0f);
    EXPECT_FLOAT_EQ (plain (1, "cc"), 40.0f);
    EXPECT_FLOAT_EQ (plain (1, "splitCc"), 50.0f);

    // Pasting to all is asked for from lane 3 but writes every lane, the source included, hence
    // one gesture on lane 1's amount. The last lane's amount goes from 0 to 37 while its CC keeps
    // its own 23.
    HostLog copiedLane (param (0, "amount"));
    set (3, "amount", 0.0f);
    card->laneMenuChosen (2, 3);
    EXPECT_EQ (copiedLane.begins, 1) << "the copied lane is rewritten too";
    EXPECT_FLOAT_EQ (plain (3, "amount"), 37.0f);
    EXPECT_FLOAT_EQ (plain (3, "cc"), 23.0f);

    // JUCE reports 0 for a menu closed without a choice, and 9 is no item of this menu. Lane 3
    // still has the 37 it got from the paste to all lanes.
    card->laneMenuChosen (2, 0);
    card->laneMenuChosen (2, 9);
    EXPECT_FLOAT_EQ (plain (2, "amount"), 37.0f) << "a dismissed menu changes nothing";
}

// Parameter changes from outside must reach the controls straight away; there is no poll() between
// a change and its check.
TEST_F (MidiCcCard, AutomationMovesThePolarityPillAndBothSelectors)
{
    EXPECT_EQ (row (0).polarityButton.getButtonText(), "Uni");
    set (0, "polarity", 1.0f);
    EXPECT_EQ (row (0).polarityButton.getButtonText(), "Bi");
    set (0, "polarity", 0.0f);
    EXPECT_EQ (row (0).polarityButton.getButtonText(), "Uni");

    set (0, "tovrel", 3.0f);
    EXPECT_EQ (row (0).tovrelSelector->getEngine(), 3);

    // The cells are not in the order of the parameter's values: value 0 is the second cell, 1 the
    // third and 2 the first. Both directions of this mapping matter, for showing a value and for
    // sending one on a click.
    for (const auto& [value, cell] : { std::pair { 0.0f, 1 }, { 1.0f, 2 }, { 2.0f, 0 } })
    {
        set (0, "source", value);
        EXPECT_EQ (row (0).sourceSelector->getSelected(), cell);
    }

    set (0, "clock", 4.0f);
    // The two bytes are the UTF-8 multiplication sign. The literal is split before the digit
    // because a hex escape takes in every hex digit that follows, so "\x972" would be read as one
    // character.
    EXPECT_EQ (row (0).clockBox.label.getText(), juce::String (juce::CharPointer_UTF8 ("\xc3\x97" "2")));
}

//==============================================================================
TEST_F (MidiCcCard, WarningsSayWhichLanesClashAndWhy)
{
    // The settings of one lane as the table gives them; a split of -1 is Off.
    struct Lane
    {
        bool on;
        int channel, cc, split;
    };

    // What one lane must show. The outlines are checked each time, the texts only where one is
    // given, so a row can leave out a tooltip it is not about.
    struct Expect
    {
        int lane;
        bool ccAlert;
        const char* ccTip; // null: not checked
        bool splitAlert;
        const char* splitTail; // what follows the split box's description; null: not checked
    };

    struct Row
    {
        const char* name;
        std::array<Lane, 4> lanes;
        std::vector<Expect> expect;
    };

    // Lanes that are off and on different CCs, used to fill the places a case does not need.
    const Lane off2 { false, 1, 21, -1 }, off3 { false, 1, 22, -1 }, off4 { false, 1, 23, -1 };
    // Two lanes clash when both are on and send the same CC on the same channel, and the warning
    // sits on the box that causes it: in the split clash that is the first lane's Split box but
    // the second lane's CC box. Channel mode messages and a Split equal to the lane's own CC warn
    // without a second lane. A lane that is off raises no outline for itself or for others, though
    // its tooltip still explains its own Split.
    const Row rows[] = {
        { "same channel",
          { { { true, 1, 20, -1 }, { true, 1, 20, -1 }, off3, off4 } },
          { { 0, true, "CC: the controller number this lane sends (20). Lane 2 already sends CC 20 on channel 1.", false, "" },
            { 1, true, "CC: the controller number this lane sends (20). Lane 1 already sends CC 20 on channel 1.", false, "" } } },
        { "different channel",
          { { { true, 1, 20, -1 }, { true, 2, 20, -1 }, off3, off4 } },
          { { 0, false, "CC: the controller number this lane sends (20).", false, "" },
            { 1, false, "CC: the controller number this lane sends (20).", false, "" } } },
        { "split clash",
          { { { true, 1, 21, 20 }, { true, 1, 20, -1 }, off3, off4 } },
          { { 0, false,
              "CC: the controller number this lane sends (21). With Split on it carries the swing above the lane's centre.",
              true, " Lane 2 already sends CC 20 on channel 1." },
            { 1, true, "CC: the controller number this lane sends (20). Lane 1 already sends CC 20 on channel 1.", false, "" } } },
        { "CC 123",
          { { { true, 1, 123, -1 }, off2, off3, off4 } },
          { { 0, true,
              "CC: the controller number this lane sends (123 = All Notes Off). CC 120\xe2\x80\x93"
              "127 are channel mode messages: an instrument may take them as commands (this one is All Notes Off), "
              "not modulation.",
              false, "" } } },
        { "a named CC",
          { { { true, 1, 74, -1 }, off2, off3, off4 } },
          { { 0, false, "CC: the controller number this lane sends (74 = Cutoff / Brightness).", false, "" } } },
        { "own-CC split",
          { { { true, 1, 20, 20 }, off2, off3, off4 } },
          { { 0, false, "CC: the controller number this lane sends (20).", true,
              " It is the lane's own CC, so the lane sends one CC as if Split were Off." } } },
        { "split on a mode message",
          { { { true, 1, 20, 121 }, off2, off3, off4 } },
          { { 0, false, nullptr, true,
              " CC 120\xe2\x80\x93"
              "127 are channel mode messages: an instrument may take them as commands (this one is Reset All "
              "Controllers), not modulation." } } },
        { "three lanes against a fourth",
          { { { true, 1, 20, -1 }, { true, 1, 20, -1 }, { true, 1, 20, -1 }, { true, 1, 20, -1 } } },
          { { 3, true, "CC: the controller number this lane sends (20). Lanes 1, 2, 3 already send CC 20 on channel 1.", false, "" } } },
        { "an off lane",
          { { { true, 1, 20, -1 }, { false, 1, 20, 20 }, off3, off4 } },
          { { 0, false, "CC: the controller number this lane sends (20).", false, "" },
            { 1, false, "CC: the controller number this lane sends (20).", false,
              " It is the lane's own CC, so the lane sends one CC as if Split were Off." } } },
    };

    for (const auto skin : bothSkins)
    {
        useSkin (skin);

        for (const auto& r : rows)
        {
            SCOPED_TRACE (juce::String (skinName (skin)) + ": " + r.name);

            // Writes all four settings of all four lanes, so nothing from the previous case or
            // skin can cause a clash in this one.
            for (int k = 0; k < 4; ++k)
            {
                const auto& lane = r.lanes[(size_t) k];
                set (k, "enable", lane.on ? 1.0f : 0.0f);
                set (k, "channel", (float) lane.channel);
                set (k, "cc", (float) lane.cc);
                set (k, "splitCc", (float) lane.split);
            }

            card->poll();
            // Read after useSkin, because the palette and with it the warning colour depend on the
            // skin.
            const auto alert = Theme::skinPalette.warning;
            // Cuts the fixed description out of the first lane's tooltip, up to and including "
            // for Off.". The table then needs to hold only what follows it, and the same
            // description serves for each lane's check.
            const auto description = row (0).splitBox.getTooltip().upToFirstOccurrenceOf (" for Off.", true, false);
            EXPECT_TRUE (description.startsWith ("Split: Off, or a second CC"));

            for (const auto& e : r.expect)
            {
                auto& lane = row (e.lane);
                EXPECT_EQ (lane.ccBox.outlineColour, e.ccAlert ? std::optional (alert) : std::nullopt) << "lane " << e.lane;
                EXPECT_EQ (lane.splitBox.outlineColour, e.splitAlert ? std::optional (alert) : std::nullopt) << "lane " << e.lane;

                if (e.ccTip != nullptr)
                {
                    EXPECT_EQ (lane.ccBox.getTooltip(), juce::String (juce::CharPointer_UTF8 (e.ccTip)));
                }

                if (e.splitTail != nullptr)
                {
                    EXPECT_EQ (lane.splitBox.getTooltip(), description + juce::String (juce::CharPointer_UTF8 (e.splitTail)));
                }
            }
        }
    }

    // A clash that stays while the skin changes takes the new skin's warning colour.
    for (int k = 0; k < 4; ++k)
    {
        set (k, "enable", 1.0f);
        set (k, "channel", 1.0f);
        set (k, "cc", 20.0f);
        set (k, "splitCc", -1.0f);
    }
    for (const auto skin : bothSkins)
    {
        useSkin (skin);
        // The clash and its text are the same as before the switch, so a card that refreshed
        // outlines only when a warning changes would keep the old colour here.
        card->poll();
        EXPECT_EQ (row (3).ccBox.outlineColour, std::optional (Theme::skinPalette.warning)) << skinName (skin);
    }
}

TEST_F (LiveCard, HasMapButtonsInsteadOfRoutingAndNoWarnings)
{
    for (int k = 0; k < 4; ++k)
    {
        auto& r = row (k);
        EXPECT_EQ (r.mapButton.getParentComponent(), card.get());
        EXPECT_EQ (r.unmapButton.getParentComponent(), card.get());
        EXPECT_EQ (r.multimapButton.getParentComponent(), card.get());
        // The routing boxes still exist as members of the row in Live, but have no parent, so they
        // are neither shown nor laid out.
        EXPECT_EQ (r.ccBox.getParentComponent(), nullptr);
        EXPECT_EQ (r.channelBox.getParentComponent(), nullptr);
        EXPECT_EQ (r.splitBox.getParentComponent(), nullptr);
        // These values would raise warnings in MIDI-CC mode, both for the channel mode message and
        // for the clash between lanes. The checks after poll() prove that Live ignores them.
        set (k, "enable", 1.0f);
        set (k, "cc", 123.0f);
        set (k, "splitCc", 123.0f);
    }

    card->resized();
    card->poll();

    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FALSE (row (k).ccBox.outlineColour.has_value());
        EXPECT_FALSE (row (k).splitBox.outlineColour.has_value());
        EXPECT_TRUE (row (k).ccBox.getTooltip().isEmpty());
        EXPECT_FALSE (row (k).mapButton.getBounds().isEmpty());
        EXPECT_LT (row (k).mapButton.getRight(), row (k).multimapButton.getX() + 1);
        EXPECT_LT (row (k).multimapButton.getRight(), row (k).minBox.getX());
    }

    juce::StringArray labels;

    for (const auto& l : card->columnLabels())
        labels.add (l.text);

    // Only 14 labels stand over the 17 columns: the power, multimap and unmap buttons have none.
    EXPECT_EQ (labels.joinIntoString (" "), "ENG SOURCE MAP MIN MAX AMOUNT POL INV CLOCK PHASE DIRECTION QUANT DELAY SMOOTH");
    EXPECT_EQ (row (0).mapButton.getTooltip(), LanesCard::mapTooltip);
    EXPECT_EQ (row (0).mapButton.getComponentID(), "tour.lanes.mapping.first");
    EXPECT_EQ (row (1).mapButton.getComponentID(), "tour.lanes.mapping");
    EXPECT_EQ (card->pillWidth, 34);

    set (1, "enable", 0.0f);
    card->poll();
    // A JUCE component stores its alpha in 8 bits, so 0.38 comes back as the nearest step. The
    // tolerance is one such step, 1/255.
    EXPECT_NEAR (row (1).mapButton.getAlpha(), 0.38f, 1.0f / 255.0f);
    EXPECT_FLOAT_EQ (row (0).mapButton.getAlpha(), 1.0f);
}

//==============================================================================
TEST_F (MidiCcCard, AnOffLaneDimsItsControlsButNotItsSwitchOrSelectors)
{
    set (1, "enable", 0.0f);
    card->poll();

    // Covers the controls that fade through their component alpha. The power switch keeps full
    // alpha, and so do the two selectors, which are told that the lane is off and fade in their
    // own painting.
    for (auto* c : row (1).dimmedControls())
        EXPECT_NEAR (c->getAlpha(), 0.38f, 1.0f / 255.0f);

    EXPECT_FLOAT_EQ (row (1).power.getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (row (1).tovrelSelector->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (row (1).sourceSelector->getAlpha(), 1.0f);
    EXPECT_FALSE (row (1).tovrelSelector->isLaneOn());
    EXPECT_FALSE (row (1).sourceSelector->isLaneOn());

    // No poll() follows, unlike after switching off above, so the controls must brighten from the
    // parameter change itself.
    set (1, "enable", 1.0f);
    EXPECT_FLOAT_EQ (row (1).minBox.getAlpha(), 1.0f) << "a click on power updates at once";

    set (1, "tovrel", 3.0f);
    card->poll();
    EXPECT_EQ (row (1).power.getOnColour(), Theme::engineColour (3)) << "power takes the colour of the engine read";
}

TEST_F (MidiCcCard, PaintsTheActiveEnginesRowAndDimsItWhenOff)
{
    useSkin (Theme::Skin::Studio); // no grain, so pixels compare exactly
    card->resized();
    const auto& p = Theme::skinPalette;

    // Lane 1 reads the active engine 1; lane 2 reads engine 2.
    auto pixels = [this] (int lane)
    {
        // Paints the whole card anew on each call, so it shows the state at that moment. The two
        // pixels lie just left of the row: 3 px out hits the coloured bar, 1 px out the faint wash
        // behind the row.
        const auto image = paintOf (*card, Theme::skinPalette.background);
        const auto r = row (lane).rowBounds;
        return std::pair { image.getPixelAt (r.getX() - 3, r.getCentreY()), image.getPixelAt (r.getX() - 1, r.getCentreY()) };
    };

    const auto engine1 = Theme::engineColour (0);
    const auto [bar, wash] = pixels (0);
    const auto [plainBar, plainWash] = pixels (1);
    EXPECT_TRUE (near (bar, engine1, 3));
    // The wash is the engine colour at 23/255, about 9%, blended over the panel. The second lane
    // reads an engine that is not active and must show the bare panel in both places.
    EXPECT_TRUE (near (wash, over (p.panel, engine1.withAlpha ((juce::uint8) 23)), 3));
    EXPECT_TRUE (near (plainBar, p.panel, 2));
    EXPECT_TRUE (near (plainWash, p.panel, 2));

    set (0, "enable", 0.0f);
    const auto [dimBar, dimWash] = pixels (0);
    EXPECT_TRUE (near (dimWash, over (p.panel, engine1.withAlpha ((juce::uint8) 9)), 3));
    // The bar is painted on top of the wash, so its expected colour blends over the wash just
    // measured and not over the panel.
    EXPECT_TRUE (near (dimBar, over (dimWash, engine1.withAlpha (0.38f)), 3));

    services.controller.setActiveTovrel (1);
    // The second lane is switched on so that its bar has full strength and can be compared with
    // the plain engine colour.
    set (1, "enable", 1.0f);
    const auto [movedBar, movedWash] = pixels (1);
    EXPECT_TRUE (near (movedBar, Theme::engineColour (1), 3)) << "the wash follows the active engine";
}

TEST (LanesCardMeter, ReadsSignedWhenBipolar)
{
    struct Row
    {
        float level;
        bool bipolar;
        const char* text;
    };

    // Unipolar reads level x 127, so 0.5 gives 63.5 and shows 64. Bipolar reads (2 x level - 1) x
    // 127: 0.75 gives 63.5 and shows +64, 0.25 gives -63.5 and shows -64. The centre shows 0 with
    // no sign.
    for (const auto& r : { Row { 0.0f, false, "0" }, Row { 1.0f, false, "127" }, Row { 0.5f, false, "64" },
                           Row { 0.0f, true, "-127" }, Row { 0.5f, true, "0" }, Row { 1.0f, true, "+127" },
                           Row { 0.75f, true, "+64" }, Row { 0.25f, true, "-64" } })
    {
        SCOPED_TRACE (r.text);
        EXPECT_EQ (LanesCard::meterReading (r.level, r.bipolar), r.text);
    }
}

TEST_F (MidiCcCard, MeterGrowsFromTheBottomOrFromTheCentre)
{
    useSkin (Theme::Skin::Studio);
    card->resized();
    const auto& p = Theme::skinPalette;
    // A pixel column that runs through the meters, which stand to the right of the rows.
    const int x = card->getWidth() - 11;

    struct Row
    {
        const char* name;
        float split;
        float level;
        bool upperLit, lowerLit;
    };

    // The lane sends CC 20. A Split on another CC makes the meter bipolar: it grows from the
    // centre, so 0.5 is empty and 0.0 fills the lower half. With Split Off or on the lane's own CC
    // it grows from the bottom, so 0.5 fills just the lower half.
    const Row rows[] = {
        { "unipolar full", -1.0f, 1.0f, true, true },
        { "unipolar half", -1.0f, 0.5f, false, true },
        { "split on its own CC is unipolar", 20.0f, 0.5f, false, true },
        { "bipolar centre", 40.0f, 0.5f, false, false },
        { "bipolar top", 40.0f, 1.0f, true, false },
        { "bipolar bottom", 40.0f, 0.0f, false, true },
    };

    const auto extent = row (0).power.getBounds();
    // One sample at a quarter of the height and one at three quarters, each in the middle of its
    // half and well away from the centre line and the ends.
    const int upperY = extent.getY() + extent.getHeight() / 4, lowerY = extent.getY() + extent.getHeight() * 3 / 4;

    // An empty meter: the bare track.
    set (0, "splitCc", -1.0f);
    // Must be taken with Split Off: in the bipolar form a level of 0 is a full downward swing, not
    // an empty meter. Later images count as lit where they differ from this one.
    services.live.laneOutputs[0] = 0.0f;
    const auto empty = paintOf (*card, p.background);
    EXPECT_FALSE (near (empty.getPixelAt (x, upperY), p.panel, 4)) << "the track shows";

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        set (0, "splitCc", r.split);
        services.live.laneOutputs[0] = r.level;
        const auto image = paintOf (*card, p.background);
        EXPECT_EQ (! near (image.getPixelAt (x, upperY), empty.getPixelAt (x, upperY), 4), r.upperLit);
        EXPECT_EQ (! near (image.getPixelAt (x, lowerY), empty.getPixelAt (x, lowerY), 4), r.lowerLit);
    }
}

TEST_F (MidiCcCard, FoldingHidesEveryControlAndClearsTheHover)
{
    int folds = 0;
    card->onFoldChanged = [&folds] { ++folds; };
    card->resized();

    const auto rowCentre = row (2).minBox.getBounds().getCentre().toFloat();
    // The event arrives in the coordinates of the control under the pointer, so the card has to
    // convert the position to find the row. The later events come from the card itself.
    card->pointerMoved (Mouse (row (2).minBox).event (row (2).minBox.getLocalBounds().getCentre().toFloat(), 0));
    EXPECT_EQ (card->getHoveredRow(), 2) << "over a control of the row";
    card->pointerMoved (Mouse (*card).event (rowCentre.translated (0.0f, 1000.0f), 0));
    EXPECT_EQ (card->getHoveredRow(), -1) << "outside the card";
    card->pointerMoved (Mouse (*card).event (rowCentre, 0));
    EXPECT_EQ (card->getHoveredRow(), 2);

    // Sent synchronously, so the card has already folded and reported it when the next line runs.
    card->fold.disclosure.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (folds, 1);
    EXPECT_EQ (card->getHoveredRow(), -1);

    for (auto* c : card->getChildren())
    {
        // Lane controls are known by their "tour." IDs. Other children, such as the fold's own
        // button, are not checked here, as they may stay in view to open the card again.
        if (c->getComponentID().startsWith ("tour."))
        {
            EXPECT_FALSE (c->isVisible()) << c->getComponentID();
        }
    }

    card->pointerMoved (Mouse (*card).event (rowCentre, 0));
    EXPECT_EQ (card->getHoveredRow(), -1) << "a folded card has no rows to hover";

    card->fold.disclosure.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (folds, 2);

    for (auto* c : card->getChildren())
        EXPECT_TRUE (c->isVisible()) << c->getComponentID();
}

TEST_F (MidiCcCard, LaysOutHeadingsLabelsAndFourRowsInsideTheCard)
{
    card->resized();
    EXPECT_LT (card->getHeadingBand().getBottom(), card->getLabelBand().getBottom());
    EXPECT_LE (card->getLabelBand().getBottom(), row (0).rowBounds.getY());

    for (int k = 0; k < 4; ++k)
    {
        const auto r = row (k).rowBounds;
        EXPECT_FALSE (r.isEmpty());
        EXPECT_LE (r.getBottom(), card->getHeight() - 8);
        // Leaves 37 px to the right of each row, the strip in which the meter is painted.
        EXPECT_LE (r.getRight() + 37, card->getWidth());

        if (k > 0)
        {
            EXPECT_LE (row (k - 1).rowBounds.getBottom(), r.getY());
        }

        for (auto* c : row (k).dimmedControls())
        {
            // A row's list can hold controls that this mode does not add to the card. They have no
            // place in the layout, so their bounds say nothing.
            if (c->getParentComponent() == card.get())
            {
                EXPECT_TRUE (r.contains (c->getBounds())) << "lane " << k;
            }
        }

        EXPECT_EQ (row (k).directionBox.label.getJustificationType(), juce::Justification::centredLeft);
        EXPECT_EQ (row (k).amountBox.label.getJustificationType(), juce::Justification::centredRight);
    }

    const auto labels = card->columnLabels();
    juce::StringArray texts;

    for (const auto& l : labels)
        texts.add (l.text);

    // Here 16 labels stand over 17 columns; the power switch alone has none.
    EXPECT_EQ (texts.joinIntoString (" "), "ENG SOURCE CH CC SPLIT MIN MAX AMOUNT POL INV CLOCK PHASE DIRECTION QUANT DELAY SMOOTH");
    EXPECT_EQ (row (0).mapButton.getParentComponent(), nullptr);
    EXPECT_EQ (card->pillWidth, 38);
    EXPECT_EQ (row (0).minBox.getComponentID(), "tour.lanes");
    EXPECT_EQ (row (0).ccBox.getComponentID(), "tour.lanes.mapping");
}

TEST_F (MidiCcCard, ChoiceBoxesOfferTheirEntriesAndDirectionItsSequencer)
{
    auto itemsOf = [] (const juce::PopupMenu& menu)
    {
        juce::StringArray texts;

        // Packs each item into one string: its ID, a star if ticked, its text and a mark for an
        // image. "1/8" is therefore item 1 with the text "/8", and the ticked item 4 is x1, the
        // parameter value 3.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            texts.add (juce::String (it.getItem().itemID) + (it.getItem().isTicked ? "*" : "") + it.getItem().text
                       + (it.getItem().image != nullptr ? "+glyph" : ""));

        return texts.joinIntoString ("|");
    };

    Mouse (row (0).clockBox).click ({ 10.0f, 10.0f });
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (itemsOf (menus.back().menu), juce::String (juce::CharPointer_UTF8 ("1/8|2/4|3/2|4*\xc3\x97" "1|5\xc3\x97" "2|6\xc3\x97" "4|7\xc3\x97" "8")));
    EXPECT_TRUE (row (0).clockBox.getTooltip().startsWith ("Clock: plays"));
    EXPECT_TRUE (row (0).clockBox.getTooltip().endsWith (" Click (or right-click) for the list, or drag."));

    set (0, "clock", 6.0f);
    Mouse (row (0).clockBox).doubleClick ({ 10.0f, 10.0f });
    EXPECT_FLOAT_EQ (plain (0, "clock"), 3.0f) << "a double-click resets to x1";

    EXPECT_EQ (row (0).quantiseBox.label.findColour (juce::Label::textColourId), Theme::skinPalette.textDim) << "Off is dim";
    set (0, "quantise", 2.0f);
    EXPECT_EQ (row (0).quantiseBox.label.findColour (juce::Label::textColourId), Theme::skinPalette.text);

    int sequencers = 0;
    // Stands in for opening the sequencer. The click position decides: x = 10 is on the glyph, x =
    // 40 on the text. The glyph answers only while the direction is Seq; with another direction
    // the same spot opens the list.
    row (0).onShowSequencer = [&sequencers] { ++sequencers; };
    menus.clear();
    Mouse (row (0).directionBox).click ({ 10.0f, 10.0f });
    EXPECT_EQ (sequencers, 0) << "the glyph takes clicks only on Seq";
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_TRUE (itemsOf (menus.back().menu).contains ("6Seq+glyph"));

    set (0, "direction", 5.0f);
    EXPECT_EQ (row (0).directionBox.label.findColour (juce::Label::textColourId), Theme::engineColour (0)) << "Seq in the lane colour";
    menus.clear();
    Mouse (row (0).directionBox).click ({ 10.0f, 10.0f });
    EXPECT_EQ (sequencers, 1);
    EXPECT_TRUE (menus.empty());
    Mouse (row (0).directionBox).click ({ 40.0f, 10.0f });
    EXPECT_EQ (sequencers, 1);
    EXPECT_EQ (menus.size(), 1u) << "a click on the text opens the list";
}

TEST_F (MidiCcCard, SelectorsSendNothingForWhatTheyShow)
{
    auto& source = *row (0).sourceSelector;
    HostLog log (param (0, "source"));
    // The source starts on the first cell, so this click picks what is already shown and must not
    // reach the host.
    Mouse (source).click ({ 5.0f, 12.0f });
    EXPECT_EQ (log.begins, 0) << "the shown cell";
    // 59 px do not divide evenly by three. Cells of 19 px end at 57, so x = 56 is still the third
    // cell, while x = 57 falls into the 2 px left over and picks nothing.
    source.setSize (59, 24);
    EXPECT_EQ (source.cellAt ({ 56, 5 }), 2);
    Mouse (source).click ({ 57.0f, 12.0f });
    EXPECT_EQ (log.begins, 0) << "past the third cell";
    Mouse (source).click ({ 40.0f, 12.0f });
    EXPECT_EQ (log.begins, 1);
    EXPECT_FLOAT_EQ (plain (0, "source"), 1.0f) << "Y";

    auto& engine = *row (0).tovrelSelector;
    EXPECT_FALSE (engine.getTooltip().contains ("not heard"));
    // Bit 0 of the first mask marks Engine 1 as not heard. The selector learns of it at the next
    // poll().
    services.controller.setAudibility ({ 0b0001, 0 });
    card->poll();
    EXPECT_FALSE (engine.isAudible());
    EXPECT_TRUE (engine.getTooltip().startsWith ("Engine 1 (Tovrel, not heard): the engine this lane reads"));
}

// Writes the card as a user sees it, in both skins and modes, when TOVREL_LANES_SNAPSHOT names a
// folder; otherwise nothing. For looking at, not for checking.
TEST_F (LanesCardTest, SnapshotForLookingAt)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("TOVREL_LANES_SNAPSHOT", {});

    if (folder.isEmpty())
        GTEST_SKIP();

    for (const bool live : { false, true })
    {
        for (const auto skin : bothSkins)
        {
            // The skin is chosen before the card is built, so the card is constructed, laid out
            // and painted under the same one.
            useSkin (skin);
            build (live);
            set (1, "enable", 1.0f);
            set (1, "splitCc", 40.0f);
            set (1, "direction", 5.0f);
            set (2, "cc", 20.0f);
            set (2, "enable", 1.0f);
            services.live.laneOutputs = { 0.8f, 0.3f, 0.5f, 0.2f };
            card->poll();
            card->resized();
            const auto image = paintOf (*card, Theme::skinPalette.background);
            juce::PNGImageFormat png;
            juce::FileOutputStream out (juce::File (folder).getChildFile (juce::String (live ? "live-" : "midicc-") + skinName (skin) + ".png"));
            // A JUCE FileOutputStream opens an existing file at its end. Going back to the start
            // and cutting the file there replaces an older picture instead of appending to it.
            out.setPosition (0);
            out.truncate();
            png.writeImageToStream (image, out);
        }
    }
}

TEST_F (MidiCcCard, SelectorsDimForAnOffLaneAndAnUnheardEngine)
{
    useSkin (Theme::Skin::Studio);
    auto& engine = *row (0).tovrelSelector;
    auto& source = *row (0).sourceSelector;
    const auto ground = Theme::skinPalette.panel;

    // Measures how much the painted selector stands out from the panel colour, which shows fading
    // done inside paint() that the component's alpha does not reveal.
    auto inkOf = [ground] (juce::Component& c) { return inkAmount (paintOf (c, ground), c.getLocalBounds(), ground); };

    const auto engineOn = inkOf (engine), sourceOn = inkOf (source);
    set (0, "enable", 0.0f);
    card->poll();
    const auto engineOff = inkOf (engine), sourceOff = inkOf (source);
    // The bounds are loose, between a fifth and a half of the full ink, since edges and
    // overlapping parts do not scale exactly with the opacity.
    EXPECT_LT (engineOff, engineOn / 2) << "the chip drops to 35%";
    EXPECT_GT (engineOff, engineOn / 5);
    EXPECT_LT (sourceOff, sourceOn / 2);

    // The lane is switched on again so that the engine's audibility is the one thing left that
    // dims the chip. It must come out fainter than normal yet stronger than on a lane that is off.
    set (0, "enable", 1.0f);
    services.controller.setAudibility ({ 0b0001, 0 });
    card->poll();
    const auto unheard = inkOf (engine);
    EXPECT_LT (unheard, engineOn * 3 / 4) << "an engine not heard shows at 45%";
    EXPECT_GT (unheard, engineOff);
}
