#pragma once

#include "LoopOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class EditorServices;

// The two ends of the active engine's loop window as a canvas shows them: which end lies under
// the pointer, the drag of an end (Alt lands on 5 % steps or the canvas's snap points) and the
// double-click reset, written to the engine's loop start and end parameters. The canvas says where
// the ends are and what a pointer position means through callbacks, and forwards its mouse events.
// A member of the gesture pad and of the waveform editor; message thread.
class LoopHandles final
{
public:
    // Where the two ends are now (start, then end); nothing when the canvas shows no loop ends.
    using EndSpots = std::function<std::optional<std::array<LoopOverlay::EndSpot, 2>>()>;
    // The cycle fraction a pointer position asks for, given the grabbed end's current fraction.
    using PointToFraction = std::function<double (juce::Point<float>, double)>;
    // True where the canvas keeps the point for its own handles.
    using HitVeto = std::function<bool (juce::Point<float>)>;
    // Extra fractions Alt may land on.
    using SnapPoints = std::function<std::vector<double>()>;

    // endSpots and pointToFraction are required; the veto and the snap points may be empty.
    LoopHandles (EditorServices& processor, EndSpots endSpots, PointToFraction pointToFraction,
                 HitVeto hitVeto = {}, SnapPoints snapPoints = {});
    ~LoopHandles();

    // The end the point grabs: 0 the start, 1 the end, -1 none. The start wins where both ends'
    // areas overlap.
    int endAt (juce::Point<float> point) const;

    // True when the press grabbed an end: the canvas then leaves the press alone. Popup presses
    // are never taken. Opens the host gesture of the grabbed parameter; nothing moves yet.
    bool mouseDown (const juce::MouseEvent& e);

    // Moves the grabbed end to lastPoint. The canvas calls it on every drag (after storing the
    // pointer in lastPoint) and on every modifier change while an end is grabbed.
    void placeGrabbed (const juce::ModifierKeys& mods);

    // Ends the drag and its gesture; true when an end was grabbed.
    bool mouseUp();

    // Resets the end under the pointer, of the engine active now, to its default; true when an
    // end was hit.
    bool mouseDoubleClick (const juce::MouseEvent& e);

    // The canvases read these to light an end and pick the cursor; they write hovered (from
    // endAt) and lastPoint.
    int hovered = -1;
    int grabbed = -1;
    int engine = 0; // the engine active at the press
    juce::Point<float> lastPoint;

private:
    juce::RangedAudioParameter* parameterOf (int forEngine, int end) const;

    EditorServices& processor;
    EndSpots endSpots;
    PointToFraction pointToFraction;
    HitVeto hitVeto;
    SnapPoints snapPoints;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopHandles)
};
