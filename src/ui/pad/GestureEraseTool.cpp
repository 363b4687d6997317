/*
 * Erases the samples a round brush passes over, as one live edit. begin copies the gesture and
 * sweeps once at the press point, each drag sweeps from the last point to the new one, and end
 * commits. The sweeps mark samples of that copy in a flag array and preview the full list of
 * marked indices, so the indices keep the numbering of the press however much has been erased.
 */
#include "GestureEraseTool.h"

#include "PadInk.h"
#include "PadPlot.h"
#include "ui/style/Theme.h"

#include <algorithm>

GestureEraseTool::GestureEraseTool (TovrelController& c)
    : controller (c)
{
}

GestureEraseTool::GestureEraseTool (TovrelController& c, PadToolHost& host)
    : controller (c)
    , pad (&host)
{
}

float GestureEraseTool::radiusFor (int size, juce::Rectangle<float> area)
{
    // Any size other than small or large gets the middle fraction. On a 500 x 300 plot the radii
    // are 6, 12 and 24 px.
    const auto fraction = size == small ? 0.02f : size == large ? 0.08f
                                                                : 0.04f;
    return std::min (area.getWidth(), area.getHeight()) * fraction;
}

void GestureEraseTool::begin (juce::Point<float> p, juce::Rectangle<float> area)
{
    end(); // a release that never came: that erase is kept as its own step

    controller.beginLiveEdit();
    working = controller.getState().gesture;
    // One flag per sample of the copy, all clear.
    erased.assign (static_cast<size_t> (working.size()), 0);
    erasedList.clear();
    active = true;

    lastPoint = PadPlot::toUnit (area, p);
    // A sweep of no length, so a click without a drag erases too.
    sweep (lastPoint, lastPoint, area);
}

bool GestureEraseTool::sweep (juce::Point<float> from, juce::Point<float> to, juce::Rectangle<float> area)
{
    const auto r = radiusOn (area);
    // The round pixel brush becomes an ellipse in unit coordinates: 8 px on a 400 x 200 plot is
    // 0.02 wide and 0.04 high. The floor of 1 px prevents a division by zero on an empty area.
    const auto rx = r / std::max (area.getWidth(), 1.0f);
    const auto ry = r / std::max (area.getHeight(), 1.0f);
    const auto n = std::min ({ working.size(), static_cast<int> (working.y.size()), static_cast<int> (erased.size()) });

    if (! (rx > 0.0f) || ! (ry > 0.0f) || n == 0)
        return false;

    // In brush units the brush is a circle of radius 1, so the capsule test is a plain distance.
    const juce::Point<float> a { from.x / rx, from.y / ry };
    const juce::Point<float> b { to.x / rx, to.y / ry };
    const auto ab = b - a;
    const auto lengthSquared = ab.getDotProduct (ab);
    auto fresh = false;

    for (int i = 0; i < n; ++i)
    {
        if (erased[static_cast<size_t> (i)] != 0)
            continue;

        const juce::Point<float> q { working.x[static_cast<size_t> (i)] / rx, working.y[static_cast<size_t> (i)] / ry };
        // Distance to the nearer end of the sweep, replaced below by the distance to the segment
        // when the foot falls inside it. For a (0, 0), b (4, 0) and q (2, 0.5) the ends give 4.25,
        // but the foot (2, 0) gives 0.25, so the sample is erased.
        auto distanceSquared = std::min ((q - a).getDotProduct (q - a), (q - b).getDotProduct (q - b));

        if (lengthSquared > 0.0f)
        {
            const auto t = (q - a).getDotProduct (ab) / lengthSquared;
            if (t >= 0.0f && t <= 1.0f)
            {
                const auto foot = a + ab * t;
                distanceSquared = (q - foot).getDotProduct (q - foot);
            }
        }

        if (distanceSquared <= 1.0f)
        {
            erased[static_cast<size_t> (i)] = 1;
            fresh = true;
        }
    }

    if (! fresh)
        return false;

    // Rebuilt whole and ascending, because the preview gets everything erased since the press, not
    // just the new hits.
    erasedList.clear();
    for (int i = 0; i < n; ++i)
        if (erased[static_cast<size_t> (i)] != 0)
            erasedList.push_back (i);

    if (controller.getLiveEdit() != nullptr)
        controller.previewErasedSamples (erasedList);

    return true;
}

bool GestureEraseTool::drag (juce::Point<float> p, juce::Rectangle<float> area)
{
    if (! active)
        return false;

    const auto to = PadPlot::toUnit (area, p);
    const auto hit = sweep (lastPoint, to, area);
    // Moves on even when nothing was hit, so successive sweeps join and a fast drag leaves no
    // gaps.
    lastPoint = to;
    return hit;
}

void GestureEraseTool::end()
{
    // Makes the call at the top of begin harmless when no erase is running.
    if (! active)
        return;

    active = false;
    controller.commitLiveEdit ("Erase");

    // Emptied, not freed: the next press on the same gesture needs the same room.
    working.clear();
    erased.clear();
    erasedList.clear();
}

//==============================================================================
// On the pad

void GestureEraseTool::press (const juce::MouseEvent& e)
{
    if (pad == nullptr)
        return;

    begin (e.position, pad->padArea());
    pad->strokesChanged();
    pad->repaintPad();
}

void GestureEraseTool::drag (const juce::MouseEvent& e)
{
    // The pad is told of a change only when the sweep erased something new.
    if (pad != nullptr && drag (e.position, pad->padArea()))
        pad->strokesChanged();
}

void GestureEraseTool::release (const juce::MouseEvent&)
{
    if (pad == nullptr)
        return;

    end();
    pad->drawingEdited();
}

void GestureEraseTool::paintOverlay (juce::Graphics& g) const
{
    if (pad == nullptr)
        return;

    const auto pointer = pad->pointer();
    if (pad->getEffectiveTool() != PadToolHost::Tool::erase || ! pointer.over)
        return;

    const auto colour = Theme::engineColour (pad->activeEngineIndex());
    // The same radius sweep uses, so the ring shows the brush's true reach.
    const auto r = radiusOn (pad->padArea());
    PadInk::disc (g, pointer.point, r, PadInk::byteAlpha (colour, 20));
    PadInk::ring (g, pointer.point, r, 1.2f, PadInk::byteAlpha (colour, 217));
}
