#pragma once

#include "model/MirrorAxis.h"
#include "ui/canvas/CanvasTool.h"

#include <vector>

class GesturePad;

// The pad's shape stamp: a press and drag size a box around the press (on the grid unless
// square), the release draws the pad's chosen outline into it as one stroke, mirrored when the
// mirror is on, in one undo step. Hovering shows where a click would stamp. Owned by the pad,
// which routes its events here; message thread.
class GestureShapeTool final : public CanvasTool
{
public:
    explicit GestureShapeTool (GesturePad& pad);

    // The box in units (left, bottom, width, height) for a press at a and the pointer at b
    // (screen): at least 0.24 of the plot per side, its centre kept 0.12 from the edges, on the
    // grid unless square, which squares it and ignores the grid.
    juce::Rectangle<float> box01 (juce::Point<float> a, juce::Point<float> b, bool square) const;

    // The outline the stamp would draw into the box and its mirror copies, as screen paths.
    std::vector<juce::Path> paths (juce::Rectangle<float> box, MirrorAxis axis) const;

    void press (const juce::MouseEvent& e) override;
    void drag (const juce::MouseEvent& e) override;
    void release (const juce::MouseEvent& e) override;
    void paintOverlay (juce::Graphics& g) const override;

    // A tool change drops a drag without stamping.
    void cancel() { dragging = false; }
    bool isDragging() const noexcept { return dragging; }

private:
    void stamp();

    GesturePad& pad;
    bool dragging = false;
    juce::Point<float> start, end;
    MirrorAxis mirror = MirrorAxis::off;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureShapeTool)
};
