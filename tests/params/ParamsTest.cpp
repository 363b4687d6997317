/*
 * Checks the plug-in's parameter layout and the helpers around it. A table written out by hand is
 * compared with the processor's parameter list, entry by entry and in order, and further tests
 * cover the lane groups, the choice tables, the conversion between text and value, the sorting of
 * IDs into preset, retired and legacy ones, and the store for the engine types. The fixture owns a
 * processor with the real layout, and its helpers take and return plain values, converting to and
 * from the normalised ones on the way.
 */
#include "params/Params.h"

#include "ParamTestProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
enum class Kind
{
    floating,
    integer,
    choice,
    boolean
};

// One parameter as the host must see it. Ranges are plain values; for a choice the items give
// the range 0..n-1.
struct Row
{
    // The rows are filled by position, so the order of these fields must match the brace lists
    // below.
    juce::String id;
    juce::String name;
    Kind kind;
    float start = 0.0f;
    float end = 1.0f;
    float interval = 1.0f;
    float skew = 1.0f;
    float defaultValue = 0.0f;
    juce::String label;
    juce::StringArray items;
    bool automatable = true;
};

Row choiceRow (juce::String id, juce::String name, juce::StringArray items, int defaultIndex)
{
    // The last index is the number of items less one: seven clock items give the range 0..6.
    return { id, name, Kind::choice, 0.0f, (float) items.size() - 1.0f, 1.0f, 1.0f, (float) defaultIndex, {}, items };
}

Row intRow (juce::String id, juce::String name, int min, int max, int defaultValue, juce::String label = {})
{
    return { id, name, Kind::integer, (float) min, (float) max, 1.0f, 1.0f, (float) defaultValue, label, {} };
}

Row percentRow (juce::String id, juce::String name, float start, float defaultValue)
{
    // The end is fixed at 100 and the grid at 0.1; just the start varies, as amount runs from -100
    // while the others start at 0.
    return { id, name, Kind::floating, start, 100.0f, 0.1f, 1.0f, defaultValue, "%", {} };
}

Row boolRow (juce::String id, juce::String name, bool defaultValue, bool automatable = true)
{
    return { id, name, Kind::boolean, 0.0f, 1.0f, 1.0f, 1.0f, defaultValue ? 1.0f : 0.0f, {}, {}, automatable };
}

const juce::StringArray loopLengthNames { "1/16", "1/16 dotted", "1/16 triplet", "1/8", "1/8 dotted", "1/8 triplet",
                                          "1/4", "1/4 dotted", "1/4 triplet", "1/2", "1/2 dotted", "1/2 triplet",
                                          "1 bar", "1 bar dotted", "1 bar triplet", "2 bars", "2 bars dotted",
                                          "2 bars triplet", "3 bars", "4 bars", "5 bars", "6 bars", "7 bars",
                                          "8 bars", "12 bars", "16 bars" };

