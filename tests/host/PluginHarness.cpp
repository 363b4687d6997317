/*
 * Scans the VST3 bundle named at build time, creates an instance from the first description found,
 * and feeds it blocks. A description goes from describe to load, which prepares the instance, and
 * runStream calls run once per block. Problems are recorded as test failures and an empty result
 * is returned, so callers must check load for null.
 */
#include "PluginHarness.h"

#include <gtest/gtest.h>

namespace PluginHarness
{
juce::File bundle() { return juce::File (TOVREL_VST3_BUNDLE); }

juce::PluginDescription describe()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle().getFullPathName());

    if (types.isEmpty())
    {
        ADD_FAILURE() << "no plug-in found in " << bundle().getFullPathName();
        return {};
    }

    // Returns a copy, since the array deletes its descriptions when it goes out of scope.
    return *types.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (describe(), sampleRate, blockSize, error);

    if (instance == nullptr)
    {
        ADD_FAILURE() << "could not load the plug-in: " << error;
        return {};
    }

    instance->enableAllBuses();
    instance->prepareToPlay (sampleRate, blockSize);
    return instance;
}

juce::MidiBuffer run (juce::AudioPluginInstance& plugin, const juce::MidiBuffer& input, int numSamples)
{
    // With no output channels the buffer still gets one silent channel.
    juce::AudioBuffer<float> audio (juce::jmax (1, plugin.getTotalNumOutputChannels()), numSamples);
    audio.clear();
    // processBlock replaces the events in place, so it works on a copy of the caller's input.
    juce::MidiBuffer midi (input);
    plugin.processBlock (audio, midi);
    return midi;
}

juce::MidiBuffer runStream (juce::AudioPluginInstance& plugin, int blocks, int blockSize,
                            PlayHead* playHead, double sampleRate)
{
    juce::MidiBuffer stream;

    if (playHead != nullptr)
        plugin.setPlayHead (playHead);

    for (int b = 0; b < blocks; ++b)
    {
        const auto out = run (plugin, {}, blockSize);
        stream.addEvents (out, 0, blockSize, b * blockSize);

        // Advancing after the block lets the first one run at the position the test set. At 480
        // samples, 48000 Hz and 120 bpm each block adds 0.01 s and 0.02 quarter notes.
        if (playHead != nullptr)
        {
            auto& info = playHead->info;
            const auto seconds = blockSize / sampleRate;
            info.setTimeInSamples (info.getTimeInSamples().orFallback (0) + blockSize);
            info.setTimeInSeconds (info.getTimeInSeconds().orFallback (0.0) + seconds);

            if (auto ppq = info.getPpqPosition(); ppq.hasValue())
                info.setPpqPosition (*ppq + seconds * info.getBpm().orFallback (120.0) / 60.0);
        }
    }

    if (playHead != nullptr)
        plugin.setPlayHead (nullptr);

    return stream;
}
} // namespace PluginHarness
