#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Where the mouse pointer is on the desktop, for keys that act on the control under the pointer
// (the header's C and V over a page slot) rather than on the one with keyboard focus. Tests place
// the pointer themselves, since the real one belongs to the machine. Message thread.
namespace DesktopMouse
{
// In desktop (screen) coordinates, as Component::getLocalPoint takes them from a null component.
juce::Point<float> position();

// Tests only: std::nullopt goes back to asking the system.
void forceForTests (std::optional<juce::Point<float>> position);
} // namespace DesktopMouse
