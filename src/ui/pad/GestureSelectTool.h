#pragma once

#include "PadToolHost.h"
#include "model/SelectionMemory.h"
#include "model/TovrelController.h"
#include "ui/canvas/CanvasTool.h"
#include "ui/canvas/GestureGridSetting.h"
#include "ui/canvas/SelectMode.h"
#include "ui/canvas/SelectionArchive.h"
#include "ui/canvas/SelectionBox.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The gesture pad's selection: which samples of the active gesture are picked out, the drag that
// picks them (marquee or lasso), and the drags of the selection box, its eight handles and its
// rotation knob that move, scale and rotate them as one live edit each. Scaling and rotating always
// start from the positions the samples had when they were selected (the memory), so squashing an
// axis flat and pulling it open again, or rotating in several drags, loses no shape; memories of
// earlier selections are archived so a selection that comes back gets its memory back. Coordinates
// in screen pixels unless named unit. On the pad it also takes the selection's keys (flips, Cmd-A,
// Cmd-C, Escape, Delete and the arrows) and draws the pick and the box. Owned by the pad; message
// thread.
class GestureSelectTool final : public CanvasTool
{
public:
    using Mode = SelectMode;

    // A scale handle in screen terms: dx -1 left, 1 right; dy -1 top, 1 bottom; 0 neither.
    using Handle = SelectionBox::Handle;

    // A memory put aside with the samples it belongs to.
    struct Archived
    {
        std::vector<int> indices;
        SelectionMemory memory;

        bool operator== (const Archived&) const = default;
    };

    enum DragState : int
    {
        idle = 0,
        lassoDrag = 1,
        marqueeDrag = 2,
        moveDrag = 3,
        scaleDrag = 4,
        rotateDrag = 5
    };

    using Hit = SelectionBox::Hit;
    using enum SelectionBox::Hit;

    // The knob goes below the box where above would leave the plot, whatever lies below.
    static constexpr SelectionBox::KnobRule knobRule {};

    static constexpr int archiveLimit = static_cast<int> (SelectionArchive<Archived>::limit);

    // Alone, as its own tests drive it; the canvas events need the pad.
    explicit GestureSelectTool (TovrelController& controller);
    GestureSelectTool (TovrelController& controller, PadToolHost& pad);

    // The pad's press, drag and release routed here, with its grid and Shift with Select chosen.
    void press (const juce::MouseEvent& e) override;
    void drag (const juce::MouseEvent& e) override;
    void release (const juce::MouseEvent& e) override;
    bool key (const juce::KeyPress& key) override;

    // Shift pressed or let go mid-drag: a scale or rotation with Select chosen is constrained
    // again, and a move or scale follows the grid Shift frees it from.
    void modifiersChanged (const juce::ModifierKeys& mods);

    // The marquee or lasso being drawn, or the box with its grips (dashed while it is dragged).
    void paintOverlay (juce::Graphics& g) const override;

    // The move, resize and rotate cursors over the box, and the marquee cursor with Select.
    std::optional<juce::MouseCursor> cursor() const override;

    // A stroke through every selected sample, for the pad's stroke layer.
    void paintHalo (juce::Graphics& g, const std::vector<int>& samples, juce::Colour ink) const;

    // Something is selected and every index lies inside the active gesture.
    bool isCurrent() const;

    // The selection as one line of JSON on the system pasteboard, with the selection marker; false
    // while a drag is in progress or nothing is selected.
    bool copy();

    // Selects count samples from first on, with a fresh memory.
    void selectRange (int first, int count);

    // Moves the selection by a grid step (or 1/32), or 1/256 when fine, as one undo step.
    void nudge (int dx, int dy, bool fine);

    // The selection box on screen, widened to at least 8 x 8 about its centre; empty without a
    // selected sample. The knob sits 22 px above it, or below it where above would leave the plot.
    juce::Rectangle<float> boxOnScreen (juce::Rectangle<float> area) const;
    static juce::Point<float> knobOf (juce::Rectangle<float> box, juce::Rectangle<float> area);

    // A Hit: the knob within 7 px first, then the corners, then the edge midpoints within 6 px,
    // then the box grown by 3 px. A handle hit is written to handle.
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

    // Recomputes previewMemory for the move, scale or rotate in progress and previews it.
    void previewDrag();

    // The current unit positions of the selected samples, in selection order; indices outside the
    // active gesture skipped.
    std::vector<juce::Point<float>> selectedPoints() const;

    // remember: takes back an archived memory of exactly these samples that still matches where
    // they are, else starts a fresh one. refreshMemory: keeps the memory while it still matches.
    // archiveMemory: puts the memory aside (at most 16, oldest dropped). dropIfStale: drops a
    // selection that points beyond the gesture. clear: archives, then drops everything.
    void remember();
    void refreshMemory();
    void archiveMemory();
    void dropIfStale();
    void clear();

    bool isTransforming() const noexcept { return dragState == moveDrag || dragState == scaleDrag || dragState == rotateDrag; }

    Mode mode = Mode::rectangular;
    std::vector<int> selected; // ascending indices into the active gesture
    int dragState = idle;
    Handle handle;
    bool constrain = false;
    juce::Point<float> dragFrom, dragTo;
    juce::Rectangle<float> startBox; // the box at the press of a move, scale or rotate
    juce::Rectangle<float> plotArea; // the pad's plot area at the press
    GestureGridSetting gridSnap;
    std::vector<juce::Point<float>> lasso;
    SelectionMemory memory;
    SelectionMemory dragMemory;    // memory at the press of a move, scale or rotate
    SelectionMemory previewMemory; // what the drag in progress would leave
    SelectionArchive<Archived> archive; // oldest first

private:
    bool matches (const SelectionMemory& candidate, const std::vector<juce::Point<float>>& points) const;
    void resetSelection();
    void finishPick (int state);
    SelectionMemory moved() const;
    SelectionMemory scaled() const;
    SelectionMemory rotated() const;

    TovrelController& controller;
    PadToolHost* pad = nullptr; // none when the tool works alone

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureSelectTool)
};
