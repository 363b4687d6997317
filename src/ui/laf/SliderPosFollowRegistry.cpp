/*
 * Keeps one follow per slider, keyed by the slider's address; advance makes missing ones, while
 * find neither makes nor discards any.
 */
#include "SliderPosFollowRegistry.h"

float SliderPosFollowRegistry::advance (juce::Slider& slider, float value, bool jump, float snapDistance)
{
    discardDeleted();

    // The lookup inserts a null pointer for a new slider, which the test below fills.
    auto& follow = entries[&slider];

    if (follow == nullptr)
        follow = std::make_shared<SliderPosFollow> (slider);

    return follow->advance (value, jump, snapDistance);
}

SliderPosFollow* SliderPosFollowRegistry::find (const juce::Slider& slider) const
{
    const auto it = entries.find (&slider);
    return it != entries.end() && ! it->second->isOrphaned() ? it->second.get() : nullptr;
}

void SliderPosFollowRegistry::discardDeleted()
{
    for (auto it = entries.begin(); it != entries.end();)
    {
        if (it->second->isOrphaned())
            it = entries.erase (it);
        else
            ++it;
    }
}
