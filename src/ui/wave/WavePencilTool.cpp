/*
 * Turns a mouse gesture into a freehand or straight stroke on the wave. press opens a live edit on
 * the controller, drag previews the stroke so far and release commits the edit, so the calls must
 * come in that order. The points are stored unsnapped; strokeToCommit derives the snapped stroke
 * afresh for both the preview and the overlay, which keeps the two alike.
 */
#include "WavePencilTool.h"

#include "WaveformEditor.h"
#include "ui/canvas/EditorServices.h"
#include "ui/canvas/ScopeSurface.h"
#include "ui/canvas/WaveSnap.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
constexpr int pencilLineSamples = 100;
} // namespace

WavePencilTool::WavePencilTool (WaveformEditor& owner) : editor (owner) {}

void WavePencilTool::press (const juce::MouseEvent& e)
{
    pencilActive = true;
    pencilShift = e.mods.isShiftDown();
    // Alt is read once here and fixes the mode for the gesture; Shift is read again on each drag.
    pencilLine = e.mods.isAltDown();
    pencilStart = editor.screenToValue (e.position);
    pencilStroke = { pencilStart };
    editor.processor.getController().beginLiveEdit();
}

void WavePencilTool::drag (const juce::MouseEvent& e)
{
    if (! pencilActive)
        return;

    const auto value = editor.screenToValue (e.position);
    if (pencilLine)
    {
        // The line is rebuilt from the start point each time. Dividing by 99 puts sample 0 on the
        // start and sample 99 on the pointer.
        pencilStroke.clear();
        for (int k = 0; k < pencilLineSamples; ++k)
            pencilStroke.push_back (pencilStart + (value - pencilStart) * (static_cast<float> (k) / static_cast<float> (pencilLineSamples - 1)));
    }
    else
    {
        pencilStroke.push_back (value);
    }

    pencilShift = e.mods.isShiftDown();

    const auto stroke = strokeToCommit();
    if (! stroke.empty() && editor.processor.getController().getLiveEdit() != nullptr)
        editor.processor.getController().previewPencilStroke (stroke, editor.mirrorOn());

    editor.repaint();
}

std::vector<juce::Point<float>> WavePencilTool::strokeToCommit() const
{
    if (pencilShift || pencilLine || ! editor.processor.getViewSettings().waveSnap())
        return pencilStroke;

    const auto gx = editor.gridX(), gy = editor.gridY();
    const auto level = [gy] (float v) { return gy > 0 ? WaveSnap::onGrid (v, gy) : v; };

    std::vector<juce::Point<float>> result;
    // Without columns only the levels can snap.
    if (gx < 1)
    {
        for (const auto& p : pencilStroke)
            result.push_back ({ p.x, level (p.y) });
        return result;
    }

    // A grid of 8 has 9 columns, both edges included. x = 0.3 rounds to column 2 and comes out as
    // 0.25; the last point in a column wins.
    std::vector<std::optional<float>> columns (static_cast<size_t> (gx + 1));
    for (const auto& p : pencilStroke)
    {
        const auto column = static_cast<int> (std::round (std::clamp (p.x, 0.0f, 1.0f) * static_cast<float> (gx)));
        columns[static_cast<size_t> (column)] = level (p.y);
    }

    // Reading the columns in order gives ascending x whichever way the mouse went; columns it
    // skipped add no point.
    for (int c = 0; c <= gx; ++c)
        if (const auto& v = columns[static_cast<size_t> (c)]; v.has_value())
            result.push_back ({ static_cast<float> (c) / static_cast<float> (gx), *v });
    return result;
}

void WavePencilTool::release (const juce::MouseEvent&)
{
    // The label depends on pencilLine, so the commit comes before the reset.
    editor.processor.getController().commitLiveEdit (pencilLine ? "Draw Line" : "Pencil Stroke");
    pencilActive = pencilLine = false;
    pencilStroke.clear();
    editor.syncFromController();
}

void WavePencilTool::cancel()
{
    // Resets only the tool; the controller's live edit is not ended here.
    pencilActive = pencilLine = pencilShift = false;
    pencilStroke.clear();
}

void WavePencilTool::paintOverlay (juce::Graphics& g) const
{
    const auto c = editor.activeColour();
    const auto stroke = strokeToCommit();

    g.setColour (c.withAlpha (static_cast<juce::uint8> (0x4C)));
    g.strokePath (editor.buildCurvePath (editor.processor.getController().getState().wave.points()),
                  { 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });

    // A path with a single point has no line to stroke, so a click shows as a dot.
    if (stroke.size() == 1)
    {
        g.setColour (c);
        g.fillEllipse (juce::Rectangle<float> (3.0f, 3.0f).withCentre (editor.valueToScreen (stroke.front().x, stroke.front().y)));
    }
    else if (stroke.size() > 1)
    {
        juce::Path path;
        path.startNewSubPath (editor.valueToScreen (stroke.front().x, stroke.front().y));
        for (size_t k = 1; k < stroke.size(); ++k)
            path.lineTo (editor.valueToScreen (stroke[k].x, stroke[k].y));
        ScopeSurface::paintGlowStroke (g, path, c, 2.0f, Theme::skinPalette.strokeGlowAlpha);
    }
}
