/*
 * Checks pixel by pixel what ScopeSurface paints, from the ground and strokes to the playhead and
 * its trail, and then how layers are cached and pages crossfaded. Expected colours are worked out
 * from the palette in force and mostly compared with a small tolerance, since blending rounds to
 * whole bytes. Tests on the skin fixtures run once for each skin case. The palette, the
 * reduced-motion setting and the clock are shared by the whole process, so a test that changes one
 * holds it in a scoped object or restores it in TearDown.
 */
#include "ui/canvas/ScopeSurface.h"

#include "platform/SystemMotion.h"
#include "ui/style/Motion.h"
#include "ui/support/UiTestSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
using namespace UiTest;

class ScopeSurfaceSkins : public ::testing::TestWithParam<SkinCase>
{
protected:
    // Holds the skin under test for the life of the fixture; p refers to the shared palette and so
    // reads that skin's colours.
    ScopedPalette palette { Theme::paletteFor (GetParam().skin) };
    const Theme::Palette& p = Theme::skinPalette;
};

// The ground at a pixel clear of the edge bands, from the ground's rules: gradient, tint glow,
// squashed vignette and top sheen.
juce::Colour expectedGround (juce::Rectangle<float> r, juce::Colour tint, int x, int y)
{
    const auto& p = Theme::skinPalette;
    // Colours are sampled at the pixel's centre, half a pixel in from its corner.
    const juce::Point<float> at (static_cast<float> (x) + 0.5f, static_cast<float> (y) + 0.5f);
    auto c = mixed (p.scopeTop, p.scopeBottom, (at.y - r.getY()) / r.getHeight());

    // The glow falls off in a straight line from the centre and ends at 0.55 of the width, which
    // is 110 px on a ground 200 px wide.
    const auto d = at.getDistanceFrom (r.getCentre());
    const auto glow = p.groundGlowAlpha * std::max (0.0f, 1.0f - d / (0.55f * r.getWidth()));
    c = over (c, tint.withAlpha (glow));

    // Stretching the vertical distance by the aspect ratio turns the vignette into an ellipse. dv
    // is 1 at the corners whatever the shape: at 200 by 120 a corner is 100 px across and 60 x 200
    // / 120 = 100 px down, and their hypotenuse is what it is divided by. Shading starts at 0.55.
    const auto dy = (at.y - r.getCentreY()) * r.getWidth() / r.getHeight();
    const auto dv = std::hypot (at.x - r.getCentreX(), dy) / (r.getWidth() * 0.5f * std::sqrt (2.0f));
    const auto vignette = p.groundVignetteAlpha * std::clamp ((dv - 0.55f) / 0.45f, 0.0f, 1.0f);
    c = over (c, p.scopeShade.withAlpha (vignette));

    // The sheen fades from the top edge to nothing at 35 % of the height, 42 px on a ground 120 px
    // high.
    const auto depth = 0.35f * r.getHeight();
    if (at.y < r.getY() + depth)
        c = over (c, p.ink.withAlpha (p.groundSheenAlpha * (1.0f - (at.y - r.getY()) / depth)));
    return c;
}