// The whole layout, in host order, written out from the rules rather than from the code.
std::vector<Row> expectedLayout()
{
    // The skew of the rate puts 1 Hz at the middle of the slider: log (0.5) / log ((1 - 0.01) /
    // (50 - 0.01)) is about 0.17674. An interval of 0 means the range has no grid.
    std::vector<Row> rows {
        choiceRow ("timing", "Timing", { "Free", "Sync" }, 1),
        { "rate", "Rate", Kind::floating, 0.01f, 50.0f, 0.0f, 0.1767388f, 1.0f, "Hz", {} },
        choiceRow ("loopLength", "Loop Length", loopLengthNames, 12),
        { "swingAmount", "Swing", Kind::floating, 0.0f, 100.0f, 0.1f, 1.0f, 0.0f, "%", {} },
        choiceRow ("swingGrid", "Swing Grid", { "1/8", "1/16" }, 1),
        choiceRow ("retriggerSource", "Retrigger Source", { "Off", "Button", "Transport start", "MIDI note in" }, 2),
        choiceRow ("retriggerMode", "Retrigger Mode", { "Restart", "Hold" }, 0),
        boolRow ("retrigger", "Retrigger", false),
        percentRow ("drift", "Drift", 0.0f, 0.0f),
    };

    for (int i = 0; i < 4; ++i)
    {
        const auto n = juce::String (i + 1);
        const auto id = "lane" + n + "_";
        const auto name = "Lane " + n + " ";
        // Smooth is skewed so that 50 ms sits in the middle: log (0.5) / log (50 / 500) is
        // 0.30103. The order of these rows is part of what is tested, from enable at the front to
        // mapped at the end.
        const std::vector<Row> lane {
            boolRow (id + "enable", name + "On", i == 0),
            choiceRow (id + "source", name + "Source", { "X", "Y", "X&Y" }, 2),
            intRow (id + "channel", name + "Channel", 1, 16, 1),
            intRow (id + "cc", name + "CC", 0, 127, 20 + i),
            intRow (id + "min", name + "Min", 0, 127, 0),
            intRow (id + "max", name + "Max", 0, 127, 127),
            percentRow (id + "amount", name + "Amount", -100.0f, 100.0f),
            intRow (id + "delay", name + "Delay", 0, 5000, 0, "ms"),
            choiceRow (id + "polarity", name + "Polarity", { "Unipolar", "Bipolar" }, 0),
            boolRow (id + "invert", name + "Invert", false),
            { id + "smooth", name + "Smooth", Kind::floating, 0.0f, 500.0f, 0.0f, 0.30103f, 0.0f, "ms", {} },
            choiceRow (id + "clock", name + "Clock", { "/8", "/4", "/2", "x1", "x2", "x4", "x8" }, 3),
            percentRow (id + "phase", name + "Phase", 0.0f, 0.0f),
            choiceRow (id + "quantise", name + "Quantise", { "Off", "1/1", "1/2", "1/4", "1/8", "1/16", "1/32" }, 0),
            choiceRow (id + "direction", name + "Direction", { "Fwd", "Back", "Ping-Pong", "Meander", "Random", "Seq" }, 0),
            choiceRow (id + "mode", "Engine " + n + " Type", { "Tovrel", "LFO" }, 0),
            choiceRow (id + "tovrel", name + "Tovrel", { "1", "2", "3", "4" }, i),
            boolRow (id + "mapRequest", name + "Map", false, false),
            boolRow (id + "unmapRequest", name + "Unmap", false, false),
            boolRow (id + "mapped", name + "Mapped", false, false),
        };
        rows.insert (rows.end(), lane.begin(), lane.end());
    }

    rows.push_back (boolRow ("transportRequest", "Transport", false, false));
    auto slotEdit = intRow ("slotEdit", "Slot Edit", 0, 16383, 0);
    // intRow has no argument for this, so the flag is cleared on the finished row.
    slotEdit.automatable = false;
    rows.push_back (slotEdit);

    // Start and end alternate engine by engine. These rows share the lane prefix in their IDs but
    // come after the lane blocks in host order, so they cannot be moved into the lane list above.
    for (int e = 1; e <= 4; ++e)
    {
        rows.push_back (percentRow ("lane" + juce::String (e) + "_loopStart", "Engine " + juce::String (e) + " Loop Start", 0.0f, 0.0f));
        rows.push_back (percentRow ("lane" + juce::String (e) + "_loopEnd", "Engine " + juce::String (e) + " Loop End", 0.0f, 100.0f));
    }
    for (int e = 1; e <= 4; ++e)
        rows.push_back (intRow ("lane" + juce::String (e) + "_trigNote", "Engine " + juce::String (e) + " Trig Note", -1, 127, -1));
    for (int l = 1; l <= 4; ++l)
        rows.push_back (intRow ("lane" + juce::String (l) + "_splitCc", "Lane " + juce::String (l) + " Split CC", -1, 127, -1));

    rows.push_back (boolRow ("skinReport", "Skin", false, false));
    return rows;
}

