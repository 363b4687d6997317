#pragma once

#include "FactoryLibrary.h"

#include "model/TovrelDrawing.h"
#include "model/TovrelMode.h"

#include <juce_core/juce_core.h>

#include <vector>

// The user's own presets: one "tovrelfo-user-preset" file per preset in the "User Presets" folder.
// Cleans names and descriptions, maps a name to its file, writes the document and reads the
// folder into entries of the same type as the factory list. The header bar calls it; message
// thread. Nothing is cached: every read lists the folder anew.
namespace UserPresets
{
inline constexpr const char* format = "tovrelfo-user-preset";
inline constexpr int version = 1;
inline constexpr int maxNameLength = 40;
inline constexpr int maxDescriptionLength = 120;

// Spaces closed up, then cut to 40 characters and trimmed; tabs inside are kept.
juce::String cleanName (const juce::String& text);

// Line breaks and tabs become spaces, spaces closed up, then cut to 120 characters and trimmed.
juce::String cleanDescription (const juce::String& text);

// The cleaned name with the characters a file name cannot hold removed, followed by ".json", in
// folder. A name that would leave no file name of its own (nothing but spaces left, or a hidden
// name that starts with ".") gives juce::File() instead; hasFileName tells callers beforehand.
juce::File fileFor (const juce::File& folder, const juce::String& name);
bool hasFileName (const juce::String& name);

// The document of one preset, on one line: the cleaned name, the cleaned description when it is
// not empty, and the shape document of the drawing's half that mode plays.
juce::String toJson (const juce::String& name, const juce::String& description, TovrelMode mode,
                     const TovrelDrawing& drawing);

// Every readable preset file directly in folder, sorted by name in natural order (digits by
// value). Files that do not read, and files larger than a preset document can be, are skipped
// without a word; a missing folder gives none.
std::vector<FactoryLibrary::Preset> read (const juce::File& folder);
} // namespace UserPresets
