#pragma once

#include "CompactState.h"
#include "Preset.h"

#include "model/LaneSequence.h"
#include "model/TovrelDrawing.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <cstdint>
#include <optional>

// The last compact blob handed to Ableton Live or Max, with the inputs it was made from and the
// encoder's size report, so that a save with nothing changed costs only a comparison (Live saves
// often, and encoding a full state means thinning and compressing it up to twenty times).
// Owned by the processor (compactCache); written by its state save, the report read by the
// header bar's save-size warning; message thread only.
class CompactSessionCache final
{
public:
    // What one compact save is made from. `params` is a copy of the parameter state; the cache
    // keeps a deep copy of its own, never a tree that something else can still change.
    struct Inputs
    {
        juce::ValueTree params;
        std::array<TovrelDrawing, 4> drawings;
        std::array<LaneSequence, 4> sequences;
        PresetSlots pages;
        int activePage = -1;
        int activeTovrel = 0;
        std::uint8_t offMask = 0, soloMask = 0, hiddenMask = 0;

        // The reuse test, cheapest fields first; the parameter trees are equal when they are the
        // same tree or both exist and are equivalent (types, properties, children in order).
        bool matches (const Inputs& other) const;
    };

    CompactSessionCache() = default;

    // The blob for these inputs: the cached one while they match the last encoded inputs (the
    // report stays), else a new one whose blob, report and inputs replace the cached ones.
    const juce::MemoryBlock& blobFor (const Inputs& current);

    const std::optional<Inputs>& getInputs() const noexcept { return inputs; }
    const juce::MemoryBlock& getBlob() const noexcept { return blob; }
    const CompactState::Report& getReport() const noexcept { return report; }

    // How many blobs were encoded (tests tell a reuse from a new encoding).
    int getEncodeCount() const noexcept { return encodeCount; }

private:
    std::optional<Inputs> inputs;
    juce::MemoryBlock blob;
    CompactState::Report report;
    int encodeCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactSessionCache)
};
