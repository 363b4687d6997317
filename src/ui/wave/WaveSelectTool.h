#pragma once

#include "WaveEdits.h"
#include "model/Breakpoint.h"
#include "model/SelectionMemory.h"
#include "ui/canvas/CanvasTool.h"
#include "ui/canvas/SelectMode.h"
#include "ui/canvas/SelectionArchive.h"
#include "ui/canvas/SelectionBox.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

class WaveformEditor;

// Picks breakpoints of the active wave for the waveform editor with a marquee or a lasso, and
// works out where a drag of the selection box (move), one of its eight handles (scale) or its knob
// (tilt) puts them. Every drag step starts again from the points and the memory the press found,
// so no rounding piles up over a drag; the memory (the points as first selected plus the transform
// since) lets a squashed axis open up again and several tilts lose no shape. Memories of earlier
// selections are archived and come back when the same selection returns. It also answers the
// selection keys, installs the one-shot edits and paints the selection over the wave. Owned by
// the editor, which routes the presses of the select kind here; a transform drag is one live
// edit and one undo step. Message thread.
class WaveSelectTool final : public CanvasTool
{
public:
    using Mode = SelectMode;

    enum DragState : int
    {
        idle = 0,
        lassoDrag = 1,
        marqueeDrag = 2,
        moveDrag = 3,
        scaleDrag = 4,
        tiltDrag = 5
    };

    using Handle = SelectionBox::Handle;

    // The knob (4.5 px round) stays inside the plot: below the box where above would leave it,
    // inside the box's top where below would leave it too.
    static constexpr SelectionBox::KnobRule knobRule { 4.5f, true };

    // order +1: the base points follow the selected indices upwards; -1: the selection was flipped
    // in time and the base points run the other way.
    struct Remembered
    {
        SelectionMemory memory;
        int order = 1;

        bool operator== (const Remembered&) const = default;
    };

    struct Archived
    {
        std::vector<int> selected;
        Remembered remembered;

        bool operator== (const Archived&) const = default;
    };

    static constexpr int archiveLimit = static_cast<int> (SelectionArchive<Archived>::limit);

    explicit WaveSelectTool (WaveformEditor& editor);

    //==========================================================================
    // At work in the editor. A transform press opens a live edit; a popup press does nothing.

    void press (const juce::MouseEvent& e) override;
    void drag (const juce::MouseEvent& e) override;
    void release (const juce::MouseEvent& e) override;

    // Backspace, Delete, Escape and the arrows while a selection is kept and no drag runs.
    bool key (const juce::KeyPress& key) override;

    // The halos of the selected points, the point handles, then the marquee, lasso or box.
    void paintOverlay (juce::Graphics& g) const override;

    // The cursor over p while the selection is grabbed or Select is at work.
    juce::MouseCursor cursorAt (juce::Point<float> p) const;

    // Another tool was chosen: a transform cut short under the button keeps what it did as its
    // own step, then the selection is dropped.
    void putDown();

    // The editor's selection operations, on its points (see WaveformEditor).
    void selectAll();
    void applyEdit (WaveEdits::Edit edit);
    void syncSelecting (const std::vector<int>& indices);
    void showWithSelection (std::vector<Breakpoint> newPoints, const std::vector<int>& indices);
    void wrapCycle (int dx, bool fine);
    void nudgeSelection (int dx, int dy, bool fine);

    //==========================================================================
    // Geometry, all in screen pixels

    // The selected points' bounds grown by 9 px on every side; empty without a selection or with
    // an index outside the points.
    juce::Rectangle<float> selectionBox (const std::vector<Breakpoint>& points, juce::Rectangle<float> plot) const;

    // 22 px above the box, below it where that leaves the plot, inside it where both do.
    static juce::Point<float> knobOf (juce::Rectangle<float> box, juce::Rectangle<float> plot);
    static juce::Point<float> handlePoint (juce::Rectangle<float> box, Handle handle);

    // Corners first, then the edge midpoints; within 6 px.
    std::optional<Handle> handleAt (juce::Point<float> p, juce::Rectangle<float> box) const;

    // True when a press at p takes hold of the selection: the knob (7 px), a handle or the box.
    bool grabs (juce::Point<float> p, const std::vector<Breakpoint>& points, juce::Rectangle<float> plot) const;

    //==========================================================================
    // The selection and its memory

    // Puts the live memory aside with its indices (at most 16 kept, the oldest dropped).
    void archiveMemory();

    // Takes back the newest archived memory of exactly these indices that still matches the
    // points, else starts a fresh one.
    void remember (const std::vector<Breakpoint>& points);

    // The (t, v) of the selected points in selection order, reversed for order < 0; indices
    // outside the points skipped.
    std::vector<juce::Point<float>> rememberedOrder (const std::vector<Breakpoint>& points, int order) const;

    // The memory's transformed points lie where the points are (1e-5 on each axis).
    bool matches (const Remembered& remembered, const std::vector<Breakpoint>& points) const;

    // Keeps everything when the same indices come back and the memory still fits them.
    void reselect (std::vector<int> indices, const std::vector<Breakpoint>& points);

    // pointsAtPress with the selected points where the memory puts them (clamped to 0..1); a
    // contiguous run flipped in time is written in reverse with its curves negated.
    std::vector<Breakpoint> placed (const Remembered& remembered) const;

    // The selection, its memory, the drag and the lasso all gone (the memory archived first).
    void drop();

    // Drops a selection holding an index outside the points.
    void dropIfStale (const std::vector<Breakpoint>& points);

    bool hasSelection() const noexcept { return ! selected.empty(); }
    bool isIdle() const noexcept { return selectDrag == idle; }
    bool isTransforming() const noexcept { return selectDrag == moveDrag || selectDrag == scaleDrag || selectDrag == tiltDrag; }
    bool isContiguous() const;

    //==========================================================================
    // Drags, in screen pixels. press starts one with pressAt: a transform press (true) then
    // opens a live edit, a pick press (false) has dropped the selection.

    bool pressAt (juce::Point<float> pointer, juce::Rectangle<float> plot, const std::vector<Breakpoint>& points);

    // A lasso or marquee step: the pointer clamped into the plot.
    void pickTo (juce::Point<float> pointer);

    // Ends a lasso or marquee: what it encloses becomes the selection.
    void finishPick (const std::vector<Breakpoint>& points);

    // The drag memory for a transform step to the pointer. snap: the wave snap is on and Shift is
    // not held; constrain: Shift with Select chosen; grids 0 for none.
    Remembered moved (juce::Point<float> pointer, bool snap, int gridX, int gridY) const;
    Remembered scaled (juce::Point<float> pointer, bool snap, bool constrain, int gridX, int gridY) const;
    Remembered tilted (juce::Point<float> pointer, bool constrain) const;

    //==========================================================================
    Mode selectMode = Mode::rectangular; // written by the card's select-mode menu
    std::vector<int> selected;           // ascending indices into the editor's points
    Remembered memory;                   // the live memory of the selection
    Remembered dragStartMemory, dragMemory;
    SelectionArchive<Archived> archive;       // oldest first
    int selectDrag = idle;
    Handle handle;
    juce::Point<float> pressPoint, currentPoint;
    juce::Rectangle<float> plotAtPress, boxAtPress;
    std::vector<Breakpoint> pointsAtPress;
    std::vector<juce::Point<float>> lasso; // screen
    bool liveEdit = false;

private:
    void resetMemory();
    void finishTransform (int state);

    WaveformEditor& editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveSelectTool)
};
