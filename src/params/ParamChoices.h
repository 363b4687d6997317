#pragma once

#include "LaneSource.h"
#include "model/TovrelMode.h"

#include <juce_core/juce_core.h>

#include <array>

// The constant tables behind the choice parameters: a parameter's item index picks the row. The
// layout takes its item texts from the names; the reader, the processor and the editors take the
// values. Read-only, so any thread may read them without locking.

struct LoopLengthChoice
{
    const char* name;
    double length; // quarter notes, or bars when inBars is set
    bool inBars;
};

struct LaneClockChoice
{
    const char* name;
    double multiplier; // of the engine's loop speed
};

struct LaneQuantiseChoice
{
    const char* name;
    double beats; // grid in quarter notes; 0 is Off
};

// A choice whose item index is the int an engine setting holds (Params::Reader passes it on).
struct CodedChoice
{
    const char* name;
    int value;
};

// The coded values of the int engine settings, one name each. The engine compares with these;
// the tables below give each its item text, and the layout takes the texts from the tables. Each
// sits in a namespace of its own, where "random" shadows nothing.
namespace RetriggerSource
{
enum Value : int
{
    off = 0,
    button = 1,
    transportStart = 2,
    midiNoteIn = 3
};
} // namespace RetriggerSource

namespace RetriggerMode
{
enum Value : int
{
    restart = 0,
    hold = 1
};
} // namespace RetriggerMode

namespace LanePolarity
{
enum Value : int
{
    unipolar = 0,
    bipolar = 1
};
} // namespace LanePolarity

namespace LaneDirections
{
enum Value : int
{
    forward = 0,
    back = 1,
    pingPong = 2,
    meander = 3,
    random = 4,
    stepSequence = 5
};
} // namespace LaneDirections

inline constexpr std::array<LoopLengthChoice, 26> loopLengthChoices { {
    { "1/16", 0.25, false },
    { "1/16 dotted", 0.375, false },
    { "1/16 triplet", 1.0 / 6.0, false },
    { "1/8", 0.5, false },
    { "1/8 dotted", 0.75, false },
    { "1/8 triplet", 1.0 / 3.0, false },
    { "1/4", 1.0, false },
    { "1/4 dotted", 1.5, false },
    { "1/4 triplet", 2.0 / 3.0, false },
    { "1/2", 2.0, false },
    { "1/2 dotted", 3.0, false },
    { "1/2 triplet", 4.0 / 3.0, false },
    { "1 bar", 1.0, true },
    { "1 bar dotted", 1.5, true },
    { "1 bar triplet", 2.0 / 3.0, true },
    { "2 bars", 2.0, true },
    { "2 bars dotted", 3.0, true },
    { "2 bars triplet", 4.0 / 3.0, true },
    { "3 bars", 3.0, true },
    { "4 bars", 4.0, true },
    { "5 bars", 5.0, true },
    { "6 bars", 6.0, true },
    { "7 bars", 7.0, true },
    { "8 bars", 8.0, true },
    { "12 bars", 12.0, true },
    { "16 bars", 16.0, true },
} };

inline constexpr std::array<LaneClockChoice, 7> laneClockChoices { {
    { "/8", 0.125 },
    { "/4", 0.25 },
    { "/2", 0.5 },
    { "x1", 1.0 },
    { "x2", 2.0 },
    { "x4", 4.0 },
    { "x8", 8.0 },
} };

inline constexpr std::array<LaneQuantiseChoice, 7> laneQuantiseChoices { {
    { "Off", 0.0 },
    { "1/1", 4.0 },
    { "1/2", 2.0 },
    { "1/4", 1.0 },
    { "1/8", 0.5 },
    { "1/16", 0.25 },
    { "1/32", 0.125 },
} };

inline constexpr std::array<CodedChoice, 6> laneDirectionChoices { {
    { "Fwd", LaneDirections::forward },
    { "Back", LaneDirections::back },
    { "Ping-Pong", LaneDirections::pingPong },
    { "Meander", LaneDirections::meander },
    { "Random", LaneDirections::random },
    { "Seq", LaneDirections::stepSequence },
} };

inline constexpr std::array<CodedChoice, 4> retriggerSourceChoices { {
    { "Off", RetriggerSource::off },
    { "Button", RetriggerSource::button },
    { "Transport start", RetriggerSource::transportStart },
    { "MIDI note in", RetriggerSource::midiNoteIn },
} };

inline constexpr std::array<CodedChoice, 2> retriggerModeChoices { {
    { "Restart", RetriggerMode::restart },
    { "Hold", RetriggerMode::hold },
} };

inline constexpr std::array<CodedChoice, 2> lanePolarityChoices { {
    { "Unipolar", LanePolarity::unipolar },
    { "Bipolar", LanePolarity::bipolar },
} };

inline constexpr std::array<CodedChoice, 3> laneSourceChoices { {
    { "X", static_cast<int> (LaneSource::X) },
    { "Y", static_cast<int> (LaneSource::Y) },
    { "X&Y", static_cast<int> (LaneSource::XY) },
} };

// An engine's type parameter; EngineSettings::engineModes holds the TovrelMode values.
inline constexpr std::array<CodedChoice, 2> engineTypeChoices { {
    { "Tovrel", static_cast<int> (TovrelMode::tovrel) },
    { "LFO", static_cast<int> (TovrelMode::lfo) },
} };

// What the reader's int is: the row's own value, which these tables keep equal to its index.
template <size_t size>
constexpr bool valuesAreIndices (const std::array<CodedChoice, size>& table)
{
    for (size_t i = 0; i < size; ++i)
        if (table[i].value != static_cast<int> (i))
            return false;

    return true;
}

static_assert (valuesAreIndices (laneDirectionChoices) && valuesAreIndices (retriggerSourceChoices)
               && valuesAreIndices (retriggerModeChoices) && valuesAreIndices (lanePolarityChoices)
               && valuesAreIndices (laneSourceChoices) && valuesAreIndices (engineTypeChoices));

// The names of a table's rows in order: a choice parameter's item texts and the editors' lists.
// Message thread (it builds strings).
template <size_t size, typename Row>
juce::StringArray choiceNames (const std::array<Row, size>& table)
{
    juce::StringArray names;

    for (const auto& row : table)
        names.add (row.name);

    return names;
}
