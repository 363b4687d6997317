/*
 * Draws a straight line from a press to a release. Both ends are kept as snapped screen points,
 * and only the release converts them to units and hands them to the controller, so until then the
 * line and its reflections exist just in the overlay and cancel can drop them without touching the
 * drawing.
 */
#include "GestureLineTool.h"

#include "GesturePad.h"
#include "PadPlot.h"
#include "model/GestureMirror.h"
#include "ui/canvas/EditorServices.h"
#include "ui/style/Theme.h"

GestureLineTool::GestureLineTool (GesturePad& owner) : pad (owner) {}

void GestureLineTool::begin (juce::Point<float> p, bool noGrid)
{
    dragging = true;
    // Read once at the press, so the previewed reflections and the line finally drawn use the same
    // axis even if the setting changes during the drag.
    mirror = pad.processor.getViewSettings().gestureMirror();
    start = end = pad.snappedOnPad (p, noGrid);
    pad.repaint();
}

void GestureLineTool::drag (const juce::MouseEvent& e)
{
    if (dragging)
        end = pad.snappedOnPad (e.position, e.mods.isShiftDown());
}

void GestureLineTool::release (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    dragging = false;
    const auto a = pad.screenToValue (start);
    const auto b = pad.screenToValue (end);

    // Measured in units: a line no longer than 0.005, half a percent of the pad's side, counts as
    // a click and draws nothing.
    if (a.getDistanceFrom (b) > 0.005f)
    {
        pad.processor.getController().drawStraightLine (a, b, pad.loopSampleCount(), mirror);
        pad.strokeLayerDirty = true;
    }

    mirror = MirrorAxis::off;
    pad.repaint();
}

void GestureLineTool::cancel()
{
    dragging = false;
    mirror = MirrorAxis::off;
}

void GestureLineTool::paintOverlay (juce::Graphics& g) const
{
    if (! dragging)
        return;

    const auto& palette = Theme::skinPalette;
    const auto colour = Theme::engineColour (pad.activeEngine());
    pad.paintInk (g, { start, end }, colour);
    const auto a = pad.screenToValue (start), b = pad.screenToValue (end);
    for (const auto& reflection : GestureMirror::reflectionsOf (mirror))
        pad.paintInk (g, { pad.valueToScreen (PadPlot::reflected (a, reflection)), pad.valueToScreen (PadPlot::reflected (b, reflection)) }, colour);

    const auto dot = juce::Rectangle<float> (7.0f, 7.0f).withCentre (start);
    g.setColour (palette.scopeTop);
    g.fillEllipse (dot);
    g.setColour (colour);
    g.drawEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre (start), 1.5f);
}
