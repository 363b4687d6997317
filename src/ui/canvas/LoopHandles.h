#pragma once

#include "LoopOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class EditorServices;

// The loop-window ends of one canvas: which end lies under the pointer, from the hit areas the
// canvas reports. A stand-in that finds the ends but takes no press, drag, release or
// double-click yet, so the canvases route through it as they will. Owned by each canvas;
// message thread.
class LoopHandles final
{
public:
    using EndSpots = std::function<std::optional<std::array<LoopOverlay::EndSpot, 2>>()>;
    using PointToFraction = std::function<double (juce::Point<float>, double)>;
    using HitVeto = std::function<bool (juce::Point<float>)>;
    using SnapPoints = std::function<std::vector<double>()>;

    // endSpots and pointToFraction are required; hitVeto and snapPoints may be empty.
    LoopHandles (EditorServices& services, EndSpots endSpots, PointToFraction pointToFraction, HitVeto hitVeto,
                 SnapPoints snapPoints);

    // -1 when vetoed or on no end; else 0 (start) or 1 (end), the start winning where they overlap.
    int endAt (juce::Point<float> point) const;

    // True when the press grabbed an end (the canvas then leaves the press alone).
    bool mouseDown (const juce::MouseEvent& e);
    void placeGrabbed (const juce::ModifierKeys& mods);
    bool mouseUp();
    bool mouseDoubleClick (const juce::MouseEvent& e);

    int hovered = -1; // written by the canvas from endAt
    int grabbed = -1;
    int engine = 0;
    juce::Point<float> lastPoint;

private:
    EditorServices& services;
    EndSpots endSpots;
    PointToFraction pointToFraction;
    HitVeto hitVeto;
    SnapPoints snapPoints;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopHandles)
};
