/*
 * Shows popup menus whose outcome depends on a component that may be gone by the time the user
 * chooses. Both the result callback and the item action hold that component through a SafePointer
 * and do nothing once it is deleted. The remaining functions supply menu options and a tooltip
 * sentence that follows the same switch the item flips.
 */
#include "CardMenus.h"

#include "ui/canvas/EditorServices.h"
#include "platform/PopupMenus.h"

namespace CardMenus
{
void showForOwner (juce::PopupMenu menu, const juce::PopupMenu::Options& options, juce::Component& owner,
                   std::function<void (int)> chosen)
{
    PopupMenus::showAsync (std::move (menu), options,
                           [safe = juce::Component::SafePointer<juce::Component> (&owner), chosen = std::move (chosen)] (int result)
                           {
                               if (safe != nullptr)
                                   chosen (result);
                           });
}

juce::PopupMenu::Options shapeMenuOptions (juce::Component& target, int selectedId)
{
    return juce::PopupMenu::Options().withTargetComponent (&target).withStandardItemHeight (24).withInitiallySelectedItem (
        selectedId);
}

void addShowAllItem (EditorServices& services, juce::Component& owner, juce::PopupMenu& menu,
                     std::function<void()> changed)
{
    // Read for the tick as the menu is built; the action reads the setting again.
    const bool on = services.getViewSettings().showAllEngines();

    juce::PopupMenu::Item item ("Show all");
    item.itemID = showAllItemId;
    item.setTicked (on);
    item.setAction ([safe = juce::Component::SafePointer<juce::Component> (&owner), &services, changed = std::move (changed)]
                    {
                        if (safe == nullptr)
                            return;

                        auto& view = services.getViewSettings();
                        // Flips the value found at the moment of choosing, so a change made while
                        // the menu was open is respected.
                        view.setShowAllEngines (! view.showAllEngines());

                        // Runs after the setting is stored, so the callback sees the new value. An
                        // empty function is allowed.
                        if (changed)
                            changed();
                    });
    menu.addItem (std::move (item));
}

juce::String showAllNote (bool showAll)
{
    return showAll ? " Show all is on: every engine shows, and Dice, Morph and Clear act on all four."
                   : " Show all displays every engine and makes Dice, Morph and Clear act on all four.";
}
} // namespace CardMenus
