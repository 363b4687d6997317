#pragma once

#include "StateFade.h"

#include <cstddef>
#include <map>
#include <memory>

// The colour fades of the buttons drawn through one look-and-feel, one per button. A fade is made
// on the button's first paint and kept until a later lookup finds its button deleted: buttons never
// tell the look-and-feel that they go. Owned by PellixLookAndFeel; message thread only.
class StateFadeRegistry final
{
public:
    StateFadeRegistry() = default;

    // The fade of a button, made on first use. Forgets the fades of buttons deleted since the last
    // lookup first, so that a new button at a freed address never inherits an old fade.
    StateFade& fadeFor (juce::Component& button);

    // How many buttons have a fade, deleted ones not yet discarded included.
    std::size_t size() const noexcept { return entries.size(); }

private:
    struct Entry
    {
        juce::Component::SafePointer<juce::Component> button;
        std::shared_ptr<StateFade> fade;
    };

    void discardDeleted();

    std::map<const juce::Component*, Entry> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateFadeRegistry)
};
