#pragma once

#include "PadToolHost.h"
#include "ui/canvas/CanvasReadout.h"
#include "ui/canvas/LaneInk.h"
#include "ui/canvas/LanePlayheads.h"
#include "ui/canvas/ScopeSurface.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

class EditorServices;
struct LiveCursor;

// The lanes' playheads on the gesture pad: a dot per lane where it reads the drawing (or its
// engine's wave behind), their phosphor trails, the direction each was last seen moving in, the
// pen's own trail while it is down, and the card's readout of where the lead playhead is. The pad
// ticks it from its timer and paints it over its layers; message thread.
class GesturePlayheads final
{
public:
    // Where the lead playhead is, in unit coordinates: the pen while it is down, else the first
    // lane dot's sample (or its lane's published output, sample -1).
    struct Sample
    {
        juce::Point<float> point;
        int sample = -1; // -1 when the point is not a gesture sample
        int lane = -1;   // -1 for none
        bool present = false;

        bool operator== (const Sample&) const = default;
    };

    // ink: the pad's stroke layer key, for the waves shown behind.
    GesturePlayheads (PadToolHost& pad, const LaneInk::LayerKey& ink);

    std::vector<LanePlayheads::Dot> laneDots() const;
    Sample playheadSample() const;

    // Phase to the screen point of the dot's gesture sample; none at a stroke start, so a trail
    // never bridges a pen lift.
    ScopeSurface::PhaseToPoint gestureTrail (const LanePlayheads::Dot& dot) const;

    void paint (juce::Graphics& g) const;

    // One timer tick: the pen's trail (none while recording), the lanes' directions and trails.
    void tick (bool recording);

    // Whether the last tick found nothing to paint (no pen, no dot): a pad at rest then needs no
    // footprint taken of its overlays.
    bool showedNothing() const noexcept { return nothingShown; }

    // What the overlays were painted from at the last tick, besides the pad's scene: while it
    // stays the same they paint the same.
    struct Inputs
    {
        Sample sample;
        std::vector<LanePlayheads::Dot> dots;
        std::array<Sample, 18> cursorTrail {}; // oldest first
        int cursorTrailCount = 0;
        std::array<bool, 8> directions {}; // known and backwards, per lane
        LanePlayheads::SmoothTrails::Rings trails {};
        juce::Rectangle<float> area;
        int active = -1;

        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
        bool operator== (const Inputs&) const = default;
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    };
    Inputs inputs() const;

    // The screen points of the old size are gone.
    void clearTrails() { laneTrails.clear(); }

    // While the pad is hidden nothing is ticked: on show the trails start afresh rather than join
    // the places from before to the new ones.
    void forgetTrails()
    {
        cursorTrailCount = 0;
        laneTrails.clear();
    }

    CanvasReadout::Reading reading() const;

    // The direction a lane's dot was last seen moving in; false until one is known.
    bool isLaneBackwards (int lane) const;
    int getCursorTrailCount() const noexcept { return cursorTrailCount; }
    int getLaneTrailCount (int lane) const { return laneTrails.count (lane); }

private:
    struct LaneDirection
    {
        float last = 0.0f;
        bool hasLast = false;
        bool known = false;
        bool backwards = false;
    };

    EditorServices& services() const { return pad.toolServices(); }
    LiveCursor& cursor() const;
    const GestureData& gestureOf (int engine) const;
    juce::Point<float> toScreen (juce::Point<float> unit) const;

    PadToolHost& pad;
    const LaneInk::LayerKey& ink;
    std::array<Sample, 18> cursorTrail {};
    int cursorTrailWrite = 0, cursorTrailCount = 0;
    std::array<LaneDirection, 4> laneDirections {};
    LanePlayheads::SmoothTrails laneTrails;
    bool nothingShown = false;
    Sample tickedSample;
    std::vector<LanePlayheads::Dot> tickedDots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GesturePlayheads)
};
