#pragma once

#include <juce_core/juce_core.h>

// What the header warns about when a Live set is too big for the plug-in to save in full: a
// title and a body, shown as the preset-files button's badge and tooltip. Message thread.
namespace LiveSaveWarning
{
struct Copy
{
    juce::String title, body;

    bool operator== (const Copy&) const = default;
};
} // namespace LiveSaveWarning
