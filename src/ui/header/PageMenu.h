#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The menu a right-click on a page slot opens: go to the page, copy the current page there, copy
// and paste pages, duplicate to the next empty page, revert and empty. The header shows it and
// answers its item ids (1 to 7, in that order). Message thread.
namespace PageMenu
{
// copiedPage is the page marked for copying, -1 for none; canRevert only for the active page.
juce::PopupMenu build (int page, bool isActive, bool holdsContent, bool anotherEmpty, int copiedPage, bool canRevert);
} // namespace PageMenu
