#pragma once

#include "Preset.h"

#include "model/TovrelAudibility.h"
#include "model/TovrelState.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// The saved plug-in state as a value tree: its layout, the writers and lenient readers of the
// drawing model and the page bank, and the text codings of the drawing arrays. Message thread,
// or the thread of the host's state calls.
namespace StateTree
{
using ParamMap = std::map<juce::String, float>;

// What a loaded tree yields.
struct Contents
{
    juce::ValueTree params; // invalid when the tree had none
    TovrelState state;
    PresetSlots pages;
    std::optional<int> activePage;
    int activeEngine = 0;
    std::uint8_t offMask = 0, soloMask = 0, hiddenMask = 0;
};

// The root "PlemetLFOState" tree of the current version, with a deep copy of the parameters.
juce::ValueTree build (const juce::ValueTree& parameters, const TovrelState& state, const PresetSlots& pages,
                       int activePage, int activeEngine, TovrelAudibility audibility, std::uint8_t hiddenMask);

// A "Plemet" node: four engines' drawings (equal ones written once, as "sameAs") and sequences.
juce::ValueTree tovrelToTree (const TovrelState& state);

// Lenient readers: missing values take their defaults, bad ones are clamped or replaced.
TovrelState tovrelFromTree (const juce::ValueTree& node);
GestureData gestureFromTree (const juce::ValueTree& node);
WaveShape waveFromTree (const juce::ValueTree& node);
ParamMap paramsFromTree (const juce::ValueTree& node);

// Parameter children of the framework's parameter-tree form ("PARAM" with "id" and "value").
juce::ValueTree findParamChild (const juce::ValueTree& parameters, const juce::String& id);
void setParamChild (juce::ValueTree& parameters, const juce::String& id, float value);
ParamMap liveParamValues (const juce::ValueTree& parameters);

// Applies a map rule to the main parameters and to every stored page's parameters.
void migrateParamsEverywhere (juce::ValueTree& root, const juce::Identifier& parameterTreeType,
                              const std::function<void (ParamMap&)>& rule);

// Rewrites the "Plemet" child of a node (the root or a page's "Slot") to engines of their own.
void migrateContextToTovrels (juce::ValueTree& node, ParamMap& params);

// The drawings an empty page shows: no samples and no breakpoints, gridX 16, default sequences.
TovrelState blankPageState();

// An empty page: blankPageState's drawings and sequences and no parameters.
Preset blankPage();

// Brings a tree of any earlier version (or a bare parameter tree) to the current version, then
// removes retired parameters and fills what every page now holds. Edits the given nodes.
juce::ValueTree migrate (juce::ValueTree tree, const juce::Identifier& parameterTreeType);

// Float-array coding: 4-byte little-endian IEEE-754 floats, standard Base64. Empty gives "".
juce::String encodeFloats (const std::vector<float>& values);

// Standard Base64 of bytes (the stroke-start flag coding).
juce::String encodeBytes (const void* data, size_t size);

// Standard Base64 decoding of the whole text; empty when any character is outside the alphabet
// and the padding, or the text ends inside a group (never partial bytes).
juce::MemoryBlock decodeBase64 (const juce::String& text);

// At most 60000 values; NaN and infinities become 0.5, the rest is clamped to 0..1.
std::vector<float> decodeUnitFloats (const juce::String& text);
} // namespace StateTree
