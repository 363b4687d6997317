/*
 * Carries a lane's settings as plain values: copy converts them from the host's 0 to 1 scale and
 * paste converts them back with the target lane's own ranges.
 */
#include "LaneSettingsCopy.h"

#include "params/ParamIDs.h"

namespace LaneSettingsCopy
{
Settings copy (const juce::AudioProcessorValueTreeState& tree, int lane)
{
    Settings settings;

    for (const auto* suffix : copiedLaneSuffixes)
        if (const auto* parameter = tree.getParameter (ParamIDs::lane (lane, suffix)))
            settings[suffix] = parameter->convertFrom0to1 (parameter->getValue());

    return settings;
}

void paste (juce::AudioProcessorValueTreeState& tree, int lane, const Settings& settings)
{
    for (const auto* suffix : copiedLaneSuffixes)
    {
        const auto stored = settings.find (suffix);
        auto* parameter = tree.getParameter (ParamIDs::lane (lane, suffix));

        // A setting absent from the copy leaves the target's value as it is, so a partial or empty
        // copy changes just what it holds.
        if (stored == settings.end() || parameter == nullptr)
            continue;

        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (stored->second));
        parameter->endChangeGesture();
    }
}
} // namespace LaneSettingsCopy
