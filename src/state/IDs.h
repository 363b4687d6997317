/*
 * Gives the state's readers and writers one shared spelling of every key, so a mistyped name fails
 * to compile instead of silently finding nothing in a tree. A constant's C++ name and its text
 * need not agree, and the text is what a saved state holds: constants can be renamed freely, their
 * strings cannot.
 */
#pragma once

#include <juce_core/juce_core.h>

// The node types and property names of the saved state tree. Exact and case-sensitive: saved
// states depend on them. Created once at start-up; read on any thread.
namespace IDs
{
inline const juce::Identifier root { "PlemetLFOState" };
inline const juce::Identifier stateVersion { "stateVersion" };
// The text, not the constant's name, has to match the node in a saved state.
inline const juce::Identifier tovrel { "Plemet" };
inline const juce::Identifier mode { "mode" };
inline const juce::Identifier gesture { "Gesture" };
inline const juce::Identifier x { "x" };
inline const juce::Identifier y { "y" };
inline const juce::Identifier strokeStarts { "strokeStarts" };
inline const juce::Identifier wave { "Wave" };
inline const juce::Identifier point { "Point" };
inline const juce::Identifier t { "t" };
inline const juce::Identifier v { "v" };
inline const juce::Identifier c { "c" };
inline const juce::Identifier sequences { "Sequences" };
inline const juce::Identifier sequence { "Sequence" };
inline const juce::Identifier lane { "lane" };
inline const juce::Identifier steps { "steps" };
inline const juce::Identifier step { "Step" };
inline const juce::Identifier order { "order" };
inline const juce::Identifier quantise { "quantise" };
inline const juce::Identifier glide { "glide" };
inline const juce::Identifier clock { "clock" };
inline const juce::Identifier trigQuantise { "trigQuantise" };
inline const juce::Identifier presets { "Presets" };
inline const juce::Identifier slot { "Slot" };
inline const juce::Identifier index { "index" };
inline const juce::Identifier activePage { "activePage" };
inline const juce::Identifier params { "Params" };
// A node type, distinct from the lower-case `lane` property above, because identifiers compare
// case-sensitively.
inline const juce::Identifier tovrelDrawing { "Lane" };
inline const juce::Identifier gridX { "gridX" };
inline const juce::Identifier gridY { "gridY" };
inline const juce::Identifier sameAs { "sameAs" };
inline const juce::Identifier activeTovrel { "activeLane" };
inline const juce::Identifier tovrelOff { "tovrelOff" };
inline const juce::Identifier tovrelSolo { "tovrelSolo" };
inline const juce::Identifier tovrelHidden { "tovrelHidden" };

// The framework's parameter-tree form.
inline const juce::Identifier param { "PARAM" };
// The value tree state looks up its children by these literal names, so they follow the framework.
inline const juce::Identifier paramId { "id" };
inline const juce::Identifier paramValue { "value" };

// A compile-time constant, unlike the identifiers, so it needs no start-up initialisation.
inline constexpr int currentStateVersion = 13;
} // namespace IDs
