#pragma once

#include "Preset.h"

#include "model/ActiveTovrelView.h"
#include "model/TovrelDrawing.h"
#include "model/TovrelMode.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The preset JSON documents: the shape document (one engine's drawing and type) that the
// clipboard, user presets and the factory list carry, and the page and bank files of the header's
// export and import. Writers cannot fail; readers are strict: they stop at the first problem with
// one message that begins with the JSON path of the bad value, and change nothing on failure.
// Stateless; message thread.
namespace PresetJson
{
inline constexpr const char* shapeFormat = "plemet-lfo-shape";
inline constexpr const char* pageFormat = "tovrelfo-page";
inline constexpr const char* bankFormat = "plemet-lfo-presets";
inline constexpr int shapeVersion = 1;
inline constexpr int fileVersion = 12; // page and bank files; versions 1 to 12 are read

// The shape document of the active engine: its gesture for a Tovrel, else its wave and grids.
// Multi-line text.
juce::String shapeToJson (const ActiveTovrelView& view);
juce::String shapeToJson (TovrelMode mode, const TovrelDrawing& drawing);
juce::var shapeToVar (TovrelMode mode, const TovrelDrawing& drawing);

// Reads a shape document into the half of drawing that it carries (the gesture, or the wave and
// grids) and sets mode; the rest of drawing is kept. On failure neither changes. Text larger than
// SafeJson::documentLimits allows, or nested deeper, is refused as holding no shape.
juce::Result shapeFromJson (const juce::String& text, TovrelDrawing& drawing, TovrelMode& mode);

// The page object of a page: both halves of every drawing, equal drawings written as the index of
// the first equal one, the four sequences and the parameter map.
juce::var presetToVar (const Preset& page);

// Whole files, version 12, multi-line: a page file of one page, a bank file of eight slots
// (null for an empty page).
juce::String pageFileToJson (const Preset& page);
juce::String bankFileToJson (const PresetSlots& pages);

// What an import yields.
struct ImportedFile
{
    bool singlePage = false;
    PresetSlots pages; // a bank's pages 1 to 8; all empty for a page file
    Preset page;       // a page file's page; for a bank the blank page with no parameters

    bool operator== (const ImportedFile&) const = default;
};

// Reads a page or bank file of any version from 1 to 12, repairing older pages to today's
// layout. tree is only looked in for parameter IDs and ranges. On success out is replaced whole;
// on failure it is untouched. Text larger than SafeJson::fileLimits allows is refused unparsed.
juce::Result fileFromJson (const juce::String& text, const juce::AudioProcessorValueTreeState& tree, ImportedFile& out);

// Ok when a file of that many bytes may be read for fileFromJson; else the message fileFromJson
// gives for text that large, so a file too big is refused before it is loaded.
juce::Result checkFileSize (juce::int64 bytes);
} // namespace PresetJson
