/*
 * Builds the complete set of host-visible parameters for a JUCE audio processor and answers
 * questions about their ids. createParameterLayout assembles global controls, one group for each
 * lane and then per-engine and utility parameters, using small factories that fix range, step,
 * label and automation in one place. Choice parameters store an index, so the order of their item
 * lists is part of the contract. The id predicates work on strings alone, while tovrelModeStore
 * needs a state already built from this layout, because it looks up the engines' mode parameters
 * by id.
 */
#include "Params.h"

#include "TriggerNotes.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Params
{
namespace
{
// laneParams uses the lane index as the default of a four-item choice, so a higher count needs a
// longer item list there too.
constexpr int numLanes = 4;
// The engines' "mode" parameters are created by laneParams, so with more engines than lanes
// tovrelModeStore would find no parameter for the extra ones.
constexpr int numEngines = 4;

// The 1 is JUCE's version hint, which Audio Unit builds use when ordering parameters. Routing each
// id through here gives the whole layout the same hint.
juce::ParameterID paramID (const juce::String& id)
{
    return { id, 1 };
}

// Indices are zero-based in code and one-based on screen: index 0 with "CC" gives "Lane 1 CC".
juce::String laneName (int index, const char* label)
{
    return "Lane " + juce::String (index + 1) + " " + label;
}

// Only the display name says "Engine"; the ids of engine parameters are built with ParamIDs::lane,
// just like those of lanes.
juce::String engineName (int index, const char* label)
{
    return "Engine " + juce::String (index + 1) + " " + label;
}

// Keeps the table's order, so a choice's index is also the row number in its table. Reordering
// rows changes what a stored index selects.
template <size_t size, typename Row>
juce::StringArray choiceNames (const std::array<Row, size>& table)
{
    juce::StringArray names;
    for (const auto& row : table)
        names.add (row.name);
    return names;
}

// The top is fixed at 100 and only the start varies, which lets the same factory serve 0..100 and
// the signed -100..100 of a lane's Amount. Steps are 0.1 and the travel is linear.
std::unique_ptr<juce::AudioParameterFloat> percent (const juce::String& id, const juce::String& name, float start, float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat> (paramID (id), name,
                                                        juce::NormalisableRange<float> (start, 100.0f, 0.1f, 1.0f),
                                                        defaultValue,
                                                        juce::AudioParameterFloatAttributes().withLabel ("%"));
}

std::unique_ptr<juce::AudioParameterInt> integer (const juce::String& id, const juce::String& name, int min, int max, int defaultValue, const juce::String& label)
{
    return std::make_unique<juce::AudioParameterInt> (paramID (id), name, min, max, defaultValue,
                                                      juce::AudioParameterIntAttributes().withLabel (label));
}

// The device link's switches carry requests, not settings: the host must not automate them.
std::unique_ptr<juce::AudioParameterBool> linkSwitch (const juce::String& id, const juce::String& name)
{
    return std::make_unique<juce::AudioParameterBool> (paramID (id), name, false,
                                                       juce::AudioParameterBoolAttributes().withAutomatable (false));
}

// defaultIndex counts from zero into items, so inserting an item ahead of it silently changes the
// default.
std::unique_ptr<juce::AudioParameterChoice> choice (const juce::String& id, const juce::String& name, const juce::StringArray& items, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (paramID (id), name, items, defaultIndex);
}

// The swing text is the share of the swing pair that its first half takes, in percent: the value
// 0..100 maps onto 50 % .. 99.5 %, the same 0.99 ceiling the clocks apply.
std::unique_ptr<juce::AudioParameterFloat> swingParam()
{
    auto toText = [] (float value, int)
    {
        // Clamped before scaling, so the text stays within 50.0 to 99.5 whatever value is passed
        // in.
        const auto x = juce::jlimit (0.0, 1.0, static_cast<double> (value) / 100.0);
        // A value of 20 gives 50 + 50 * 0.99 * 0.2 = 59.9.
        return juce::String (50.0 + 50.0 * 0.99 * x, 1);
    };

    auto fromText = [] (const juce::String& text)
    {
        // Inverse of toText, where 49.5 is 50 * 0.99: "59.9" gives 9.9 / 49.5 = 0.2, hence 20.
        // Text without a leading number reads as 0, which makes v negative and ends up as no
        // swing.
        const auto v = (text.getDoubleValue() - 50.0) / 49.5;
        // Written so that a NaN lands on 0 as a negative does.
        if (! (v > 0.0))
            return 0.0f;
        // The cap handles text above the ceiling: "120" gives about 1.41 and is stored as 100.
        return static_cast<float> (std::min (v, 1.0) * 100.0);
    };

    return std::make_unique<juce::AudioParameterFloat> (paramID (ParamIDs::swingAmount), "Swing",
                                                        juce::NormalisableRange<float> (0.0f, 100.0f, 0.1f, 1.0f),
                                                        0.0f,
                                                        juce::AudioParameterFloatAttributes()
                                                            .withLabel ("%")
                                                            .withStringFromValueFunction (toText)
                                                            .withValueFromStringFunction (fromText));
}

// Builds one lane's group from a zero-based index. The caller receives ownership and can still
// append to the group before handing it to the layout.
std::unique_ptr<juce::AudioProcessorParameterGroup> laneParams (int index)
{
    const auto id = [index] (const char* name) { return ParamIDs::lane (index, name); };

    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("lane" + juce::String (index + 1),
                                                                       "Lane " + juce::String (index + 1),
                                                                       "|");

    // Only the first lane starts switched on.
    group->addChild (std::make_unique<juce::AudioParameterBool> (paramID (id ("enable")), laneName (index, "On"), index == 0));
    group->addChild (choice (id ("source"), laneName (index, "Source"), { "X", "Y", "X&Y" }, 2));
    group->addChild (integer (id ("channel"), laneName (index, "Channel"), 1, 16, 1, {}));
    // Defaults to a different controller for each lane, 20 for the first up to 23 for the fourth,
    // so that lanes do not share one on the default channel.
    group->addChild (integer (id ("cc"), laneName (index, "CC"), 0, 127, 20 + index, {}));
    group->addChild (integer (id ("min"), laneName (index, "Min"), 0, 127, 0, {}));
    group->addChild (integer (id ("max"), laneName (index, "Max"), 0, 127, 127, {}));
    group->addChild (percent (id ("amount"), laneName (index, "Amount"), -100.0f, 100.0f));
    group->addChild (integer (id ("delay"), laneName (index, "Delay"), 0, 5000, 0, "ms"));
    group->addChild (choice (id ("polarity"), laneName (index, "Polarity"), { "Unipolar", "Bipolar" }, 0));
    group->addChild (std::make_unique<juce::AudioParameterBool> (paramID (id ("invert")), laneName (index, "Invert"), false));
    // The skew puts 50 ms at the middle of the travel, where most useful settings lie.
    group->addChild (std::make_unique<juce::AudioParameterFloat> (paramID (id ("smooth")), laneName (index, "Smooth"),
                                                                  juce::NormalisableRange<float> (0.0f, 500.0f, 0.0f, 0.30103f),
                                                                  0.0f,
                                                                  juce::AudioParameterFloatAttributes().withLabel ("ms")));
    // The default 3 is a row position in laneClockChoices, so adding a row before it moves the
    // default.
    group->addChild (choice (id ("clock"), laneName (index, "Clock"), choiceNames (laneClockChoices), 3));
    group->addChild (percent (id ("phase"), laneName (index, "Phase"), 0.0f, 0.0f));
    group->addChild (choice (id ("quantise"), laneName (index, "Quantise"), choiceNames (laneQuantiseChoices), 0));
    group->addChild (choice (id ("direction"), laneName (index, "Direction"), choiceNames (laneDirectionChoices), 0));
    // Engine index's type, although it sits in the lane's group.
    group->addChild (choice (id ("mode"), engineName (index, "Type"), { "Tovrel", "LFO" }, static_cast<int> (TovrelMode::tovrel)));
    group->addChild (choice (id ("tovrel"), laneName (index, "Tovrel"), { "1", "2", "3", "4" }, index));
    return group;
}

// Appends to an existing group, so these switches come after the lane's settings. Their id endings
// matter, because isPresetParam recognises them by suffix.
void addDeviceLink (juce::AudioProcessorParameterGroup& group, int index)
{
    group.addChild (linkSwitch (ParamIDs::lane (index, "mapRequest"), laneName (index, "Map")));
    group.addChild (linkSwitch (ParamIDs::lane (index, "unmapRequest"), laneName (index, "Unmap")));
    group.addChild (linkSwitch (ParamIDs::lane (index, "mapped"), laneName (index, "Mapped")));
}

// The range reaches one below the MIDI notes 0..127, and that extra value, -1, is the default.
// Both text functions delegate to TriggerNotes so that display and typed entry use the same note
// names.
void addEngineTriggerNoteParams (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    const auto toText = [] (int value, int) { return TriggerNotes::toText (value); };
    // A text that names no note, a note out of range among them, falls back to any note.
    const auto fromText = [] (const juce::String& text) { return TriggerNotes::fromText (text).value_or (TriggerNotes::anyNote); };

    for (int e = 0; e < numEngines; ++e)
        layout.add (std::make_unique<juce::AudioParameterInt> (paramID (ParamIDs::lane (e, "trigNote")), engineName (e, "Trig Note"), -1, 127, -1,
                                                               juce::AudioParameterIntAttributes()
                                                                   .withStringFromValueFunction (toText)
                                                                   .withValueFromStringFunction (fromText)));
}
} // namespace

//==============================================================================
juce::String splitCcText (int value, int)
{
    // Shows -1 as "Off"; splitCcFromText turns that word back into -1 because it is not made of
    // digits.
    return value == -1 ? juce::String ("Off") : juce::String (value);
}

// Accepts plain unsigned whole numbers only. "Off", "-5", "12.5" and blank text all give -1, while
// "007" gives 7 and "300" gives 127.
int splitCcFromText (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789"))
        return -1;

    // Host text has no length bound: stop counting once past the top instead of overflowing.
    int value = 0;
    for (const auto c : trimmed)
    {
        // The digit check above keeps c - '0' within 0..9, and value is at most 127 on entry, so
        // the largest result is 1279.
        value = value * 10 + static_cast<int> (c - '0');
        if (value > 127)
            return 127;
    }
    return value;
}

// The order of the add calls is the order in which the processor registers its parameters, so
// moving a line changes the parameter positions a host sees.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (choice (ParamIDs::timing, "Timing", { "Free", "Sync" }, 1));
    // The skew puts 1 Hz at the middle of the travel.
    layout.add (std::make_unique<juce::AudioParameterFloat> (paramID (ParamIDs::rate), "Rate",
                                                             juce::NormalisableRange<float> (0.01f, 50.0f, 0.0f, 0.1767388f),
                                                             1.0f,
                                                             juce::AudioParameterFloatAttributes().withLabel ("Hz")));
    // Index 12 is a row of loopLengthChoices, not a length.
    layout.add (choice (ParamIDs::loopLength, "Loop Length", choiceNames (loopLengthChoices), 12));
    layout.add (swingParam());
    layout.add (choice (ParamIDs::swingGrid, "Swing Grid", { "1/8", "1/16" }, 1));
    layout.add (choice (ParamIDs::retriggerSource, "Retrigger Source", { "Off", "Button", "Transport start", "MIDI note in" }, 2));
    layout.add (choice (ParamIDs::retriggerMode, "Retrigger Mode", { "Restart", "Hold" }, 0));
    // Unlike the link switches, this one stays automatable, yet isPresetParam still excludes it as
    // a momentary action.
    layout.add (std::make_unique<juce::AudioParameterBool> (paramID (ParamIDs::retrigger), "Retrigger", false));
    layout.add (percent (ParamIDs::drift, "Drift", 0.0f, 0.0f));

    for (int i = 0; i < numLanes; ++i)
    {
        auto group = laneParams (i);
        // Has to run before the move below, which leaves group empty.
        addDeviceLink (*group, i);
        layout.add (std::move (group));
    }

    layout.add (linkSwitch (ParamIDs::transportRequest, "Transport"));
    layout.add (std::make_unique<juce::AudioParameterInt> (paramID (ParamIDs::slotEdit), "Slot Edit", 0, 16383, 0,
                                                           juce::AudioParameterIntAttributes().withAutomatable (false)));

    for (int e = 0; e < numEngines; ++e)
    {
        // The defaults of 0 and 100 span the entire loop. These sit at the top level of the
        // layout, outside the lane groups.
        layout.add (percent (ParamIDs::lane (e, "loopStart"), engineName (e, "Loop Start"), 0.0f, 0.0f));
        layout.add (percent (ParamIDs::lane (e, "loopEnd"), engineName (e, "Loop End"), 0.0f, 100.0f));
    }

    addEngineTriggerNoteParams (layout);

    for (int l = 0; l < numLanes; ++l)
        layout.add (std::make_unique<juce::AudioParameterInt> (paramID (ParamIDs::lane (l, "splitCc")), laneName (l, "Split CC"), -1, 127, -1,
                                                               juce::AudioParameterIntAttributes()
                                                                   .withStringFromValueFunction (splitCcText)
                                                                   .withValueFromStringFunction (splitCcFromText)));

    layout.add (linkSwitch (ParamIDs::skinReport, "Skin"));
    return layout;
}

