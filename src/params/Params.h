#pragma once

#include "EngineSettings.h"
#include "ParamChoices.h"
#include "ParamIDs.h"
#include "model/TovrelMode.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

// The host parameters: the layout of the 108 parameters, the tests that tell which of them a
// preset stores or a restore drops or converts, the engine-type store the editing controller
// uses, and the reader that turns their raw values into EngineSettings. The processor builds the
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

// The type engine 0..3 starts with in a fresh instance and after Init: LFO, Tovrel, LFO, Tovrel.
// Pure; any thread.
TovrelMode startingTovrelMode (int engine) noexcept;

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

// Pointers to the raw (plain, un-normalised) values of the parameters the engine and the views
// use, looked up once from the processor's tree. read() only loads atomics, so the audio thread
// (once per block) and the message thread (editors) may call it at the same time.
class Reader final
{
public:
    struct LanePointers
    {
        const std::atomic<float>* enable = nullptr;
        const std::atomic<float>* source = nullptr;
        const std::atomic<float>* channel = nullptr;
        const std::atomic<float>* cc = nullptr;
        const std::atomic<float>* min = nullptr;
        const std::atomic<float>* max = nullptr;
        const std::atomic<float>* amount = nullptr;
        const std::atomic<float>* delay = nullptr;
        const std::atomic<float>* polarity = nullptr;
        const std::atomic<float>* invert = nullptr;
        const std::atomic<float>* smooth = nullptr;
        const std::atomic<float>* clock = nullptr;
        const std::atomic<float>* phase = nullptr;
        const std::atomic<float>* quantise = nullptr;
        const std::atomic<float>* direction = nullptr;
        const std::atomic<float>* tovrel = nullptr;
        const std::atomic<float>* splitCc = nullptr;
    };

    struct EnginePointers
    {
        const std::atomic<float>* mode = nullptr;
        const std::atomic<float>* loopStart = nullptr;
        const std::atomic<float>* loopEnd = nullptr;
        const std::atomic<float>* trigNote = nullptr;
    };

    // Message thread. The tree must outlive the reader and hold the layout above; a parameter it
    // lacks (or a null pointer handed to readLane) reads as 0, clamped like any other value.
    explicit Reader (juce::AudioProcessorValueTreeState& state);

    // The raw values read() converts, loaded once: a caller that keeps the last ones converts
    // again only when a value changed. Plain floats without padding, compared bit for bit.
    struct RawLane
    {
        float enable, source, channel, cc, min, max, amount, delay, polarity, invert, smooth, clock, phase,
            quantise, direction, tovrel, splitCc;
    };

    struct RawEngine
    {
        float mode, loopStart, loopEnd, trigNote;
    };

    struct RawValues
    {
        float timing, rate, loopLength, swingAmount, swingGrid, retriggerSource, retriggerMode, retrigger, drift;
        std::array<RawLane, EngineSettings::numLanes> lanes;
        std::array<RawEngine, EngineSettings::numEngines> engines;
    };

    // Fills every field but audibleMask. No allocation, no lookup by ID; any thread.
    EngineSettings read() const noexcept;
    EngineSettings::Lane readLane (const LanePointers& lane) const noexcept;

    // read() in two steps: the loads, then the conversion, which depends on nothing else.
    RawValues readRaw() const noexcept;
    static EngineSettings convert (const RawValues& raw) noexcept;
    static EngineSettings::Lane convertLane (const RawLane& lane) noexcept;

private:
    const std::atomic<float>* timing = nullptr;
    const std::atomic<float>* rate = nullptr;
    const std::atomic<float>* loopLength = nullptr;
    const std::atomic<float>* swingAmount = nullptr;
    const std::atomic<float>* swingGrid = nullptr;
    const std::atomic<float>* retriggerSource = nullptr;
    const std::atomic<float>* retriggerMode = nullptr;
    const std::atomic<float>* retrigger = nullptr;
    const std::atomic<float>* drift = nullptr;
    std::array<LanePointers, EngineSettings::numLanes> lanes {};
    std::array<EnginePointers, EngineSettings::numEngines> engines {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Reader)
};
} // namespace Params
