/*
 * Defines the host parameters and carries their values into EngineSettings.
 * createParameterLayout() describes them to the tree; Reader looks up the tree's raw atomics once,
 * readRaw() loads them, and convert() rounds, clamps and scales the plain floats without touching
 * the tree. Besides these stand tests that sort parameter IDs and a pair of closures that read and
 * write an engine's mode through its parameter. Ranges and row orders appear both in the layout
 * and in the conversion, so a change to one needs the other. Reader and the closures hold pointers
 * into the tree's parameters, which must outlive them.
 */
#include "Params.h"

#include "TriggerNotes.h"
#include "model/ExactMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Params
{
namespace
{
// Both counts must stay equal: laneParams() also creates the type parameter of the engine with the
// lane's index, and the "tovrel" choice lists exactly four engines.
constexpr int numLanes = 4;
constexpr int numEngines = 4;

// The 1 is JUCE's version hint, by which Audio Units order parameters; the whole layout shares it.
juce::ParameterID paramID (const juce::String& id)
{
    return { id, 1 };
}

// Names count from 1 as the IDs do: index 0 with "CC" reads "Lane 1 CC".
juce::String laneName (int index, const char* label)
{
    return "Lane " + juce::String (index + 1) + " " + label;
}

juce::String engineName (int index, const char* label)
{
    return "Engine " + juce::String (index + 1) + " " + label;
}

// A linear range from start to 100 in steps of 0.1. The parameter holds the percentage itself;
// convert() and convertLane() scale it to a share.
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

// The raw value of a choice is its item index, so the order of the items is part of what the
// reader decodes.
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
        const auto x = juce::jlimit (0.0, 1.0, static_cast<double> (value) / 100.0);
        // Value 0 shows 50.0 and value 100 shows 99.5; halfway, at 50, the share is 50 + 49.5 *
        // 0.5 = 74.75 before rounding to one decimal.
        return juce::String (50.0 + 50.0 * 0.99 * x, 1);
    };

    auto fromText = [] (const juce::String& text)
    {
        // The inverse of toText: "75" gives 25 / 49.5, about 0.505, hence a value near 50.5. Text
        // without a number reads as 0, which makes v negative and ends at 0.
        const auto v = (text.getDoubleValue() - 50.0) / 49.5;
        // Written so that a NaN lands on 0 as a negative does.
        if (! (v > 0.0))
            return 0.0f;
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

// Builds one lane's group. The IDs made here must match those that Reader's constructor looks up,
// since an ID found in only one of the two places would leave its field reading missingValue.
std::unique_ptr<juce::AudioProcessorParameterGroup> laneParams (int index)
{
    const auto id = [index] (const char* name) { return ParamIDs::lane (index, name); };

    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("lane" + juce::String (index + 1),
                                                                       "Lane " + juce::String (index + 1),
                                                                       "|");

    // Only the first lane starts switched on.
    group->addChild (std::make_unique<juce::AudioParameterBool> (paramID (id ("enable")), laneName (index, "On"), index == 0));
    group->addChild (choice (id ("source"), laneName (index, "Source"), choiceNames (laneSourceChoices), static_cast<int> (LaneSource::XY)));
    group->addChild (integer (id ("channel"), laneName (index, "Channel"), 1, 16, 1, {}));
    // The lanes start on CC 20, 21, 22 and 23, so that no two share a controller by default.
    group->addChild (integer (id ("cc"), laneName (index, "CC"), 0, 127, 20 + index, {}));
    // Min and max are independent: neither the layout nor convertLane() orders them, so min may
    // lie above max.
    group->addChild (integer (id ("min"), laneName (index, "Min"), 0, 127, 0, {}));
    group->addChild (integer (id ("max"), laneName (index, "Max"), 0, 127, 127, {}));
    group->addChild (percent (id ("amount"), laneName (index, "Amount"), -100.0f, 100.0f));
    group->addChild (integer (id ("delay"), laneName (index, "Delay"), 0, 5000, 0, "ms"));
    group->addChild (choice (id ("polarity"), laneName (index, "Polarity"), choiceNames (lanePolarityChoices), LanePolarity::unipolar));
    group->addChild (std::make_unique<juce::AudioParameterBool> (paramID (id ("invert")), laneName (index, "Invert"), false));
    // The skew puts 50 ms at the middle of the travel, where most useful settings lie.
    group->addChild (std::make_unique<juce::AudioParameterFloat> (paramID (id ("smooth")), laneName (index, "Smooth"),
                                                                  juce::NormalisableRange<float> (0.0f, 500.0f, 0.0f, 0.30103f),
                                                                  0.0f,
                                                                  juce::AudioParameterFloatAttributes().withLabel ("ms")));
    // Row 3 of laneClockChoices is "x1", the engine's own speed. Inserting a row before it would
    // move this default.
    group->addChild (choice (id ("clock"), laneName (index, "Clock"), choiceNames (laneClockChoices), 3));
    group->addChild (percent (id ("phase"), laneName (index, "Phase"), 0.0f, 0.0f));
    group->addChild (choice (id ("quantise"), laneName (index, "Quantise"), choiceNames (laneQuantiseChoices), 0));
    group->addChild (choice (id ("direction"), laneName (index, "Direction"), choiceNames (laneDirectionChoices), 0));
    // Engine index's type, although it sits in the lane's group.
    group->addChild (choice (id ("mode"), engineName (index, "Type"), choiceNames (engineTypeChoices), static_cast<int> (TovrelMode::tovrel)));
    // The texts count from 1 but the value is the 0-based item index, so lane 0 starts on engine
    // 0, lane 1 on engine 1 and so on.
    group->addChild (choice (id ("tovrel"), laneName (index, "Tovrel"), { "1", "2", "3", "4" }, index));
    return group;
}

// Appends the three link switches to a lane's group. isPresetParam() recognises them by the ends
// of these names, so renaming one means changing that test too.
void addDeviceLink (juce::AudioProcessorParameterGroup& group, int index)
{
    group.addChild (linkSwitch (ParamIDs::lane (index, "mapRequest"), laneName (index, "Map")));
    group.addChild (linkSwitch (ParamIDs::lane (index, "unmapRequest"), laneName (index, "Unmap")));
    group.addChild (linkSwitch (ParamIDs::lane (index, "mapped"), laneName (index, "Mapped")));
}

void addEngineTriggerNoteParams (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    // These two convert between the note number and its text for the host; the second argument is
    // JUCE's maximum text length, which is not used.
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
    // -1 lies just below the CC range and stands for no split; 0 is a real controller and shows as
    // "0".
    return value == -1 ? juce::String ("Off") : juce::String (value);
}

// Accepts digits only, after trimming: "064" gives 64 and "200" gives 127, while "Off", "-5" and
// "12.5" all give -1.
int splitCcFromText (const juce::String& text)
{
    const auto trimmed = text.trim();
    // The empty test is needed because an empty string passes containsOnly(), and the loop would
    // then return 0, a valid controller, instead of -1.
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789"))
        return -1;

    // Host text has no length bound: stop counting once past the top instead of overflowing.
    int value = 0;
    for (const auto c : trimmed)
    {
        // value is at most 127 on entry, so the result is at most 1279 and cannot overflow. For
        // "1280" it runs 1, 12, 128 and stops there.
        value = value * 10 + static_cast<int> (c - '0');
        if (value > 127)
            return 127;
    }
    return value;
}

// The order of the add calls is the order in which the processor lists the parameters. Inserting
// one in the middle shifts the index of those after it, which matters to hosts that address
// parameters by index.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // convert() takes index 1 as synced, so "Sync" must stay second.
    layout.add (choice (ParamIDs::timing, "Timing", { "Free", "Sync" }, 1));
    // The skew puts 1 Hz at the middle of the travel.
    layout.add (std::make_unique<juce::AudioParameterFloat> (paramID (ParamIDs::rate), "Rate",
                                                             juce::NormalisableRange<float> (0.01f, 50.0f, 0.0f, 0.1767388f),
                                                             1.0f,
                                                             juce::AudioParameterFloatAttributes().withLabel ("Hz")));
    // Row 12 of loopLengthChoices is "1 bar"; a row inserted before it would change the default.
    layout.add (choice (ParamIDs::loopLength, "Loop Length", choiceNames (loopLengthChoices), 12));
    layout.add (swingParam());
    layout.add (choice (ParamIDs::swingGrid, "Swing Grid", { "1/8", "1/16" }, 1));
    // An enum value can serve as the default index here because the static_assert in
    // ParamChoices.h keeps each row's value equal to its position.
    layout.add (choice (ParamIDs::retriggerSource, "Retrigger Source", choiceNames (retriggerSourceChoices), RetriggerSource::transportStart));
    layout.add (choice (ParamIDs::retriggerMode, "Retrigger Mode", choiceNames (retriggerModeChoices), RetriggerMode::restart));
    layout.add (std::make_unique<juce::AudioParameterBool> (paramID (ParamIDs::retrigger), "Retrigger", false));
    layout.add (percent (ParamIDs::drift, "Drift", 0.0f, 0.0f));

    for (int i = 0; i < numLanes; ++i)
    {
        auto group = laneParams (i);
        // The switches must go in before the move below, which hands the group to the layout and
        // leaves the pointer empty.
        addDeviceLink (*group, i);
        layout.add (std::move (group));
    }

    layout.add (linkSwitch (ParamIDs::transportRequest, "Transport"));
    layout.add (std::make_unique<juce::AudioParameterInt> (paramID (ParamIDs::slotEdit), "Slot Edit", 0, 16383, 0,
                                                           juce::AudioParameterIntAttributes().withAutomatable (false)));

    // The defaults 0 and 100 span the whole loop. Start and end are separate parameters, and
    // nothing in the layout keeps the start below the end.
    for (int e = 0; e < numEngines; ++e)
    {
        layout.add (percent (ParamIDs::lane (e, "loopStart"), engineName (e, "Loop Start"), 0.0f, 0.0f));
        layout.add (percent (ParamIDs::lane (e, "loopEnd"), engineName (e, "Loop End"), 0.0f, 100.0f));
    }

    addEngineTriggerNoteParams (layout);

    // The split CC belongs to a lane but sits outside its group; Reader still stores it with the
    // lane's other pointers, as lookup goes by ID alone.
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
    // These four are matched in full, while the link switches below carry a lane prefix and are
    // matched by suffix. A new parameter whose ID ends in "mapRequest" or "mapped" would therefore
    // be left out of presets as well.
    if (id == ParamIDs::retrigger || id == ParamIDs::transportRequest || id == ParamIDs::slotEdit || id == ParamIDs::skinReport)
        return false;

    // "unmapRequest" ends with "mapRequest", so two suffixes cover all three switches.
    return ! (id.endsWith ("mapRequest") || id.endsWith ("mapped"));
}

// Matches whole IDs that createParameterLayout() does not create. lane() builds strings on each
// pass, so this is no call for the audio thread.
bool isRetiredParam (const juce::String& id)
{
    if (id == "morphA" || id == "morphB" || id == "morphAmount")
        return true;

    for (int i = 0; i < numLanes; ++i)
        if (id == ParamIDs::lane (i, "output") || id == ParamIDs::lane (i, "triggerType") || id == ParamIDs::lane (i, "pulseWidth"))
            return true;

    return false;
}

bool isLegacyParam (const juce::String& id)
{
    // The comparison is with the bare IDs: "loopStart" matches, but the layout's "lane1_loopStart"
    // does not.
    if (id == "speed" || id == "loopStart" || id == "loopEnd")
        return true;

    for (int i = 0; i < numLanes; ++i)
        if (id == ParamIDs::lane (i, "stepped"))
            return true;

    return false;
}

// Engines 0 and 2 give lfo, 1 and 3 give tovrel. The type parameter's own default is tovrel for
// each engine, so this pattern takes effect only where a caller writes it.
TovrelMode startingTovrelMode (int engine) noexcept { return engine % 2 == 0 ? TovrelMode::lfo : TovrelMode::tovrel; }

// Looks the four mode parameters up once and hands out closures that use the pointers. The store
// must not outlive the state's processor, which owns the parameters.
TovrelModeStore tovrelModeStore (juce::AudioProcessorValueTreeState& state)
{
    std::array<juce::RangedAudioParameter*, numEngines> modes {};
    for (int e = 0; e < numEngines; ++e)
        modes[static_cast<size_t> (e)] = state.getParameter (ParamIDs::lane (e, "mode"));

    // Captures the array by value, because the closures live on after this function's locals are
    // gone. An index outside 0..3 gives null, as does a parameter the state lacks.
    const auto find = [modes] (int engine) -> juce::RangedAudioParameter*
    {
        return juce::isPositiveAndBelow (engine, numEngines) ? modes[static_cast<size_t> (engine)] : nullptr;
    };

    TovrelModeStore store;
    store.getter = [find] (int engine)
    {
        const auto* param = find (engine);
        // getValue() is normalised: with two items, index 0 is 0.0 and index 1 is 1.0, so 0.5
        // separates them. A missing parameter reads as tovrel.
        return param != nullptr && param->getValue() > 0.5f ? TovrelMode::lfo : TovrelMode::tovrel;
    };
    store.setter = [find] (int engine, TovrelMode mode)
    {
        if (auto* param = find (engine))
        {
            // The gesture calls bracket the change so that the host sees one complete edit; the
            // begin and end must stay paired. convertTo0to1() is needed because the host side
            // takes 0..1, not the item index.
            param->beginChangeGesture();
            param->setValueNotifyingHost (param->convertTo0to1 (static_cast<float> (mode)));
            param->endChangeGesture();
        }
    };
    return store;
}

//==============================================================================
namespace
{
// What a parameter missing from the layout reads as, so that the loads need no check.
const std::atomic<float> missingValue { 0.0f };

// The returned atomic belongs to the tree and keeps its address, which lets Reader look it up once
// and load it as often as it likes.
const std::atomic<float>* rawValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    const auto* value = state.getRawParameterValue (id);
    jassert (value != nullptr); // the reader is only meant for the plug-in's own layout
    return value != nullptr ? value : &missingValue;
}

float load (const std::atomic<float>* value) noexcept
{
    // Relaxed order is enough for a value that stands alone, but several loads do not form one
    // snapshot: a change arriving between them can show in one and not in another.
    return value->load (std::memory_order_relaxed);
}

// The raw value taken to the nearest integer, ties to even (the default rounding mode), still as
// a double so that no value can overflow a conversion.
double nearest (float value) noexcept
{
    return ExactMath::nearbyint (static_cast<double> (value));
}

// nearest() clamped to lo..hi; NaN gives lo.
int roundedInt (float value, int lo, int hi) noexcept
{
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    const auto rounded = nearest (value);
    // Written as a negation because a NaN fails both comparisons: with "rounded < lo" it would
    // reach the cast below, where converting it is undefined.
    if (! (rounded >= lo))
        return lo;
    if (rounded > hi)
        return hi;
    return static_cast<int> (rounded);
}

// The row of a choice table that the raw item index picks, the index clamped into the table.
template <typename Row, size_t size>
const Row& pick (const std::array<Row, size>& table, float value) noexcept
{
    // With seven rows, a raw 9 picks row 6, and a negative value or NaN picks row 0.
    return table[static_cast<size_t> (roundedInt (value, 0, static_cast<int> (size) - 1))];
}

bool isOn (float value) noexcept
{
    return value > 0.5f;
}

// A share in 0..1 from a percentage; negative values and NaN give 0.
double unitShare (float percentValue) noexcept
{
    // 25 gives 0.25 and anything above 100 gives 1. The comparison below is false for NaN, which
    // is how it ends at 0.
    const auto share = percentValue * 0.01f;
    return share > 0.0f ? static_cast<double> (std::min (share, 1.0f)) : 0.0;
}
} // namespace

