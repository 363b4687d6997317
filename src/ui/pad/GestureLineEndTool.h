#pragma once

#include "model/GestureLineEnds.h"
#include "model/TovrelController.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

// The gesture pad's line-end tool: a free stroke end under the pointer is offered and dragged as
// one live edit, pivoting about the stroke's other end or the far end of a straight run. This
// version finds no free end, so a plain Draw press always draws. Owned by the pad; message thread.
class GestureLineEndTool final
{
public:
    struct Offer
    {
        int end = -1;
        bool present = false;
        int revision = -1;

        bool operator== (const Offer&) const = default;
    };

    explicit GestureLineEndTool (TovrelController& controller);

    std::optional<int> freeEndAt (juce::Point<float> p, juce::Rectangle<float> area);

    // The pad's press on a free end, its drag to the end's snapped screen point and its release.
    void grab (int end, juce::Point<float> pressPoint, juce::Rectangle<float> area);
    void drag (juce::Point<float> p, juce::Rectangle<float> area);
    void release();

    bool isActive() const noexcept { return active; }
    bool hasCurrentOffer() const noexcept { return offer.present && offer.revision == controller.getRevision(); }

    // The grabbed end's screen position at the press, and the press point.
    juce::Point<float> endAtPress, pressPoint;
    Offer offer;

private:
    TovrelController& controller;
    bool active = false;
    GestureLineEnds::Grab grabbed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureLineEndTool)
};
