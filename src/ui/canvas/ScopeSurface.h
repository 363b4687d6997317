#pragma once

#include "model/WaveShape.h"
#include "ui/style/Motion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

// The scope look shared by the gesture pad and the waveform editor: the ground, thin and glowing
// strokes, captions, readout boxes, bend markers, playhead dots and their phosphor trails, plus the
// cached layers and the page cross-fade the canvases own. The painters keep no state and read
// Theme::skinPalette each time they paint. Message thread, from paint.
namespace ScopeSurface
{
// A path in component coordinates and its weight in (0, 1], 1 for the piece at the playhead.
struct TrailPiece
{
    juce::Path path;
    float weight = 1.0f;
};

// colour with its alpha replaced by `alpha` (0..1), rounded to the nearest byte, halves to even.
juce::Colour atAlpha (juce::Colour colour, float alpha);

// The ground is opaque in every skin, all but its corners of this radius.
constexpr int groundCornerRadius = 6;

void paintGround (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour tint);

// The drawings shown behind the active one: 1.25 px, dashed {3, 4} when asked.
void strokeUnderlay (juce::Graphics& g, const juce::Path& path, juce::Colour colour, bool dashed);

// Selection boxes, lassos and previews: 1 px dashed {4, 3}.
void strokeDashed (juce::Graphics& g, const juce::Path& path, juce::Colour colour);

void caption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
              juce::Justification justification);

// Callers size the box ceil(text width) + 10 wide (+ 19 with a swatch) and 14 high.
void paintReadout (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                   std::optional<juce::Colour> swatch);

// A wide faint pass, a narrower stronger one and the core; glow 0 leaves only the core.
void paintGlowStroke (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width, float glow);

// A diamond at half the path's arc length: hollow in scopeText, or solid in colour when active.
void paintBendMarker (juce::Graphics& g, const juce::Path& path, juce::Colour colour, bool active);

// A dimmed colour (lower alpha) dims the whole dot.
void paintPlayheadDot (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour);

// The wave across the plot (value 1 at the top) as samples + 1 points at t = i / samples; at
// least 2 samples.
juce::Path waveAcross (const WaveShape& wave, juce::Rectangle<float> plot, int samples);

// Phase 0..1 to a point, or none where the curve has no point for that phase.
using PhaseToPoint = std::function<std::optional<juce::Point<float>> (double)>;

// 12 pieces from `from` to `to` (put `to` at the playhead), weighted (d + 1) / 12; pieces with
// no line are dropped, so gaps in the curve break the trail without changing the weights.
std::vector<TrailPiece> trailAlong (const PhaseToPoint& pointAt, double from, double to, int samplesPerPiece);

// Nothing at all under the system's reduced-motion setting.
void paintPhosphorTrail (juce::Graphics& g, const std::vector<TrailPiece>& pieces, juce::Colour colour);

// One paint layer kept as an image at the display's pixel scale. Owned by a canvas; the owner
// clears `valid` when what the layer shows changes.
struct LayerCache
{
    juce::Image image;
    float scale = 1.0f;
    bool valid = false;
    unsigned renders = 0; // so that copies made of the image know when they are stale

    // Only the area's size counts: the layer covers the component from its origin. Renders first
    // when invalid or when the size or the pixel scale changed.
    void draw (juce::Graphics& g, juce::Rectangle<int> area, const std::function<void (juce::Graphics&)>& render,
               float opacity);

    // draw in two halves: renders when needed (false when the area is empty), then blits.
    bool prepare (juce::Graphics& g, juce::Rectangle<int> area, const std::function<void (juce::Graphics&)>& render);
    void paint (juce::Graphics& g, float opacity) const;
};

// Two prepared layer caches as one picture, the upper over the lower: a frame that changes neither
// blends one image instead of two. Made again from the caches' images, without rendering anything,
// once both have stayed unchanged for a frame. Owned by a canvas beside its caches.
struct FlatLayers
{
    juce::Image image;
    float scale = 1.0f;
    unsigned lowerRenders = 0, upperRenders = 0;         // what the image was made from
    unsigned seenLowerRenders = 0, seenUpperRenders = 0; // what the last frame showed

    void draw (juce::Graphics& g, const LayerCache& lower, const LayerCache& upper);
};

// Cross-fades the drawing layers for 140 ms when the active page changes. Owned by a canvas,
// bound to it; its tween repaints the owner.
class PageCrossfade final
{
public:
    static constexpr int fadeMs = 140;

    explicit PageCrossfade (juce::Component& owner);
    ~PageCrossfade();

    // Called at the top of every paint with the active page (-1 for none) and the drawing layers'
    // caches. The first page noted, and a page after none, start no fade.
    void notePage (int page, const std::vector<const LayerCache*>& caches);

    // The previous page's layers at 1 - incomingOpacity(), while the fade runs.
    void paintOutgoing (juce::Graphics& g, juce::Rectangle<int> area) const;

    // The opacity the owner draws its current layers at: 1 when no fade runs.
    float incomingOpacity() const;

    bool isFading() const noexcept { return tween.isRunning(); }
    int getPage() const noexcept { return page; }
    size_t numSnapshots() const noexcept { return snapshots.size(); }

    // Tests deliver ticks through it.
    Motion::Tween& getTween() noexcept { return tween; }

private:
    struct Snapshot
    {
        juce::Image image;
        float scale = 1.0f;
    };

    std::vector<Snapshot> snapshots;
    int page = -1;
    Motion::Tween tween;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageCrossfade)
};
} // namespace ScopeSurface
