#include "LoopHandles.h"

#include <utility>

LoopHandles::LoopHandles (EditorServices& s, EndSpots spots, PointToFraction toFraction, HitVeto veto, SnapPoints snaps)
    : services (s)
    , endSpots (std::move (spots))
    , pointToFraction (std::move (toFraction))
    , hitVeto (std::move (veto))
    , snapPoints (std::move (snaps))
{
}

int LoopHandles::endAt (juce::Point<float> point) const
{
    if (hitVeto && hitVeto (point))
        return -1;

    const auto spots = endSpots ? endSpots() : std::nullopt;
    if (! spots.has_value())
        return -1;

    for (int end = 0; end < 2; ++end)
    {
        const auto& spot = (*spots)[static_cast<size_t> (end)];
        if (spot.marker.contains (point) || spot.tag.contains (point))
            return end;
    }

    return -1;
}

bool LoopHandles::mouseDown (const juce::MouseEvent&) { return false; }

void LoopHandles::placeGrabbed (const juce::ModifierKeys&) {}

bool LoopHandles::mouseUp() { return false; }

bool LoopHandles::mouseDoubleClick (const juce::MouseEvent&) { return false; }