// Reads the kind from the parameter's class. Whatever is not a float, int or choice counts as
// boolean, so a new parameter class would need its own branch here.
Kind kindOf (juce::AudioProcessorParameter& param)
{
    if (dynamic_cast<juce::AudioParameterFloat*> (&param) != nullptr)
        return Kind::floating;
    if (dynamic_cast<juce::AudioParameterInt*> (&param) != nullptr)
        return Kind::integer;
    if (dynamic_cast<juce::AudioParameterChoice*> (&param) != nullptr)
        return Kind::choice;
    return Kind::boolean;
}

class ParamsTest : public ::testing::Test
{
protected:
    // Throws instead of asserting because it returns a reference, and a fatal assertion needs a
    // function that returns void. The test framework reports the exception as a failure of the
    // test.
    juce::RangedAudioParameter& param (const juce::String& id)
    {
        auto* p = processor.parameters.getParameter (id);
        if (p == nullptr)
            throw std::runtime_error (("no parameter " + id).toStdString());
        return *p;
    }

    juce::String textOf (const juce::String& id, float plainValue)
    {
        // Goes through the normalised value, as a host does, so the text is that of the value
        // after clamping and snapping.
        auto& p = param (id);
        return p.getText (p.convertTo0to1 (plainValue), 0);
    }

    float valueOf (const juce::String& id, const juce::String& text)
    {
        // The parsed text passes through the parameter's range too, so what comes back is a legal
        // value even if the text asked for more.
        auto& p = param (id);
        return p.convertFrom0to1 (p.getValueForText (text));
    }

    ParamTestProcessor processor;
};
} // namespace

TEST_F (ParamsTest, LayoutMatchesTheTableInHostOrder)
{
    const auto expected = expectedLayout();
    // 9 global rows, 4 times 20 lane rows, 2 for transport and slot edit, 8 loop window ends, 4
    // trigger notes, 4 split CCs and 1 for the skin make 108. Both sizes are asserted before the
    // loop, as it indexes the two lists together.
    ASSERT_EQ (expected.size(), 108u);

    const auto& params = processor.getParameters();
    ASSERT_EQ (params.size(), 108);

    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& row = expected[i];
        SCOPED_TRACE (row.id.toStdString());

        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[(int) i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), row.id);
        EXPECT_EQ (ranged->getVersionHint(), 1);
        // The length limit is far above the longest name, so no name is cut short before the
        // comparison.
        EXPECT_EQ (ranged->getName (1000), row.name);
        EXPECT_EQ (kindOf (*ranged), row.kind);
        EXPECT_EQ (ranged->getLabel(), row.label);
        EXPECT_EQ (ranged->isAutomatable(), row.automatable);
        EXPECT_FALSE (ranged->isMetaParameter());

        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);
        EXPECT_FLOAT_EQ (range.interval, row.interval);
        EXPECT_FLOAT_EQ (range.skew, row.skew);
        // The default is stored normalised, so it is converted back before it meets the plain
        // value in the table.
        EXPECT_FLOAT_EQ (ranged->convertFrom0to1 (ranged->getDefaultValue()), row.defaultValue);
        // The tree starts at the defaults.
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (row.id)->load(), row.defaultValue);

        if (row.kind == Kind::choice)
        {
            EXPECT_EQ (ranged->getAllValueStrings(), row.items);
        }
    }
}

TEST_F (ParamsTest, LaneGroupsHoldTheirTwentyParameters)
{
    // The false asks for direct children without descending further, here and in the parameter
    // queries below.
    const auto groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 4);

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        const auto* group = groups[i];
        EXPECT_EQ (group->getID(), "lane" + juce::String (i + 1));
        EXPECT_EQ (group->getName(), "Lane " + juce::String (i + 1));
        EXPECT_EQ (group->getSeparator(), "|");

        const auto members = group->getParameters (false);
        ASSERT_EQ (members.size(), 20);
        // Checking the first and last member pins both ends of the group; the order between them
        // is covered by the layout test.
        EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (members.getFirst())->paramID, ParamIDs::lane (i, "enable"));
        EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (members.getLast())->paramID, ParamIDs::lane (i, "mapped"));
    }

    // The loop windows, trigger notes and split CCs are top-level, not lane members.
    EXPECT_EQ (processor.getParameterTree().getParameters (false).size(), 9 + 2 + 8 + 4 + 4 + 1);
}

