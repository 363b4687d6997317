#pragma once

#include "params/Params.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A processor that does nothing but hold a parameter tree, built from the plug-in's layout unless
// a test gives another, so parameter tests need no plug-in. Message thread (the tree's timer uses
// the test binary's message manager).
class ParamTestProcessor final : public juce::AudioProcessor
{
public:
    explicit ParamTestProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout = Params::createParameterLayout())
        : juce::AudioProcessor (BusesProperties())
        , parameters (*this, nullptr, "PlemetLFO", std::move (layout))
    {
    }

    const juce::String getName() const override { return "ParamTest"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState parameters;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamTestProcessor)
};
