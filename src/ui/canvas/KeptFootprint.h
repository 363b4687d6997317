#pragma once

#include "PaintFootprint.h"
#include "ui/style/Motion.h"
#include "ui/style/Theme.h"

#include <utility>

// The footprint of a canvas's moving overlays, kept while what they are painted from stays the
// same. Taking it traces every trail, dot and label as painting them would; with the playheads
// standing still (a stopped transport, lanes on) that was most of what a canvas did on a frame,
// only to find that nothing had moved. `Inputs` holds what the overlays are painted from besides
// the palette and the reduce-motion setting, which are compared here; the owner forgets the kept
// footprint when anything else its overlays read changes (a setting, a drawing, the size).
// Message thread.
template <typename Inputs>
class KeptFootprint final
{
public:
    template <typename Take>
    const PaintFootprint::Summary& of (Inputs inputs, Take&& take)
    {
        const auto reduced = Motion::reduceMotionEnabled();
        if (! kept || ! (inputs == keptInputs) || reduced != keptReduced || ! (Theme::skinPalette == keptPalette))
        {
            footprint = take();
            keptInputs = std::move (inputs);
            keptPalette = Theme::skinPalette;
            keptReduced = reduced;
            kept = true;
        }
        return footprint;
    }

    void forget() noexcept { kept = false; }

private:
    PaintFootprint::Summary footprint;
    Inputs keptInputs {};
    Theme::Palette keptPalette;
    bool keptReduced = false;
    bool kept = false;
};