//==============================================================================
bool isPresetParam (const juce::String& id)
{
    if (id == ParamIDs::retrigger || id == ParamIDs::transportRequest || id == ParamIDs::slotEdit || id == ParamIDs::skinReport)
        return false;

    // "unmapRequest" ends with "mapRequest", so two suffixes cover all three switches.
    return ! (id.endsWith ("mapRequest") || id.endsWith ("mapped"));
}

// Matches ids that createParameterLayout does not register, three global ones and three names for
// each lane.
bool isRetiredParam (const juce::String& id)
{
    if (id == "morphA" || id == "morphB" || id == "morphAmount")
        return true;

    for (int i = 0; i < numLanes; ++i)
        if (id == ParamIDs::lane (i, "output") || id == ParamIDs::lane (i, "triggerType") || id == ParamIDs::lane (i, "pulseWidth"))
            return true;

    return false;
}

// Kept apart from isRetiredParam so that callers can treat the two sets differently. The bare
// "loopStart" and "loopEnd" here are single ids, whereas the layout builds one pair for each
// engine through ParamIDs::lane.
bool isLegacyParam (const juce::String& id)
{
    if (id == "speed" || id == "loopStart" || id == "loopEnd")
        return true;

    for (int i = 0; i < numLanes; ++i)
        if (id == ParamIDs::lane (i, "stepped"))
            return true;

    return false;
}

