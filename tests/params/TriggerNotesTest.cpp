/*
 * Pins the conversion between note numbers and their text in both directions through tables of
 * cases, then loops over the whole range to show that the two functions undo each other. Number to
 * text always gives a name, pulling stray values to the nearest end, while text to number refuses
 * what it can't read by returning nullopt.
 */
#include "params/TriggerNotes.h"

#include <gtest/gtest.h>

TEST (TriggerNotes, NamesNotesWithMiddleCAsC3)
{
    struct Row
    {
        int note;
        const char* text;
    };

    // The octave is note / 12 - 2: 61 is 5 * 12 + 1, so C# in octave 3. Of the negative numbers
    // here -1 alone reads "Any"; -5 is pulled up to 0 and 200 down to 127.
    const Row rows[] = {
        { -1, "Any" },
        { 60, "C3" },
        { 61, "C#3" },
        { 0, "C-2" },
        { 11, "B-2" },
        { 12, "C-1" },
        { 23, "B-1" },
        { 24, "C0" },
        { 127, "G8" },
        { 200, "G8" },
        { -5, "C-2" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.note);
        EXPECT_EQ (TriggerNotes::toText (row.note), juce::String (row.text));
    }
}

TEST (TriggerNotes, ReadsNamesNumbersAndAny)
{
    struct Row
    {
        const char* text;
        std::optional<int> note;
    };

    // Spaces are dropped even between digits. A name counts as semitone + 12 * (octave + 2), so
    // "e4" is 4 + 72 = 76. Range is checked after the accidental: "Cb-1" is 12 - 1 = 11, but "G#8"
    // is 128 and refused.
    const Row rows[] = {
        { " c 3 ", 60 },
        { "Db3", 61 },
        { "DB3", std::nullopt }, // only a lower-case b flattens
        { "C-2", 0 },
        { "C#-2", 1 },
        { "G8", 127 },
        { "G#8", std::nullopt },
        { "127", 127 },
        { "128", std::nullopt },
        { "0", 0 },
        { "0060", 60 },
        { " 1 2 7 ", 127 },
        { "ANY", -1 },
        { "aNy", -1 },
        { "C", std::nullopt },
        { "C#", std::nullopt },
        { "", std::nullopt },
        { "   ", std::nullopt },
        { "H3", std::nullopt },
        { "-1", std::nullopt },
        { "12a", std::nullopt },
        { "C3x", std::nullopt },
        { "Cb-1", 11 },
        { "B#8", std::nullopt }, // 132
        { "Cb-2", std::nullopt }, // -1 is not "Any" when it comes from a name
        { "C-3", std::nullopt },
        { "e4", 76 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        EXPECT_EQ (TriggerNotes::fromText (row.text), row.note);
    }
}

// A host can hand any text to a parameter; long numbers must be refused, not wrapped into range.
TEST (TriggerNotes, RefusesLongNumbersWithoutOverflow)
{
    const char* texts[] = {
        "4294967356", // 2^32 + 60
        "4294967296",
        "18446744073709551676", // 2^64 + 60
        "99999999999999999999999999999999999999",
        "C357913941", // 12 x octave + 24 wraps a 32-bit int round to 60
        "C1431655765",
        "C-99999999999999999999",
        "C99999999999999999999",
        "C3-", // a minus only leads the octave
        "C--2",
        "C-",
        "C3-3",
    };

    for (const auto* text : texts)
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (TriggerNotes::fromText (text), std::nullopt);
    }
}

TEST (TriggerNotes, TextAndNoteRoundTrip)
{
    // Starts at -1 so that "Any" has to survive the round trip too.
    for (int note = -1; note <= 127; ++note)
    {
        SCOPED_TRACE (note);
        EXPECT_EQ (TriggerNotes::fromText (TriggerNotes::toText (note)), note);
    }
}
