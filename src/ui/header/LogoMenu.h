#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The menu behind the header's logo: the skin (Graphite or Studio), the manual for this host, the
// guided tour and the credits. The header shows it under the logo and hands the chosen item back.
// Message thread.
namespace LogoMenu
{
enum Item
{
    graphiteItem = 1,
    studioItem = 2,
    creditsItem = 1001,
    manualItem = 1002,
    tutorialItem = 1003
};

// The active skin ticked; the manual item only enabled while this host's manual exists.
juce::PopupMenu build();

// Skin and manual choices act at once; credits and tutorial call their function, when given.
void choose (int itemId, const std::function<void()>& showCredits, const std::function<void()>& startTour);
} // namespace LogoMenu
