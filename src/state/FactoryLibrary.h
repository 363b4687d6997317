#pragma once

#include "model/TovrelMode.h"

#include <juce_core/juce_core.h>

#include <vector>

// The factory presets compiled into the program, and the entry type that user presets share: one
// engine's drawing with a name, loaded into the active engine from the presets menu. The list is
// read once from the embedded "tovrelfo-factory" document and kept for the life of the program.
// Message thread (the first call may come from any thread; it is built exactly once).
namespace FactoryLibrary
{
inline constexpr const char* format = "tovrelfo-factory";
inline constexpr int version = 1;

struct Preset
{
    juce::String name;     // never empty
    juce::String section;  // "Tovrels" or "LFOs"
    juce::String category; // the factory category, or "User"
    juce::String hint;     // one line; may be empty for a user preset
    TovrelMode mode = TovrelMode::tovrel;
    juce::String shape;    // the shape document as one-line JSON, read again on every load

    bool operator== (const Preset&) const = default;
};

// The factory list in document order.
const std::vector<Preset>& presets();

// The entries of a factory document, as presets() reads the embedded one: a document that does
// not parse or has the wrong format or version gives none, an element with an empty name or a
// shape that does not read is left out.
std::vector<Preset> read (const juce::String& text);
} // namespace FactoryLibrary
