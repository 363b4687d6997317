/*
 * Works out where the playback dots belong on a canvas, paints their number tags and keeps a short
 * history of screen points for their trails. One Published snapshot feeds the placing, and the
 * overloads taking services read one first. placeDots turns lanes into points through the caller's
 * mappings; colourOf and paintLabel then work from the finished dot. SmoothTrails is fed those
 * dots through update, and pieces joins the stored points to the dot's present place, so a lane
 * has no trail until it has been fed.
 */
#include "LanePlayheads.h"

#include "EditorServices.h"
#include "ShowAllEngines.h"
#include "ui/style/KeptText.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <cmath>

namespace LanePlayheads
{
namespace
{
constexpr int numLanes = EngineSettings::numLanes;

// The finite test is needed because std::clamp passes a NaN straight through; infinities also
// become 0 rather than an edge of the range.
float clamp01 (float x) { return std::isfinite (x) ? std::clamp (x, 0.0f, 1.0f) : 0.0f; }

int engineOf (const EngineSettings::Lane& lane) { return std::clamp (lane.engine, 0, EngineSettings::numEngines - 1); }

bool engineHasMode (const EngineSettings& settings, int engine, TovrelMode mode)
{
    return settings.engineModes[static_cast<size_t> (engine)] == static_cast<int> (mode);
}

TovrelMode otherModeThan (TovrelMode mode)
{
    return mode == TovrelMode::lfo ? TovrelMode::tovrel : TovrelMode::lfo;
}

float numberWidth (const juce::Font& font, int lane) { return TextWidth::of (font, juce::String (lane + 1)); }
} // namespace

Published Published::read (const EditorServices& services)
{
    Published published;
    published.settings = services.readSettings();
    const auto live = services.readLiveValues();
    published.positions = live.lanePositions;
    published.outputValid = live.laneOutputValid;
    published.displayPosition = live.displayPosition;
    const auto& controller = services.getController();
    published.activeEngine = controller.getActiveIndex();
    published.audibleMask = controller.getAudibleMask();
    published.hiddenMask = controller.getHiddenMask();
    published.showAll = services.getViewSettings().showAllEngines();
    return published;
}

// A merged dot takes the colour of the lane placed first; the engine number counts only for a dot
// without lanes.
juce::Colour colourOf (const Playhead& playhead)
{
    return Theme::engineColour (playhead.lanes.empty() ? playhead.engine : playhead.lanes.front());
}

// The lowest enabled lane wins when several read the active engine; -1 means none does.
int activeEngineLane (const Published& published)
{
    for (int k = 0; k < numLanes; ++k)
    {
        const auto& lane = published.settings.lanes[static_cast<size_t> (k)];
        if (lane.enabled && engineOf (lane) == published.activeEngine)
            return k;
    }
    return -1;
}

int activeEngineLane (const EditorServices& services) { return activeEngineLane (Published::read (services)); }

// Follows the lane that reads the active engine, and falls back to the display clock when there is
// none.
float activeEnginePosition (const Published& published)
{
    const auto lane = activeEngineLane (published);
    return clamp01 (lane >= 0 ? published.positions[static_cast<size_t> (lane)] : published.displayPosition);
}

float activeEnginePosition (const EditorServices& services)
{
    return activeEnginePosition (Published::read (services));
}

// Places the lanes in two passes, first those reading engines of the canvas's own type, then the
// others, so the own type's dots come first in the result. An empty mapping skips its pass, and a
// mapping that returns nothing drops that lane.
std::vector<Dot> placeDots (const Published& published, TovrelMode mode, const Mapping& sameMode,
                            const Mapping& otherMode)
{
    const auto& settings = published.settings;
    std::vector<Dot> dots;

    for (int pass = 0; pass < 2; ++pass)
    {
        const auto& map = pass == 0 ? sameMode : otherMode;
        if (! map)
            continue;

        const auto passMode = pass == 0 ? mode : otherModeThan (mode);
        // Merging looks no further back than this index, so a lane of the second pass never joins
        // a dot of the first, even at the same point.
        const auto passStart = dots.size();

        for (int k = 0; k < numLanes; ++k)
        {
            const auto& lane = settings.lanes[static_cast<size_t> (k)];
            const auto e = engineOf (lane);
            // The active engine's lanes show even when its hidden bit is set.
            const auto shown = e == published.activeEngine || published.showAll
                               || (published.hiddenMask & (1u << e)) == 0;
            if (! lane.enabled || ! engineHasMode (settings, e, passMode) || ! shown)
                continue;

            const auto p = clamp01 (published.positions[static_cast<size_t> (k)]);
            const auto q = map (k, p);
            if (! q.has_value())
                continue;

            const auto live = (published.audibleMask & (1u << e)) != 0;
            // The distance is measured to the point of the dot's first lane, which merging does
            // not move. With lanes at x = 10.0, 10.6 and 11.2 on one height, the second joins the
            // first, but the third is 1.2 px away and starts its own dot.
            const auto near = std::find_if (dots.begin() + static_cast<std::ptrdiff_t> (passStart), dots.end(),
                                            [&q] (const Dot& d) { return d.point.getDistanceFrom (*q) <= 0.75f; });
            if (near != dots.end())
            {
                near->lanes.push_back (k);
                // One audible lane is enough to make the whole merged dot live.
                near->live = near->live || live;
                continue;
            }

            Dot dot;
            dot.position = p;
            dot.lanes = { k };
            dot.label = false;
            dot.live = live;
            dot.engine = 0;
            dot.point = *q;
            dot.otherMode = pass == 1;
            dots.push_back (std::move (dot));
        }
    }

    // No lane gave a dot, so the engine's own is asked for with lane -1. It keeps an empty lane
    // list and no label, and the result is empty if the mapping is missing or declines.
    if (dots.empty())
    {
        const auto p = clamp01 (published.displayPosition);
        if (sameMode)
        {
            if (const auto q = sameMode (-1, p))
            {
                Dot dot;
                dot.position = p;
                dot.live = true;
                dot.engine = published.activeEngine;
                dot.point = *q;
                dots.push_back (std::move (dot));
            }
        }
        return dots;
    }

    // Labels appear from two dots on; a lone dot stays without one even when several lanes share
    // it.
    const auto labelled = dots.size() > 1;
    for (auto& dot : dots)
        dot.label = labelled;
    return dots;
}

std::vector<Dot> placeDots (const EditorServices& services, TovrelMode mode, const Mapping& sameMode,
                            const Mapping& otherMode)
{
    return placeDots (Published::read (services), mode, sameMode, otherMode);
}

void paintLabel (juce::Graphics& g, juce::Point<float> point, const Playhead& playhead)
{
    if (! playhead.label || playhead.lanes.empty() || g.isClipEmpty())
        return;

    const auto& p = Theme::skinPalette;
    const auto font = Theme::monoAtPoint (8.0f, true);
    const juce::Graphics::ScopedSaveState save (g);

    // 3 px before the first number and after each one: two numbers 5 px wide give 3 + 8 + 8 = 19
    // px.
    float width = 3.0f;
    for (const auto lane : playhead.lanes)
        width += numberWidth (font, lane) + 3.0f;

    const auto left = point.x - width / 2.0f;
    // The box is 13 px high, so its lower edge ends 6.5 px above the dot's centre.
    const auto top = point.y - 19.5f;

    g.setColour (p.background.withAlpha (static_cast<juce::uint8> (0xD9)));
    g.fillRoundedRectangle ({ left, top, width, 13.0f }, 3.0f);

    auto border = colourOf (playhead);
    // For a dot that is not live both factors apply, leaving the border about 0.19 of its alpha
    // (0.35 * 0.55).
    if (! playhead.live)
        border = border.withMultipliedAlpha (0.35f);
    g.setColour (border.withMultipliedAlpha (0.55f));
    g.drawRoundedRectangle ({ left + 0.5f, point.y - 19.0f, std::max (0.0f, width - 1.0f), 12.0f }, 3.0f, 1.0f);

    g.setFont (font);
    auto x = left + 3.0f;
    for (const auto lane : playhead.lanes)
    {
        const auto textWidth = numberWidth (font, lane);
        g.setColour (Theme::engineColour (lane));
        KeptText::draw (g, juce::String (lane + 1), juce::Rectangle<float> (x, top, textWidth, 13.0f), juce::Justification::centred, false);
        x += textWidth + 3.0f;
    }
}

// Feeds each ring at most once per call, then empties those that got nothing, so a trail never
// bridges a gap in playback. Lanes merged behind another lane count as unfed and start afresh when
// they part.
void SmoothTrails::update (const std::vector<Dot>& dots, const std::array<bool, EngineSettings::numLanes>& outputValid)
{
    std::array<bool, EngineSettings::numLanes> fed {};
    for (const auto& dot : dots)
    {
        if (dot.lanes.empty())
            continue;

        const auto k = dot.lanes.front();
        if (k < 0 || k >= numLanes || ! outputValid[static_cast<size_t> (k)] || fed[static_cast<size_t> (k)])
            continue;

        auto& ring = rings[static_cast<size_t> (k)];
        ring.points[static_cast<size_t> (ring.write)] = dot.point;
        // write is the next slot to fill; once count reaches ringSize, that slot holds the oldest
        // point and is overwritten.
        ring.write = (ring.write + 1) % ringSize;
        ring.count = std::min (ring.count + 1, ringSize);
        fed[static_cast<size_t> (k)] = true;
    }

    for (size_t k = 0; k < rings.size(); ++k)
        if (! fed[k])
            rings[k] = {};
}

void SmoothTrails::clear()
{
    for (auto& ring : rings)
        ring = {};
}

// Copies the rings with the oldest point at index 0 and leaves write at 0, so two rings with the
// same points in the same order compare equal wherever their write positions were.
SmoothTrails::Rings SmoothTrails::state() const noexcept
{
    Rings ordered {};
    for (size_t k = 0; k < rings.size(); ++k)
    {
        const auto& ring = rings[k];
        // Adding ringSize keeps the sum from going negative: with write 2 and count 18 the oldest
        // is slot 2, with write 5 and count 5 it is slot 0.
        const auto oldest = (ring.write - ring.count + ringSize) % ringSize;
        for (int j = 0; j < ring.count; ++j)
            ordered[k].points[static_cast<size_t> (j)] = ring.points[static_cast<size_t> ((oldest + j) % ringSize)];
        ordered[k].count = ring.count;
    }
    return ordered;
}

int SmoothTrails::count (int lane) const
{
    return lane >= 0 && lane < numLanes ? rings[static_cast<size_t> (lane)].count : 0;
}

// Reads the ring of the dot's first lane, the same one update feeds. A dot without lanes, or with
// an empty ring, has no pieces.
std::vector<ScopeSurface::TrailPiece> SmoothTrails::pieces (const Dot& dot, float longest) const
{
    std::vector<ScopeSurface::TrailPiece> result;
    if (dot.lanes.empty() || dot.lanes.front() < 0 || dot.lanes.front() >= numLanes)
        return result;

    const auto& ring = rings[static_cast<size_t> (dot.lanes.front())];
    if (ring.count == 0)
        return result;

    const auto oldest = (ring.write - ring.count + ringSize) % ringSize;
    // Index count, one past the stored points, stands for the dot itself, so count points give up
    // to count pieces.
    const auto pointAt = [&] (int j)
    {
        return j < ring.count ? ring.points[static_cast<size_t> ((oldest + j) % ringSize)] : dot.point;
    };

    for (int j = 1; j <= ring.count; ++j)
    {
        const auto a = pointAt (j - 1);
        const auto b = pointAt (j);
        // A skipped pair leaves a gap but does not shift the weights: with 18 points, piece 9 is
        // weighted 0.5 whether or not earlier ones were dropped.
        if (a == b || a.getDistanceFrom (b) > longest)
            continue;

        juce::Path line;
        line.startNewSubPath (a);
        line.lineTo (b);
        result.push_back ({ std::move (line), static_cast<float> (j) / static_cast<float> (ring.count) });
    }
    return result;
}
} // namespace LanePlayheads