// Does all the string building and ID lookup up front, so that read() is left with atomic loads
// and arithmetic. Build it away from the audio thread, once the state has its parameters.
Reader::Reader (juce::AudioProcessorValueTreeState& state)
    : timing (rawValue (state, ParamIDs::timing))
    , rate (rawValue (state, ParamIDs::rate))
    , loopLength (rawValue (state, ParamIDs::loopLength))
    , swingAmount (rawValue (state, ParamIDs::swingAmount))
    , swingGrid (rawValue (state, ParamIDs::swingGrid))
    , retriggerSource (rawValue (state, ParamIDs::retriggerSource))
    , retriggerMode (rawValue (state, ParamIDs::retriggerMode))
    , retrigger (rawValue (state, ParamIDs::retrigger))
    , drift (rawValue (state, ParamIDs::drift))
{
    for (int i = 0; i < numLanes; ++i)
    {
        const auto id = [i] (const char* name) { return ParamIDs::lane (i, name); };
        auto& lane = lanes[static_cast<size_t> (i)];
        lane.enable = rawValue (state, id ("enable"));
        lane.source = rawValue (state, id ("source"));
        lane.channel = rawValue (state, id ("channel"));
        lane.cc = rawValue (state, id ("cc"));
        lane.min = rawValue (state, id ("min"));
        lane.max = rawValue (state, id ("max"));
        lane.amount = rawValue (state, id ("amount"));
        lane.delay = rawValue (state, id ("delay"));
        lane.polarity = rawValue (state, id ("polarity"));
        lane.invert = rawValue (state, id ("invert"));
        lane.smooth = rawValue (state, id ("smooth"));
        lane.clock = rawValue (state, id ("clock"));
        lane.phase = rawValue (state, id ("phase"));
        lane.quantise = rawValue (state, id ("quantise"));
        lane.direction = rawValue (state, id ("direction"));
        lane.tovrel = rawValue (state, id ("tovrel"));
        lane.splitCc = rawValue (state, id ("splitCc"));
    }

    for (int e = 0; e < numEngines; ++e)
    {
        auto& engine = engines[static_cast<size_t> (e)];
        // Engine parameters use the "lane" prefix too, so engine 0's mode is "lane1_mode".
        engine.mode = rawValue (state, ParamIDs::lane (e, "mode"));
        engine.loopStart = rawValue (state, ParamIDs::lane (e, "loopStart"));
        engine.loopEnd = rawValue (state, ParamIDs::lane (e, "loopEnd"));
        engine.trigNote = rawValue (state, ParamIDs::lane (e, "trigNote"));
    }
}

