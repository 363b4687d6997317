#pragma once

#include "model/GestureBend.h"
#include "model/TovrelController.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

// The gesture pad's bend tool: a straight run, or with Alt a lone stroke, under the pointer is
// offered, grabbed by an Alt press and bent as one live edit, or straightened by an Alt
// double-click. This version finds nothing, so every press goes on to the pad's other tools.
// Owned by the pad; message thread.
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
    bool hasCurrentOffer() const noexcept { return offer.present && offer.revision == controller.getRevision(); }

    Offer offer;

private:
    TovrelController& controller;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureBendTool)
};