// Wraps the engines' mode parameters in a getter and a setter. The parameters are looked up once
// and kept as raw pointers, so the returned store must not be used after the processor that owns
// them is gone.
TovrelModeStore tovrelModeStore (juce::AudioProcessorValueTreeState& state)
{
    std::array<juce::RangedAudioParameter*, numEngines> modes {};
    for (int e = 0; e < numEngines; ++e)
        modes[static_cast<size_t> (e)] = state.getParameter (ParamIDs::lane (e, "mode"));

    // Captures the pointer array by value, and both functions below copy find in turn, so nothing
    // refers to this function's locals after it returns. An engine outside 0..3 gives nullptr.
    const auto find = [modes] (int engine) -> juce::RangedAudioParameter*
    {
        return juce::isPositiveAndBelow (engine, numEngines) ? modes[static_cast<size_t> (engine)] : nullptr;
    };

    TovrelModeStore store;
    store.getter = [find] (int engine)
    {
        const auto* param = find (engine);
        // getValue is normalised, so the two choices read as 0 and 1 and 0.5 separates them. An
        // unknown engine reads as tovrel.
        return param != nullptr && param->getValue() > 0.5f ? TovrelMode::lfo : TovrelMode::tovrel;
    };
    store.setter = [find] (int engine, TovrelMode mode)
    {
        if (auto* param = find (engine))
        {
            // The gesture pair brackets the change so that the host treats it as one complete user
            // edit; each begin needs its matching end.
            param->beginChangeGesture();
            // The host expects a normalised value, so the choice index is converted first: index 1
            // of two items becomes 1.0.
            param->setValueNotifyingHost (param->convertTo0to1 (static_cast<float> (mode)));
            param->endChangeGesture();
        }
    };
    return store;
}
} // namespace Params
