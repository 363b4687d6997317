/*
 * Works out where each lane's playhead sits on the pad and draws it with its trail, edge markers
 * and numeric readout. Positions come from laneDots, and playheadSample picks the leading one, or
 * the pen while it is down. The timer calls tick, which advances the pen's ring, the lane
 * directions and the lane trails; paint then draws from that memory plus freshly read positions.
 * The inputs method hands out what the last tick saw, so that two states can be compared.
 */
#include "GesturePlayheads.h"

#include "PadInk.h"
#include "PadPlot.h"
#include "ui/canvas/EditorServices.h"
#include "ui/canvas/LoopOverlay.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <cmath>

namespace
{
// Must equal the size of both cursorTrail arrays in the header, as the ring's indices wrap at this
// number.
constexpr int trailRing = 18;

int sampleIndex (double phase, int n)
{
    // Phase 0 is the first sample and 1 the last: with n = 101, phase 0.25 gives 25. An empty
    // gesture also yields 0, so callers check for samples before indexing.
    return std::clamp (static_cast<int> (std::lround (phase * (n - 1))), 0, std::max (n - 1, 0));
}

using PadPlot::nearestEven;

// Non-finite values become 0 before the clamp, which would let a NaN through. 0.5 gives 63.5 and
// so 64.
int to127 (float v) { return nearestEven (std::clamp (std::isfinite (v) ? v : 0.0f, 0.0f, 1.0f) * 127.0f); }

// A lane's colour at 35 % of its alpha while its engine is not heard.
juce::Colour dimmedUnlessLive (juce::Colour c, bool live)
{
    if (live)
        return c;
    return PadInk::byteAlpha (c, static_cast<int> (std::lround (std::min (255.0f, c.getAlpha() * 0.35f))));
}

int engineOfLane (const EngineSettings& settings, int lane, int active)
{
    // A dot without a lane passes -1 and falls back to the active engine.
    if (lane < 0 || lane >= EngineSettings::numLanes)
        return active;
    return std::clamp (settings.lanes[static_cast<size_t> (lane)].engine, 0, EngineSettings::numEngines - 1);
}
} // namespace

GesturePlayheads::GesturePlayheads (PadToolHost& host, const LaneInk::LayerKey& layerKey)
    : pad (host)
    , ink (layerKey)
{
}

LiveCursor& GesturePlayheads::cursor() const { return services().getLiveCursor(); }

const GestureData& GesturePlayheads::gestureOf (int engine) const
{
    // Returns a reference into the drawing state, not a copy; the index is clamped to the four
    // drawings.
    return services().getController().getDrawingState().drawings[static_cast<size_t> (std::clamp (engine, 0, 3))].gesture;
}

juce::Point<float> GesturePlayheads::toScreen (juce::Point<float> unit) const
{
    return PadPlot::toScreen (pad.padArea(), unit.x, unit.y);
}

std::vector<LanePlayheads::Dot> GesturePlayheads::laneDots() const
{
    const auto settings = services().readSettings();
    const auto live = services().readLiveValues();
    const auto active = pad.activeEngineIndex();
    const auto area = pad.padArea();
    const auto& drawings = services().getController().getDrawingState().drawings;

    // Places a dot on the gesture. The lane's published output wins over the sample looked up by
    // phase, but an empty gesture gives no dot even when an output is published.
    const auto sameMode = [&] (int k, float t) -> std::optional<juce::Point<float>>
    {
        const auto& gesture = drawings[static_cast<size_t> (engineOfLane (settings, k, active))].gesture;
        const auto n = gesture.size();
        if (n == 0)
            return std::nullopt;

        if (k >= 0 && k < EngineSettings::numLanes && live.laneOutputValid[static_cast<size_t> (k)])
            return toScreen ({ live.laneOutputX[static_cast<size_t> (k)], live.laneOutputY[static_cast<size_t> (k)] });

        const auto i = static_cast<size_t> (sampleIndex (t, n));
        return toScreen ({ gesture.x[i], gesture.y[i] });
    };

    // Places a dot on the wave shown behind, and only while the stroke layer shows that engine's
    // wave. Phase runs across the pad's width and the value up its height.
    const auto otherMode = [&] (int k, float t) -> std::optional<juce::Point<float>>
    {
        const auto engine = engineOfLane (settings, k, active);
        const auto& wave = drawings[static_cast<size_t> (engine)].wave;
        if (! (ink.waveBehind[static_cast<size_t> (engine)] > 0.0f) || wave.empty())
            return std::nullopt;

        const auto valid = k >= 0 && k < EngineSettings::numLanes && live.laneOutputValid[static_cast<size_t> (k)];
        // Keeps a phase of 1 just short of the wave's end.
        const auto v = valid ? live.laneOutputs[static_cast<size_t> (k)] : wave.evaluate (std::min (static_cast<double> (t), 0.99999));
        return juce::Point<float> { area.getX() + t * area.getWidth(), area.getBottom() - v * area.getHeight() };
    };

    return LanePlayheads::placeDots (services(), TovrelMode::tovrel, sameMode, otherMode);
}