EngineSettings Reader::read() const noexcept
{
    return convert (readRaw());
}

// Reads one lane by itself through the same convertLane() as read(), so both agree on equal raw
// values.
EngineSettings::Lane Reader::readLane (const LanePointers& lane) const noexcept
{
    // The values go in by position and are all floats: a swapped pair would still compile and feed
    // one setting into another. readRaw() repeats this list, so keep both in the same order.
    return convertLane ({ load (lane.enable), load (lane.source), load (lane.channel), load (lane.cc), load (lane.min),
                          load (lane.max), load (lane.amount), load (lane.delay), load (lane.polarity), load (lane.invert),
                          load (lane.smooth), load (lane.clock), load (lane.phase), load (lane.quantise),
                          load (lane.direction), load (lane.tovrel), load (lane.splitCc) });
}

// Only loads, with no rounding or clamping, so the result can still hold out-of-range values;
// convert() deals with those.
Reader::RawValues Reader::readRaw() const noexcept
{
    RawValues raw {};
    raw.timing = load (timing);
    raw.rate = load (rate);
    raw.loopLength = load (loopLength);
    raw.swingAmount = load (swingAmount);
    raw.swingGrid = load (swingGrid);
    raw.retriggerSource = load (retriggerSource);
    raw.retriggerMode = load (retriggerMode);
    raw.retrigger = load (retrigger);
    raw.drift = load (drift);

    for (size_t i = 0; i < lanes.size(); ++i)
    {
        const auto& lane = lanes[i];
        raw.lanes[i] = { load (lane.enable), load (lane.source), load (lane.channel), load (lane.cc), load (lane.min),
                         load (lane.max), load (lane.amount), load (lane.delay), load (lane.polarity), load (lane.invert),
                         load (lane.smooth), load (lane.clock), load (lane.phase), load (lane.quantise),
                         load (lane.direction), load (lane.tovrel), load (lane.splitCc) };
    }

    for (size_t e = 0; e < engines.size(); ++e)
    {
        const auto& engine = engines[e];
        raw.engines[e] = { load (engine.mode), load (engine.loopStart), load (engine.loopEnd), load (engine.trigNote) };
    }

    return raw;
}

