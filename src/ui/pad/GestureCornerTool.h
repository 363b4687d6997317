#pragma once

#include "PadToolHost.h"
#include "model/GestureCorners.h"
#include "model/TovrelController.h"
#include "ui/canvas/CanvasTool.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The gesture pad's corner tool: the corners of drawn polylines (the ends of evenly spaced straight
// runs where the path turns or stops) are offered with Draw and Cursor, and a grabbed corner is
// moved as one live edit ("Move Point"): each straight piece meeting it turns and stretches about
// its far end, and every knot at the same spot (a closed outline's ends, other strokes' ends) moves
// with it. The corners are found once per controller revision and plot area, because the hover
// offers ask at every mouse move. Screen pixels unless named unit. Owned by the pad; message thread.
class GestureCornerTool final : public CanvasTool
{
public:
    struct Offer
    {
        int corner = -1;
        bool present = false;
        int revision = -1;

        bool operator== (const Offer&) const = default;
    };

    // Alone, as its own tests drive it; the canvas events need the pad.
    explicit GestureCornerTool (TovrelController& controller);
    GestureCornerTool (TovrelController& controller, PadToolHost& pad);

    // The corner nearest p within 6 px as an offer, stamped with the revision; none outside.
    Offer offerAt (juce::Point<float> p, juce::Rectangle<float> area);

    // The pad's press, drag (to the pointer snapped unless Shift) and release routed here.
    void press (const juce::MouseEvent& e) override;
    void drag (const juce::MouseEvent& e) override;
    void release (const juce::MouseEvent& e) override;

    // While offered, every corner as a ring and the one under the pointer (or held) as a dot.
    void paintOverlay (juce::Graphics& g) const override;
    std::optional<juce::MouseCursor> cursor() const override;

    // The corner points of the active gesture, ascending; none for an LFO engine.
    const std::vector<int>& currentPoints (juce::Rectangle<float> area) const;

    // The corner nearest p within 6 px; -1 for none.
    int cornerAt (juce::Point<float> p, juce::Rectangle<float> area) const;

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
    bool offered = false; // the corners show: Draw or Cursor with nothing held or selected

private:
    TovrelController& controller;
    PadToolHost* pad = nullptr; // none when the tool works alone
    // Found again only when the drawing or the plot changes; the overlay asks at every paint.
    mutable std::vector<int> corners;
    mutable int cornersRevision = -1;
    mutable juce::Rectangle<float> cornersArea;
    mutable bool cornersValid = false;
    bool active = false;
    int grabbed = -1;
    GestureCorners::Grab grab;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureCornerTool)
};