GesturePlayheads::Sample GesturePlayheads::playheadSample() const
{
    // A present sample with both sample and lane at -1 stands for the pen; paint and tick
    // recognise it by that. The other results below carry a lane, a sample index or both.
    if (cursor().penDown.load (std::memory_order_relaxed) || cursor().recording.load (std::memory_order_relaxed))
        return { { cursor().getX(), cursor().getY() }, -1, -1, true };

    const auto dots = laneDots();
    // Only the first dot counts: when it sits on the wave behind, there is no lead sample, even if
    // later dots are on the gesture.
    if (dots.empty() || dots.front().otherMode)
        return {};

    const auto& first = dots.front();
    auto k = -1;
    // Used when the first dot names no lane; otherwise the gesture of that lane's engine replaces
    // it.
    const GestureData* gesture = &services().getController().getState().gesture;
    if (! first.lanes.empty())
    {
        k = first.lanes.front();
        const auto live = services().readLiveValues();
        if (k >= 0 && k < EngineSettings::numLanes && live.laneOutputValid[static_cast<size_t> (k)])
            return { { live.laneOutputX[static_cast<size_t> (k)], live.laneOutputY[static_cast<size_t> (k)] }, -1, k, true };

        gesture = &gestureOf (engineOfLane (services().readSettings(), k, pad.activeEngineIndex()));
    }

    const auto n = gesture->size();
    if (n == 0)
        return {};

    const auto i = sampleIndex (first.position, n);
    return { { gesture->x[static_cast<size_t> (i)], gesture->y[static_cast<size_t> (i)] }, i, k, true };
}

ScopeSurface::PhaseToPoint GesturePlayheads::gestureTrail (const LanePlayheads::Dot& dot) const
{
    const auto k = dot.lanes.empty() ? -1 : dot.lanes.front();
    const auto* gesture = &gestureOf (engineOfLane (services().readSettings(), k, pad.activeEngineIndex()));

    // The function keeps a pointer to the gesture and to this object, so it must be used while
    // both exist; paint calls it at once.
    return [this, gesture] (double phase) -> std::optional<juce::Point<float>>
    {
        const auto n = gesture->size();
        if (n == 0)
            return std::nullopt;

        // Halves to even here; a sample that starts a stroke breaks the trail at the pen lift.
        const auto i = static_cast<size_t> (std::clamp (nearestEven (phase * (n - 1)), 0, n - 1));
        if (i >= gesture->y.size() || (i < gesture->strokeStarts.size() && gesture->strokeStarts[i] != 0))
            return std::nullopt;
        return toScreen ({ gesture->x[i], gesture->y[i] });
    };
}

