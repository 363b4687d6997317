#pragma once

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

struct LaneDirectionChoice
{
    const char* name;
    int value;
};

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

inline constexpr std::array<LaneDirectionChoice, 6> laneDirectionChoices { {
    { "Fwd", 0 },
    { "Back", 1 },
    { "Ping-Pong", 2 },
    { "Meander", 3 },
    { "Random", 4 },
    { "Seq", 5 },
} };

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
