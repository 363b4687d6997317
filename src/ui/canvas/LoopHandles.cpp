/*
 * Turns pointer events on the loop window's two ends into host parameter changes. A press finds
 * the end through endAt and opens a change gesture, placeGrabbed writes the value as the pointer
 * moves, and mouseUp closes the gesture, so a grab must be followed by mouseUp. The grabbed end
 * and its engine are kept between these calls.
 */
#include "LoopHandles.h"

#include "LoopSnap.h"
#include "ui/canvas/EditorServices.h"
#include "ui/widgets/ClickModifiers.h"

#include <algorithm>

LoopHandles::LoopHandles (EditorServices& p, EndSpots spots, PointToFraction toFraction, HitVeto veto,
                          SnapPoints snaps)
    : processor (p)
    , endSpots (std::move (spots))
    , pointToFraction (std::move (toFraction))
    , hitVeto (std::move (veto))
    , snapPoints (std::move (snaps))
{
}

LoopHandles::~LoopHandles() = default;

// The veto is asked before the spots, so the canvas's own handles win. Either the marker or its
// tag counts as a hit.
int LoopHandles::endAt (juce::Point<float> point) const
{
    if (hitVeto && hitVeto (point))
        return -1;

    const auto spots = endSpots();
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

bool LoopHandles::mouseDown (const juce::MouseEvent& e)
{
    if (ClickModifiers::contextClick (e.mods))
        return false;

    const auto end = endAt (e.position);
    if (end < 0)
        return false;

    // Kept for the whole drag: if the active engine changes meanwhile, the moves and the closing
    // gesture still reach the parameter that was opened here.
    engine = processor.getController().getActiveIndex();
    grabbed = end;
    lastPoint = e.position;
    if (auto* parameter = parameterOf (engine, grabbed))
        parameter->beginChangeGesture();
    return true;
}

void LoopHandles::placeGrabbed (const juce::ModifierKeys& mods)
{
    if (grabbed < 0)
        return;

    auto* parameter = parameterOf (engine, grabbed);
    // The parameter holds percent, the callbacks work in fractions: 25 becomes 0.25 here, and the
    // result is multiplied by 100 on the way back.
    const auto current = parameter != nullptr ? static_cast<double> (parameter->convertFrom0to1 (parameter->getValue())) * 0.01 : 0.0;
    auto f = pointToFraction (lastPoint, current);
    if (ClickModifiers::alt (mods))
        f = LoopSnap::snap (f, snapPoints ? snapPoints() : std::vector<double> {});

    // Sent on every call, so a host that dropped a value hears the end where the pointer is.
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (std::clamp (f, 0.0, 1.0) * 100.0)));
}

bool LoopHandles::mouseUp()
{
    if (grabbed < 0)
        return false;

    // Must run before grabbed is cleared, since that index picks the parameter whose gesture is
    // open.
    if (auto* parameter = parameterOf (engine, grabbed))
        parameter->endChangeGesture();
    grabbed = -1;
    return true;
}

bool LoopHandles::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto end = endAt (e.position);
    if (end < 0)
        return false;

    if (auto* parameter = parameterOf (processor.getController().getActiveIndex(), end))
    {
        parameter->beginChangeGesture();
        // getDefaultValue is already normalised, so it goes to the host unconverted.
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        parameter->endChangeGesture();
    }
    return true;
}

juce::RangedAudioParameter* LoopHandles::parameterOf (int forEngine, int end) const
{
    return LoopOverlay::endParameter (processor, forEngine, end);
}
