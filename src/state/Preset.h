#pragma once

#include "model/LaneSequence.h"
#include "model/TovrelDrawing.h"

#include <juce_core/juce_core.h>

#include <array>
#include <map>
#include <optional>

// One page: a whole setup of the four engines with the preset parameters (ID to plain value,
// ordered by ID, only IDs that presets hold). A plain value; message thread.
struct Preset
{
    std::array<TovrelDrawing, 4> drawings;
    std::array<LaneSequence, 4> sequences;
    std::map<juce::String, float> params;

    // Exact: floats compare by value, so a NaN never equals anything.
    bool operator== (const Preset&) const = default;
};

// The eight pages of the bank; an empty optional is a page that holds nothing.
using PresetSlots = std::array<std::optional<Preset>, 8>;
