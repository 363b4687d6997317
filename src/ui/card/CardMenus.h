#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class EditorServices;

// What both tool rows of the engine card share: the options their menus are shown with, the Show
// all switch that ends both Edit menus, and the sentence both Edit tooltips end with. Message
// thread; results and item actions hold their row weakly.
namespace CardMenus
{
// Above every id the Edit menus' results act on, so the item runs only its own action.
inline constexpr int showAllItemId = 200;

// Shows the menu; its result reaches `chosen` only if `owner` still exists by then, since the
// host may close the editor while a menu is open.
void showForOwner (juce::PopupMenu menu, const juce::PopupMenu::Options& options, juce::Component& owner,
                   std::function<void (int)> chosen);

// Targeted at the component, items 24 px high, `selectedId` highlighted first (0 for none).
juce::PopupMenu::Options shapeMenuOptions (juce::Component& target, int selectedId);

// "Show all", ticked while on; choosing it, while `owner` still exists, flips the stored switch
// (no undo) and calls `changed`.
void addShowAllItem (EditorServices& services, juce::Component& owner, juce::PopupMenu& menu,
                     std::function<void()> changed);

// The sentence both Edit tooltips end with.
juce::String showAllNote (bool showAll);
} // namespace CardMenus
