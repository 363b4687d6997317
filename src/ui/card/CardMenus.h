#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class TovrelCard;

// What both tool rows of the engine card share: the options their menus are shown with, the Show
// all switch that ends both Edit menus, and the two Edit buttons that show it. Message thread;
// item actions hold the card weakly.
namespace CardMenus
{
// Above every id the Edit menus' results act on, so the item runs only its own action.
inline constexpr int showAllItemId = 200;

// Shows the menu; its result reaches `chosen` only if the card still exists by then, since the
// host may close the editor while a menu is open.
void showForCard (juce::PopupMenu menu, const juce::PopupMenu::Options& options, TovrelCard& card,
                  std::function<void (TovrelCard&, int)> chosen);

// Targeted at the component, items 24 px high, `selectedId` highlighted first (0 for none).
juce::PopupMenu::Options shapeMenuOptions (juce::Component& target, int selectedId);

// "Show all", ticked while on; choosing it flips the stored switch (no undo) and refreshes both
// Edit buttons and both canvases.
void addShowAllItem (TovrelCard& card, juce::PopupMenu& menu);

// Both Edit buttons lit while Show all is on, and their tooltips.
void updateEditButtons (TovrelCard& card);

// The sentence both Edit tooltips end with.
juce::String showAllNote (bool showAll);
} // namespace CardMenus
