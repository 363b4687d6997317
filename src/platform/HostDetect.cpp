#include "HostDetect.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdlib>

namespace
{
// -1: ask the framework; 0 or 1: the forced answer.
std::atomic<int> forced { -1 };
} // namespace

namespace HostDetect
{
bool isLiveOrMax()
{
    if (const auto f = forced.load (std::memory_order_relaxed); f >= 0)
        return f != 0;

    // Host-level tests load the built bundle, whose own copy of the forced answer they cannot
    // reach; they set this variable to "1" or "0" instead.
    if (const auto* variable = std::getenv ("TOVREL_FORCE_LIVE_OR_MAX"); variable != nullptr)
        if ((variable[0] == '0' || variable[0] == '1') && variable[1] == '\0')
            return variable[0] == '1';

    // The host cannot change under a running process, and asking costs a read of the file system:
    // the header asks ten times a second.
    static const bool detected = juce::PluginHostType().isAbletonLive() || isMaxPath (juce::PluginHostType::getHostPath());
    return detected;
}

bool isMaxPath (const juce::String& hostPath) { return hostPath.containsIgnoreCase ("/Max.app/"); }

void forceForTests (std::optional<bool> answer)
{
    forced.store (answer.has_value() ? (*answer ? 1 : 0) : -1, std::memory_order_relaxed);
}
} // namespace HostDetect
