// The processor's editor is made here, on the UI side, so that engine code includes no UI header.
// Until the plug-in's own editor exists, the framework's generic editor lists the parameters.
#include "engine/PluginProcessor.h"

juce::AudioProcessorEditor* TovrelLfoProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
