#pragma once

#include "PadToolHost.h"
#include "model/GestureBend.h"
#include "model/TovrelController.h"
#include "ui/canvas/CanvasTool.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// The gesture pad's bend tool: a straight run, or a lone stroke (both ends free), under the pointer
// is offered, grabbed by an Alt press and bent into an arc through its ends as one live edit
// ("Bend Line" or "Curve Stroke"), or a lone stroke is straightened by an Alt double-click
// ("Straighten Line"). The runs are found once per controller revision and plot area, because the
// hover offers ask at every mouse move. Screen pixels unless named unit. Owned by the pad; message
// thread.
class GestureBendTool final : public CanvasTool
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

    // Alone, as its own tests drive it; the canvas events need the pad.
    explicit GestureBendTool (TovrelController& controller);
    GestureBendTool (TovrelController& controller, PadToolHost& pad);

    // What hovering at p offers: a run, else with lone a lone stroke; stamped with the revision.
    Offer offerAt (juce::Point<float> p, bool lone, juce::Rectangle<float> area);

    // A run or a lone stroke lies under p: a press there bends it.
    bool isOver (juce::Point<float> p, juce::Rectangle<float> area) { return runAt (p, area) || loneStrokeAt (p, area); }

    // The pad's press, drag and release routed here.
    void press (const juce::MouseEvent& e) override;
    void drag (const juce::MouseEvent& e) override;
    void release (const juce::MouseEvent& e) override;

    // The run held or offered, marked brighter while held or with Alt.
    void paintOverlay (juce::Graphics& g) const override;
    std::optional<juce::MouseCursor> cursor() const override;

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
    PadToolHost* pad = nullptr; // none when the tool works alone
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