void GesturePlayheads::paint (juce::Graphics& g) const
{
    const auto area = pad.padArea();
    const auto pw = area.getWidth(), ph = area.getHeight();
    const auto active = pad.activeEngineIndex();
    const auto sample = playheadSample();

    if (sample.present)
    {
        // Colour of the edge markers: the sample's lane, else the lane playing the active engine,
        // else the active engine's own index.
        auto j = sample.lane;
        if (j < 0)
            j = LanePlayheads::activeEngineLane (services());
        if (j < 0)
            j = active;

        const auto x = area.getX() + std::clamp (sample.point.x, 0.0f, 1.0f) * pw;
        const auto yb = std::floor (area.getY() + ph) + 1.0f;
        // Unit y grows upwards and screen y downwards, hence the subtraction from the bottom edge.
        const auto y = area.getY() + ph - std::clamp (sample.point.y, 0.0f, 1.0f) * ph;
        juce::Path marks;
        marks.addTriangle (x, yb, x - 2.925f, yb + 4.5f, x + 2.925f, yb + 4.5f);
        marks.addTriangle (area.getX(), y, 22.5f, y - 2.925f, 22.5f, y + 2.925f);
        g.setColour (Theme::engineColour (std::clamp (j, 0, 3)));
        g.fillPath (marks);
    }

    const auto haloDisc = [&g] (juce::Point<float> centre, juce::Colour c)
    {
        g.setColour (ScopeSurface::atAlpha (c, c.getFloatAlpha() * Theme::skinPalette.playheadHaloAlpha * 0.6f));
        g.fillEllipse (juce::Rectangle<float> (22.0f, 22.0f).withCentre (centre));
    };

    if (sample.present && sample.sample < 0 && sample.lane < 0)
    {
        // The pen is down: its own trail and dot, and no lane dots.
        const auto colour = Theme::engineColour (active);
        std::vector<ScopeSurface::TrailPiece> pieces;
        const auto count = cursorTrailCount;
        // The oldest entry lies count places behind the next write: with write 1 and count 3, (1 -
        // 3 + 18) % 18 = 16, so the trail reads 16, 17, 0. Adding the ring size keeps the index
        // from going negative.
        const auto oldest = (cursorTrailWrite - count + trailRing) % trailRing;
        // One step past the stored entries comes the current point, which joins the trail to the
        // dot.
        const auto entry = [&] (int k)
        { return k < count ? cursorTrail[static_cast<size_t> ((oldest + k) % trailRing)].point : sample.point; };

        for (int k = 1; k <= count; ++k)
        {
            const auto a = entry (k - 1), b = entry (k);
            if (a == b || a.getDistanceFrom (b) > 0.2f)
                continue; // a loop wrap leaves a gap, not a streak across the pad
            juce::Path piece;
            piece.startNewSubPath (toScreen (a));
            piece.lineTo (toScreen (b));
            // The last number rises from 1/count at the oldest piece to 1 at the pen.
            pieces.push_back ({ std::move (piece), static_cast<float> (k) / static_cast<float> (count) });
        }
        ScopeSurface::paintPhosphorTrail (g, pieces, colour);

        const auto at = toScreen (sample.point);
        haloDisc (at, colour);
        ScopeSurface::paintPlayheadDot (g, at, colour);
        return;
    }

    const auto dots = laneDots();
    const auto settings = services().readSettings();
    // Only dots on the gesture of the active engine get a trail and a halo; the rest are drawn as
    // plain dots. A dot shared by several lanes is judged by its first.
    const auto playsActive = [&] (const LanePlayheads::Dot& dot)
    {
        return ! dot.otherMode && (dot.lanes.empty() || engineOfLane (settings, dot.lanes.front(), active) == active);
    };
    const auto trailColour = [] (const LanePlayheads::Dot& dot)
    {
        const auto k = dot.lanes.empty() ? -1 : dot.lanes.front();
        return dimmedUnlessLive (Theme::engineColour (k >= 0 ? std::min (k, 3) : 0), dot.live);
    };

    const auto [loopStart, loopEnd] = LoopOverlay::read (services(), active);
    for (const auto& dot : dots)
    {
        if (! playsActive (dot))
            continue;

        const auto k = dot.lanes.empty() ? -1 : dot.lanes.front();
        std::vector<ScopeSurface::TrailPiece> pieces;
        // The trail recorded by tick is preferred. Without one, the stretch just behind the
        // playhead is rebuilt from the gesture.
        if (k >= 0 && k < EngineSettings::numLanes && laneTrails.count (k) > 0)
        {
            pieces = laneTrails.pieces (dot, 0.2f * pw);
        }
        else
        {
            const auto n = gestureOf (engineOfLane (settings, k, active)).size();
            // One sample makes no line. Only the trail is skipped here; the dot itself is drawn in
            // the loop below.
            if (n <= 1)
                continue;

            const auto position = static_cast<double> (dot.position);
            const auto lo = std::min (loopStart, loopEnd), hi = std::max (loopStart, loopEnd);
            // Inside the loop the trail stops at its bounds: with a loop of 0.2 to 0.6 and a
            // forward playhead at 0.22, it starts at 0.2 instead of 0.17. Outside, the whole
            // gesture is the range.
            const auto inside = lo <= position && position <= hi;
            const auto rangeStart = inside ? lo : 0.0, rangeEnd = inside ? hi : 1.0;
            // The flags are read directly because isLaneBackwards returns false for an unknown
            // direction as well. While it is unknown, a loop start above its end means backwards.
            const auto known = k >= 0 && k < EngineSettings::numLanes && laneDirections[static_cast<size_t> (k)].known;
            const auto backwards = known ? laneDirections[static_cast<size_t> (k)].backwards : loopStart > loopEnd;
            const auto from = backwards ? std::min (position + 0.05, rangeEnd) : std::max (position - 0.05, rangeStart);
            // About one step per 12 samples, plus one: 0.05 of 1001 samples is 50, 50 / 12 rounds
            // up to 5, so m is 6.
            const auto m = static_cast<int> (std::ceil (std::abs (position - from) * (n - 1) / 12.0)) + 1;
            pieces = ScopeSurface::trailAlong (gestureTrail (dot), from, position, m);
        }
        ScopeSurface::paintPhosphorTrail (g, pieces, trailColour (dot));
    }

    // Painted last to first, so the leading dot ends up on top where dots overlap.
    for (auto it = dots.rbegin(); it != dots.rend(); ++it)
    {
        const auto colour = trailColour (*it);
        if (playsActive (*it))
            haloDisc (it->point, colour);
        ScopeSurface::paintPlayheadDot (g, it->point, colour);
        LanePlayheads::paintLabel (g, it->point, *it);
    }
}

