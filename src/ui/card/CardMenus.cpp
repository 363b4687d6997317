#include "CardMenus.h"

#include "TovrelCard.h"
#include "ui/canvas/EditorServices.h"
#include "ui/canvas/ShowAllEngines.h"
#include "platform/PopupMenus.h"

namespace CardMenus
{
void showForCard (juce::PopupMenu menu, const juce::PopupMenu::Options& options, TovrelCard& card,
                  std::function<void (TovrelCard&, int)> chosen)
{
    PopupMenus::showAsync (std::move (menu), options,
                           [safe = juce::Component::SafePointer<TovrelCard> (&card), chosen = std::move (chosen)] (int result)
                           {
                               if (safe != nullptr)
                                   chosen (*safe, result);
                           });
}

juce::PopupMenu::Options shapeMenuOptions (juce::Component& target, int selectedId)
{
    return juce::PopupMenu::Options().withTargetComponent (&target).withStandardItemHeight (24).withInitiallySelectedItem (
        selectedId);
}

void addShowAllItem (TovrelCard& card, juce::PopupMenu& menu)
{
    auto& tree = card.getServices().getParameterTree().state;
    const bool on = ShowAllEngines::read (tree);

    juce::PopupMenu::Item item ("Show all");
    item.itemID = showAllItemId;
    item.setTicked (on);
    item.setAction ([safe = juce::Component::SafePointer<TovrelCard> (&card)]
                    {
                        if (safe == nullptr)
                            return;

                        auto& state = safe->getServices().getParameterTree().state;
                        state.setProperty (ShowAllEngines::propertyID(), ! ShowAllEngines::read (state), nullptr);
                        updateEditButtons (*safe);
                        safe->repaintCanvases();
                    });
    menu.addItem (std::move (item));
}

void updateEditButtons (TovrelCard& card)
{
    const bool on = ShowAllEngines::read (card.getServices().getParameterTree().state);

    card.gestureEditButton.setToggleState (on, juce::dontSendNotification);
    card.waveEditButton.setToggleState (on, juce::dontSendNotification);
    card.gestureEditButton.setTooltip (
        "Flip (H/F), Reverse (R), Even Speed and Smooth: on the selection, or the whole gesture." + showAllNote (on));
    card.waveEditButton.setTooltip ("Flip (H/F), Straighten Curves (L) and Simplify (S: fewer points, bent to trace "
                                    "the same line): on the selection, or the whole waveform."
                                    + showAllNote (on));
}

juce::String showAllNote (bool showAll)
{
    return showAll ? " Show all is on: every engine shows, and Dice, Morph and Clear act on all four."
                   : " Show all displays every engine and makes Dice, Morph and Clear act on all four.";
}
} // namespace CardMenus
