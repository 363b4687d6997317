/*
 * Turns drags across the plot into held levels on equal columns of the cycle. A press samples the
 * controller's wave into one level per column and opens a live edit, each drag step rewrites
 * levels and touched flags, and the release commits and empties them. Every step splices into the
 * wave copied at the press, so previews never build on one another. drag does nothing without the
 * state press prepares, and press calls it once itself, so a click alone already sets a column.
 */
#include "WaveStepTool.h"

#include "WaveformEditor.h"
#include "model/SeededRandom.h"
#include "ui/canvas/EditorServices.h"
#include "ui/style/Theme.h"
#include "ui/canvas/WaveSnap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr int maxStepColumns = 128;

// Height of the stamp at step j of 0..count, where 0 stands for the press level and 1 for the
// pointer's. A ramp with count 4 gives 0, 0.25, 0.5, 0.75, 1; with count 0 it gives 1, so a single
// column takes the pointer's level.
float stampAt (WaveSteps::Shape shape, int j, int count, int seed)
{
    using Shape = WaveSteps::Shape;
    const auto ramp = count == 0 ? 1.0f : static_cast<float> (j) / static_cast<float> (count);

    switch (shape)
    {
        case Shape::Triangle:
            // Count 4 gives 0, 0.5, 1, 0.5, 0. With two columns both ends would be 0, hence the
            // ramp.
            return count > 1 ? 1.0f - std::abs (2.0f * static_cast<float> (j) / static_cast<float> (count) - 1.0f) : ramp;
        case Shape::Sine:
            // Dividing by count + 1 keeps the last column from repeating the first: count 3 gives
            // 0.5, 1, 0.5, 0.
            return 0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * static_cast<float> (j) / static_cast<float> (count + 1));
        case Shape::Alternate:
            return static_cast<float> (j % 2);
        // Depends on j and the seed alone, so levels hold still while the drag redraws them.
        case Shape::Random:
            // The Random stamp's levels, one per column, from the drag's seed.
            return static_cast<float> (SeededRandom::fmix32 ((static_cast<std::uint32_t> (j) * SeededRandom::goldenGamma32)
                                                             ^ static_cast<std::uint32_t> (seed))
                                       & 0xFFFFu)
                   / 65535.0f;
        case Shape::Paint:
        case Shape::Ramp:
        default:
            return ramp;
    }
}
} // namespace

WaveStepTool::WaveStepTool (WaveformEditor& owner) : editor (owner) {}

WaveStepTarget WaveStepTool::targetAt (const juce::MouseEvent& e) const
{
    const auto plot = editor.plotArea();
    const auto n = editor.stepColumns();

    auto level = plot.getHeight() > 0.0f ? std::clamp ((plot.getBottom() - e.position.y) / plot.getHeight(), 0.0f, 1.0f) : 0.0f;
    if (editor.snapping (e.mods) && editor.gridY() > 0)
        level = WaveSnap::onGrid (level, editor.gridY());

    const auto u = plot.getWidth() > 0.0f ? std::clamp ((e.position.x - plot.getX()) / plot.getWidth(), 0.0f, 1.0f) : 0.0f;
    // The right edge gives u = 1 and so column n, one too many: with 16 columns 16 becomes 15.
    const auto column = std::clamp (static_cast<int> (std::floor (static_cast<float> (n) * u)), 0, std::max (n, 1) - 1);
    return { column, level };
}

void WaveStepTool::press (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;

    const auto n = std::clamp (editor.stepColumns(), 1, maxStepColumns);
    stepDragActive = true;
    lastStepTarget.reset();
    stepBaseWave = editor.processor.getController().getState().wave.points();

    stepLevels.resize (static_cast<size_t> (n));
    // Sampled at the column centres: four columns read 0.125, 0.375, 0.625 and 0.875.
    for (int i = 0; i < n; ++i)
        stepLevels[static_cast<size_t> (i)] = WaveShape::evaluate (stepBaseWave, (i + 0.5) / n);
    stepLevelsAtPress = stepLevels;
    stepTouched.assign (static_cast<size_t> (n), false);

    stepPressTarget = targetAt (e);
    // Alt counts at the press only; the shape then stays for the whole drag.
    stepDragShape = editor.stepShape == WaveSteps::Shape::Paint && e.mods.isAltDown() ? WaveSteps::Shape::Ramp : editor.stepShape;
    stepSeed = editor.random.nextInt();
    // The live edit has to be open before drag sends its first preview.
    editor.processor.getController().beginLiveEdit();
    drag (e);
}

