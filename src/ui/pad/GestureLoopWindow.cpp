/*
 * Maps the loop window's two fractions to samples of the active gesture, and a pointer position
 * back to a fraction. Painting fades the ink outside the window and marks both ends, endSpots
 * gives the areas of those marks and tags, and fractionAt answers where a dragged end should go.
 * All three read the gesture afresh from the pad; only the outline of the faded part is kept
 * between paints.
 */
#include "GestureLoopWindow.h"

#include "PadInk.h"
#include "PadPlot.h"
#include "ui/canvas/EditorServices.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

GestureLoopWindow::GestureLoopWindow (PadToolHost& host, const LoopHandles& loopHandles)
    : pad (host)
    , handles (loopHandles)
{
}

void GestureLoopWindow::paint (juce::Graphics& g, juce::Rectangle<float> plot) const
{
    const auto& gesture = pad.activeGesture();
    const auto n = gesture.size();
    if (n < 2)
        return;

    const auto& palette = Theme::skinPalette;
    const auto colour = Theme::engineColour (pad.activeEngineIndex());
    const auto [s, e] = LoopOverlay::read (pad.toolServices(), pad.activeEngineIndex());
    // A span of 0.9995 or more counts as the whole loop. abs is used because the start may lie
    // after the end.
    const auto window = std::abs (e - s) < 0.9995;
    const auto indexOf = [n] (double f)
    { return std::clamp (PadPlot::nearestEven (f * (n - 1)), 0, n - 1); };
    const auto screenOf = [&] (int i)
    { return PadPlot::sampleOnScreen (plot, gesture, i); };

    if (window)
    {
        // The shade needs the ends in ascending order, while the markers below keep start and end
        // as they are.
        const auto i0 = indexOf (std::min (s, e)), i1 = indexOf (std::max (s, e));
        const auto revision = pad.toolServices().getController().getRevision();

        // The outlines of the shade are kept until the drawing, the window or the plot changes:
        // stroking them is most of a frame with a long gesture.
        if (! (shadeCache.revision == revision && shadeCache.engine == pad.activeEngineIndex() && shadeCache.first == i0
               && shadeCache.last == i1 && shadeCache.plot == plot))
        {
            // Sparse polylines straight across pen lifts: enough to shade, a fraction of the samples.
            const auto shade = [&] (int from, int to)
            {
                // Takes about 1500 points at most steps: a range of 6000 samples uses every 4th,
                // one below 3000 uses them all.
                const auto k = std::max (1, (to - from) / 1500);
                juce::Path path;
                path.startNewSubPath (screenOf (from));
                for (auto i = from + k; i < to; i += k)
                    path.lineTo (screenOf (i));
                // The last sample is added apart from the loop, since steps of k may not land on
                // it.
                path.lineTo (screenOf (to));
                return path;
            };

            juce::Path outside;
            if (i0 > 0)
                outside.addPath (shade (0, i0));
            if (i1 < n - 1)
                outside.addPath (shade (i1, n - 1));

            // The key is stored with an empty outline, which the next line fills. Leaving a value
            // out of the key that the outline depends on would keep an old shade on screen.
            shadeCache = { revision, pad.activeEngineIndex(), i0, i1, plot, {} };
            PadInk::roundStroke (5.0f).createStrokedPath (shadeCache.outline, outside);
        }

        g.setColour (PadInk::byteAlpha (palette.background, 178));
        g.fillPath (shadeCache.outline);
    }

    const auto hot = handles.grabbed >= 0 ? handles.grabbed : handles.hovered;
    const auto start = screenOf (indexOf (s)), finish = screenOf (indexOf (e));
    const auto startLit = window && hot == 0, endLit = window && hot == 1;

    if (startLit)
        PadInk::disc (g, start, 10.0f, PadInk::byteAlpha (colour, 64));
    PadInk::disc (g, start, 5.0f, startLit ? colour : palette.scopeTop);
    PadInk::ring (g, start, 5.0f, 2.0f, colour);

    if (endLit)
        PadInk::disc (g, finish, 10.0f, PadInk::byteAlpha (colour, 64));
    const auto square = juce::Rectangle<float> (9.0f, 9.0f).withCentre (finish);
    g.setColour (colour);
    g.fillRoundedRectangle (square, 2.0f);
    g.setColour (endLit ? palette.playhead : palette.scopeTop);
    g.drawRoundedRectangle (square, 2.0f, 1.5f);

    if (window)
    {
        LoopOverlay::paintTag (g, start.x, start.y - 18.0f, juce::String (PadPlot::nearestEven (s * 100.0)) + "%", colour, hot == 0, plot);
        LoopOverlay::paintTag (g, finish.x, finish.y - 18.0f, juce::String (PadPlot::nearestEven (e * 100.0)) + "%", colour, hot == 1, plot);
    }
}

