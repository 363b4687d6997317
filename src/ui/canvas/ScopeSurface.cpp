/*
 * Draws the canvases' backgrounds, strokes, markers and trails, and keeps rendered layers as
 * images so that unchanged frames only blit. The free painters take colours from the current skin
 * palette and guard graphics state with a scoped save where they change it after the ground's
 * first fill. LayerCache::prepare renders a layer at the display's pixel scale and counts that
 * render, and LayerCache::paint blits the result. FlatLayers compares those counts to decide when
 * two layers can be merged into one image. PageCrossfade holds on to the old images while a tween
 * runs, so notePage has to come before the caches are prepared for the new page.
 */
#include "ScopeSurface.h"

#include "ui/style/ImageBlit.h"
#include "ui/style/KeptText.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <cmath>

namespace ScopeSurface
{
namespace
{
const juce::PathStrokeType curvedRounded (float width)
{
    return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

const juce::PathStrokeType miteredButt (float width)
{
    return { width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}

// The byte nearest to `value`, halves to even (the default rounding mode of the FPU).
juce::uint8 byteOf (float value)
{
    // This test comes before the clamp because a NaN passes through std::clamp, and casting it to
    // an integer is undefined. Both infinities give 0 as well, not 255.
    if (! std::isfinite (value))
        return 0;

    // Rounding before clamping hands the cast a whole number in 0..255: 127.5 becomes 128, while
    // 126.5 becomes 126.
    return static_cast<juce::uint8> (std::clamp (std::nearbyint (value), 0.0f, 255.0f));
}

// `byte` is in 0..255 units, unlike the 0..1 of atAlpha, and replaces the colour's own alpha
// instead of multiplying it.
juce::Colour withAlphaByte (juce::Colour colour, float byte)
{
    return colour.withAlpha (byteOf (byte));
}

// `dashes` must point to two lengths, line then gap. The dashes come back as a closed outline,
// which is why it is filled and not stroked.
void fillDashed (juce::Graphics& g, const juce::Path& path, juce::Colour colour, juce::PathStrokeType stroke,
                 const float* dashes)
{
    if (path.isEmpty() || g.isClipEmpty())
        return;

    juce::Path outline;
    stroke.createDashedStroke (outline, path, dashes, 2);
    g.setColour (colour);
    g.fillPath (outline);
}

// Leaves its colour set on `g`, so callers hold a saved state around it.
void strokeIfAny (juce::Graphics& g, const juce::Path& path, juce::Colour colour, juce::PathStrokeType stroke)
{
    if (path.isEmpty())
        return;

    g.setColour (colour);
    g.strokePath (path, stroke);
}

// Flattens the path twice with the same tolerance: once to sum the length, once to walk half of
// it. With segments of 4 and 6 px the half is 5; the first segment uses up 4, and the point lies
// 1/6 along the second. A path without segments gives the origin, so callers rule out empty paths
// first.
juce::Point<float> halfwayAlong (const juce::Path& path)
{
    float total = 0.0f;
    for (juce::PathFlatteningIterator it (path, {}, 0.36f); it.next();)
        total += juce::Point<float> (it.x1, it.y1).getDistanceFrom ({ it.x2, it.y2 });

    auto remaining = total * 0.5f;
    juce::Point<float> last;
    for (juce::PathFlatteningIterator it (path, {}, 0.36f); it.next();)
    {
        const juce::Point<float> a (it.x1, it.y1), b (it.x2, it.y2);
        const auto length = a.getDistanceFrom (b);
        last = b;
        // The length test covers a path whose points all coincide: there 0 <= 0 holds at the first
        // segment, and dividing would give 0 / 0.
        if (remaining <= length)
            return length > 0.0f ? a + (b - a) * (remaining / length) : a;

        remaining -= length;
    }
    return last;
}
} // namespace

juce::Colour atAlpha (juce::Colour colour, float alpha)
{
    return withAlphaByte (colour, std::clamp (alpha, 0.0f, 1.0f) * 255.0f);
}

void paintGround (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour tint)
{
    if (r.isEmpty() || g.isClipEmpty())
        return;

    const auto& p = Theme::skinPalette;
    constexpr auto corner = static_cast<float> (groundCornerRadius);

    g.setGradientFill (juce::ColourGradient::vertical (p.scopeTop, r.getY(), p.scopeBottom, r.getBottom()));
    g.fillRoundedRectangle (r, corner);

    // What follows is plain rectangles, so the rounded clip is what keeps them out of the corners.
    // The saved state lifts the clip again on return.
    const juce::Graphics::ScopedSaveState save (g);
    juce::Path clip;
    clip.addRoundedRectangle (r, corner);
    g.reduceClipRegion (clip);

    g.setColour (atAlpha (p.scopeShade, p.groundBandAlpha));
    // The bands all start at the top edge and add up: the first 2 px get three coats, the next 3
    // px two and the next 5 px one, which makes a stepped shadow. The minimum keeps them inside a
    // low rectangle.
    for (const auto height : { 10.0f, 5.0f, 2.0f })
        g.fillRect (r.withHeight (std::min (height, r.getHeight())));

    g.setColour (atAlpha (p.scopeShade, p.groundBandAlpha * 0.5f));
    for (const auto width : { 3.0f, 1.0f })
        g.fillRect (r.withWidth (std::min (width, r.getWidth())));

    g.setColour (p.highlight);
    g.fillRect (juce::Rectangle<float> (r.getX(), r.getBottom() - 1.0f, r.getWidth(), 1.0f));

    const auto centre = r.getCentre();
    {
        // The glow ends at 0.55 of the width from the centre, just past the side edges at 0.5. Its
        // outer stop is the same tint at alpha 0, so only the opacity fades, not the hue.
        const juce::Point<float> edge (centre.x + 0.55f * r.getWidth(), centre.y);
        g.setGradientFill (juce::ColourGradient (atAlpha (tint, p.groundGlowAlpha), centre,
                                                 tint.withAlpha (static_cast<juce::uint8> (0)), edge, true));
        g.fillRect (r);
    }

    if (p.groundVignetteAlpha > 0.0f)
    {
        // Half the width times the root of 2 is the distance from the centre to the corner of a
        // square that wide; the transform below fits that circle to the real height.
        const auto radius = r.getWidth() * 0.5f * std::sqrt (2.0f);
        juce::ColourGradient vignette (p.scopeShade.withAlpha (static_cast<juce::uint8> (0)), centre,
                                       atAlpha (p.scopeShade, p.groundVignetteAlpha),
                                       { centre.x + radius, centre.y }, true);
        // Keeps the vignette fully clear out to 55 % of the radius, so the darkening is confined
        // to the outer part.
        vignette.addColour (0.55, p.scopeShade.withAlpha (static_cast<juce::uint8> (0)));
        juce::FillType fill (vignette);
        // Squeezes the circle about the centre so that full strength falls on the corners. For 200
        // x 100 the factor is 0.5: the corner at (100, 50) from the centre corresponds to (100,
        // 100) in the circle, 141.4 px out, which is the radius.
        fill.transform = juce::AffineTransform::scale (1.0f, r.getHeight() / r.getWidth(), centre.x, centre.y);
        g.setFillType (fill);
        g.fillRect (r);
    }

    if (p.groundSheenAlpha > 0.0f)
    {
        const auto depth = 0.35f * r.getHeight();
        g.setGradientFill (juce::ColourGradient::vertical (atAlpha (p.ink, p.groundSheenAlpha), r.getY(),
                                                           p.ink.withAlpha (static_cast<juce::uint8> (0)),
                                                           r.getY() + depth));
        g.fillRect (r.withHeight (depth));
    }
}

void strokeUnderlay (juce::Graphics& g, const juce::Path& path, juce::Colour colour, bool dashed)
{
    if (path.isEmpty() || g.isClipEmpty())
        return;

    const juce::Graphics::ScopedSaveState save (g);
    if (dashed)
    {
        // The round ends add half the stroke width to each end of a dash, so these show as about
        // 4.25 px of line and 2.75 px of gap.
        const float dashes[] = { 3.0f, 4.0f };
        fillDashed (g, path, colour, curvedRounded (1.25f), dashes);
        return;
    }
    strokeIfAny (g, path, colour, curvedRounded (1.25f));
}

void strokeDashed (juce::Graphics& g, const juce::Path& path, juce::Colour colour)
{
    const juce::Graphics::ScopedSaveState save (g);
    const float dashes[] = { 4.0f, 3.0f };
    // Butt ends add nothing to the dashes, so line and gap keep their stated lengths. Empty paths
    // are turned away in fillDashed.
    fillDashed (g, path, colour, miteredButt (1.0f), dashes);
}

void caption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
              juce::Justification justification)
{
    if (text.isEmpty() || g.isClipEmpty())
        return;

    const juce::Graphics::ScopedSaveState save (g);
    g.setColour (withAlphaByte (Theme::skinPalette.textDim, 0x99));
    g.setFont (Theme::monoAtPoint (8.0f, false));
    g.drawText (text, area, justification, false);
}

void paintReadout (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r,
                   std::optional<juce::Colour> swatch)
{
    if (r.isEmpty() || g.isClipEmpty())
        return;

    const auto& p = Theme::skinPalette;
    constexpr float corner = 3.0f;
    const juce::Graphics::ScopedSaveState save (g);

    g.setColour (withAlphaByte (p.readoutFill, 0xB8));
    g.fillRoundedRectangle (r, corner);

    g.setColour (withAlphaByte (p.readoutEdge, p.readoutEdge.getAlpha() * 0.5f));
    // Moving the outline in by half a pixel keeps the whole 1 px line inside the box.
    g.drawRoundedRectangle (r.reduced (0.5f), corner, 1.0f);

    // Takes 5 px off each side, the 10 px callers add to the text width. The floor at 0 keeps a
    // very narrow box from producing a negative width.
    auto textArea = juce::Rectangle<float> (r.getX() + 5.0f, r.getY(), std::max (0.0f, r.getWidth() - 10.0f),
                                            r.getHeight());
    if (swatch.has_value())
    {
        // Dot and gap take 5 + 4 = 9 px, the difference between the two box widths callers use.
        // Both are limited to what is left, so the text area can shrink to nothing but not below.
        const auto d = std::min (5.0f, textArea.getWidth());
        g.setColour (*swatch);
        g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre ({ textArea.getX() + d * 0.5f,
                                                                        textArea.getCentreY() }));
        textArea.removeFromLeft (d + std::min (4.0f, textArea.getWidth() - d));
    }

