#pragma once

#include "model/MirrorAxis.h"
#include "ui/canvas/CanvasTool.h"

#include <vector>

class GesturePad;

// The pad's pen: with Draw a press starts recording a stroke at 1 kHz (mirrored when the mirror is
// on) while the lanes follow the live cursor, and the stroke being drawn shows in speed ink; with
// Cursor, or when the controller refuses a stroke, the pen only moves the cursor. The release
// stores the stroke. Owned by the pad, which routes its events here; message thread (the live
// cursor it writes is read by the audio thread and the recorder's timer).
class GesturePenTool final : public CanvasTool
{
public:
    explicit GesturePenTool (GesturePad& pad);

    void begin (juce::Point<float> p);
    void moveCursorTo (juce::Point<float> p);
    void addInk (juce::Point<float> p);

    // Stores a stroke being recorded and lifts the pen; nothing when the pen is up.
    void finish();

    void press (const juce::MouseEvent& e) override { begin (e.position); }
    void drag (const juce::MouseEvent& e) override;
    void release (const juce::MouseEvent& e) override;

    // The stroke being recorded, its end widening while the pen rests.
    void paintOverlay (juce::Graphics& g) const override;

    bool isDown() const noexcept { return penDragging; }
    bool isRecording() const noexcept { return recording; }

private:
    // The active gesture's length and duration, summed once per revision for the live trace.
    struct GestureShare
    {
        int revision = -1;
        int engine = -1;
        double length = 0.0;
        double duration = 0.0;
    };

    GestureShare activeGestureShare() const;

    GesturePad& pad;
    bool penDragging = false, recording = false;
    MirrorAxis mirrorAxis = MirrorAxis::off;
    std::vector<juce::Point<float>> liveInk; // snapped screen points of the stroke being recorded
    std::vector<double> liveInkTimes;        // ms, one per liveInk point
    mutable GestureShare shareCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GesturePenTool)
};
