/*
 * Turns a press, drag and release on the pad into a box, and the box into outline strokes. The
 * press fixes the centre and the mirror axis, the drag moves the far point, and the release hands
 * over to stamp, which writes to the controller. Both previews and the stamp size their box with
 * box01 and trace with the pad's shapePreset and shapeSeed, so the seed may change only once a
 * stamp has used it.
 */
#include "GestureShapeTool.h"

#include "GesturePad.h"
#include "PadPlot.h"
#include "model/GestureMirror.h"
#include "model/GestureShapes.h"
#include "ui/canvas/EditorServices.h"
#include "ui/canvas/GestureGrid.h"
#include "ui/canvas/ScopeSurface.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <cmath>

GestureShapeTool::GestureShapeTool (GesturePad& owner) : pad (owner) {}

void GestureShapeTool::press (const juce::MouseEvent& e)
{
    dragging = true;
    // Taken once here, so the drag preview and the stamp mirror alike even if the setting changes
    // while the button is down.
    mirror = pad.processor.getViewSettings().gestureMirror();
    start = end = e.position;
    pad.shiftHeld = e.mods.isShiftDown();
    pad.repaint();
}

void GestureShapeTool::drag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    end = e.position;
    pad.shiftHeld = e.mods.isShiftDown();
}

void GestureShapeTool::release (const juce::MouseEvent&)
{
    if (dragging)
        stamp();
}

juce::Rectangle<float> GestureShapeTool::box01 (juce::Point<float> a, juce::Point<float> b, bool square) const
{
    // Shift squares the box and frees it from the grid in one.
    const auto grid = square ? GestureGridSetting {} : pad.processor.getViewSettings().gestureGrid();
    const auto area = pad.padArea();
    const auto pw = std::max (area.getWidth(), 1.0f), ph = std::max (area.getHeight(), 1.0f);

    // The press is the centre, so a side is twice the pointer's distance. On a 400 x 200 plot, 100
    // px across and 10 px down give 200 and max (20, 48) = 48 px, thus halves of 0.25 and 0.12.
    auto sx = std::max (2.0f * std::abs (b.x - a.x), 0.24f * area.getWidth());
    auto sy = std::max (2.0f * std::abs (b.y - a.y), 0.24f * area.getHeight());
    // Squared in pixels, not units, or it would look stretched on a plot that is not square.
    if (square)
        sx = sy = std::max (sx, sy);

    auto hx = sx / pw * 0.5f, hy = sy / ph * 0.5f;
    const auto unit = pad.screenToValue (a);
    auto cx = std::clamp (unit.x, 0.12f, 0.88f), cy = std::clamp (unit.y, 0.12f, 0.88f);

    const auto onGrid = [&grid] (float& centre, float& half, int divisions)
    {
        if (! grid.snap || divisions <= 0)
            return;
        const auto d = static_cast<float> (divisions);
        centre = std::round (centre * d) / d;
        // At least one whole step, or a coarse grid would round the box away: with 4 divisions a
        // half of 0.12 becomes round (0.48) / 4 = 0, raised to 0.25.
        half = std::max (1.0f / d, std::round (half * d) / d);
    };
    onGrid (cx, hx, grid.xDivisions);
    onGrid (cy, hy, grid.yDivisions);

    // The grid can pull the centre onto an edge (0.12 on 4 divisions rounds to 0); the cut then
    // leaves 0 to 0.25.
    const auto left = std::clamp (cx - hx, 0.0f, 1.0f), right = std::clamp (cx + hx, 0.0f, 1.0f);
    const auto bottom = std::clamp (cy - hy, 0.0f, 1.0f), top = std::clamp (cy + hy, 0.0f, 1.0f);
    return { left, bottom, right - left, top - bottom };
}

