#pragma once

#include "model/GestureCorners.h"
#include "model/TovrelController.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The gesture pad's corner tool: the corners of drawn polylines (the ends of evenly spaced straight
// runs where the path turns or stops) are offered with Draw and Cursor, and a grabbed corner is
// moved as one live edit ("Move Point"): each straight piece meeting it turns and stretches about
// its far end, and every knot at the same spot (a closed outline's ends, other strokes' ends) moves
// with it. The corners are found once per controller revision and plot area, because the hover
// offers ask at every mouse move. Screen pixels unless named unit. Owned by the pad; message thread.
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

    // The corner points of the active gesture, ascending; none for an LFO engine.
    const std::vector<int>& currentPoints (juce::Rectangle<float> area);

    // Grabs the corner nearest the press within 6 px and opens the live edit; false when none.
    bool begin (juce::Point<float> p, juce::Rectangle<float> area);

    // target is a unit point: the pad converts the snapped pointer.
    void drag (juce::Point<float> target, juce::Rectangle<float> area);
    void end();

    bool isActive() const noexcept { return active; }
    bool hasCurrentOffer() const noexcept { return offer.present && offer.revision == controller.getRevision(); }
    int grabbedCorner() const noexcept { return grabbed; }
    const GestureCorners::Grab& currentGrab() const noexcept { return grab; }

    Offer offer;

private:
    TovrelController& controller;
    std::vector<int> corners;
    int cornersRevision = -1;
    juce::Rectangle<float> cornersArea;
    bool cornersValid = false;
    bool active = false;
    int grabbed = -1;
    GestureCorners::Grab grab;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureCornerTool)
};
