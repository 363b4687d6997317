// The processor's editor is made here, apart from the processor's own file, which needs no header
// of the editor. Until the plug-in's own editor exists, the framework's generic editor lists the
// parameters.
#include "PluginProcessor.h"

juce::AudioProcessorEditor* TovrelLfoProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
