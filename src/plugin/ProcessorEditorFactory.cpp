// The processor's editor is made here, apart from the processor's own file, which needs no header
// of the editor.
#include "PluginProcessor.h"

#include "ui/editor/PluginEditor.h"

juce::AudioProcessorEditor* TovrelLfoProcessor::createEditor() { return new PluginEditor (*this, *this); }