    g.setColour (p.readoutText);
    g.setFont (Theme::monoAtPoint (8.0f, false));
    KeptText::draw (g, text, textArea, juce::Justification::centredLeft, false);
}

void paintGlowStroke (juce::Graphics& g, const juce::Path& path, juce::Colour c, float width, float glow)
{
    if (path.isEmpty() || g.isClipEmpty())
        return;

    const juce::Graphics::ScopedSaveState save (g);
    // The two glow passes replace the colour's alpha, so a translucent `c` dims only the core. The
    // passes go from wide to narrow, since each covers the middle of the one before.
    strokeIfAny (g, path, atAlpha (c, glow * 0.5f), curvedRounded (7.0f));
    strokeIfAny (g, path, atAlpha (c, glow), curvedRounded (width + 2.0f));
    strokeIfAny (g, path, c, curvedRounded (width));
}

void paintBendMarker (juce::Graphics& g, const juce::Path& path, juce::Colour c, bool active)
{
    if (path.isEmpty() || g.isClipEmpty())
        return;

    const auto& p = Theme::skinPalette;
    const juce::Graphics::ScopedSaveState save (g);

    // Drawn before the diamond, which then covers the middle of this highlight.
    if (active)
        strokeIfAny (g, path, p.text, curvedRounded (2.6f));

    const auto centre = halfwayAlong (path);
    constexpr float half = 3.5f;
    juce::Path diamond;
    diamond.startNewSubPath (centre.x, centre.y - half);
    diamond.lineTo (centre.x + half, centre.y);
    diamond.lineTo (centre.x, centre.y + half);
    diamond.lineTo (centre.x - half, centre.y);
    diamond.closeSubPath();

    // Clears the curve from behind the marker. This 3 px stroke reaches 1.5 px past the diamond's
    // edge and the 1.25 px outline below only 0.625 px, which leaves a ring of nearly 1 px between
    // marker and curve.
    g.setColour (p.scopeTop);
    g.strokePath (diamond, miteredButt (3.0f));
    g.fillPath (diamond);

    g.setColour (active ? c : p.text);
    g.strokePath (diamond, miteredButt (1.25f));
    if (active)
        g.fillPath (diamond);
}

void paintPlayheadDot (juce::Graphics& g, juce::Point<float> centre, juce::Colour c)
{
    if (g.isClipEmpty())
        return;

    const auto& p = Theme::skinPalette;
    // Every part of the dot is scaled by this alpha, including the rim and the centre, whose
    // colours come from the palette.
    const auto a = c.getFloatAlpha();
    const juce::Graphics::ScopedSaveState save (g);

    constexpr float haloRadius = 11.0f;
    g.setGradientFill (juce::ColourGradient (atAlpha (c, p.playheadHaloAlpha * a), centre,
                                             c.withAlpha (static_cast<juce::uint8> (0)),
                                             { centre.x + haloRadius, centre.y }, true));
    g.fillEllipse (juce::Rectangle<float> (2.0f * haloRadius, 2.0f * haloRadius).withCentre (centre));

    g.setColour (atAlpha (p.playheadRim, a));
    // This 1 px rim spans radii 5.25 to 6.25, and the coloured ring drawn last spans 3.25 to 5.25,
    // so the two meet without overlapping.
    g.drawEllipse (juce::Rectangle<float> (11.5f, 11.5f).withCentre (centre), 1.0f);

    g.setColour (atAlpha (p.playhead, a));
    g.fillEllipse (juce::Rectangle<float> (8.5f, 8.5f).withCentre (centre));

    g.setColour (c);
    g.drawEllipse (juce::Rectangle<float> (8.5f, 8.5f).withCentre (centre), 2.0f);
}

juce::Path waveAcross (const WaveShape& wave, juce::Rectangle<float> plot, int samples)
{
    const auto n = std::max (2, samples);
    juce::Path path;
    // A path stores each of these points as a marker and two coordinates, three floats for each of
    // the n + 1 points.
    path.preallocateSpace (3 * (n + 1));
    for (int i = 0; i <= n; ++i)
    {
        const auto t = static_cast<double> (i) / n;
        // Screen y grows downwards, so the value is subtracted from the bottom edge: 0 lies on the
        // bottom and 1 on the top.
        const juce::Point<float> p { plot.getX() + static_cast<float> (t) * plot.getWidth(),
                                     plot.getBottom() - wave.evaluate (t) * plot.getHeight() };
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    return path;
}

std::vector<TrailPiece> trailAlong (const PhaseToPoint& pointAt, double from, double to, int samplesPerPiece)
{
    std::vector<TrailPiece> pieces;
    if (! pointAt)
        return pieces;

    constexpr int numPieces = 12;
    const auto n = std::max (samplesPerPiece, 1);
    const auto span = to - from;

    for (int d = 0; d < numPieces; ++d)
    {
        juce::Path path;
        // Set once a real line exists. A piece that met only isolated points has sub-path starts
        // but nothing to stroke, and is dropped.
        bool joined = false;
        bool previousHadPoint = false;
        for (int i = 0; i <= n; ++i)
        {
            // The last sample of one piece has the phase of the first sample of the next, so
            // neighbouring pieces touch. From 0 to 0.6 with n = 4, piece 3 at i = 2 samples 0.6 *
            // 3.5 / 12 = 0.175. The phase is not wrapped, so `pointAt` receives whatever range the
            // caller gives.
            const auto phase = from + span * (d + static_cast<double> (i) / n) / numPieces;
            const auto point = pointAt (phase);
            if (! point.has_value())
            {
                // Makes the next point found start a new sub-path, so no line is drawn across the
                // gap.
                previousHadPoint = false;
                continue;
            }

            if (previousHadPoint)
            {
                path.lineTo (*point);
                joined = true;
            }
            else
            {
                path.startNewSubPath (*point);
            }
            previousHadPoint = true;
        }

        if (joined)
            pieces.push_back ({ std::move (path), static_cast<float> (d + 1) / numPieces });
    }
    return pieces;
}

void paintPhosphorTrail (juce::Graphics& g, const std::vector<TrailPiece>& pieces, juce::Colour c)
{
    if (pieces.empty() || g.isClipEmpty() || Motion::reduceMotionEnabled())
        return;

    const auto& p = Theme::skinPalette;
    const juce::Graphics::ScopedSaveState save (g);

    if (p.trailAlpha > 0.0f)
    {
        // A third of the trail's strength per threshold, because the pieces nearest the playhead
        // pass all three tests below and collect three coats.
        const auto bloom = withAlphaByte (c, std::min (255.0f, p.trailAlpha / 3.0f * c.getAlpha()));
        // With weights in twelfths, 0.4 lets through pieces 5 to 12, 0.65 pieces 8 to 12 and 0.85
        // the last two, so the bloom grows in steps towards the playhead.
        for (const auto threshold : { 0.4f, 0.65f, 0.85f })
        {
            // Stroked as one path, so the round ends of neighbouring pieces do not blend twice and
            // show as brighter spots.
            juce::Path joined;
            for (const auto& piece : pieces)
                if (piece.weight > threshold)
                    joined.addPath (piece.path);

            strokeIfAny (g, joined, bloom, curvedRounded (14.0f));
            strokeIfAny (g, joined, bloom, curvedRounded (7.7f));
        }
    }

    for (const auto& piece : pieces)
    {
        const auto w = piece.weight;
        // The cube keeps the whitening close to the playhead: at weight 0.5 only an eighth of the
        // full mix is left.
        const auto whitened = c.interpolatedWith (p.playhead, w * w * w * p.trailWhiteMix);
        const auto colour = withAlphaByte (whitened, std::min (255.0f, whitened.getAlpha() * std::pow (w, 1.5f) * 0.85f));
        // The width runs from about 1.4 px at weight 1/12 to 3.5 px at the playhead.
        strokeIfAny (g, piece.path, colour, curvedRounded ((0.65f * w + 0.35f) * 3.5f));
    }
}

void LayerCache::draw (juce::Graphics& g, juce::Rectangle<int> area,
                       const std::function<void (juce::Graphics&)>& render, float opacity)
{
    if (prepare (g, area, render))
        paint (g, opacity);
}

bool LayerCache::prepare (juce::Graphics& g, juce::Rectangle<int> area, const std::function<void (juce::Graphics&)>& render)
{
    if (area.getWidth() < 1 || area.getHeight() < 1)
        return false;

    // Never below 1: on a smaller scale the layer is still rendered at one pixel per unit, and the
    // blit shrinks it.
    const auto s = std::max (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto wantedWidth = juce::roundToInt (static_cast<float> (area.getWidth()) * s);
    const auto wantedHeight = juce::roundToInt (static_cast<float> (area.getHeight()) * s);

    // The scale is compared as well as the size, since rounding can hide a change: 10 units make
    // 12 pixels at both 1.2 and 1.15.
    if (! valid || ! juce::exactlyEqual (s, scale) || ! image.isValid() || image.getWidth() != wantedWidth
        || image.getHeight() != wantedHeight)
    {
        // A new image is made instead of clearing the old one, because copies of a juce::Image
        // share their pixels and a PageCrossfade snapshot may still hold them. It starts
        // transparent, so whatever the callback leaves undrawn shows the layers below.
        image = juce::Image (juce::Image::ARGB, wantedWidth, wantedHeight, true);
        {
            juce::Graphics layer (image);
            layer.addTransform (juce::AffineTransform::scale (s));
            if (render)
                render (layer);
        }
        scale = s;
        valid = true;
        ++renders;
    }
    return true;
}

void LayerCache::paint (juce::Graphics& g, float opacity) const
{
    // Looks at the image and not at `valid`, so a cache marked stale still paints its last
    // picture; prepare must run first for a current one.
    if (opacity <= 0.0f || ! image.isValid())
        return;

    const juce::Graphics::ScopedSaveState save (g);
    g.setOpacity (std::min (opacity, 1.0f));
    ImageBlit::draw (g, image, juce::AffineTransform::scale (1.0f / scale));
}

void FlatLayers::draw (juce::Graphics& g, const LayerCache& lower, const LayerCache& upper)
{
    // Images of different size or scale cannot be merged pixel for pixel, so the two are painted
    // one after the other and the kept image is left as it was.
    if (! lower.image.isValid() || ! upper.image.isValid() || lower.image.getBounds() != upper.image.getBounds()
        || ! juce::exactlyEqual (lower.scale, upper.scale))
    {
        lower.paint (g, 1.0f);
        upper.paint (g, 1.0f);
        return;
    }

    if (! image.isValid() || image.getBounds() != lower.image.getBounds() || ! juce::exactlyEqual (scale, lower.scale)
        || lowerRenders != lower.renders || upperRenders != upper.renders)
    {
        // A layer that rendered for this frame may well render for the next (every step of a
        // drag): flattening pays off only once both have stayed as they are for a frame.
        if (seenLowerRenders != lower.renders || seenUpperRenders != upper.renders)
        {
            // Say the counts become 5 and 3: that frame notes them and paints both layers, the
            // next finds them unchanged and flattens, and later frames blit the one image until a
            // count moves.
            seenLowerRenders = lower.renders;
            seenUpperRenders = upper.renders;
            lower.paint (g, 1.0f);
            upper.paint (g, 1.0f);
            return;
        }

        // A true copy is needed: plain assignment would share pixels, and drawing the upper layer
        // would then alter the lower cache itself.
        image = lower.image.createCopy();
        {
            juce::Graphics flat (image);
            flat.drawImageAt (upper.image, 0, 0);
        }
        scale = lower.scale;
        lowerRenders = lower.renders;
        upperRenders = upper.renders;
    }

    const juce::Graphics::ScopedSaveState save (g);
    g.setOpacity (1.0f);
    ImageBlit::draw (g, image, juce::AffineTransform::scale (1.0f / scale));
}

PageCrossfade::PageCrossfade (juce::Component& owner) : tween (owner)
{
    // At rest at 1 before the callbacks exist, so settling it repaints nothing.
    tween.start (1.0f, 1.0f, 0, Motion::easeInOut);
    tween.onValue = [&owner] (float) { owner.repaint(); };
    // Releases the old page's images once the fade is over. The callback captures `this`, and the
    // one above the owner, so the owner has to outlive this object.
    tween.onDone = [this] { snapshots.clear(); };
}

PageCrossfade::~PageCrossfade()
{
    // The callbacks go before the ticker is stopped, so no late tick can repaint an owner being
    // torn down or touch the snapshots.
    tween.onValue = nullptr;
    tween.onDone = nullptr;
    tween.getTicker().stop();
}

void PageCrossfade::notePage (int newPage, const std::vector<const LayerCache*>& caches)
{
    if (newPage == page)
        return;

    const auto previous = page;
    // Recorded before the early return, so the first page counts as known and the next change
    // fades. Going from a page to -1 also fades, as only the previous page is tested.
    page = newPage;
    if (previous == -1)
        return;

    // A change in the middle of a fade drops the older snapshots and starts again from 0 with the
    // page just left.
    snapshots.clear();
    // The copies share pixels with the caches, which costs little and holds because prepare
    // replaces its image. A cache already marked invalid adds no snapshot, so its layer does not
    // fade out.
    for (const auto* cache : caches)
        if (cache != nullptr && cache->valid && cache->image.isValid())
            snapshots.push_back ({ cache->image, cache->scale });

    tween.start (0.0f, 1.0f, fadeMs, Motion::easeInOut);
}

float PageCrossfade::incomingOpacity() const
{
    return tween.isRunning() ? tween.valueShown() : 1.0f;
}

void PageCrossfade::paintOutgoing (juce::Graphics& g, juce::Rectangle<int>) const
{
    if (! tween.isRunning() || g.isClipEmpty())
        return;

    // The complement of the incoming opacity: at 0.3 the old layers are drawn at 0.7.
    const auto opacity = 1.0f - tween.valueShown();
    if (opacity <= 0.0f)
        return;

    const juce::Graphics::ScopedSaveState save (g);
    g.setOpacity (std::min (opacity, 1.0f));
    for (const auto& snapshot : snapshots)
        g.drawImageTransformed (snapshot.image, juce::AffineTransform::scale (1.0f / snapshot.scale));
}
} // namespace ScopeSurface
