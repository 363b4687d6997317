#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Shows popup menus for the editor's widgets. A menu needs a display, so tests replace the
// presenter and answer for the user; the widgets always go through here. Message thread.
namespace PopupMenus
{
// Gets the chosen item id, or 0 when the menu was dismissed; called later from the message loop.
using ResultCallback = std::function<void (int)>;
using Presenter = std::function<void (juce::PopupMenu, const juce::PopupMenu::Options&, ResultCallback)>;

// Shows `menu` asynchronously with `options`; `onResult` runs once when it closes.
void showAsync (juce::PopupMenu menu, const juce::PopupMenu::Options& options, ResultCallback onResult);

// Tests only: menus go to `presenter` instead of the screen; an empty function restores the screen.
void setPresenterForTests (Presenter presenter);
} // namespace PopupMenus
