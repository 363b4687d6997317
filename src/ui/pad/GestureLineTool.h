#pragma once

#include "model/MirrorAxis.h"
#include "ui/canvas/CanvasTool.h"

class GesturePad;

// The pad's straight line (Alt with Draw): from the press to the release, on the grid unless
// Shift is held, drawn as one timed stroke of a loop's length and mirrored when the mirror is on,
// in one undo step. Owned by the pad, which routes its events here; message thread.
class GestureLineTool final : public CanvasTool
{
public:
    explicit GestureLineTool (GesturePad& pad);

    // From p (screen), on the grid unless noGrid.
    void begin (juce::Point<float> p, bool noGrid);

    // Off the grid while Shift is held.
    void press (const juce::MouseEvent& e) override { begin (e.position, e.mods.isShiftDown()); }
    void drag (const juce::MouseEvent& e) override;
    void release (const juce::MouseEvent& e) override;
    void paintOverlay (juce::Graphics& g) const override;

    // The button went up elsewhere (a tool key changed the tool mid-drag): no line.
    void cancel();
    bool isDragging() const noexcept { return dragging; }

private:
    GesturePad& pad;
    bool dragging = false;
    juce::Point<float> start, end;
    MirrorAxis mirror = MirrorAxis::off;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureLineTool)
};
