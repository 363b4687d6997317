#pragma once

#include "ui/canvas/CanvasTool.h"

#include <vector>

class WaveformEditor;

// The waveform editor's Pencil: a freehand stroke (or, with Alt, a straight line) that rewrites
// the wave under it as the pointer moves, heard at once through a live edit and kept as one undo
// step at the release; with snapping on it writes one point per grid column. Owned by the editor,
// which routes its events here; message thread.
class WavePencilTool final : public CanvasTool
{
public:
    explicit WavePencilTool (WaveformEditor& editor);

    void press (const juce::MouseEvent& e) override;
    void drag (const juce::MouseEvent& e) override;
    void release (const juce::MouseEvent& e) override;

    // The stroke as the wave, the processor's preview of it under the stroke.
    void paintOverlay (juce::Graphics& g) const override;

    // The stroke as it is written, in (t, v): one point per grid column when snapping.
    std::vector<juce::Point<float>> strokeToCommit() const;

    // A double-click drops the stroke (the live edit is cancelled by the editor).
    void cancel();

    bool isDrawing() const noexcept { return pencilActive; }

private:
    WaveformEditor& editor;

    std::vector<juce::Point<float>> pencilStroke; // (t, v)
    bool pencilActive = false, pencilShift = false, pencilLine = false;
    juce::Point<float> pencilStart;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavePencilTool)
};