TEST (ParamIDs, LanePrefixIsOneBased)
{
    EXPECT_EQ (ParamIDs::lane (0, "cc"), "lane1_cc");
    EXPECT_EQ (ParamIDs::lane (3, "mode"), "lane4_mode");
    EXPECT_EQ (ParamIDs::lane (1, "loopStart"), "lane2_loopStart");
}

TEST (ParamChoices, TablesHoldTheirValues)
{
    // Entries below 12 are lengths in beats and those from 12 on are in bars. A triplet is two
    // thirds of the plain length: 1/16 is 0.25 beats, so entry 2 is 1/6, and 1/2 is 2 beats, so
    // entry 11 is 4/3. Entry 14 is two thirds of a bar.
    ASSERT_EQ (loopLengthChoices.size(), 26u);
    EXPECT_DOUBLE_EQ (loopLengthChoices[2].length, 1.0 / 6.0);
    EXPECT_FALSE (loopLengthChoices[11].inBars);
    EXPECT_DOUBLE_EQ (loopLengthChoices[11].length, 4.0 / 3.0);
    EXPECT_TRUE (loopLengthChoices[12].inBars);
    EXPECT_DOUBLE_EQ (loopLengthChoices[14].length, 2.0 / 3.0);
    EXPECT_DOUBLE_EQ (loopLengthChoices[25].length, 16.0);

    EXPECT_DOUBLE_EQ (laneClockChoices[0].multiplier, 0.125);
    EXPECT_DOUBLE_EQ (laneClockChoices[6].multiplier, 8.0);
    EXPECT_DOUBLE_EQ (laneQuantiseChoices[0].beats, 0.0);
    EXPECT_DOUBLE_EQ (laneQuantiseChoices[1].beats, 4.0);
    EXPECT_DOUBLE_EQ (laneQuantiseChoices[6].beats, 0.125);
    // Stored choices are indices, so a direction whose value differed from its place in the list
    // would no longer match what the reader tests expect.
    for (size_t i = 0; i < laneDirectionChoices.size(); ++i)
        EXPECT_EQ (laneDirectionChoices[i].value, (int) i);
}

