/*
 * Builds the logo menu and carries out the item picked from it, the two halves tied together by
 * the ids of the Item enum. Skin and manual are handled here through the skin switch and the
 * system's opener, while credits and tutorial go back to the caller through the functions it
 * passes.
 */
#include "LogoMenu.h"

#include "platform/BundleManuals.h"
#include "platform/SystemOpen.h"
#include "ui/style/SkinSwitch.h"
#include "ui/style/Theme.h"

namespace LogoMenu
{
juce::PopupMenu build()
{
    const auto manual = BundleManuals::forThisDevice();

    juce::PopupMenu menu;
    menu.addSectionHeader ("Skin");
    menu.addItem (graphiteItem, "Graphite (dark)", true, Theme::activeSkin == (int) Theme::Skin::Graphite);
    menu.addItem (studioItem, "Studio (light)", true, Theme::activeSkin == (int) Theme::Skin::Studio);
    menu.addSectionHeader ("Manual");
    menu.addItem (manualItem, "Manual", manual.existsAsFile());
    menu.addItem (tutorialItem, "Tutorial");
    menu.addSeparator();
    // The three bytes are the UTF-8 form of the ellipsis, which needs fromUTF8 because a String
    // made from a plain literal expects ASCII.
    menu.addItem (creditsItem, "Credits" + juce::String::fromUTF8 ("\xe2\x80\xa6"));
    return menu;
}

void choose (int itemId, const std::function<void()>& showCredits, const std::function<void()>& startTour)
{
    switch (itemId)
    {
        case graphiteItem:
            SkinSwitch::choose (Theme::Skin::Graphite);
            break;

        case studioItem:
            SkinSwitch::choose (Theme::Skin::Studio);
            break;

        case manualItem:
            // Asked again: the file may have gone since the menu opened.
            if (const auto manual = BundleManuals::forThisDevice(); manual.exists())
                SystemOpen::openDocument (manual);
            break;

        case creditsItem:
            // Calling an empty std::function throws, hence the test.
            if (showCredits)
                showCredits();
            break;

        case tutorialItem:
            if (startTour)
                startTour();
            break;

        // A menu dismissed without a choice reports 0, which lands here and changes nothing.
        default:
            break;
    }
}
} // namespace LogoMenu
