/*
 * Turns pen events on the pad into live cursor moves and, when the controller accepts a stroke,
 * into a recording with its own on-screen ink. A press runs begin, drags extend the cursor and the
 * ink, and the release runs finish, which ends the stroke and drops the ink. In between,
 * paintOverlay draws that ink, judging its speed against the strokes already in the active
 * gesture. The ink here is for display only: the controller is told just when a stroke begins and
 * ends.
 */
#include "GesturePenTool.h"

#include "GesturePad.h"
#include "model/GestureMirror.h"
#include "ui/canvas/EditorServices.h"
#include "ui/canvas/GestureStrokes.h"
#include "ui/canvas/SpeedInk.h"
#include "ui/style/Theme.h"

#include <algorithm>

GesturePenTool::GesturePenTool (GesturePad& owner) : pad (owner) {}

void GesturePenTool::drag (const juce::MouseEvent& e)
{
    moveCursorTo (e.position);

    if (recording)
        addInk (e.position);
}

void GesturePenTool::release (const juce::MouseEvent&) { finish(); }

void GesturePenTool::moveCursorTo (juce::Point<float> p)
{
    const auto unit = pad.screenToValue (pad.snappedOnPad (p, false));
    // The clamp keeps the cursor within 0..1 on both axes when a drag leaves the pad.
    pad.cursor.setPosition (std::clamp (unit.x, 0.0f, 1.0f), std::clamp (unit.y, 0.0f, 1.0f));
}

void GesturePenTool::addInk (juce::Point<float> p)
{
    // Point and time are pushed together, since paintOverlay pairs the two vectors by index.
    liveInk.push_back (pad.snappedOnPad (p, false));
    liveInkTimes.push_back (pad.processor.getController().getRecorder().now());
}

void GesturePenTool::begin (juce::Point<float> p)
{
    penDragging = true;
    moveCursorTo (p);
    pad.cursor.penDown.store (true, std::memory_order_relaxed);

    liveInk.clear();
    liveInkTimes.clear();
    recording = false;

    if (pad.effectiveTool == GesturePad::Tool::draw)
    {
        // Read once per press, so the mirrored copies keep the same axis until the next press.
        mirrorAxis = pad.processor.getViewSettings().gestureMirror();

        // Refused for an LFO engine, a stroke still held or a full gesture: the pen then only
        // moves the cursor, which the lanes still follow.
        if (pad.processor.getController().beginStroke (mirrorAxis))
        {
            recording = true;
            addInk (p);
        }
    }
    else
    {
        mirrorAxis = MirrorAxis::off;
    }

    pad.repaint();
}

void GesturePenTool::finish()
{
    // Lets finish be called repeatedly: a second call, or one without a press, ends no stroke and
    // repaints nothing.
    if (! penDragging)
        return;

    penDragging = false;
    pad.cursor.penDown.store (false, std::memory_order_relaxed);

    if (recording)
    {
        pad.processor.getController().endStroke(); // nothing more when the gesture filled up on its own
        recording = false;
        pad.selectTool.dropIfStale();
        pad.strokeLayerDirty = true;
    }

    liveInk.clear();
    liveInkTimes.clear();
    pad.repaint();
}

GesturePenTool::GestureShare GesturePenTool::activeGestureShare() const
{
    const auto revision = pad.processor.getController().getRevision();
    const auto engine = pad.activeEngine();
    // Either a new revision or another active engine makes the cached sums stale; otherwise
    // repaints during a stroke reuse them.
    if (shareCache.revision == revision && shareCache.engine == engine)
        return shareCache;

    GestureShare share;
    share.revision = revision;
    share.engine = engine;
    const auto& gesture = pad.gestureOf (engine);
    for (const auto& [first, end] : GestureStrokes::strokeRanges (gesture))
    {
        // A single sample has neither length nor duration to add.
        if (end - first < 2)
            continue;
        const auto stroke = SpeedInk::timedStroke (gesture, first, end);
        share.length += SpeedInk::lengthOf (stroke);
        // Summed stroke by stroke, so the pauses between strokes don't lower the average speed.
        share.duration += stroke.times.back() - stroke.times.front();
    }
    shareCache = share;
    return share;
}

void GesturePenTool::paintOverlay (juce::Graphics& g) const
{
    // The recorder is asked too, because recording stays true until the release even if the stroke
    // has already ended by itself.
    if (! recording || ! pad.processor.getController().getRecorder().isStrokeActive() || liveInk.empty())
        return;

    const auto area = pad.padArea();
    const auto pw = std::max (area.getWidth(), 1.0f), ph = std::max (area.getHeight(), 1.0f);

    // The last point is repeated with the current time: the spine gains an end that covers no
    // distance but takes time, which reads as slowing down.
    auto points = liveInk;
    points.push_back (liveInk.back());
    auto times = liveInkTimes;
    times.resize (liveInk.size(), times.empty() ? 0.0 : times.back());
    times.push_back (pad.processor.getController().getRecorder().now()); // a resting pen keeps widening the end

    SpeedInk::TimedStroke live;
    live.times = times;
    // Back to unit coordinates with y upwards, so that lengths don't depend on the pad's pixel
    // size.
    for (const auto p : points)
        live.points.push_back ({ (p.x - area.getX()) / pw, (area.getBottom() - p.y) / ph });

    auto length = SpeedInk::lengthOf (live), duration = times.back() - times.front();

    const auto share = activeGestureShare();
    length += share.length;
    duration += share.duration;
    // Length over time across stored and live strokes: 1.5 units in 3000 ms give 0.0005 per ms.
    // Without any duration the default width stands.
    const auto average = duration > 0.0 ? static_cast<float> (length / duration) : 0.0f;

    const auto speeds = SpeedInk::speedsOf (live);
    std::vector<float> widths (points.size(), SpeedInk::defaultWidth);
    if (average > 0.0f)
        for (size_t k = 0; k < widths.size(); ++k)
            widths[k] = SpeedInk::widthFor (average, speeds[k]);

    const auto colour = Theme::engineColour (pad.activeEngine());
    const auto glow = Theme::skinPalette.strokeGlowAlpha;
    SpeedInk::paintSpine (g, SpeedInk::spineOf (points, widths.data()), colour, glow);

    const auto flipX = mirrorAxis == MirrorAxis::leftRight;
    const auto flipY = mirrorAxis == MirrorAxis::topBottom;
    const auto both = mirrorAxis == MirrorAxis::both;
    // One flipped copy for a single axis, three for both: left-right, top-bottom and the two
    // combined.
    std::vector<std::pair<bool, bool>> copies;
    if (flipX || both)
        copies.emplace_back (true, false);
    if (flipY || both)
        copies.emplace_back (false, true);
    if (both)
        copies.emplace_back (true, true);

    for (const auto& [fx, fy] : copies)
    {
        std::vector<juce::Point<float>> mirrored;
        mirrored.reserve (points.size());
        // Flipping maps 0.25 to 0.75. The copies keep the point order, so the same widths fit
        // them.
        for (const auto& u : live.points)
            mirrored.push_back (pad.valueToScreen ({ fx ? 1.0f - u.x : u.x, fy ? 1.0f - u.y : u.y }));
        SpeedInk::paintSpine (g, SpeedInk::spineOf (mirrored, widths.data()), colour, glow);
    }
}
