#pragma once

#include "model/SelectionMemory.h"
#include "model/TovrelController.h"
#include "ui/canvas/GestureGridSetting.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The gesture pad's selection: which samples of the active gesture are picked out, and the drag
// that picks them (marquee or lasso) or moves, scales and rotates them. This version keeps the
// selection and its drag states and finds nothing under the pointer, so the pad's routing runs
// whole while the box, its handles and the transforms are still to come. Owned by the pad;
// message thread.
class GestureSelectTool final
{
public:
    enum class Mode : int
    {
        freeForm = 0,
        rectangular = 1
    };

    // A scale handle in screen terms: dx -1 left, 1 right; dy -1 top, 1 bottom; 0 neither.
    struct Handle
    {
        int dx = 0;
        int dy = 0;

        bool operator== (const Handle&) const = default;
    };

    enum DragState : int
    {
        idle = 0,
        lasso = 1,
        marquee = 2,
        move = 3,
        scale = 4,
        rotate = 5
    };

    explicit GestureSelectTool (TovrelController& controller);

    // 0 nothing, 1 the box, 2 a scale handle (written to handle), 3 the rotation knob.
    int hitTest (juce::Point<float> p, juce::Rectangle<float> area, Handle& handle) const;

    // The pad's press, drag step and release while a press belongs to the tool. `constrainDrag` is
    // Shift with Select chosen; `grid` the snapping to use (none while Shift is held). The drag
    // step and the release say whether they moved samples.
    void press (juce::Point<float> p, juce::Rectangle<float> area, const GestureGridSetting& grid, bool constrainDrag);
    bool drag (juce::Point<float> p, const GestureGridSetting& grid, bool constrainDrag);
    bool release();

    // A new snapping setting seen between drag steps; true when it changed and a move or scale is
    // in progress, which is then previewed again.
    bool refreshGrid (const GestureGridSetting& grid);

    void previewDrag();

    std::vector<juce::Point<float>> selectedPoints() const;

    void remember();
    void refreshMemory();
    void archiveMemory();
    void dropIfStale();
    void clear();

    bool isTransforming() const noexcept { return dragState == move || dragState == scale || dragState == rotate; }

    Mode mode = Mode::rectangular;
    std::vector<int> selected; // ascending indices into the active gesture
    int dragState = idle;
    Handle handle;
    bool constrain = false;
    juce::Point<float> dragFrom, dragTo;
    juce::Rectangle<float> plotArea;
    GestureGridSetting gridSnap;
    SelectionMemory memory;

private:
    TovrelController& controller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureSelectTool)
};
