#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The modifier keys of a press as the widgets name them, after the keys of macOS: Cmd is the
// command key, Ctrl the control key, Alt the option key. The framework folds the command flag into
// Ctrl on other systems, where Cmd-gestures (fine drags, Cmd-click resets) and Ctrl-gestures
// (random values, context clicks) would collide; there Cmd reads the flag macOS uses for it, so
// both gestures stay apart wherever events are made. Message thread, like the events.
namespace ClickModifiers
{
// The flag of the command key on macOS.
inline constexpr int cmdFlag = 8;

inline bool cmd (const juce::ModifierKeys& mods) noexcept { return mods.testFlags (cmdFlag); }
inline bool ctrl (const juce::ModifierKeys& mods) noexcept { return mods.isCtrlDown(); }
inline bool alt (const juce::ModifierKeys& mods) noexcept { return mods.isAltDown(); }
inline bool rightButton (const juce::ModifierKeys& mods) noexcept { return mods.isRightButtonDown(); }

// A right-button press or a Ctrl press: one gesture on the widgets that open a menu.
inline bool contextClick (const juce::ModifierKeys& mods) noexcept { return rightButton (mods) || ctrl (mods); }
} // namespace ClickModifiers