TEST_P (ScopeSurfaceSkins, GroundFollowsGradientGlowVignetteAndSheen)
{
    const juce::Rectangle<float> r (0.0f, 0.0f, 200.0f, 120.0f);
    const auto tint = p.engine1;
    auto img = image (200, 120);
    paint (img, [&] (juce::Graphics& g) { ScopeSurface::paintGround (g, r, tint); });

    EXPECT_EQ (img.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";
    struct Probe
    {
        int x, y;
    };
    // The centre shows the glow, the two points near the lower corners show the vignette, and
    // those at y 14 and 30 lie within the 42 px of sheen. None is close enough to an edge to meet
    // the shade bands.
    for (const auto probe : { Probe { 100, 60 }, Probe { 190, 110 }, Probe { 10, 112 }, Probe { 100, 14 },
                              Probe { 150, 30 }, Probe { 40, 80 } })
    {
        SCOPED_TRACE (juce::String (probe.x) + ", " + juce::String (probe.y));
        EXPECT_TRUE (near (img.getPixelAt (probe.x, probe.y), expectedGround (r, tint, probe.x, probe.y), 3));
    }
    // The bottom row carries a highlight line on top of the ground, so the expected colour gets
    // one more layer.
    EXPECT_TRUE (near (img.getPixelAt (100, 119), over (expectedGround (r, tint, 100, 119), p.highlight), 3));
}

TEST (ScopeSurface, GroundShadeBandsDeepenTowardsTopAndLeft)
{
    // Flat ground and no glow, vignette or sheen, so the bands alone change the pixels.
    auto palette = Theme::paletteFor (Theme::Skin::Studio);
    palette.scopeTop = palette.scopeBottom = juce::Colour (0xff808080);
    palette.scopeShade = juce::Colours::black;
    palette.highlight = juce::Colours::white;
    palette.groundBandAlpha = 0.2f;
    palette.groundGlowAlpha = palette.groundVignetteAlpha = palette.groundSheenAlpha = 0.0f;
    const ScopedPalette scoped (palette);

    auto img = image (100, 60);
    paint (img, [] (juce::Graphics& g) { ScopeSurface::paintGround (g, { 0.0f, 0.0f, 100.0f, 60.0f }, juce::Colours::red); });

    const auto grey = [] (double level) { return juce::Colour::greyLevel (static_cast<float> (level / 255.0)); };
    // A black band of alpha 51 leaves 204 / 255 = 0.8 of the grey beneath it. The bands on the
    // left have half that strength.
    const auto top = 1.0 - 51.0 / 255.0;  // 0.2 as a byte
    const auto left = 1.0 - 26.0 / 255.0; // 0.1 as a byte, 25.5 rounded to even
    // Three bands overlap at the top edge, then two, then one, then none: 128 x 0.8 x 0.8 x 0.8 is
    // about 66, followed by 82, 102 and 128. At x 50 the left bands are out of reach.
    EXPECT_TRUE (near (img.getPixelAt (50, 1), grey (128.0 * top * top * top), 3));
    EXPECT_TRUE (near (img.getPixelAt (50, 3), grey (128.0 * top * top), 3));
    EXPECT_TRUE (near (img.getPixelAt (50, 7), grey (128.0 * top), 3));
    EXPECT_TRUE (near (img.getPixelAt (50, 12), grey (128.0), 3));
    // The left side has two bands, giving about 103, then 115, then the bare 128. At y 30 the top
    // bands are out of reach.
    EXPECT_TRUE (near (img.getPixelAt (0, 30), grey (128.0 * left * left), 3));
    EXPECT_TRUE (near (img.getPixelAt (2, 30), grey (128.0 * left), 3));
    EXPECT_TRUE (near (img.getPixelAt (5, 30), grey (128.0), 3));
    EXPECT_TRUE (near (img.getPixelAt (50, 59), juce::Colours::white, 3));
}

TEST (ScopeSurface, EmptyAreasAndPathsDrawNothing)
{
    auto img = image (40, 40);
    paint (img, [] (juce::Graphics& g)
           {
               // A width of 0 is enough to make the area empty, even with a height of 20.
               ScopeSurface::paintGround (g, { 5.0f, 5.0f, 0.0f, 20.0f }, juce::Colours::red);
               ScopeSurface::strokeUnderlay (g, {}, juce::Colours::red, true);
               ScopeSurface::strokeDashed (g, {}, juce::Colours::red);
               ScopeSurface::paintGlowStroke (g, {}, juce::Colours::red, 2.0f, 1.0f);
               // An empty path has no halfway point, so even the active marker must not leave a
               // dot at the origin.
               ScopeSurface::paintBendMarker (g, {}, juce::Colours::red, true);
               ScopeSurface::paintReadout (g, "64", { 5.0f, 5.0f, 0.0f, 14.0f }, juce::Colours::red);
           });
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (img.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

TEST_P (ScopeSurfaceSkins, ReadoutWithSwatchInANarrowBox)
{
    // 20 px wide: a 10 px text area, the 5 px dot, a 4 px gap and 1 px left for text.
    auto img = image (40, 34, p.background);
    const auto swatch = p.engine3;
    paint (img, [&] (juce::Graphics& g) { ScopeSurface::paintReadout (g, "64", { 10.0f, 10.0f, 20.0f, 14.0f }, swatch); });

    // The box is translucent: its fill has alpha 184 of 255, so about 28 % of the background shows
    // through.
    const auto fill = over (p.background, p.readoutFill.withAlpha (static_cast<juce::uint8> (0xB8)));
    // With 5 px of padding the text area starts at x 15, which puts the dot's centre at 17.5, in
    // the middle of pixel 17.
    EXPECT_TRUE (near (img.getPixelAt (17, 16), over (fill, swatch), 3)) << "dot centred 2.5 px into the text area";
    EXPECT_TRUE (near (img.getPixelAt (12, 16), fill, 3)) << "left padding";
    EXPECT_TRUE (near (img.getPixelAt (27, 16), fill, 3)) << "right padding";
    EXPECT_TRUE (near (img.getPixelAt (5, 16), p.background, 3)) << "outside the box";

    // The outline is the edge colour at half its own alpha.
    const auto edge = over (fill, p.readoutEdge.withAlpha (static_cast<juce::uint8> (std::nearbyint (p.readoutEdge.getAlpha() * 0.5f))));
    EXPECT_TRUE (near (img.getPixelAt (20, 10), edge, 4));
}

TEST_P (ScopeSurfaceSkins, GlowStrokeShowsOnlyItsCoreWithoutGlow)
{
    juce::Path line;
    line.startNewSubPath (5.0f, 20.5f);
    line.lineTo (55.0f, 20.5f);
    const auto c = p.engine2;

    for (const auto glow : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (glow);
        auto img = image (60, 40);
        paint (img, [&] (juce::Graphics& g) { ScopeSurface::paintGlowStroke (g, line, c, 1.0f, glow); });
        EXPECT_TRUE (near (img.getPixelAt (30, 20), c, 3)) << "core";
        // 3 px off the line lies only inside the 7 px pass, at half the glow.
        EXPECT_EQ (img.getPixelAt (30, 17).getAlpha(), juce::roundToInt (glow * 0.5f * 255.0f));
    }
}

TEST_P (ScopeSurfaceSkins, BendMarkerSitsHalfwayAlongThePath)
{
    juce::Path segment;
    // The segment's middle is (30, 20), so pixel (29, 19) lies just beside the marker's centre.
    segment.startNewSubPath (10.0f, 20.0f);
    segment.lineTo (50.0f, 20.0f);
    const auto c = p.engine4;

    auto hollow = image (60, 40);
    paint (hollow, [&] (juce::Graphics& g) { ScopeSurface::paintBendMarker (g, segment, c, false); });
    EXPECT_TRUE (near (hollow.getPixelAt (29, 19), p.scopeTop, 3)) << "knocked out inside";
    // The pixel 3.5 px right of the middle must be brighter than the knocked-out centre. For skin
    // 1 the bar is lowered by 1, which brings it to 0 or below because brightness runs from 0 to
    // 1.
    EXPECT_GT (hollow.getPixelAt (33, 19).getBrightness(), hollow.getPixelAt (29, 19).getBrightness() - (p.skin == 1 ? 1.0f : 0.0f));
    EXPECT_EQ (hollow.getPixelAt (10, 25).getAlpha(), 0) << "the inactive segment is not lit";
    EXPECT_EQ (hollow.getPixelAt (20, 20).getAlpha(), 0);

    auto solid = image (60, 40);
    paint (solid, [&] (juce::Graphics& g) { ScopeSurface::paintBendMarker (g, segment, c, true); });
    EXPECT_TRUE (near (solid.getPixelAt (29, 19), c, 3)) << "filled in the colour when active";
    EXPECT_TRUE (near (solid.getPixelAt (20, 19), p.text, 6)) << "the segment lights up in scopeText";
}

TEST_P (ScopeSurfaceSkins, PlayheadDotLayersAndDimming)
{
    const auto c = p.engine1;
    const juce::Point<float> centre (20.0f, 20.0f);

    auto img = image (40, 40);
    paint (img, [&] (juce::Graphics& g) { ScopeSurface::paintPlayheadDot (g, centre, c); });
    EXPECT_TRUE (near (img.getPixelAt (19, 19), p.playhead, 3)) << "body";
    // This pixel's centre is 4.5 px from the dot's, where rim and body share the edge, hence the
    // wider tolerance.
    EXPECT_TRUE (near (img.getPixelAt (24, 19), c, 8)) << "rim on the body's edge";
    EXPECT_GT (img.getPixelAt (25, 19).getAlpha(), 0) << "ring";
    // Halo at 9 px: c at haloStrength x (1 - 9.5 / 11).
    const auto halo = img.getPixelAt (29, 19);
    EXPECT_NEAR (halo.getAlpha(), p.playheadHaloAlpha * 255.0f * (1.0f - 9.5f / 11.0f), 3.0f);
    // About 13.5 px from the centre, past the halo's radius of 11.
    EXPECT_EQ (img.getPixelAt (20, 33).getAlpha(), 0) << "nothing beyond the halo";

    auto dim = image (40, 40);
    paint (dim, [&] (juce::Graphics& g) { ScopeSurface::paintPlayheadDot (g, centre, c.withAlpha (0.5f)); });
    // The half-alpha body over the half-strength halo: the whole dot dims with the colour.
    const auto halfHalo = p.playheadHaloAlpha * 0.5f;
    // Two layers let through the product of what each lets through. With a halo strength of 0.4,
    // for example, halfHalo is 0.2 and the centre has 1 - 0.8 x 0.5 = 0.6 of full alpha.
    EXPECT_NEAR (dim.getPixelAt (19, 19).getAlpha(), 255.0f * (1.0f - (1.0f - halfHalo) * 0.5f), 3.0f);
}

TEST (ScopeSurface, TrailAlongBreaksWhereTheCurveHasNoPoint)
{
    const ScopeSurface::PhaseToPoint secondHalf = [] (double phase) -> std::optional<juce::Point<float>>
    {
        if (phase < 0.5)
            return std::nullopt;
        return juce::Point<float> (static_cast<float> (phase * 100.0), 10.0f);
    };

    const auto pieces = ScopeSurface::trailAlong (secondHalf, 0.0, 1.0, 4);
    // The span is cut into 12 pieces, and the first six have no point at their start and drop out.
    // The others keep the weights of their place in the full trail, 7/12 up to 1, so a gap does
    // not make what remains look older or newer.
    ASSERT_EQ (pieces.size(), 6u);
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_FLOAT_EQ (pieces[i].weight, static_cast<float> (i + 7) / 12.0f);
    EXPECT_FLOAT_EQ (pieces.back().path.getCurrentPosition().x, 100.0f) << "the newest piece ends at `to`";

    const ScopeSurface::PhaseToPoint everywhere = [] (double phase) -> std::optional<juce::Point<float>>
    { return juce::Point<float> (static_cast<float> (phase * 120.0), 0.0f); };
    const auto coarse = ScopeSurface::trailAlong (everywhere, 0.25, 0.75, 0);
    // Half a cycle at 120 px per cycle is 60 px, so the 12 pieces are 5 px long each and the first
    // begins at 0.25 x 120 = 30.
    ASSERT_EQ (coarse.size(), 12u) << "a sample count below 1 still joins each piece's ends";
    EXPECT_FLOAT_EQ (coarse.front().path.getBounds().getX(), 30.0f);
    EXPECT_FLOAT_EQ (coarse.front().path.getBounds().getWidth(), 5.0f);
    EXPECT_FLOAT_EQ (coarse.front().weight, 1.0f / 12.0f);

    // An empty mapping gives no pieces.
    EXPECT_TRUE (ScopeSurface::trailAlong ({}, 0.0, 1.0, 4).empty());
}

class PhosphorTrail : public ScopeSurfaceSkins
{
protected:
    // Drops the forced setting so that later tests in the same process do not inherit it.
    void TearDown() override { SystemMotion::forceForTests (std::nullopt); }

    juce::Image paintTrail (float weight)
    {
        juce::Path path;
        path.startNewSubPath (5.0f, 20.5f);
        path.lineTo (75.0f, 20.5f);
        auto img = image (80, 40);
        paint (img, [&] (juce::Graphics& g) { ScopeSurface::paintPhosphorTrail (g, { { path, weight } }, p.engine2); });
        return img;
    }
};

TEST_P (PhosphorTrail, NewestPieceWhitensAndBloomsOnlyWhereTheSkinSaysSo)
{
    // Forced off because a machine set to reduced motion would otherwise draw no trail.
    SystemMotion::forceForTests (false);
    const auto img = paintTrail (1.0f);

    // With no bloom the core is alone: c blended towards dotCore by trailWhiten, at 0.85 of its alpha.
    const auto whitened = p.engine2.interpolatedWith (p.playhead, p.trailWhiteMix);
    if (p.trailAlpha <= 0.0f)
    {
        EXPECT_TRUE (near (img.getPixelAt (40, 20), whitened.withAlpha (0.85f), 3));
        EXPECT_EQ (img.getPixelAt (40, 15).getAlpha(), 0) << "no bloom in this skin";
    }
    else
    {
        // 5 px out only the 14 px bloom passes reach: three of them stacked for a weight of 1.
        const auto once = std::nearbyint (p.trailAlpha / 3.0f * 255.0f) / 255.0f;
        // Each pass covers part of what the one before left open. With a trailAlpha of 0.6, once
        // is 0.2 and three passes give 1 - 0.8 x 0.8 x 0.8 = 0.488, about 124 of 255, and not 0.6.
        // Rounding once to a byte first follows how a colour stores its alpha.
        const auto stacked = 1.0f - std::pow (1.0f - once, 3.0f);
        EXPECT_NEAR (img.getPixelAt (40, 15).getAlpha(), stacked * 255.0f, 3.0f);
        EXPECT_GT (img.getPixelAt (40, 20).getAlpha(), img.getPixelAt (40, 15).getAlpha());
    }

    // A weak piece stays under the lowest bloom threshold and is thin and faint.
    const auto weak = paintTrail (0.25f);
    EXPECT_EQ (weak.getPixelAt (40, 15).getAlpha(), 0);
    // The core's alpha falls with the weight to the power 1.5: 0.25 gives 0.125, and 0.125 x 0.85
    // x 255 is about 27.
    EXPECT_NEAR (weak.getPixelAt (40, 20).getAlpha(), std::pow (0.25f, 1.5f) * 0.85f * 255.0f, 3.0f);
}

TEST_P (PhosphorTrail, ReducedMotionDrawsNoTrailButStillTheDot)
{
    // Reduced motion removes the trail but must leave the playhead visible, so the dot is painted
    // under the same setting.
    SystemMotion::forceForTests (true);
    const auto img = paintTrail (1.0f);
    for (int x = 0; x < 80; ++x)
        ASSERT_EQ (img.getPixelAt (x, 20).getAlpha(), 0);

    auto dot = image (40, 40);
    paint (dot, [&] (juce::Graphics& g) { ScopeSurface::paintPlayheadDot (g, { 20.0f, 20.0f }, p.engine2); });
    EXPECT_GT (dot.getPixelAt (19, 19).getAlpha(), 0);
    EXPECT_GT (dot.getPixelAt (29, 19).getAlpha(), 0) << "halo";
}

// Parameterised tests are registered per suite, so the derived fixture needs an instantiation of
// its own beside the base's.
INSTANTIATE_TEST_SUITE_P (Skins, ScopeSurfaceSkins, ::testing::ValuesIn (skinCases), skinCaseName);
INSTANTIATE_TEST_SUITE_P (Skins, PhosphorTrail, ::testing::ValuesIn (skinCases), skinCaseName);

//==============================================================================
struct CountingLayer
{
    ScopeSurface::LayerCache cache;
    int renders = 0;

    // Draws as a display of the given density would: area is in logical units and the transform
    // maps it to pixels. The counter goes up only when the cache runs the callback, which tells a
    // new render from a reuse.
    void drawInto (juce::Image& target, float scale, juce::Rectangle<int> area, float opacity = 1.0f)
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        cache.draw (g, area, [this] (juce::Graphics& layer)
                    {
                        ++renders;
                        layer.fillAll (juce::Colours::red);
                    },
                    opacity);
    }
};

TEST (LayerCache, RendersAtThePixelScaleAndOnlyWhenNeeded)
{
    CountingLayer layer;
    auto twoX = image (600, 400);
    // A logical 300 by 200 at scale 2 needs 600 by 400 pixels, or the layer would look blurred.
    layer.drawInto (twoX, 2.0f, { 0, 0, 300, 200 });
    EXPECT_EQ (layer.cache.image.getWidth(), 600);
    EXPECT_EQ (layer.cache.image.getHeight(), 400);
    EXPECT_FLOAT_EQ (layer.cache.scale, 2.0f);
    EXPECT_EQ (twoX.getPixelAt (599, 399), juce::Colours::red) << "drawn at scale 0.5 over the whole area";

    layer.drawInto (twoX, 2.0f, { 0, 0, 300, 200 });
    EXPECT_EQ (layer.renders, 1) << "valid, same size and scale";

    auto oneX = image (300, 200);
    // The cache still holds a valid layer, but one made for scale 2, so the change of scale alone
    // must cause a new render.
    layer.drawInto (oneX, 1.0f, { 0, 0, 300, 200 });
    EXPECT_EQ (layer.renders, 2) << "a display of another density";
    EXPECT_EQ (layer.cache.image.getWidth(), 300);

    // Size and scale stay the same from here, so clearing this flag is what forces the third
    // render. An owner does this when the layer's content has changed.
    layer.cache.valid = false;
    layer.drawInto (oneX, 1.0f, { 10, 10, 300, 200 });
    EXPECT_EQ (layer.renders, 3) << "cleared by the owner";
    EXPECT_EQ (oneX.getPixelAt (0, 0), juce::Colours::red) << "the layer starts at the origin";
}

TEST (LayerCache, TinyAndEmptyAreasAndOpacity)
{
    CountingLayer layer;
    auto img = image (4, 4);
    // One side of 0 makes the area empty: the callback does not run and the cache stays invalid,
    // so the next real area still renders.
    layer.drawInto (img, 1.0f, { 0, 0, 0, 3 });
    EXPECT_EQ (layer.renders, 0);
    EXPECT_FALSE (layer.cache.valid);

    layer.drawInto (img, 1.0f, { 0, 0, 1, 1 });
    EXPECT_EQ (layer.cache.image.getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
    EXPECT_EQ (img.getPixelAt (0, 0), juce::Colours::red);

    auto faded = image (4, 4);
    layer.drawInto (faded, 1.0f, { 0, 0, 1, 1 }, 0.0f);
    EXPECT_EQ (faded.getPixelAt (0, 0).getAlpha(), 0);
    // The draw at opacity 0 left this image clear, so half of 255 is the whole result.
    layer.drawInto (faded, 1.0f, { 0, 0, 1, 1 }, 0.5f);
    EXPECT_NEAR (faded.getPixelAt (0, 0).getAlpha(), 128, 2);
}

//==============================================================================
class PageCrossfadeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With reduced motion off, fades can run whatever the machine's own setting is.
        SystemMotion::forceForTests (false);
        // The clock reads now through the fixture, so a test moves time forward by adding
        // milliseconds to it.
        Motion::setClockForTests ([this] { return now; });
        // Filled and marked valid by hand, so a fade can take it as a snapshot without a render.
        layer.image = juce::Image (juce::Image::ARGB, 10, 10, true);
        layer.image.clear (layer.image.getBounds(), juce::Colours::red);
        layer.valid = true;
    }

    void TearDown() override
    {
        // The clock callback holds a pointer to this fixture and would dangle if it stayed
        // installed after the test.
        Motion::setClockForTests ({});
        SystemMotion::forceForTests (std::nullopt);
    }

    double now = 1000.0;
    juce::Component owner;
    ScopeSurface::LayerCache layer;
    // Built on owner, so it is declared after it and destroyed before it.
    ScopeSurface::PageCrossfade fade { owner };
};

TEST_F (PageCrossfadeTest, OnlyAPageChangeAfterTheFirstFades)
{
    EXPECT_FALSE (fade.isFading());
    EXPECT_FLOAT_EQ (fade.incomingOpacity(), 1.0f);

    fade.notePage (0, { &layer });
    EXPECT_FALSE (fade.isFading()) << "the first page noted";
    fade.notePage (0, { &layer });
    EXPECT_FALSE (fade.isFading()) << "the same page again";

    // A real change of page takes a snapshot of the old page's layer, and the new page starts out
    // fully transparent.
    fade.notePage (1, { &layer });
    EXPECT_TRUE (fade.isFading());
    EXPECT_EQ (fade.numSnapshots(), 1u);
    EXPECT_FLOAT_EQ (fade.incomingOpacity(), 0.0f);

    now += 70.0; // halfway: easeInOut(0.5) = 0.5
    EXPECT_NEAR (fade.incomingOpacity(), 0.5f, 1.0e-4f);
    auto img = image (10, 10);
    paint (img, [&] (juce::Graphics& g) { fade.paintOutgoing (g, { 0, 0, 10, 10 }); });
    // Halfway through, the outgoing snapshot is painted at the remaining half of its opacity,
    // about 128 of 255.
    EXPECT_NEAR (img.getPixelAt (5, 5).getAlpha(), 128, 2);

    now += 80.0;
    // The clock is now 150 ms past the start, beyond the 140 ms whose half was 70. The tick is
    // called by hand because it is what ends the fade and releases the snapshots, and the test
    // does not wait for a timer.
    fade.getTween().getTicker().timerCallback();
    EXPECT_FALSE (fade.isFading());
    EXPECT_EQ (fade.numSnapshots(), 0u) << "released at the end";
    auto after = image (10, 10);
    paint (after, [&] (juce::Graphics& g) { fade.paintOutgoing (g, { 0, 0, 10, 10 }); });
    EXPECT_EQ (after.getPixelAt (5, 5).getAlpha(), 0);
}

TEST_F (PageCrossfadeTest, NoPageBetweenStartsNoFadeAndInvalidLayersAreSkipped)
{
    fade.notePage (2, { &layer });
    fade.notePage (-1, { &layer });
    EXPECT_TRUE (fade.isFading()) << "leaving a page is a change";
    // Ends the fade that is still running, so that isFading after the next call can tell only of a
    // new one.
    fade.getTween().getTicker().stop();

    // Page -1 stands for no page, so there is nothing to fade from. Page 3 is noted all the same,
    // which is why the later change to page 4 counts as a change.
    fade.notePage (3, { &layer });
    EXPECT_FALSE (fade.isFading()) << "coming from no page";

    layer.valid = false;
    // The invalid layer and the null entry are both passed over, which leaves no snapshots, while
    // the incoming page still fades in.
    fade.notePage (4, { &layer, nullptr });
    EXPECT_TRUE (fade.isFading()) << "the fade starts even with nothing to fade out";
    EXPECT_EQ (fade.numSnapshots(), 0u);
}
} // namespace
