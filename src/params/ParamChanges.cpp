/*
 * Registers one listener on each ranged parameter and turns its callbacks into a single flag.
 */
#include "ParamChanges.h"

ParamChanges::ParamChanges (juce::AudioProcessorValueTreeState& state)
    : tree (state)
{
    for (auto* parameter : tree.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ids.add (ranged->paramID);

    for (const auto& id : ids)
        tree.addParameterListener (id, this);
}

ParamChanges::~ParamChanges()
{
    // Walks the same saved IDs, so each registration made above is undone.
    for (const auto& id : ids)
        tree.removeParameterListener (id, this);
}

void ParamChanges::parameterChanged (const juce::String&, float)
{
    markChanged();
}
