#pragma once

#include "model/TovrelController.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The gesture pad's corner tool: the corner points of the active gesture are offered with Draw
// and Cursor, and a corner is dragged with the pieces around it as one live edit. This version
// finds no corners, so a press goes on to the pen. Owned by the pad; message thread.
class GestureCornerTool final
{
public:
    struct Offer
    {
        int corner = -1;
        bool present = false;
        int revision = -1;

        bool operator== (const Offer&) const = default;
    };

    explicit GestureCornerTool (TovrelController& controller);

    const std::vector<int>& currentPoints (juce::Rectangle<float> area);

    bool begin (juce::Point<float> p, juce::Rectangle<float> area);

    // target is a unit point: the pad converts the snapped pointer.
    void drag (juce::Point<float> target, juce::Rectangle<float> area);
    void end();

    bool isActive() const noexcept { return active; }
    bool hasCurrentOffer() const noexcept { return offer.present && offer.revision == controller.getRevision(); }

    Offer offer;

private:
    TovrelController& controller;
    std::vector<int> corners;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureCornerTool)
};
