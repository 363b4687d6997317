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
    size_t matched = 0;

    for (auto* p : tree.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (Params::isPresetParam (ranged->getParameterID()))
            {
                const auto found = values.find (ranged->getParameterID());

                if (found == values.end() || ! juce::exactlyEqual (found->second, ranged->convertFrom0to1 (ranged->getValue())))
                    return true;

                ++matched;
            }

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
        p->setValueNotifyingHost (p->convertTo0to1 (value));
        p->endChangeGesture();
    }
}
} // namespace ParamValueIO
