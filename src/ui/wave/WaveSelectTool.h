#pragma once

#include "model/Breakpoint.h"
#include "ui/canvas/SelectMode.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Picks breakpoints of the active wave for the waveform editor: which points are selected, the
// mode the card's menu chose and the state of a select drag. The editor asks it whether a press
// grabs the selection and drops the selection whenever the wave changes under it. Picking,
// moving, scaling and tilting points come with the selection's own tools. Owned by the waveform
// editor; message thread.
class WaveSelectTool final
{
public:
    enum DragState : int
    {
        idle = 0,
        lassoDrag = 1,
        marqueeDrag = 2,
        moveDrag = 3,
        scaleDrag = 4,
        tiltDrag = 5
    };

    WaveSelectTool() = default;

    // Files the current selection's memory away so the same selection finds it again.
    void archiveMemory();

    // The selection, its memory, the drag and the lasso all gone (the memory archived first).
    void drop();

    // Drops a selection holding an index outside the points.
    void dropIfStale (const std::vector<Breakpoint>& points);

    // True when a press at p (screen) takes hold of the selection: its box, a handle or the knob.
    bool grabs (juce::Point<float> p, const std::vector<Breakpoint>& points, juce::Rectangle<float> plot) const;

    bool hasSelection() const noexcept { return ! selected.empty(); }
    bool isIdle() const noexcept { return selectDrag == idle; }

    SelectMode selectMode = SelectMode::rectangular; // written by the card's select-mode menu
    std::vector<int> selected;                        // ascending indices into the editor's points
    int selectDrag = idle;
    std::vector<juce::Point<float>> lasso;            // screen

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveSelectTool)
};