CanvasReadout::Reading GesturePlayheads::reading() const
{
    auto reading = CanvasReadout::Reading::fresh (0, services().getController().getActiveIndex());
    juce::Point<float> source;

    // Same priority as playheadSample: pen first, then the lane's published output, then the
    // gesture sample at the engine's position. With none of them the reading goes back without
    // being marked valid.
    if (cursor().penDown.load (std::memory_order_relaxed) || cursor().recording.load (std::memory_order_relaxed))
    {
        source = { cursor().getX(), cursor().getY() };
    }
    else
    {
        const auto published = LanePlayheads::Published::read (services());
        const auto lane = LanePlayheads::activeEngineLane (published);
        const auto live = services().readLiveValues();
        const auto& gesture = gestureOf (pad.activeEngineIndex());

        if (lane >= 0 && lane < EngineSettings::numLanes && live.laneOutputValid[static_cast<size_t> (lane)])
            source = { live.laneOutputX[static_cast<size_t> (lane)], live.laneOutputY[static_cast<size_t> (lane)] };
        else if (gesture.size() > 0)
        {
            const auto i = static_cast<size_t> (sampleIndex (LanePlayheads::activeEnginePosition (published), gesture.size()));
            source = { gesture.x[i], gesture.y[i] };
        }
        else
            return reading;
    }

    reading.valid = true;
    reading.x = to127 (source.x);
    reading.y = to127 (source.y);
    return reading;
}

bool GesturePlayheads::isLaneBackwards (int lane) const
{
    return lane >= 0 && lane < EngineSettings::numLanes && laneDirections[static_cast<size_t> (lane)].known
           && laneDirections[static_cast<size_t> (lane)].backwards;
}

void GesturePlayheads::tick (bool recording)
{
    const auto sample = playheadSample();
    // Stores the pen's point only while it is down and not recording. In all other cases the count
    // drops to 0, which empties the trail; the write index can stay, since the oldest entry is
    // found from both.
    if (! recording && sample.present && sample.sample < 0 && sample.lane < 0)
    {
        cursorTrail[static_cast<size_t> (cursorTrailWrite)] = sample;
        cursorTrailWrite = (cursorTrailWrite + 1) % trailRing;
        cursorTrailCount = std::min (cursorTrailCount + 1, trailRing);
    }
    else
    {
        cursorTrailCount = 0;
    }

    const auto dots = laneDots();
    nothingShown = ! sample.present && dots.empty();
    for (const auto& dot : dots)
    {
        for (const auto lane : dot.lanes)
        {
            if (lane < 0 || lane >= EngineSettings::numLanes)
                continue;

            auto& direction = laneDirections[static_cast<size_t> (lane)];
            const auto delta = dot.position - direction.last;
            // A jump of a quarter or more is a wrap or a seek, not a direction.
            if (direction.hasLast && ! juce::exactlyEqual (delta, 0.0f) && std::abs (delta) < 0.25f)
            {
                direction.backwards = delta < 0.0f;
                direction.known = true;
            }
            // Updated even after a wrap, so the next tick measures from the new place.
            direction.last = dot.position;
            direction.hasLast = true;
        }
    }

    laneTrails.update (dots, services().readLiveValues().laneOutputValid);
    // Kept for inputs, which must report what this tick saw rather than read the lanes again.
    tickedSample = sample;
    tickedDots = dots;
}

GesturePlayheads::Inputs GesturePlayheads::inputs() const
{
    // Filled by position, so the order must follow the member order of Inputs.
    Inputs in { tickedSample, tickedDots, {}, cursorTrailCount, {}, laneTrails.state(), pad.padArea(), pad.activeEngineIndex() };
    const auto oldest = (cursorTrailWrite - cursorTrailCount + trailRing) % trailRing;
    // Unrolled to start at the oldest entry; unused slots stay at their defaults, so leftovers in
    // the ring can't make equal trails compare as different.
    for (int k = 0; k < cursorTrailCount; ++k)
        in.cursorTrail[static_cast<size_t> (k)] = cursorTrail[static_cast<size_t> ((oldest + k) % trailRing)];
    for (size_t k = 0; k < laneDirections.size(); ++k)
    {
        // Two flags per lane: lane 1 fills entries 2 and 3.
        in.directions[2 * k] = laneDirections[k].known;
        in.directions[2 * k + 1] = laneDirections[k].backwards;
    }
    return in;
}
