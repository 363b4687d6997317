#pragma once

#include <optional>

// Reads the system's accessibility request for reduced motion (macOS: "Reduce motion" in the
// display settings); other systems have none that we read, and answer false. The editor's
// animations ask through Motion::reduceMotionEnabled; tests force the answer.
// Message thread for the system lookup; the override is an atomic.
namespace SystemMotion
{
// Read afresh on every call, so a change in the system settings applies to the next animation.
bool reduceMotionEnabled();

// Tests only: std::nullopt goes back to asking the system.
void forceForTests (std::optional<bool> answer);
} // namespace SystemMotion
