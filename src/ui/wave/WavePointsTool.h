#pragma once

#include "ui/canvas/CanvasTool.h"

class WaveformEditor;

// The waveform editor's Points tool: a press on a point drags it (between its neighbours, on the
// grid when snapping, mirrored when the mirror is on), Alt on a segment bends it by the vertical
// travel, a right-click deletes an inner point; each drag is one live edit and one undo step.
// Hovering lights the point or segment under the pointer, and the bend marker shows on the
// segment that would bend. Owned by the editor, which routes its events here; message thread.
class WavePointsTool final : public CanvasTool
{
public:
    enum class Drag
    {
        none,
        point,
        bend
    };

    explicit WavePointsTool (WaveformEditor& editor);

    void press (const juce::MouseEvent& e) override;
    void drag (const juce::MouseEvent& e) override;
    void release (const juce::MouseEvent& e) override;
    void hover (const juce::MouseEvent& e) override;
    void paintOverlay (juce::Graphics& g) const override;

    // The arrow keys on the hovered, else the focused point, while no drag runs.
    bool key (const juce::KeyPress& key) override;

    // One point moved by a grid step (1/64 without a grid, 1/256 when fine), one undo step.
    void nudge (int index, int dx, int dy, bool fine);

    // A double-click: a point added (or the one at that time set) with straight segments beside
    // it; spike (the Pencil's) straightens the wave one grid column either side. One undo step.
    void addPointAt (const juce::MouseEvent& e, bool spike);

    // Alt-double-click: the segment under p made straight, one undo step.
    void straightenAt (juce::Point<float> p);

    // A double-click ends the drag (the editor cancels its live edit).
    void cancel();

    Drag dragging() const noexcept { return pointDrag; }
    int draggedIndex() const noexcept { return dragIndex; }

private:
    void movePoint (const juce::MouseEvent& e);
    void bendCurve (const juce::MouseEvent& e);

    WaveformEditor& editor;
    Drag pointDrag = Drag::none;
    int dragIndex = -1;
    float curveAtPress = 0.0f;
    int pressY = 0;
    float curveSign = 1.0f;
    bool leftHalf = false, atMiddle = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavePointsTool)
};
