#pragma once

#include "SliderPosFollow.h"

#include <cstddef>
#include <map>
#include <memory>

// The thumb follows of the sliders drawn through one look-and-feel, one per slider. A follow is
// made on the slider's first paint and kept until a later lookup finds its slider deleted: sliders
// never tell the look-and-feel that they go. Owned by PellixLookAndFeel; message thread only.
class SliderPosFollowRegistry final
{
public:
    SliderPosFollowRegistry() = default;

    // The position to draw for value: see SliderPosFollow::advance. Forgets the follows of sliders
    // deleted since the last lookup first, so that a new slider at a freed address starts afresh.
    float advance (juce::Slider& slider, float value, bool jump, float snapDistance);

    // How many sliders have a follow, deleted ones not yet discarded included.
    std::size_t size() const noexcept { return entries.size(); }

    // The follow of a live slider, or null before its first paint.
    SliderPosFollow* find (const juce::Slider& slider) const;

private:
    void discardDeleted();

    std::map<const juce::Component*, std::shared_ptr<SliderPosFollow>> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderPosFollowRegistry)
};