void WaveStepTool::drag (const juce::MouseEvent& e)
{
    const auto n = static_cast<int> (stepLevels.size());
    if (! stepDragActive || n == 0)
        return;

    const auto p = targetAt (e);
    const auto snapY = editor.snapping (e.mods) ? editor.gridY() : 0;
    const auto m = n - 1;
    const auto limit = [m] (int c) { return std::clamp (c, 0, m); };
    const auto finish = [snapY] (float level) { return std::clamp (snapY > 0 ? WaveSnap::onGrid (level, snapY) : level, 0.0f, 1.0f); };

    if (stepDragShape != WaveSteps::Shape::Paint)
    {
        // A stamp is laid afresh from the press levels, so columns the pointer has backed out of
        // return to the wave.
        stepLevels = stepLevelsAtPress;
        stepTouched.assign (static_cast<size_t> (n), false);

        const auto s = limit (stepPressTarget.has_value() ? stepPressTarget->column : p.column);
        const auto end = limit (p.column);
        const auto count = std::abs (end - s);
        auto from = stepPressTarget.has_value() ? stepPressTarget->level : p.level;
        auto to = p.level;

        if (stepDragShape == WaveSteps::Shape::Random && std::abs (to - from) < 0.5f)
        {
            // Random spans at least half the height, centred on the drag and pushed inside 0..1:
            // 0.5 to 0.6 becomes 0.3 to 0.8. The direction is kept.
            const auto o = std::clamp ((from + to - 0.5f) / 2.0f, 0.0f, 0.5f);
            if (from <= to)
                from = o, to = o + 0.5f;
            else
                from = o + 0.5f, to = o;
        }

        for (int j = 0; j <= count; ++j)
        {
            const auto column = end < s ? s - j : s + j;
            const auto shaped = from + stampAt (stepDragShape, j, count, stepSeed) * (to - from);
            stepLevels[static_cast<size_t> (column)] = std::clamp (snapY > 0 ? WaveSnap::onGrid (shaped, snapY) : shaped, 0.0f, 1.0f);
        }
        for (int c = std::min (s, end); c <= std::max (s, end); ++c)
            stepTouched[static_cast<size_t> (c)] = true;
    }
    else
    {
        // Painting continues from the last step, so a fast pointer leaves no gaps. The first step
        // has no predecessor and sets one column.
        const auto q = lastStepTarget.value_or (p);
        const auto s = limit (q.column);
        const auto end = limit (p.column);
        const auto count = std::abs (end - s);

        for (int j = 0; j <= count; ++j)
        {
            const auto column = end < s ? s - j : s + j;
            // From column 2 at 0.2 to column 6 at 0.6 the levels are 0.2, 0.3, 0.4, 0.5, 0.6. The
            // s == end case avoids dividing by zero.
            const auto level = s == end ? p.level : q.level + (static_cast<float> (j) / static_cast<float> (count)) * (p.level - q.level);
            stepLevels[static_cast<size_t> (column)] = finish (level);
        }
        for (int c = std::min (s, end); c <= std::max (s, end); ++c)
            stepTouched[static_cast<size_t> (c)] = true;
    }

    if (editor.mirrorOn() && n >= 2)
    {
        // The half under the pointer is copied onto the other. With 5 columns, column 2 is the
        // middle and stays as it is.
        const auto leftToRight = 2 * p.column < n;
        for (int k = 0; k < n / 2; ++k)
        {
            const auto from = static_cast<size_t> (leftToRight ? k : n - 1 - k);
            const auto to = static_cast<size_t> (leftToRight ? n - 1 - k : k);
            stepLevels[to] = stepLevels[from];
            // The flags go along with the levels, so both halves splice the same columns.
            stepTouched[to] = stepTouched[from];
        }
    }

    stepHover = p;
    lastStepTarget = p;
    editor.points = WaveSteps::spliceSteps (WaveShape (stepBaseWave), stepLevels, stepTouched).points();
    editor.processor.getController().previewWavePoints (editor.points);
    editor.repaint();
}

void WaveStepTool::release (const juce::MouseEvent&)
{
    if (! stepDragActive)
        return;

    const auto label = stepDragShape == WaveSteps::Shape::Paint ? juce::String ("Step Edit")
                                                                : "Step " + juce::String (WaveSteps::labelOf (stepDragShape));
    editor.processor.getController().commitLiveEdit (label);
    stepDragActive = false;
    lastStepTarget.reset();
    stepPressTarget.reset();
    stepLevels.clear();
    stepLevelsAtPress.clear();
    stepTouched.clear();
    // Runs after the drag state is cleared and takes the committed wave back into the editor.
    editor.syncFromController();
}

void WaveStepTool::hover (const juce::MouseEvent& e)
{
    // Shift can make Select the effective tool while Step is chosen, which clears the highlight.
    stepHover = editor.getEffectiveTool() == WaveformEditor::Tool::step ? std::optional<WaveStepTarget> (targetAt (e)) : std::nullopt;
    editor.repaint();
}

// Does not repaint; the callers do.
void WaveStepTool::hoverEnds() { stepHover.reset(); }

void WaveStepTool::paintOverlay (juce::Graphics& g) const
{
    const auto plot = editor.plotArea();
    const auto n = std::max (1, editor.stepColumns());
    const auto cw = plot.getWidth() / static_cast<float> (n);

    if (n > 1)
    {
        g.setColour (Theme::skinPalette.ink.withAlpha (static_cast<juce::uint8> (0x09)));
        for (int i = 1; i < n; i += 2)
            g.fillRect (juce::Rectangle<float> (plot.getX() + static_cast<float> (i) * cw, plot.getY(), cw, plot.getHeight()));
    }

    // The column count may have shrunk since the pointer last moved.
    if (! stepHover.has_value() || stepHover->column < 0 || stepHover->column >= n)
        return;

    const auto c = editor.activeColour();
    const auto x = plot.getX() + static_cast<float> (stepHover->column) * cw;
    g.setColour (c.withAlpha (static_cast<juce::uint8> (0x1A)));
    g.fillRect (juce::Rectangle<float> (x, plot.getY(), cw, plot.getHeight()));
    g.setColour (c);
    g.fillRect (juce::Rectangle<float> (x, plot.getBottom() - stepHover->level * plot.getHeight() - 1.0f, cw, 2.0f));
}
