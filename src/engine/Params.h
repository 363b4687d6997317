#pragma once

#include "ParamChoices.h"
#include "ParamIDs.h"
#include "model/TovrelMode.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>

// The host parameters: the layout of the 108 parameters, the tests that tell which of them a
// preset stores or a restore drops or converts, and the engine-type store the editing controller
// uses. The processor builds the
// tree from the layout on the message thread; each function says who else calls it.
namespace Params
{
// All parameters in the order the host sees them. Message thread, once per processor.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// False for the switches that carry transient requests (retrigger, the device link's switches,
// slot edits, the skin report), true for every other ID. Pure; any thread.
bool isPresetParam (const juce::String& id);

// The removed parameters that a restore drops. Pure; any thread.
bool isRetiredParam (const juce::String& id);

// The IDs of the older layout that a restore converts. Pure; any thread.
bool isLegacyParam (const juce::String& id);

// The split CC's texts: -1 is "Off". Text that is not a plain run of digits gives -1 (off), and
// digits above 127, however many, give 127.
juce::String splitCcText (int value, int maximumLength);
int splitCcFromText (const juce::String& text);

// The editing controller's way to the engine types, which live in the four `mode` parameters.
// The getter reads an atomic and may run on any thread; the setter runs on the message thread.
// Both answer Tovrel, or do nothing, for a missing parameter or an engine outside 0..3.
struct TovrelModeStore
{
    std::function<TovrelMode (int engine)> getter;
    std::function<void (int engine, TovrelMode mode)> setter;
};

// Looks the four parameters up once; the tree must outlive the store's functions.
TovrelModeStore tovrelModeStore (juce::AudioProcessorValueTreeState& state);
} // namespace Params
