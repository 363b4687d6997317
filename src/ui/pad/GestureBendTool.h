#pragma once

#include "model/GestureBend.h"
#include "model/TovrelController.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// The gesture pad's bend tool: a straight run, or a lone stroke (both ends free), under the pointer
// is offered, grabbed by an Alt press and bent into an arc through its ends as one live edit
// ("Bend Line" or "Curve Stroke"), or a lone stroke is straightened by an Alt double-click
// ("Straighten Line"). The runs are found once per controller revision and plot area, because the
// hover offers ask at every mouse move. Screen pixels unless named unit. Owned by the pad; message
// thread.
class GestureBendTool final
{
public:
    // What the pad's hover offers found; current only while revision is the controller's.
    struct Offer
    {
        GestureBend::Run run;
        bool lone = false;
        bool present = false;
        int revision = -1;

        bool operator== (const Offer&) const = default;
    };

    explicit GestureBendTool (TovrelController& controller);

    std::optional<GestureBend::Run> runAt (juce::Point<float> p, juce::Rectangle<float> area);
    std::optional<GestureBend::Run> loneStrokeAt (juce::Point<float> p, juce::Rectangle<float> area) const;

    // False when nothing is under the press: the pad then goes on with the press.
    bool begin (juce::Point<float> p, juce::Rectangle<float> area);
    void drag (juce::Point<float> p, juce::Rectangle<float> area);
    void end();

    // True when the drawing changed.
    bool straighten (juce::Point<float> p, juce::Rectangle<float> area);

    void paint (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool altHeld) const;

    bool isActive() const noexcept { return active; }
    bool isBendingLoneStroke() const noexcept { return active && grabLone; }
    GestureBend::Run grabbedRun() const noexcept { return grab; }
    bool hasCurrentOffer() const noexcept { return offer.present && offer.revision == controller.getRevision(); }

    Offer offer;

private:
    TovrelController& controller;
    std::vector<GestureBend::Run> runs;
    int runsRevision = -1;
    juce::Rectangle<float> runsArea;
    bool runsValid = false;
    bool active = false;
    GestureBend::Run grab;
    bool grabLone = false;
    juce::Point<float> pressPoint; // unit, not clamped

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureBendTool)
};
