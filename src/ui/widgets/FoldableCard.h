#pragma once

#include "CardDisclosureButton.h"

#include <functional>

// The fold machinery of one card: it owns the card's disclosure button, puts it on the card,
// places it for the open or folded state and reports each click. A member of the card it folds;
// message thread. The card reads `disclosure`'s toggle state (true = open) for its own layout.
class FoldableCard final
{
public:
    // Puts the disclosure button, named caption + " fold", on `owner`; a new card is open. The
    // boolean is accepted for callers' sake and changes nothing.
    FoldableCard (juce::Component& owner, const juce::String& caption, bool);
    ~FoldableCard();

    // Places the button: a 22 px spine along the left edge while open, the whole card while
    // folded. Only the size of `bounds` counts; owners pass their local bounds from resized().
    void layout (juce::Rectangle<int> bounds);

    bool isOpen() const noexcept { return disclosure.getToggleState(); }

    // Called after each click of the disclosure button, with its toggle state already changed.
    std::function<void()> onToggle;
    CardDisclosureButton disclosure;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FoldableCard)
};
