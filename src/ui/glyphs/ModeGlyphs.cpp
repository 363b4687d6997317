/*
 * Draws two small engine pictures: an open scribble with a dot at its end, and a sine cycle over a
 * faint centre line. Both drawing functions turn away an area with a non-finite edge, then get
 * each stroked outline from one shared list, which calls the path maker only when no entry
 * matches. Colour is not part of an entry, so it is set on the graphics context before each fill.
 * The list is static and has no lock, so the calls have to stay on one thread.
 */
#include "ModeGlyphs.h"

#include "GlyphGeometry.h"

#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace ModeGlyphs
{
namespace
{
constexpr int scribbleCount = 29;

// A lopsided figure-eight that stops short of closing, turned a little, so it reads as a hand
// stroke rather than a symbol.
std::array<juce::Point<float>, scribbleCount> scribblePoints (juce::Rectangle<float> area)
{
    std::array<juce::Point<float>, scribbleCount> points;

    const auto turn = 0.2f;
    for (int i = 0; i < scribbleCount; ++i)
    {
        // Dividing by 28, one less than the point count, makes the last point land on the full
        // 0.94 of a turn: about 5.91 rad instead of 6.28, which leaves the gap.
        const auto theta = 2.0f * juce::MathConstants<float>::pi * 0.94f * static_cast<float> (i) / 28.0f;
        // The sine term makes the loops uneven: the factor is 1.15 at a quarter turn and 0.85 at
        // three quarters.
        const auto px = (1.0f + 0.15f * std::sin (theta)) * std::cos (theta);
        const auto py = 0.75f * std::sin (2.0f * theta);
        points[static_cast<std::size_t> (i)] = { px * std::cos (turn) + py * std::sin (turn), py * std::cos (turn) - px * std::sin (turn) };
    }

    // Measured after the turn, because turning changes the extents. The smaller of the two ratios
    // is used so that the scribble fits in both directions without distortion.
    auto bounds = juce::Rectangle<float>::findAreaContainingPoints (points.data(), scribbleCount);
    const auto scale = std::min (area.getWidth() / bounds.getWidth(), area.getHeight() / bounds.getHeight());
    const auto from = bounds.getCentre();
    const auto to = area.getCentre();

    for (auto& p : points)
        p = to + (p - from) * scale;

    return points;
}

// The glyphs' stroke outlines as last made: an engine tab's glyph breathes on every frame in the
// same place, and making the outline was most of painting it. Filling the outline is what
// stroking the path does, so the pixels are the same.
struct OutlineKey
{
    // Separates outlines that share an area: the centre line and the sine are both kept under the
    // waveform's full area.
    int part = 0;
    juce::Rectangle<float> area;
    // Also handed to the stroker as its accuracy, so an outline made for one display scale is not
    // reused at another.
    float pixelScale = 1.0f;

    bool operator== (const OutlineKey& other) const noexcept
    {
        return part == other.part && area == other.area && juce::exactlyEqual (pixelScale, other.pixelScale);
    }
};

// The key holds neither the stroke nor the path maker, so a part must come with the same stroke
// and the same shape for a given area. The returned reference points into the vector and holds
// only until the next call, which may add or erase an entry; callers fill with it at once. A NaN
// edge would never equal itself and would add an entry at each paint, hence the callers' finite
// check.
const juce::Path& keptOutline (juce::Graphics& g, int part, juce::Rectangle<float> area, const juce::PathStrokeType& type,
                               const std::function<juce::Path()>& makePath)
{
    static std::vector<std::pair<OutlineKey, juce::Path>> kept;

    const OutlineKey key { part, area, g.getInternalContext().getPhysicalPixelScaleFactor() };

    for (const auto& [k, outline] : kept)
        if (k == key)
            return outline;

    // The tabs and the type menu show a handful; an old one makes room rather than the list grow.
    if (kept.size() >= 32)
        kept.erase (kept.begin());

    juce::Path outline;
    type.createStrokedPath (outline, makePath(), {}, key.pixelScale);
    kept.emplace_back (key, std::move (outline));
    return kept.back().second;
}

enum Part
{
    scribble,
    baseline,
    sineCycle
};
} // namespace

void drawGesture (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    if (! GlyphGeometry::isFinite (area))
        return;

    // Needed on every paint, even when the outline is already kept, since the dot below uses the
    // last point. The 1.5 px margin equals the dot's radius.
    const auto points = scribblePoints (area.reduced (1.5f));

    g.setColour (colour);
    g.fillPath (keptOutline (g, scribble, area, GlyphGeometry::roundedStroke (1.5f), [&points]
                             {
                                 juce::Path path;
                                 path.startNewSubPath (points.front());
                                 for (std::size_t i = 1; i < points.size(); ++i)
                                     path.lineTo (points[i]);
                                 return path;
                             }));

    constexpr auto dot = 1.5f;
    g.fillEllipse (points.back().x - dot, points.back().y - dot, 2.0f * dot, 2.0f * dot);
}

void drawWaveform (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    if (! GlyphGeometry::isFinite (area))
        return;

    const auto x = area.getX();
    const auto w = area.getWidth();
    const auto cy = area.getCentreY();

    g.setColour (colour.withMultipliedAlpha (0.45f));
    g.fillPath (keptOutline (g, baseline, area, GlyphGeometry::sharpStroke (1.0f), [=]
                             {
                                 juce::Path line;
                                 line.startNewSubPath (x, cy);
                                 line.lineTo (x + w, cy);
                                 return line;
                             }));

    g.setColour (colour);
    g.fillPath (keptOutline (g, sineCycle, area, GlyphGeometry::roundedStroke (1.5f), [=]
                             {
                                 // A multiple of four puts points exactly on the extremes: k = 7
                                 // gives f = 0.25, the peak, and k = 21 the trough.
                                 constexpr int segments = 28;
                                 const auto amplitude = area.getHeight() / 2.0f - 2.0f;

                                 juce::Path sine;
                                 for (int k = 0; k <= segments; ++k)
                                 {
                                     const auto f = static_cast<float> (k) / segments;
                                     // Screen y grows downwards, so subtracting makes the first
                                     // half rise. With a height of 20 the amplitude is 8, and the
                                     // peak lies 2 px below the top edge.
                                     const juce::Point<float> p (x + 1.5f + (w - 3.0f) * f,
                                                                 cy - amplitude * std::sin (2.0f * juce::MathConstants<float>::pi * f));
                                     if (k == 0)
                                         sine.startNewSubPath (p);
                                     else
                                         sine.lineTo (p);
                                 }
                                 return sine;
                             }));
}
} // namespace ModeGlyphs