// Depends on nothing but raw, so equal raw values give equal settings. Indices and whole numbers
// are clamped to their tables and ranges, while the rate, drift, lane amounts and loop windows
// rely on the ranges set in the layout.
EngineSettings Reader::convert (const RawValues& raw) noexcept
{
    EngineSettings settings;

    auto& clock = settings.clock;
    // Rounded first, so that a raw value slightly off 1 still counts as synced; NaN compares
    // unequal and means free.
    clock.synced = juce::exactlyEqual (nearest (raw.timing), 1.0);
    clock.rateHz = static_cast<double> (raw.rate);
    // Block processing derives each clock's real length, window and delay.
    clock.lengthBeats = 4.0;
    clock.loopStart = 0.0;
    clock.loopEnd = 1.0;
    clock.delayTicks = 0.0;
    // Full swing gives 0.99 and 50 gives 0.495, the same scale that swingParam() shows as text.
    clock.swing = unitShare (raw.swingAmount) * 0.99;
    // In quarter notes: index 0, "1/8", is 0.5, and any other value takes the "1/16" grid of 0.25.
    clock.swingUnitBeats = juce::exactlyEqual (nearest (raw.swingGrid), 0.0) ? 0.5 : 0.25;

    // Kept as an index; LoopSampleCount::of looks the row up when it knows the tempo and the bar
    // length.
    settings.loopLengthIndex = roundedInt (raw.loopLength, 0, static_cast<int> (loopLengthChoices.size()) - 1);
    settings.retriggerSource = roundedInt (raw.retriggerSource, 0, static_cast<int> (retriggerSourceChoices.size()) - 1);
    settings.retriggerHold = nearest (raw.retriggerMode) > 0.0 ? RetriggerMode::hold : RetriggerMode::restart;
    settings.retriggerButton = isOn (raw.retrigger);
    settings.drift = raw.drift * 0.01f;

    for (size_t i = 0; i < raw.lanes.size(); ++i)
        settings.lanes[i] = convertLane (raw.lanes[i]);

    for (size_t e = 0; e < raw.engines.size(); ++e)
    {
        const auto& engine = raw.engines[e];
        settings.engineModes[e] = static_cast<int> (juce::exactlyEqual (nearest (engine.mode), 1.0) ? TovrelMode::lfo : TovrelMode::tovrel);
        // Multiplied as float and only then widened: 100 * 0.01f rounds to exactly 1, whereas in
        // double the error of 0.01f would leave about 0.99999998.
        settings.loopWindows[e] = { static_cast<double> (engine.loopStart * 0.01f), static_cast<double> (engine.loopEnd * 0.01f) };
        // The lower bound is -1, not 0, so that the parameter's default passes through.
        settings.triggerNotes[e] = roundedInt (engine.trigNote, -1, 127);
    }

    return settings;
}

