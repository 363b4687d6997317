#pragma once

#include "PadToolHost.h"
#include "model/GestureLineEnds.h"
#include "model/TovrelController.h"
#include "ui/canvas/CanvasTool.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// The gesture pad's line-end tool: a free stroke end under the pointer is offered with Draw,
// grabbed and pulled as one live edit ("Move Line End"); the stretch back to the anchor (the far
// end of the straight run that reaches the end, else the stroke's other end) follows like a rubber
// band. The stroke ends are listed once per controller revision, because the hover offers ask at
// every mouse move. Screen pixels. Owned by the pad; message thread.
class GestureLineEndTool final : public CanvasTool
{
public:
    struct Offer
    {
        int end = -1;
        bool present = false;
        int revision = -1;

        bool operator== (const Offer&) const = default;
    };

    // Alone, as its own tests drive it; the canvas events need the pad.
    explicit GestureLineEndTool (TovrelController& controller);
    GestureLineEndTool (TovrelController& controller, PadToolHost& pad);

    // The free end under p as an offer, stamped with the revision.
    Offer offerAt (juce::Point<float> p, juce::Rectangle<float> area);

    // The pad's press (on a free end), drag (snapped unless Shift) and release routed here.
    void press (const juce::MouseEvent& e) override;
    void drag (const juce::MouseEvent& e) override;
    void release (const juce::MouseEvent& e) override;

    // The end held or offered, as a ring round a dot.
    void paintOverlay (juce::Graphics& g) const override;
    std::optional<juce::MouseCursor> cursor() const override;

    // The nearest end within 6 px that stands free (touches no other ink within 4 px).
    std::optional<int> freeEndAt (juce::Point<float> p, juce::Rectangle<float> area);

    // The pad's press on a free end (opens the live edit), its drag to where the end should land
    // (the end's press position moved with the pointer, snapped by the pad) and its release.
    void grab (int end, juce::Point<float> pressPoint, juce::Rectangle<float> area);
    void drag (juce::Point<float> p, juce::Rectangle<float> area);
    void release();

    bool isActive() const noexcept { return active; }
    bool hasCurrentOffer() const noexcept { return offer.present && offer.revision == controller.getRevision(); }
    GestureLineEnds::Grab grabbed() const noexcept { return grabbedEnd; }

    // The grabbed end's screen position at the press, and the press point.
    juce::Point<float> endAtPress, pressPoint;
    Offer offer;

private:
    TovrelController& controller;
    PadToolHost* pad = nullptr; // none when the tool works alone
    std::vector<int> ends;
    int endsRevision = -1;
    bool endsValid = false;
    bool active = false;
    GestureLineEnds::Grab grabbedEnd;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureLineEndTool)
};
