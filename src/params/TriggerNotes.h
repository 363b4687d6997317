#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Texts of the engines' trigger notes: -1 is "Any", 0..127 are sharp note names with middle C
// (60) as "C3". Used by the trigger-note parameters and the play card; message thread (the host
// may also ask a parameter for its text from other threads). Pure functions.
namespace TriggerNotes
{
constexpr int anyNote = -1;

// "Any" for -1; any other value is clamped to 0..127 and named, e.g. 61 is "C#3".
juce::String toText (int note);

// -1 for "any" in any case, a note number 0..127 for a number or a note name (spaces are
// ignored, "b" flattens, "#" sharpens), nothing for anything else or for a note out of range.
std::optional<int> fromText (const juce::String& text);
} // namespace TriggerNotes
