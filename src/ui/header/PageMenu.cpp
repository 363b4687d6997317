/*
 * Builds the page slot's right-click menu purely from its arguments, greying out what does not
 * apply at that moment.
 */
#include "PageMenu.h"

#include "state/PresetBank.h"

namespace PageMenu
{
juce::PopupMenu build (int page, bool isActive, bool holdsContent, bool anotherEmpty, int copiedPage, bool canRevert)
{
    // Guards the label as well as the item: with -1 the text names no page, with 4 it reads "Paste
    // page 5 here (V)".
    const bool marked = PresetBank::isPage (copiedPage);

    juce::PopupMenu menu;
    menu.addSectionHeader ("Page " + juce::String (page + 1));
    menu.addItem (1, "Go to page", ! isActive);
    menu.addItem (2, "Copy the current page here (Shift-click)", ! isActive);
    menu.addSeparator();
    menu.addItem (3, "Copy page (C)", holdsContent);
    menu.addItem (4, marked ? "Paste page " + juce::String (copiedPage + 1) + " here (V)" : juce::String ("Paste page here (V)"),
                  marked && copiedPage != page);
    menu.addItem (5, "Duplicate to the next empty page", holdsContent && anotherEmpty);
    menu.addSeparator();

    // Left out entirely on other pages; the ids are explicit, so 7 still means empty.
    if (isActive)
        menu.addItem (6, "Revert page", canRevert);

    menu.addItem (7, "Empty page (Shift+Alt-click)", holdsContent);
    return menu;
}
} // namespace PageMenu
