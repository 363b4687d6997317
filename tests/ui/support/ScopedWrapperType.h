#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Makes the code under test run as if the framework's plug-in wrapper of the given format had
// loaded it (the wrapper sets this type at start-up), and restores the previous type afterwards.
class ScopedWrapperType final
{
public:
    explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type)
        : previous (juce::PluginHostType::jucePlugInClientCurrentWrapperType)
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
    }

    ~ScopedWrapperType() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous; }

    ScopedWrapperType (const ScopedWrapperType&) = delete;
    ScopedWrapperType& operator= (const ScopedWrapperType&) = delete;

private:
    juce::AudioProcessor::WrapperType previous;
};
