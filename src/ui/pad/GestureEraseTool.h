#pragma once

#include "model/TovrelController.h"

#include <juce_graphics/juce_graphics.h>

// The gesture pad's eraser: a brush swept over the active gesture removes the samples it touches,
// heard at once, and the whole sweep is one undo step "Erase". This version erases nothing.
// Owned by the pad; message thread.
class GestureEraseTool final
{
public:
    enum BrushSize : int
    {
        small = 0,
        medium = 1,
        large = 2
    };

    explicit GestureEraseTool (TovrelController& controller);

    // The pad's erase press at screen point p.
    void begin (juce::Point<float> p, juce::Rectangle<float> area);

    // from and to in units; true when a sample was newly erased.
    bool sweep (juce::Point<float> from, juce::Point<float> to, juce::Rectangle<float> area);

    // p on screen; true when a sample was newly erased.
    bool drag (juce::Point<float> p, juce::Rectangle<float> area);

    void end();

    bool isActive() const noexcept { return active; }

    int brushSize = medium;

private:
    TovrelController& controller;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureEraseTool)
};
