#pragma once

#include "model/GestureData.h"
#include "ui/canvas/GestureGridSetting.h"

#include <juce_gui_basics/juce_gui_basics.h>

class EditorServices;

// What the pad's bend, corner, line-end, erase and select tools ask of the pad while it routes
// their events: its plot mapping, the pointer it last saw, the tool it works with, and the few
// ways to have it draw again. The gesture pad implements it; message thread.
class PadToolHost
{
public:
    // Where the pointer is and the modifiers it last brought, as the pad saw them.
    struct Pointer
    {
        juce::Point<float> point;
        bool over = false; // the pointer is over the pad
        bool alt = false, command = false;
    };

    // The pad's tools, as the card picks them and modifiers change them for a while.
    enum class Tool : int
    {
        draw = 0,
        cursor = 1,
        shape = 2,
        select = 3,
        erase = 4
    };

    PadToolHost() = default;
    virtual ~PadToolHost() = default;

    virtual EditorServices& toolServices() const noexcept = 0;

    virtual juce::Rectangle<float> padArea() const = 0;
    virtual juce::Point<float> screenToValue (juce::Point<float> p) const = 0;
    virtual juce::Point<float> snappedOnPad (juce::Point<float> p, bool noGrid) const = 0;
    virtual const GestureData& activeGesture() const = 0;
    virtual int activeEngineIndex() const = 0;
    virtual Pointer pointer() const = 0;

    virtual Tool getChosenTool() const noexcept = 0;
    virtual Tool getEffectiveTool() const noexcept = 0;

    // A button is down on the pad or a loop end is held.
    virtual bool busy() const = 0;

    // The gesture grid as a select drag uses it: none while Shift is held.
    virtual GestureGridSetting selectGrid (const juce::ModifierKeys& mods) const = 0;

    // The stroke layer draws again with the next paint.
    virtual void strokesChanged() = 0;

    // The drawing changed: the timing beads end, the strokes are drawn again, the pad repaints.
    virtual void drawingEdited() = 0;

    virtual void repaintPad() = 0;
    virtual void updateMouseCursor() = 0;

    // Cmd-C and Cmd-V: the pad holds back while hidden or busy, and a paste may change its tool.
    virtual bool copySelection() = 0;
    virtual bool pasteSelection() = 0;

    PadToolHost (const PadToolHost&) = delete;
    PadToolHost& operator= (const PadToolHost&) = delete;
};
