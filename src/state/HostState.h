#pragma once

#include "CompactSessionCache.h"
#include "StateTree.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <memory>
#include <optional>

class PresetActions;
class SlotEditQueue;
class TovrelController;

// The host's save and restore of the whole plug-in state: the framework's binary XML of the state
// tree in most hosts, the compact blob inside Live or Max, and a restore that accepts both forms,
// migrates older trees, reads them leniently, repairs parameter values and replaces the
// parameters, the drawings, the pages and the masks. Bytes that match neither form, or fail to
// decode, change nothing. Called by the processor's getStateInformation and setStateInformation;
// message thread.
namespace HostState
{
// "VC2!" read as a little-endian 32-bit number.
inline constexpr std::uint32_t binaryXmlMagic = 0x21324356;

// What a save reads and a restore replaces; the processor's members.
struct Session
{
    juce::AudioProcessorValueTreeState& parameters;
    TovrelController& controller;
    PresetActions& presets; // its page bank
    SlotEditQueue& slotEdits;
};

// The binary XML form, replacing what the block held: the magic, the length (total size minus
// 9), the XML on a single line, a zero byte.
void writeBinaryXml (const juce::XmlElement& xml, juce::MemoryBlock& destination);

// The state element in stored bytes of either form, or null when they are neither or do not
// decode. The XML text of the binary form is checked as strictly as the blob's (SafeXml: strict
// UTF-8, simple entities, no control characters, well formed and of bounded nesting) before the
// framework's parser sees it.
std::unique_ptr<juce::XmlElement> readStoredXml (const void* data, size_t size);

// What a migrated "PlemetLFOState" tree yields: the first parameter tree of the given type, the
// drawings, pages with an index 0..7 (a later Slot of the same index wins), the active page when
// stored, the active engine clamped to 0..3 and the masks cut to 4 bits.
StateTree::Contents readContents (const juce::ValueTree& root, const juce::Identifier& parameterTreeType);

// Reading, migrating and reading the contents: nothing when the bytes are not accepted.
std::optional<StateTree::Contents> decode (const void* data, size_t size, const juce::Identifier& parameterTreeType);

// A copy of a stored parameter tree's properties and "PARAM" children (their properties only) in
// which every known parameter's value is finite and in its range (a non-finite one takes the
// default) and each engine type without a value takes the default, so it does not keep the type
// it had before the load.
juce::ValueTree repairParameters (const juce::ValueTree& stored, juce::AudioProcessorValueTreeState& parameters);

// The stored active page (-1 when outside 0..7); else the first page holding the restored
// drawings and sequences; else the first empty page; else -1.
int chooseActivePage (const StateTree::Contents& contents);

// The current setup as the compact cache compares it, with a copy of the parameter state.
CompactSessionCache::Inputs gatherInputs (const Session& session);

void saveBinaryXml (const Session& session, juce::MemoryBlock& destination);
void saveCompact (const Session& session, CompactSessionCache& cache, juce::MemoryBlock& destination);

// Applies accepted contents: parameters, device-link resets, pages, drawings, engine and masks.
void apply (const Session& session, StateTree::Contents contents);

// True when the bytes were accepted and applied; false leaves everything as it was.
bool restore (const Session& session, const void* data, int sizeInBytes);
} // namespace HostState
