#pragma once

#include <juce_core/juce_core.h>

// The system's general pasteboard as the editor's clipboards use it: a plain-text entry that any
// program can read, and beside it a private marker entry that tells a tovreLFO which of its own
// kinds of content the text holds, so a paste button can light up without parsing the text. The
// header's drawing clipboard and the gesture pad's selection clipboard each write their own marker.
//
// On macOS the marker is a pasteboard type of its own, seen by every process. Elsewhere the system
// clipboard carries only text, so the marker is kept in this process and holds only while the
// clipboard still holds the text written with it. Tests switch to an in-memory pasteboard that
// no other program can touch. Message thread.
namespace Pasteboard
{
// The marker of a whole drawing (the header's copy button) and of a gesture selection (the pad).
inline constexpr const char* drawingMarker = "com.zarovadsp.tovrelfo.drawing";
inline constexpr const char* selectionMarker = "com.zarovadsp.tovrelfo.gesture-selection";

// Clears the pasteboard, then writes `text` as its plain text and the marker beside it.
void writeText (const juce::String& text, const juce::String& marker);

// The plain text, whoever wrote it; empty when there is none.
juce::String readText();

// True while the marker entry is on the pasteboard: nothing has replaced what was written with it.
bool hasMarker (const juce::String& marker);

// Tests only: true makes every call above use a pasteboard in memory, empty at first; false goes
// back to the system's.
void useMemoryForTests (bool memory);

// Tests only: what another program's copy leaves on the in-memory pasteboard, text and no marker.
void writeForeignTextForTests (const juce::String& text);

// The macOS general pasteboard (Pasteboard.mm); the calls above reach it when not in memory.
namespace mac
{
void writeText (const juce::String& text, const juce::String& marker);
juce::String readText();
bool hasMarker (const juce::String& marker);
} // namespace mac
} // namespace Pasteboard
