#pragma once

#include "model/LaneSequence.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The step editor of the sequencer window: one bar per step, its height where in the drawing the
// step jumps to, over the Snap grid, the playing step lit and the step numbers underneath. Drags
// set bars on the grid (Shift free), an Alt-drag draws a line across steps, a double-click puts a
// step back on the straight run. It edits its own copy and reports each change whole; it knows
// nothing of lanes or the controller. Owned by the sequencer window; message thread.
class SequenceGrid final : public juce::Component
{
public:
    SequenceGrid() = default;

    // Start, then one change per press and per drag event, then end; a double-click makes its own.
    std::function<void()> onEditStart;
    std::function<void (const LaneSequence&)> onSequenceChange;
    std::function<void()> onEditEnd;

    // Set by the window, which repaints after changing them.
    LaneSequence sequence;
    juce::Colour laneColour;
    int playStep = -1;

    // The line edit of an Alt gesture, from the anchor to `pointer`.
    void applyLine (juce::Point<float> pointer, bool snap);

    // Geometry, in local pixels.
    float barHeight() const noexcept;
    int stepAt (float x) const noexcept;
    float valueAt (float y, bool snap) const noexcept;
    int divisions() const noexcept;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    void setStep (int step, float v);
    void editPoint (const juce::MouseEvent& e);
    void changed();

    bool dragging = false;
    bool lineMode = false;
    int anchorStep = -1;
    float anchorY = 0.0f;
    LaneSequence sequenceAtDown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SequenceGrid)
};
