#include "TriggerNotes.h"

#include <algorithm>
#include <cstdint>

namespace TriggerNotes
{
namespace
{
// Big enough that no longer number can name a note, small enough that adding a digit cannot overflow.
constexpr std::int64_t numberLimit = 1000000;

bool isDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}

// Reads the digits from p to the end, giving nothing if another character comes or none does.
// Stops counting once the value passes numberLimit, so a long text can neither overflow nor
// wrap round into range.
std::optional<std::int64_t> readDigits (juce::String::CharPointerType p)
{
    std::int64_t value = 0;
    auto any = false;

    for (; ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (! isDigit (c))
            return std::nullopt;

        any = true;

        if (value <= numberLimit)
            value = value * 10 + (c - '0');
    }

    if (! any)
        return std::nullopt;

    return value;
}

std::optional<int> noteInRange (std::int64_t note)
{
    if (note < 0 || note > 127)
        return std::nullopt;

    return static_cast<int> (note);
}
} // namespace

juce::String toText (int note)
{
    if (note == anyNote)
        return "Any";

    static constexpr const char* names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    const auto n = std::clamp (note, 0, 127);
    return juce::String (names[n % 12]) + juce::String (n / 12 - 2);
}

std::optional<int> fromText (const juce::String& text)
{
    const auto t = text.removeCharacters (" ");

    if (t.equalsIgnoreCase ("any"))
        return anyNote;

    if (t.isEmpty())
        return std::nullopt;

    auto p = t.getCharPointer();

    if (isDigit (*p))
    {
        if (const auto number = readDigits (p))
            return noteInRange (*number);

        return std::nullopt;
    }

    static constexpr int semitones[] = { 9, 11, 0, 2, 4, 5, 7 }; // A B C D E F G
    const auto letter = juce::CharacterFunctions::toUpperCase (*p);

    if (letter < 'A' || letter > 'G')
        return std::nullopt;

    auto semitone = semitones[letter - 'A'];
    ++p;

    if (*p == '#')
    {
        ++semitone;
        ++p;
    }
    else if (*p == 'b')
    {
        --semitone;
        ++p;
    }

    // The octave: an optional minus sign and at least one digit, nothing else.
    auto negative = false;

    if (*p == '-')
    {
        negative = true;
        ++p;
    }

    const auto octave = readDigits (p);

    if (! octave)
        return std::nullopt;

    const auto o = negative ? -*octave : *octave;
    return noteInRange (24 + 12 * o + semitone);
}
} // namespace TriggerNotes