std::vector<juce::Path> GestureShapeTool::paths (juce::Rectangle<float> box, MirrorAxis axis) const
{
    const auto outline = GestureShapes::trace (pad.shapePreset, box, 220, pad.shapeSeed);
    const auto closed = GestureShapes::isClosed (pad.shapePreset);

    auto reflections = GestureMirror::reflectionsOf (axis);
    reflections.insert (reflections.begin(), GestureMirror::Reflection {});

    std::vector<juce::Path> paths;
    for (const auto& reflection : reflections)
    {
        juce::Path path;
        for (size_t k = 0; k < outline.size(); ++k)
        {
            const auto p = pad.valueToScreen (PadPlot::reflected (outline[k], reflection));
            if (k == 0)
                path.startNewSubPath (p);
            else
                path.lineTo (p);
        }
        if (closed && ! outline.empty())
            path.closeSubPath();
        paths.push_back (std::move (path));
    }
    return paths;
}

void GestureShapeTool::stamp()
{
    dragging = false;
    const auto box = box01 (start, end, pad.shiftHeld);

    // Written as negated comparisons so that a NaN side is turned away too.
    if (! (box.getWidth() > 0.005f) || ! (box.getHeight() > 0.005f))
    {
        mirror = MirrorAxis::off;
        pad.repaint();
        return; // the seed stays: nothing was stamped
    }

    auto& controller = pad.processor.getController();
    const auto outline = GestureShapes::trace (pad.shapePreset, box, pad.loopSampleCount(), pad.shapeSeed);

    if (mirror != MirrorAxis::off)
    {
        // A copy: the outline and its mirrors are gathered in it and reach the controller in one
        // load.
        auto drawing = controller.getState().drawing;
        auto& gesture = drawing.gesture;
        const auto first = gesture.size();
        auto fitted = true;

        for (size_t k = 0; k < outline.size() && fitted; ++k)
            fitted = gesture.append (std::clamp (outline[k].x, 0.0f, 1.0f), std::clamp (outline[k].y, 0.0f, 1.0f), k == 0);

        // The new outline begins at index first; one cut short by a refused append is not
        // mirrored.
        if (fitted)
            GestureMirror::appendMirrors (gesture, first, mirror);

        controller.loadTovrelDrawing (drawing, TovrelMode::tovrel, "Stamp Shape");
    }
    else if (! outline.empty())
    {
        controller.stampShape (outline);
    }

    pad.strokeLayerDirty = true;
    pad.shapeSeed = pad.random.nextInt64(); // seeded outlines change at every stamp
    mirror = MirrorAxis::off;
    pad.repaint();
}

void GestureShapeTool::paintOverlay (juce::Graphics& g) const
{
    const auto& palette = Theme::skinPalette;
    const auto area = pad.padArea();
    const auto colour = Theme::engineColour (pad.activeEngine());
    const auto hoverPoint = pad.hoverPoint;

    if (pad.effectiveTool == GesturePad::Tool::shape && ! dragging && ! pad.pressed && pad.hovering && hoverPoint.x >= area.getX()
        && hoverPoint.x < area.getRight() && hoverPoint.y >= area.getY() && hoverPoint.y < area.getBottom())
    {
        // Both points at the pointer leave the minimum size, which a click without a drag gets
        // too.
        const auto box = box01 (hoverPoint, hoverPoint, pad.shiftHeld);
        for (const auto& path : paths (box, pad.processor.getViewSettings().gestureMirror()))
            ScopeSurface::strokeDashed (g, path, colour.withAlpha (static_cast<juce::uint8> (178)));
    }

    if (pad.chosenTool == GesturePad::Tool::shape && dragging)
    {
        const auto box = box01 (start, end, pad.shiftHeld);
        if (box.getWidth() > 0.005f && box.getHeight() > 0.005f)
        {
            juce::Path frame;
            // Units grow upward, so the box's getBottom is the upper edge on the screen and its
            // position the lower left corner; swapped, the height would turn negative.
            frame.addRectangle (juce::Rectangle<float>::leftTopRightBottom (
                pad.valueToScreen (box.getPosition()).x, pad.valueToScreen ({ 0.0f, box.getBottom() }).y,
                pad.valueToScreen ({ box.getRight(), 0.0f }).x, pad.valueToScreen (box.getPosition()).y));
            ScopeSurface::strokeDashed (g, frame, palette.accent.withAlpha (static_cast<juce::uint8> (107)));
            for (const auto& path : paths (box, mirror))
                ScopeSurface::paintGlowStroke (g, path, colour, 1.75f, palette.strokeGlowAlpha);
        }
    }
}
