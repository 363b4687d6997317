/*
 * Splits one list of loop lengths into menu columns by the feel worked out from each entry's
 * index. The same numbering runs through it all: a choice index plus one is the item ID in both
 * the box and the menu, so the menu's result goes straight to the selection. The menu opens
 * asynchronously, and its result returns through a static function that copes with the box having
 * gone.
 */
#include "LoopLengthBox.h"

#include "params/ParamChoices.h"
#include "platform/PopupMenus.h"

#include <array>

namespace
{
enum class LoopLengthFeel
{
    straight = 0,
    dotted = 1,
    triplet = 2
};

constexpr std::array<const char*, 3> feelTitles { "Straight", "Dotted", "Triplet" };

// Dotted and triplet lengths stop at two bars; every longer length is straight.
LoopLengthFeel feelOf (int index)
{
    // Up to index 17 the choices cycle straight, dotted, triplet: 16 % 3 = 1 is dotted, while 18
    // and above are straight. Reordering loopLengthChoices breaks this.
    return index <= 17 ? static_cast<LoopLengthFeel> (index % 3) : LoopLengthFeel::straight;
}

juce::String popupText (int index)
{
    // The column title already names the feel, so "1/8 dotted" becomes "1/8".
    juce::String text (loopLengthChoices[static_cast<size_t> (index)].name);
    for (const auto* suffix : { " dotted", " triplet" })
        if (text.endsWith (suffix))
            text = text.dropLastCharacters (juce::String (suffix).length());
    return text;
}

void addColumn (juce::PopupMenu& menu, LoopLengthFeel feel, int selectedIndex)
{
    menu.addSectionHeader (feelTitles[static_cast<size_t> (feel)]);
    for (int i = 0; i < static_cast<int> (loopLengthChoices.size()); ++i)
        if (feelOf (i) == feel)
            menu.addItem (i + 1, popupText (i), true, i == selectedIndex);
}
} // namespace

LoopLengthBox::~LoopLengthBox() = default;

juce::PopupMenu LoopLengthBox::buildMenu (int selectedIndex)
{
    juce::PopupMenu menu;
    addColumn (menu, LoopLengthFeel::straight, selectedIndex);
    menu.addColumnBreak();
    addColumn (menu, LoopLengthFeel::dotted, selectedIndex);
    menu.addColumnBreak();
    addColumn (menu, LoopLengthFeel::triplet, selectedIndex);
    return menu;
}

void LoopLengthBox::showPopup()
{
    if (! isEnabled())
        return;

    // With nothing selected the ID is 0, which gives index -1 and ticks no item.
    auto menu = buildMenu (getSelectedId() - 1);
    menu.setLookAndFeel (&getLookAndFeel());

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withStandardItemHeight (24)
                             .withInitiallySelectedItem (getSelectedId());

    PopupMenus::showAsync (std::move (menu), options,
                           [safe = juce::Component::SafePointer<LoopLengthBox> (this)] (int result)
                           { popupFinished (result, safe.getComponent()); });
}

void LoopLengthBox::popupFinished (int result, LoopLengthBox* box)
{
    if (box == nullptr)
        return;

    // The box marks itself as showing its menu before asking for it; hidePopup clears the mark,
    // dismisses what is open and repaints.
    if (box->isPopupActive())
        box->hidePopup();

    if (result != 0)
        box->setSelectedId (result, juce::sendNotificationAsync);
}
