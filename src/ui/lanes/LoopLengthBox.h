#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The play card's Loop Length box over the 26 synced loop lengths. Closed it shows the full name
// ("1/8 dotted"); opened it shows three columns, Straight, Dotted and Triplet, with short names,
// instead of one long list. The card fills its items (ID = choice index + 1) and attaches it to
// "loopLength"; this is the box's own popup. Owned by the play card; message thread.
class LoopLengthBox final : public juce::ComboBox
{
public:
    LoopLengthBox() = default;
    ~LoopLengthBox() override;

    // Opens the three-column popup; nothing while the box or a parent is disabled.
    void showPopup() override;

    // The popup for a selected choice index (-1 for none): three columns, each under its title,
    // the selected length ticked.
    static juce::PopupMenu buildMenu (int selectedIndex);

    // The popup's result for a box that may be gone by then: clears its menu mark and selects the
    // chosen item; 0 (dismissed) changes nothing.
    static void popupFinished (int result, LoopLengthBox* box);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopLengthBox)
};
