#pragma once

#include "PadToolHost.h"
#include "model/GestureData.h"
#include "model/TovrelController.h"
#include "ui/canvas/CanvasTool.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

// The gesture pad's eraser: a brush swept over the active gesture removes the samples it touches,
// heard at once, cutting a stroke in two where it crosses it; one press-drag-release is one undo
// step "Erase". The brush is a circle on screen whose radius follows the plot's smaller side, so in
// units it is an ellipse on a pad that is not square. Hits are flagged on a copy of the gesture
// taken at the press, which the live edit's previews start from afresh, so the flags' indices stay
// valid however many sweeps follow. Owned by the pad; message thread.
class GestureEraseTool final : public CanvasTool
{
public:
    enum BrushSize : int
    {
        small = 0,
        medium = 1,
        large = 2
    };

    // Alone, as its own tests drive it; the canvas events need the pad.
    explicit GestureEraseTool (TovrelController& controller);
    GestureEraseTool (TovrelController& controller, PadToolHost& pad);

    // The pad's press, drag and release routed here.
    void press (const juce::MouseEvent& e) override;
    void drag (const juce::MouseEvent& e) override;
    void release (const juce::MouseEvent& e) override;

    // The brush under the pointer while Erase is at work.
    void paintOverlay (juce::Graphics& g) const override;

    // The brush radius in pixels on a plot: 2, 4 or 8 % of its smaller side; any other size counts
    // as Medium.
    static float radiusFor (int size, juce::Rectangle<float> area);
    float radiusOn (juce::Rectangle<float> area) const { return radiusFor (brushSize, area); }

    // The pad's erase press at screen point p: an erase still open is committed first, then a live
    // edit opens and the brush erases under the press.
    void begin (juce::Point<float> p, juce::Rectangle<float> area);

    // from and to in units; true when a sample was newly erased (and previewed).
    bool sweep (juce::Point<float> from, juce::Point<float> to, juce::Rectangle<float> area);

    // p on screen; true when a sample was newly erased. False while no erase is open.
    bool drag (juce::Point<float> p, juce::Rectangle<float> area);

    // Commits the erase ("Erase", a step only when something was erased) and forgets the copy.
    void end();

    bool isActive() const noexcept { return active; }
    const std::vector<int>& erasedIndices() const noexcept { return erasedList; }

    int brushSize = medium;

private:
    TovrelController& controller;
    PadToolHost* pad = nullptr; // none when the tool works alone
    bool active = false;
    GestureData working;
    std::vector<std::uint8_t> erased; // one flag per sample of `working`
    std::vector<int> erasedList; // ascending
    juce::Point<float> lastPoint; // units

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureEraseTool)
};