EngineSettings::Lane Reader::convertLane (const RawLane& lane) noexcept
{
    EngineSettings::Lane result;
    result.enabled = isOn (lane.enable);
    result.invert = isOn (lane.invert);
    result.source = roundedInt (lane.source, 0, static_cast<int> (laneSourceChoices.size()) - 1);
    result.channel = roundedInt (lane.channel, 1, 16);
    result.cc = roundedInt (lane.cc, 0, 127);
    result.min = roundedInt (lane.min, 0, 127);
    result.max = roundedInt (lane.max, 0, 127);
    // Keeps the sign: -50 becomes -0.5.
    result.amount = lane.amount * 0.01f;
    result.delayMs = roundedInt (lane.delay, 0, 5000);

    const auto smooth = lane.smooth;
    // The comparison is false for NaN, which therefore gives 0, as negative values do.
    result.smoothMs = smooth > 0.0f ? std::min (smooth, 500.0f) : 0.0f;

    result.bipolar = nearest (lane.polarity) > 0.0 ? LanePolarity::bipolar : LanePolarity::unipolar;
    // Index 5, "x4", gives 4.0. The table's value is stored rather than the index, so later code
    // needs no lookup.
    result.clockMultiplier = pick (laneClockChoices, lane.clock).multiplier;
    result.phase = unitShare (lane.phase);
    result.quantiseBeats = pick (laneQuantiseChoices, lane.quantise).beats;
    result.direction = pick (laneDirectionChoices, lane.direction).value;
    result.engine = roundedInt (lane.tovrel, 0, numEngines - 1);
    result.splitCc = roundedInt (lane.splitCc, -1, 127);
    // No parameter feeds this field; each converted lane carries -1.
    result.polarityCc = -1;
    return result;
}
} // namespace Params
