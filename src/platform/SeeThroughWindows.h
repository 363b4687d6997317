#pragma once

#include <optional>

// Whether a window of its own (a menu, the sequencer window) can leave pixels see-through, so
// that rounded corners show what lies behind it. macOS always can; on X11 it takes a compositing
// window manager with a 32-bit visual, and without one the framework makes such windows opaque.
// The look-and-feel and the floating windows ask here; tests force the answer. Message thread.
namespace SeeThroughWindows
{
bool available();

// Tests only: std::nullopt goes back to asking the system.
void forceForTests (std::optional<bool> answer);
} // namespace SeeThroughWindows
