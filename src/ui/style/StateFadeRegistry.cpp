/*
 * Finds a button's fade by its address, after sweeping out the entries of deleted buttons.
 */
#include "StateFadeRegistry.h"

StateFade& StateFadeRegistry::fadeFor (juce::Component& button)
{
    discardDeleted();

    auto& entry = entries[&button];

    if (entry.fade == nullptr)
    {
        entry.button = &button;
        entry.fade = std::make_shared<StateFade> (button);
    }

    return *entry.fade;
}

void StateFadeRegistry::discardDeleted()
{
    for (auto it = entries.begin(); it != entries.end();)
    {
        // Erasing yields the next iterator, so only kept entries step on.
        if (it->second.button == nullptr)
            it = entries.erase (it);
        else
            ++it;
    }
}
