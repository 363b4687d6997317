#pragma once

#include "PaintFootprint.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// What a canvas's moving overlays (playheads, their trails and halos, readouts) have covered on
// screen since its last timer tick, so that the tick repaints only where they were and where they
// are now, and nothing while they stay as they were. A paint notes what it drew (it may read the
// processor a little later than the tick did); the tick hands in the footprint it takes of the
// overlays now. Owned by a canvas; message thread.
class OverlayDamage final
{
public:
    OverlayDamage() = default;

    void notePainted (const PaintFootprint::Summary& drawn);

    // The area to repaint for the overlays as they are now; empty when neither the last tick nor
    // any paint since drew anything else.
    juce::RectangleList<int> tick (const PaintFootprint::Summary& now);

private:
    PaintFootprint::Summary last;
    bool known = false;
    std::vector<juce::Rectangle<int>> painted; // every overlay drawn since the last tick
    bool paintedOther = false;        // one of them differed from the last tick's

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverlayDamage)
};
