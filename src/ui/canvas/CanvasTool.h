#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// One tool of a canvas (the gesture pad or the waveform editor): what a press, its drag and its
// release do while the tool is at work, what hovering and keys do, what it draws over the
// canvas's layers and which mouse cursor it asks for. The canvas owns its tools, routes each
// event to the one at work and keeps the layer caches and the timer. Message thread.
class CanvasTool
{
public:
    CanvasTool() = default;
    virtual ~CanvasTool() = default;

    virtual void press (const juce::MouseEvent&) {}
    virtual void drag (const juce::MouseEvent&) {}
    virtual void release (const juce::MouseEvent&) {}

    // The pointer moves over the canvas with no button down; hoverEnds when it leaves or another
    // tool takes over.
    virtual void hover (const juce::MouseEvent&) {}
    virtual void hoverEnds() {}

    // True when the tool used the key.
    virtual bool key (const juce::KeyPress&) { return false; }

    virtual void paintOverlay (juce::Graphics&) const {}

    // None leaves the cursor to the canvas.
    virtual std::optional<juce::MouseCursor> cursor() const { return std::nullopt; }

    CanvasTool (const CanvasTool&) = delete;
    CanvasTool& operator= (const CanvasTool&) = delete;
};
