/*
 * Answers with the forced position while one is set, otherwise with the main mouse source's screen
 * position, asked afresh on each call.
 */
#include "DesktopMouse.h"

namespace
{
std::optional<juce::Point<float>>& forced()
{
    static std::optional<juce::Point<float>> position;
    return position;
}
} // namespace

namespace DesktopMouse
{
juce::Point<float> position()
{
    if (const auto& f = forced())
        return *f;

    return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
}

void forceForTests (std::optional<juce::Point<float>> position) { forced() = position; }
} // namespace DesktopMouse