TEST_F (ParamsTest, SwingTextIsTheShareOfThePairsFirstHalf)
{
    // The text is 50 plus 0.495 times the value: 20 gives 50 + 9.9 = 59.9, and 100 gives 99.5
    // instead of a full 100.
    EXPECT_EQ (textOf ("swingAmount", 0.0f), "50.0");
    EXPECT_EQ (textOf ("swingAmount", 20.0f), "59.9");
    EXPECT_EQ (textOf ("swingAmount", 100.0f), "99.5");

    // (75 - 50) / 49.5 is 50.505 %, which the parameter's 0.1 grid takes to 50.5.
    EXPECT_NEAR (valueOf ("swingAmount", "75"), 50.5, 1.0e-4);
    EXPECT_FLOAT_EQ (valueOf ("swingAmount", "99.5"), 100.0f);
    // 40 is below the even split of 50 and works out negative, so it stops at 0, just as 120 stops
    // at 100.
    EXPECT_FLOAT_EQ (valueOf ("swingAmount", "40"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf ("swingAmount", "120"), 100.0f);
    EXPECT_FLOAT_EQ (valueOf ("swingAmount", "nonsense"), 0.0f);
}

TEST_F (ParamsTest, SplitCcTextRoundTrips)
{
    EXPECT_EQ (textOf ("lane1_splitCc", -1.0f), "Off");
    EXPECT_EQ (textOf ("lane1_splitCc", 0.0f), "0");
    EXPECT_EQ (textOf ("lane1_splitCc", 64.0f), "64");

    struct Case
    {
        const char* name;
        const char* text;
        int value;
    };
    // Digits with blanks around them are a number, clamped at 127; other text means Off, which is
    // -1. The minus sign makes "-5" other text, not a number below the range. The row with leading
    // zeros shows that the length of the text alone must not decide that a number is too large.
    const Case cases[] {
        { "spaces around", " 64 ", 64 },
        { "zero", "0", 0 },
        { "top", "127", 127 },
        { "above the top clamps", "200", 127 },
        // Long enough to wrap an int if counted naively; must still clamp to the top.
        { "huge", "99999999999999999999999999999999", 127 },
        { "2^32 + 5 would wrap to 5", "4294967301", 127 },
        { "leading zeros", "0000000000000000000000000042", 42 },
        { "Off", "Off", -1 },
        { "empty", "", -1 },
        { "blank", "   ", -1 },
        { "minus sign", "-5", -1 },
        { "letter", "6a", -1 },
        { "inner space", "6 4", -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The parser is tested directly and again through the parameter, which shows that the
        // layout really uses it.
        EXPECT_EQ (Params::splitCcFromText (c.text), c.value);
        EXPECT_EQ ((int) valueOf ("lane2_splitCc", c.text), c.value);
    }
}

TEST_F (ParamsTest, TriggerNoteTextRoundTrips)
{
    EXPECT_EQ (textOf ("lane1_trigNote", -1.0f), "Any");
    // Note 60 is C3, so the octave is the note divided by 12, less 2. 127 is 10 times 12 plus 7,
    // which gives G in octave 8, and note 0 gives C-2.
    EXPECT_EQ (textOf ("lane1_trigNote", 60.0f), "C3");
    EXPECT_EQ (textOf ("lane4_trigNote", 61.0f), "C#3");
    EXPECT_EQ (textOf ("lane2_trigNote", 0.0f), "C-2");
    EXPECT_EQ (textOf ("lane3_trigNote", 127.0f), "G8");

    struct Case
    {
        const char* name;
        const char* text;
        int value;
    };
    // Unlike a split CC, a note above the top is refused and becomes Any, not clamped. 4294967356
    // is 2^32 + 60 and would wrap to a valid 60; the octave 4294967298 is 2^32 + 2 and would wrap
    // to 2. G#8 would be note 128, one past the top.
    const Case cases[] {
        { "flat", "Db3", 61 },
        { "spaces", " c 3 ", 60 },
        { "any", "ANY", -1 },
        { "number", "127", 127 },
        { "number above the top", "128", -1 },
        // Long enough to wrap an int if counted naively; still out of range, so refused.
        { "huge number", "4294967356", -1 },
        { "huge octave", "C4294967298", -1 },
        { "note above the top", "G#8", -1 },
        { "no octave", "C", -1 },
        { "empty", "", -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ ((int) valueOf ("lane2_trigNote", c.text), c.value);
    }

    // Covers Any and all 128 notes, so no name the parameter writes may be read back as another
    // note.
    for (int note = -1; note <= 127; ++note)
        EXPECT_EQ ((int) valueOf ("lane1_trigNote", textOf ("lane1_trigNote", (float) note)), note);
}

TEST (ParamsTests, PresetRetiredAndLegacyIds)
{
    struct Case
    {
        const char* id;
        bool preset, retired, legacy;
    };
    // A preset parameter is whatever is not on the list of exceptions, so even an unknown or empty
    // ID counts as one. Retired and legacy IDs still count as preset parameters. The lane number
    // matters: lane4_stepped is legacy and lane1_output is retired, but the same names under lane5
    // are neither. A bare loopStart is legacy while lane1_loopStart is a current parameter, so
    // matching by the end of the ID would be wrong.
    const Case cases[] {
        { "lane2_unmapRequest", false, false, false },
        { "lane3_mapped", false, false, false },
        { "lane1_mapRequest", false, false, false },
        { "retrigger", false, false, false },
        { "transportRequest", false, false, false },
        { "slotEdit", false, false, false },
        { "skinReport", false, false, false },
        { "lane1_splitCc", true, false, false },
        { "lane4_trigNote", true, false, false },
        { "timing", true, false, false },
        { "noSuchParameter", true, false, false },
        { "", true, false, false },
        { "retriggerSource", true, false, false }, // whole-ID match only
        { "loopStart", true, false, true },
        { "loopEnd", true, false, true },
        { "speed", true, false, true },
        { "lane1_loopStart", true, false, false },
        { "lane4_stepped", true, false, true },
        { "lane5_stepped", true, false, false },
        { "morphA", true, true, false },
        { "morphB", true, true, false },
        { "morphAmount", true, true, false },
        { "lane4_pulseWidth", true, true, false },
        { "lane1_output", true, true, false },
        { "lane2_triggerType", true, true, false },
        { "lane5_output", true, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (Params::isPresetParam (c.id), c.preset);
        EXPECT_EQ (Params::isRetiredParam (c.id), c.retired);
        EXPECT_EQ (Params::isLegacyParam (c.id), c.legacy);
    }
}

namespace
{
// Records what the host would hear of one parameter.
struct HostLog final : juce::AudioProcessorListener
{
    // The processor reports changes of all its parameters to a listener, so the log keeps just
    // those with this index.
    explicit HostLog (int watchedIndex) : index (watchedIndex) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override
    {
        if (parameterIndex == index)
            events.push_back ("change " + juce::String (newValue));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override
    {
        if (parameterIndex == index)
            events.push_back ("begin");
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex) override
    {
        if (parameterIndex == index)
            events.push_back ("end");
    }

    int index;
    std::vector<juce::String> events;
};
} // namespace

TEST_F (ParamsTest, ModeStoreReadsAndWritesTheEngineTypes)
{
    const auto store = Params::tovrelModeStore (processor.parameters);
    ASSERT_TRUE (store.getter && store.setter);

    for (int e = 0; e < 4; ++e)
        EXPECT_EQ (store.getter (e), TovrelMode::tovrel);

    auto& mode3 = param ("lane3_mode");
    // The store counts engines from 0 and the IDs count from 1, so engine 2 is lane3_mode.
    HostLog log (mode3.getParameterIndex());
    processor.addListener (&log);
    store.setter (2, TovrelMode::lfo);
    // Removed right after the one call, so the log holds that call alone and the processor keeps
    // no pointer to a local object.
    processor.removeListener (&log);

    // The order matters: the setter wraps the change in a gesture, so a host sees it like a user's
    // edit with a start and an end.
    EXPECT_EQ (log.events, (std::vector<juce::String> { "begin", "change 1", "end" }));
    EXPECT_EQ (store.getter (2), TovrelMode::lfo);
    // The tree's raw value, which Params::Reader reads, follows at once, and engine 0 below shows
    // that the other types are left alone.
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("lane3_mode")->load(), 1.0f);
    EXPECT_EQ (store.getter (0), TovrelMode::tovrel);

    store.setter (2, TovrelMode::tovrel);
    EXPECT_EQ (store.getter (2), TovrelMode::tovrel);

    // Engines outside 0..3 are not there: the getter answers Tovrel and the setter does nothing.
    store.setter (4, TovrelMode::lfo);
    store.setter (-1, TovrelMode::lfo);
    // Neither call may wrap round or reach a neighbouring engine, and asking for such an engine
    // must give an answer instead of failing.
    EXPECT_EQ (store.getter (4), TovrelMode::tovrel);
    EXPECT_EQ (store.getter (-1), TovrelMode::tovrel);
}

TEST (ParamsTests, ModeStoreOnATreeWithoutTypesAnswersTovrel)
{
    // This layout has one unrelated parameter, so the store finds no laneN_mode to work on. It
    // must still be usable: setting has no effect and reading gives the default type.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "other", 1 }, "Other", true));
    // A layout owns its parameters and can be moved but not copied, hence the std::move.
    ParamTestProcessor bare (std::move (layout));

    const auto store = Params::tovrelModeStore (bare.parameters);
    store.setter (0, TovrelMode::lfo);
    EXPECT_EQ (store.getter (0), TovrelMode::tovrel);
}
