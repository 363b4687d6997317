#include "WavePointsTool.h"

#include "WaveformEditor.h"
#include "model/WaveShape.h"
#include "ui/canvas/EditorServices.h"
#include "ui/canvas/ScopeSurface.h"
#include "ui/canvas/WaveSnap.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float pointGap = 0.001f; // inner points never come closer to a neighbour in time
constexpr float bendTravelPx = 120.0f;
} // namespace

WavePointsTool::WavePointsTool (WaveformEditor& owner) : editor (owner) {}

void WavePointsTool::drag (const juce::MouseEvent& e)
{
    if (pointDrag == Drag::point)
        movePoint (e);
    else if (pointDrag == Drag::bend)
        bendCurve (e);
}

void WavePointsTool::hover (const juce::MouseEvent& e)
{
    const auto index = editor.pointAt (e.position);
    const auto segment = index < 0 ? editor.hitTestSegment (e.position) : -1;
    if (index != editor.hoverIndex || segment != editor.hoverSegment)
    {
        editor.hoverIndex = index;
        editor.hoverSegment = segment;
        editor.repaint();
    }
}

void WavePointsTool::cancel()
{
    pointDrag = Drag::none;
    dragIndex = -1;
}

void WavePointsTool::press (const juce::MouseEvent& e)
{
    const auto index = editor.pointAt (e.position);
    const auto n = static_cast<int> (editor.points.size());

    if (e.mods.isPopupMenu())
    {
        if (index > 0 && index < n - 1)
        {
            const auto keepLeft = editor.points[static_cast<size_t> (index)].t <= 0.5f;
            editor.points.erase (editor.points.begin() + index);
            editor.mirrorPoints (keepLeft);
            editor.focusPoint = editor.hoverIndex = -1;
            editor.commitEdit ("Delete Point");
            editor.repaint();
        }
        return;
    }

    if (index >= 0)
    {
        const auto t = editor.points[static_cast<size_t> (index)].t;
        pointDrag = Drag::point;
        dragIndex = editor.focusPoint = index;
        leftHalf = t <= 0.5f;
        atMiddle = std::abs (t - 0.5f) < 1.0e-4f;
        editor.processor.getController().beginLiveEdit();
        return;
    }

    if (! e.mods.isAltDown())
        return;

    const auto segment = editor.hitTestSegment (e.position);
    if (segment < 0)
        return;

    const auto& a = editor.points[static_cast<size_t> (segment)];
    const auto& b = editor.points[static_cast<size_t> (segment + 1)];
    pointDrag = Drag::bend;
    dragIndex = segment;
    leftHalf = (a.t + b.t) / 2.0f <= 0.5f;
    curveAtPress = a.c;
    pressY = e.getPosition().y;
    curveSign = a.v > b.v ? -1.0f : 1.0f;
    editor.processor.getController().beginLiveEdit();
}

void WavePointsTool::movePoint (const juce::MouseEvent& e)
{
    const auto n = static_cast<int> (editor.points.size());
    if (dragIndex < 0 || dragIndex >= n)
        return;

    auto& point = editor.points[static_cast<size_t> (dragIndex)];
    auto value = editor.screenToValue (e.position);
    const auto snap = editor.snapping (e.mods);
    const auto mirror = editor.mirrorOn();

    if (dragIndex > 0 && dragIndex < n - 1)
    {
        auto lo = editor.points[static_cast<size_t> (dragIndex - 1)].t + pointGap;
        auto hi = editor.points[static_cast<size_t> (dragIndex + 1)].t - pointGap;
        if (mirror)
        {
            if (atMiddle)
                lo = hi = 0.5f;
            else if (leftHalf)
                hi = std::min (hi, 0.499f);
            else
                lo = std::max (lo, 0.501f);
        }

        auto t = std::clamp (value.x, lo, std::max (lo, hi));
        if (snap && editor.gridX() > 0)
            t = std::clamp (WaveSnap::onGrid (t, editor.gridX()), lo, std::max (lo, hi));
        point.t = t;
    }

    auto v = value.y;
    if (snap && editor.gridY() > 0)
        v = WaveSnap::onGrid (v, editor.gridY());
    point.v = std::clamp (v, 0.0f, 1.0f);

    if (mirror)
    {
        const auto movedT = point.t;
        editor.mirrorPoints (leftHalf);
        dragIndex = editor.indexNearest (movedT);
    }

    editor.focusPoint = dragIndex;
    editor.processor.getController().previewWavePoints (editor.points);
    editor.repaint();
}

void WavePointsTool::bendCurve (const juce::MouseEvent& e)
{
    const auto n = static_cast<int> (editor.points.size());
    if (dragIndex < 0 || dragIndex >= n - 1)
        return;

    auto& point = editor.points[static_cast<size_t> (dragIndex)];
    point.c = std::clamp (curveAtPress + static_cast<float> (pressY - e.getPosition().y) * curveSign / bendTravelPx, -1.0f, 1.0f);

    if (editor.mirrorOn())
    {
        const auto startT = point.t;
        editor.mirrorPoints (leftHalf);
        dragIndex = std::min (editor.indexNearest (startT), static_cast<int> (editor.points.size()) - 2);
    }

    editor.processor.getController().previewWavePoints (editor.points);
    editor.repaint();
}

void WavePointsTool::release (const juce::MouseEvent&)
{
    if (pointDrag == Drag::bend)
        editor.processor.getController().commitLiveEdit ("Bend Curve");
    else if (pointDrag == Drag::point)
        editor.processor.getController().commitLiveEdit ("Move Point");

    pointDrag = Drag::none;
    dragIndex = -1;
    editor.repaint();
}


void WavePointsTool::straightenAt (juce::Point<float> p)
{
    const auto segment = editor.hitTestSegment (p);
    if (segment < 0 || juce::exactlyEqual (editor.points[static_cast<size_t> (segment)].c, 0.0f))
        return;

    const auto middle = (editor.points[static_cast<size_t> (segment)].t + editor.points[static_cast<size_t> (segment + 1)].t) / 2.0f;
    editor.points[static_cast<size_t> (segment)].c = 0.0f;
    editor.mirrorPoints (middle <= 0.5f);
    editor.commitEdit ("Straighten Curve");
    editor.repaint();
}

void WavePointsTool::paintOverlay (juce::Graphics& g) const
{
    if (editor.loopHandles.hovered >= 0 || editor.loopHandles.grabbed >= 0)
        return;

    const auto segment = pointDrag == Drag::bend ? dragIndex : editor.hoverSegment;
    if (segment < 0 || segment + 1 >= static_cast<int> (editor.points.size()))
        return;

    WaveShape wave;
    wave.setPoints (editor.points);
    const auto plot = editor.plotArea();
    const auto t0 = editor.points[static_cast<size_t> (segment)].t, t1 = editor.points[static_cast<size_t> (segment + 1)].t;
    const auto n = std::max (32, static_cast<int> (std::round (plot.getWidth() * (t1 - t0))));

    juce::Path path;
    for (int j = 0; j <= n; ++j)
    {
        const auto t = std::min (t0 + static_cast<float> (j) * (t1 - t0) / static_cast<float> (n), 0.99999f);
        const auto p = editor.valueToScreen (t, wave.evaluate (t));
        if (j == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }

    // Alt is read now, so the marker turns solid on the first repaint after the key goes down.
    ScopeSurface::paintBendMarker (g, path, editor.activeColour(), pointDrag == Drag::bend || juce::ModifierKeys::currentModifiers.isAltDown());
}