std::optional<std::array<LoopOverlay::EndSpot, 2>> GestureLoopWindow::endSpots() const
{
    const auto [start, end] = LoopOverlay::read (pad.toolServices(), pad.activeEngineIndex());
    // The same limit as in paint, so spots exist for the windows whose tags are drawn; the two
    // have to change together.
    if (std::abs (end - start) >= 0.9995)
        return std::nullopt;

    const auto& gesture = pad.activeGesture();
    const auto n = gesture.size();
    if (n < 2)
        return std::nullopt;

    const auto area = pad.padArea();
    const auto font = Theme::monoAtPoint (8.0f, false);
    std::array<LoopOverlay::EndSpot, 2> spots;
    const double fractions[] { start, end };
    for (size_t s = 0; s < 2; ++s)
    {
        const auto f = fractions[s];
        const auto k = static_cast<size_t> (std::clamp (PadPlot::nearestEven (f * (n - 1)), 0, n - 1));
        const auto p = PadPlot::sampleOnScreen (area, gesture, static_cast<int> (k));
        const auto tw = TextWidth::of (font, juce::String (PadPlot::nearestEven (f * 100.0)) + "%");
        const auto w = tw + 6.0f;
        auto left = p.x - w / 2.0f;
        // Slides the tag back inside the plot. One wider than the plot stays at the left edge and
        // runs over on the right.
        if (left < area.getX())
            left = area.getX();
        else if (left + w > area.getRight())
            left = std::max (area.getX(), area.getRight() - w);

        spots[s].marker = juce::Rectangle<float> (16.0f, 16.0f).withCentre (p);
        spots[s].tag = { left, p.y - 18.0f, w, 12.0f };
    }
    return spots;
}

// Samples the gesture's distance to the pointer, gathers the local minima almost as close as the
// closest one, and picks among them by time. With passes 3 px and 5 px away at fractions 0.2 and
// 0.7 and current at 0.65, the result is 0.7, so a dragged end does not leap to another pass where
// the stroke crosses itself.
double GestureLoopWindow::fractionAt (juce::Point<float> pointer, double current) const
{
    const auto& gesture = pad.activeGesture();
    const auto n = gesture.size();
    // Also keeps n - 1 from being zero in the divisions below.
    if (n <= 1)
        return current;

    const auto area = pad.padArea();
    const auto step = std::max (1, n / 1500);
    std::vector<std::pair<int, float>> distances;
    for (int k = 0; k < n; k += step)
        distances.emplace_back (k, pointer.getDistanceFrom (PadPlot::sampleOnScreen (area, gesture, k)));

    auto dmin = std::numeric_limits<float>::max();
    for (const auto& entry : distances)
        dmin = std::min (dmin, entry.second);

    // Every pass near the pointer is a candidate; the one nearest in time to the end wins.
    auto best = -1;
    auto bestGap = std::numeric_limits<double>::max();
    for (size_t i = 0; i < distances.size(); ++i)
    {
        const auto d = distances[i].second;
        // The first and last entries have one neighbour to beat. Equal distances count as minima,
        // so a stretch at constant distance stays a candidate.
        const auto localMin = (i == 0 || d <= distances[i - 1].second) && (i + 1 == distances.size() || d <= distances[i + 1].second);
        if (! localMin || d > dmin + 6.0f)
            continue;

        const auto gap = std::abs (distances[i].first / static_cast<double> (n - 1) - current);
        if (gap < bestGap)
        {
            bestGap = gap;
            best = distances[i].first;
        }
    }

    // With no candidate taken, the end stays at the sample closest to its current fraction.
    if (best < 0)
        best = std::clamp (PadPlot::nearestEven (current * (n - 1)), 0, n - 1);
    return best / static_cast<double> (n - 1);
}
