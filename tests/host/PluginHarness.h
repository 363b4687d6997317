#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

// Loads the built tovreLFO bundle through the framework's VST3 hosting and runs blocks on it, as a
// host does. Message thread; each test owns its instances.
namespace PluginHarness
{
juce::File bundle();

// The description the bundle reports; fails the test when the bundle cannot be scanned.
juce::PluginDescription describe();

std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 480);

// A host transport that tests set before each block.
class PlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }

    PositionInfo info;
};

// Runs one block of numSamples with the given input events and returns what the plug-in wrote.
juce::MidiBuffer run (juce::AudioPluginInstance& plugin, const juce::MidiBuffer& input, int numSamples);

// Runs `blocks` blocks of blockSize samples with no input, offsetting each block's events by its
// start, so the result reads as one stream. The play head, when given, advances with the blocks.
juce::MidiBuffer runStream (juce::AudioPluginInstance& plugin, int blocks, int blockSize,
                            PlayHead* playHead = nullptr, double sampleRate = 48000.0);
} // namespace PluginHarness
