#pragma once

#include "state/CompactState.h"

#include <juce_core/juce_core.h>

#include <optional>

// What the header warns about when a Live set is too big for the plug-in to save in full: a
// title and a body, shown as the preset-files button's badge and tooltip. Message thread.
namespace LiveSaveWarning
{
struct Copy
{
    juce::String title, body;

    bool operator== (const Copy&) const = default;
};

// The warning a save report calls for, none outside Live and Max: a dropped state before dropped
// pages before gestures thinned by more than 2/127.
std::optional<Copy> fromReport (const CompactState::Report& report, bool liveOrMax);
} // namespace LiveSaveWarning
