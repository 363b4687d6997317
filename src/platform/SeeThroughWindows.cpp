/*
 * An answer forced through the static optional wins, false included; otherwise the framework is
 * asked afresh on each call and nothing is cached.
 */
#include "SeeThroughWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace SeeThroughWindows
{
namespace
{
std::optional<bool>& forced()
{
    static std::optional<bool> answer;
    return answer;
}
} // namespace

bool available()
{
    if (forced().has_value())
        return *forced();

    return juce::Desktop::canUseSemiTransparentWindows();
}

void forceForTests (std::optional<bool> answer) { forced() = answer; }
} // namespace SeeThroughWindows
