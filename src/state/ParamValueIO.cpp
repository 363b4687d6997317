/*
 * Moves preset parameters between the processor and a map of plain values keyed by ID. Capturing
 * and comparing share the same filter and the same conversion from normalised values, so a freshly
 * captured map matches until something moves. The comparison without a snapshot takes one through
 * readNormalised and hands it to the other overload.
 */
#include "ParamValueIO.h"

#include "params/Params.h"

namespace ParamValueIO
{
std::map<juce::String, float> capture (const juce::AudioProcessorValueTreeState& tree)
{
    std::map<juce::String, float> values;

    for (auto* p : tree.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (Params::isPresetParam (ranged->getParameterID()))
                values[ranged->getParameterID()] = ranged->convertFrom0to1 (ranged->getValue());

    return values;
}

bool differsFrom (const juce::AudioProcessorValueTreeState& tree, const std::map<juce::String, float>& values)
{
    std::vector<float> normalised;
    readNormalised (tree, normalised);
    return differsFrom (tree, normalised, values);
}

void readNormalised (const juce::AudioProcessorValueTreeState& tree, std::vector<float>& into)
{
    const auto& parameters = tree.processor.getParameters();
    into.resize ((size_t) parameters.size());

    for (int i = 0; i < parameters.size(); ++i)
        into[(size_t) i] = parameters.getUnchecked (i)->getValue();
}

bool differsFrom (const juce::AudioProcessorValueTreeState& tree, const std::vector<float>& normalised,
                  const std::map<juce::String, float>& values)
{
    const auto& parameters = tree.processor.getParameters();
    size_t matched = 0;

    for (int i = 0; i < parameters.size(); ++i)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters.getUnchecked (i)))
            if (Params::isPresetParam (ranged->getParameterID()))
            {
                const auto found = values.find (ranged->getParameterID());
                // Indices beyond the end of the snapshot use the live value, so an empty snapshot
                // compares the current state.
                const auto value = (size_t) i < normalised.size() ? normalised[(size_t) i] : ranged->getValue();

                // Exact equality suits values from capture, which went through the same
                // conversion; a tolerance would hide small edits.
                if (found == values.end() || ! juce::exactlyEqual (found->second, ranged->convertFrom0to1 (value)))
                    return true;

                ++matched;
            }

    // Catches IDs in the map that no preset parameter answered to: 40 matches against 41 values is
    // a difference.
    return matched != values.size();
}

void apply (juce::AudioProcessorValueTreeState& tree, const std::map<juce::String, float>& values)
{
    for (const auto& [id, value] : values)
    {
        if (! Params::isPresetParam (id))
            continue;

        auto* p = tree.getParameter (id);

        if (p == nullptr)
            continue;

        p->beginChangeGesture();
        // The map holds plain values but the host takes 0 to 1, so each parameter converts by its
        // own range: 50 in a linear range of 0 to 200 is sent as 0.25.
        p->setValueNotifyingHost (p->convertTo0to1 (value));
        p->endChangeGesture();
    }
}
} // namespace ParamValueIO
