/*
 * Paints the theme's grain, panel frame, well and rail pill into small images and compares single
 * pixels with colours worked out here. The painters take their colours from the global
 * Theme::skinPalette, so a test that depends on a skin first installs one through ScopedPalette,
 * then paints on a canvas and reads pixels back. The helpers restate the brightening, darkening,
 * blending and noise rules on their own, so the expected values do not come from the painters
 * under test. Exact comparison is kept for flat fills and untouched ground, while blended pixels
 * mostly get a tolerance of one step per channel.
 */
#include "ui/style/Theme.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <utility>
#include <vector>

namespace
{
using Theme::Skin;

// Installs a skin's palette for one test and puts Graphite back afterwards.
class ScopedPalette final
{
public:
    // The palette is global state, so the scope has to be alive while painting. The destructor
    // puts back Graphite rather than the palette it found, so scopes must not be nested: the end
    // of an inner one would leave the outer one running with Graphite.
    explicit ScopedPalette (const Theme::Palette& palette) { Theme::skinPalette = palette; }
    ~ScopedPalette() { Theme::skinPalette = Theme::paletteFor (Skin::Graphite); }

    // Not copyable, since a copy's end would reset the palette while the first scope is still in
    // use.
    ScopedPalette (const ScopedPalette&) = delete;
    ScopedPalette& operator= (const ScopedPalette&) = delete;
};

// The clear sets alpha as well as colour, so on a transparent ground a pixel that nothing painted
// reads back with alpha 0.
juce::Image canvas (int w, int h, juce::Colour ground)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), ground);
    return image;
}

// The graphics context lives only for this call, so it is finished before the caller reads any
// pixel.
void paint (juce::Image& image, const std::function<void (juce::Graphics&)>& painter)
{
    juce::Graphics g (image);
    painter (g);
}

// Walks the bounds of a alone, so both images must have the same size, as the callers' do.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// A channel brightened or darkened by k as the rules state it (truncated), alpha kept.
juce::Colour brightenedBy (juce::Colour c, float k)
{
    // Shrinks the distance to 255 by 1 + k. A channel of 46 with k 0.25 gives 255 - 209 / 1.25 =
    // 87.8, truncated to 87, and 255 stays 255.
    auto channel = [k] (juce::uint8 v) { return static_cast<juce::uint8> (255.0f - (255.0f - v) / (1.0f + k)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

juce::Colour darkenedBy (juce::Colour c, float k)
{
    // Divides the channel itself by 1 + k. A channel of 232 with k 0.125 gives 206.2, truncated to
    // 206, and 0 stays 0.
    auto channel = [k] (juce::uint8 v) { return static_cast<juce::uint8> (v / (1.0f + k)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// `top` at its alpha over an opaque `below`, in 8-bit channels (the renderer may round by one).
juce::Colour over (juce::Colour below, juce::Colour top)
{
    // Unlike the two helpers above, this rounds to nearest: 46 at alpha 204 over 18 gives 46 * 0.8
    // + 18 * 0.2 = 40.4, so 40. The result is opaque, because the colour is built without an
    // alpha.
    const float a = top.getFloatAlpha();
    auto mix = [a] (juce::uint8 b, juce::uint8 t) { return static_cast<juce::uint8> (std::lround (t * a + b * (1.0f - a))); };
    return juce::Colour (mix (below.getRed(), top.getRed()), mix (below.getGreen(), top.getGreen()),
                         mix (below.getBlue(), top.getBlue()));
}

// Alpha is compared along with the colour, so a partly covered pixel on a transparent canvas does
// not pass for a full one. The checks are not fatal, so one failure reports every channel that is
// off.
void expectNear (juce::Colour actual, juce::Colour expected, int tolerance = 1)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance) << actual.toString() << " vs " << expected.toString();
}

// The grain's alpha and lightness at one pixel, drawn afresh from the seed in the stated order.
struct GrainPixel
{
    int alpha = 0;
    bool light = false;
};

// One generator feeds both loops, so the order of the draws is part of the result: 4096 field
// values first, then one value per pixel, row by row. A draw added, dropped or moved would shift
// the values that follow it.
std::vector<GrainPixel> referenceGrain()
{
    juce::Random random (1372487329);
    std::vector<float> field (64 * 64);

    for (auto& f : field)
        f = 2.0f * random.nextFloat() - 1.0f;

    std::vector<GrainPixel> pixels (128 * 128);

    for (int y = 0; y < 128; ++y)
    {
        for (int x = 0; x < 128; ++x)
        {
            const float n = 2.0f * random.nextFloat() - 1.0f;
            // Fine noise is mixed with a coarse field in which one value covers a block of 2 x 2
            // pixels: pixels 6 and 7 of rows 4 and 5 all read field[2 * 64 + 3]. The weights add
            // up to 1, so v stays within -1 to 1.
            const float v = 0.65f * n + 0.35f * field[static_cast<size_t> ((y / 2) * 64 + x / 2)];
            // Dark specks are 4.5 times as strong as light ones. A v of 0.5 gives 0.007, which is
            // alpha 2 of 255, while -0.5 gives 0.0315, which is alpha 8.
            const float a = v >= 0.0f ? 0.014f * v : 0.063f * -v;
            auto& p = pixels[static_cast<size_t> (y * 128 + x)];
            p.light = v >= 0.0f;
            // Weak noise rounds to alpha 0 and leaves no speck: light values below about 0.14 and
            // dark ones above about -0.031 vanish.
            p.alpha = a <= 0.0f ? 0 : (a >= 1.0f ? 255 : static_cast<int> (std::nearbyint (a * 255.0f)));
        }
    }

    return pixels;
}
} // namespace

TEST (ThemeGrain, TileFollowsTheSeededNoise)
{
    const auto& tile = Theme::surfaceGrain();
    // The format and size checks are fatal because the loops below index the tile and the
    // reference by the same 128 x 128 layout.
    ASSERT_EQ (tile.getFormat(), juce::Image::ARGB);
    ASSERT_EQ (tile.getWidth(), 128);
    ASSERT_EQ (tile.getHeight(), 128);
    EXPECT_EQ (&Theme::surfaceGrain(), &tile) << "made once";

    const auto expected = referenceGrain();
    int maxLight = 0, maxDark = 0, lightSpecks = 0, darkSpecks = 0;

    for (int y = 0; y < 128; ++y)
    {
        for (int x = 0; x < 128; ++x)
        {
            const auto want = expected[static_cast<size_t> (y * 128 + x)];
            const auto got = tile.getPixelAt (x, y);
            ASSERT_EQ (got.getAlpha(), want.alpha) << "at " << x << ", " << y;

            // A fully transparent pixel holds no colour that could be compared, so it is left out
            // of the counts too.
            if (want.alpha == 0)
                continue;

            // Light specks are white, dark ones black, whatever their strength.
            ASSERT_EQ (got.withAlpha (1.0f), want.light ? juce::Colours::white : juce::Colours::black) << "at " << x << ", " << y;
            (want.light ? maxLight : maxDark) = juce::jmax (want.light ? maxLight : maxDark, want.alpha);
            ++(want.light ? lightSpecks : darkSpecks);
        }
    }

    // 0.014 and 0.063 of full strength at |v| = 1 round to alpha 4 and 16; the seed reaches both.
    EXPECT_EQ (maxLight, 4);
    EXPECT_EQ (maxDark, 16);
    EXPECT_GT (lightSpecks, 1000);
    EXPECT_GT (darkSpecks, 1000);
}

TEST (ThemeGrain, LaidAnchoredAtTheOriginInsideTheRoundedBounds)
{
    ScopedPalette skin (Theme::paletteFor (Skin::Graphite));
    const auto ground = Theme::skinPalette.panel;
    const auto& tile = Theme::surfaceGrain();

    auto image = canvas (100, 100, ground);
    paint (image, [] (juce::Graphics& g) { Theme::drawSurfaceGrain (g, { 10.0f, 10.0f, 80.0f, 80.0f }, 12.0f); });

    // Inside, each pixel is the ground under the tile's pixel at the same place in the context.
    for (const auto& [x, y] : { std::pair { 40, 40 }, { 50, 61 }, { 77, 23 }, { 30, 88 } })
    {
        SCOPED_TRACE (juce::String (x) + ", " + juce::String (y));
        // These points lie below 128 on both axes, before the tile repeats, so its pixel is found
        // at the image's own coordinates. A tile anchored at the corner of the bounds would be
        // read 10 pixels off and mismatch.
        expectNear (image.getPixelAt (x, y), over (ground, tile.getPixelAt (x, y)));
    }

    // The rounded corner and everything outside the bounds keep the ground, where the tile has specks.
    int speckedCorner = 0;
    // With radius 12 the arc's centre is at 22, 22. Even the nearest corner of this 3 x 3 block,
    // at 13, 13, is about 12.7 away, so the arc covers no part of these pixels and exact equality
    // holds.
    for (int y = 10; y < 13; ++y)
    {
        for (int x = 10; x < 13; ++x)
        {
            EXPECT_EQ (image.getPixelAt (x, y), ground) << "corner at " << x << ", " << y;
            speckedCorner += tile.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        }
    }
    ASSERT_GT (speckedCorner, 0) << "the corner check needs specks under it";

    for (int x = 0; x < 100; ++x)
        EXPECT_EQ (image.getPixelAt (x, 5), ground);
}

TEST (ThemeGrain, StudioLeavesTheSurfaceUnchanged)
{
    ScopedPalette skin (Theme::paletteFor (Skin::Studio));
    const auto ground = Theme::skinPalette.panel;

    // Larger than the 128-pixel tile, so the area where the tile would repeat is compared as well.
    auto image = canvas (140, 140, ground);
    paint (image, [] (juce::Graphics& g) { Theme::drawSurfaceGrain (g, { 0.0f, 0.0f, 140.0f, 140.0f }, 0.0f); });

    EXPECT_TRUE (sameImage (image, canvas (140, 140, ground)));
}

TEST (ThemePainters, EmptyOrNegativeBoundsDrawNothing)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // Zero width, zero height, negative width and a NaN height. Ordered comparisons with NaN are
    // false, so a guard written as height <= 0 would let the last one through.
    const juce::Rectangle<float> empties[] = { { 5.0f, 5.0f, 0.0f, 20.0f }, { 5.0f, 5.0f, 20.0f, 0.0f },
                                               { 5.0f, 5.0f, -4.0f, 20.0f }, { 5.0f, 5.0f, 20.0f, nan } };
    const juce::Colour ground (0xFF336699);
    const auto accent = juce::Colour (0xFFFF0000);

    for (const auto& bounds : empties)
    {
        SCOPED_TRACE (bounds.toString());
        auto image = canvas (40, 40, ground);
        // All four painters share one image, so a stray pixel from any of them fails the case. The
        // strip, hover and press are switched on to exercise those branches too.
        paint (image, [&] (juce::Graphics& g)
               {
                   Theme::drawSurfaceGrain (g, bounds, 6.0f);
                   Theme::drawPanelFrame (g, bounds, 6.0f, true, accent);
                   Theme::drawWellOf (g, bounds, accent, true, true, 4.0f);
                   Theme::drawRailPill (g, bounds, accent, accent, 0.0f);
               });
        EXPECT_TRUE (sameImage (image, canvas (40, 40, ground)));
    }
}

TEST (ThemePainters, PanelFrameFillsBordersAndStripsInTheSkinsColours)
{
    const auto accent = juce::Colour (0xFFD0207A);

    {
        // The block ends this scope before Graphite palettes are installed further down, so the
        // two do not overlap.
        ScopedPalette skin (Theme::paletteFor (Skin::Studio));
        const auto& p = Theme::skinPalette;
        auto image = canvas (100, 60, juce::Colours::transparentBlack);
        paint (image, [&] (juce::Graphics& g) { Theme::drawPanelFrame (g, { 0.0f, 0.0f, 100.0f, 60.0f }, 6.0f, true, accent); });

        // Exact, because Studio lays no grain over the panel colour.
        EXPECT_EQ (image.getPixelAt (50, 30), p.panel);
        expectNear (image.getPixelAt (99, 30), p.border); // the outline lies on the last column
        expectNear (image.getPixelAt (0, 30), accent);
        expectNear (image.getPixelAt (1, 30), accent);
        EXPECT_EQ (image.getPixelAt (2, 30), p.panel) << "the strip is 2 px wide";
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "the strip follows the rounded corner";
        EXPECT_EQ (image.getPixelAt (50, 58), p.panel) << "no shade line in a skin without panel shadows";

        auto plain = canvas (100, 60, juce::Colours::transparentBlack);
        paint (plain, [&] (juce::Graphics& g) { Theme::drawPanelFrame (g, { 0.0f, 0.0f, 100.0f, 60.0f }, 6.0f, false, accent); });
        EXPECT_NE (plain.getPixelAt (1, 30), accent);
    }

    // In Graphite the shade line darkens the row above the bottom edge; without panel shadows it
    // stays the grained panel.
    auto withShadows = Theme::paletteFor (Skin::Graphite);
    auto withoutShadows = withShadows;
    // The two palettes differ in this flag alone, so any difference between the two images comes
    // from the panel shadows.
    withoutShadows.panelShadows = false;

    // Installs the palette, paints and restores within one call, so the two images can be made one
    // after the other without overlapping scopes.
    auto paintWith = [&] (const Theme::Palette& palette)
    {
        ScopedPalette skin (palette);
        auto image = canvas (100, 60, juce::Colours::transparentBlack);
        paint (image, [&] (juce::Graphics& g) { Theme::drawPanelFrame (g, { 0.0f, 0.0f, 100.0f, 60.0f }, 6.0f, true, accent); });
        return image;
    };

    const auto shaded = paintWith (withShadows);
    const auto flat = paintWith (withoutShadows);
    // Both images have the same grain at this pixel, so the comparison shows the shade line alone.
    // The next check, in the middle of the panel, shows that it does not reach that far.
    EXPECT_LT (shaded.getPixelAt (50, 58).getBrightness(), flat.getPixelAt (50, 58).getBrightness());
    EXPECT_EQ (shaded.getPixelAt (50, 30), flat.getPixelAt (50, 30));
    expectNear (flat.getPixelAt (50, 30), over (withShadows.panel, Theme::surfaceGrain().getPixelAt (50, 30)));
}

TEST (ThemePainters, WellBodyFollowsHoverAndPress)
{
    const auto graphite = Theme::paletteFor (Skin::Graphite);
    const auto studio = Theme::paletteFor (Skin::Studio);

    struct Row
    {
        const char* name;
        // A reference, so the two palettes above have to outlive the table.
        const Theme::Palette& palette;
        juce::Colour fill;
        bool highlighted;
        bool down;
        juce::Colour body;
    };

    // Hover gives controlHover only when the fill is the palette's control colour; another fill is
    // shifted by a factor, so Graphite's 0x12 (18) becomes 43. Graphite brightens where Studio
    // darkens, and a press takes precedence over hover.
    const Row rows[] = {
        { "graphite idle", graphite, graphite.fieldWell, false, false, graphite.fieldWell },
        { "graphite hovered control", graphite, graphite.control, true, false, graphite.controlHover },
        { "graphite hovered other", graphite, graphite.fieldWell, true, false, brightenedBy (graphite.fieldWell, 0.12f) },
        { "graphite pressed", graphite, graphite.control, false, true, brightenedBy (graphite.control, 0.25f) },
        { "graphite pressed wins over hover", graphite, graphite.control, true, true, brightenedBy (graphite.control, 0.25f) },
        { "studio idle", studio, studio.cardWell, false, false, studio.cardWell },
        { "studio hovered control", studio, studio.control, true, false, studio.controlHover },
        { "studio hovered other", studio, studio.fieldWell, true, false, darkenedBy (studio.fieldWell, 0.06f) },
        { "studio pressed", studio, studio.control, true, true, darkenedBy (studio.control, 0.125f) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ScopedPalette skin (row.palette);
        auto image = canvas (40, 20, juce::Colours::transparentBlack);
        paint (image, [&] (juce::Graphics& g) { Theme::drawWellOf (g, { 0.0f, 0.0f, 40.0f, 20.0f }, row.fill, row.highlighted, row.down, 4.0f); });

        EXPECT_EQ (image.getPixelAt (20, 10), row.body);

        // The inner shadow fades out over the top three rows.
        const auto body = image.getPixelAt (20, 10).getBrightness();
        // The second comparison allows equality because the last trace of a faint shadow may round
        // away; Studio's wellShadowAlpha is only 0.06. By row 4 the body colour must be exact.
        EXPECT_LT (image.getPixelAt (20, 1).getBrightness(), image.getPixelAt (20, 2).getBrightness());
        EXPECT_LE (image.getPixelAt (20, 2).getBrightness(), body);
        EXPECT_EQ (image.getPixelAt (20, 4), row.body);

        // Left edge: a brighter border while hovered, else the border at 80 % of its alpha.
        const auto& p = row.palette;
        // Halfway down the side, clear of the corners and the top shadow. Only hover changes the
        // border, so the row that is pressed but not hovered expects the resting one. Both skins'
        // borders are opaque, so 204 of 255 is the 80 %.
        const auto edge = image.getPixelAt (0, 10);
        if (row.highlighted)
            expectNear (edge, brightenedBy (p.border, 0.2f));
        else
            expectNear (edge, over (row.body, p.border.withAlpha (static_cast<juce::uint8> (204))));
    }
}

TEST (ThemePainters, RailStripIsDrawnUnlessTheAccentIsNeutral)
{
    for (const auto skin : { Skin::Graphite, Skin::Studio })
    {
        ScopedPalette scoped (Theme::paletteFor (skin));
        const auto& p = Theme::skinPalette;
        SCOPED_TRACE (static_cast<int> (skin));

        const auto fill = p.control;
        // The third accent has neutral's colour at half alpha. Colours compare with their alpha,
        // so it does not count as neutral and its strip is drawn: in Graphite, 94 at alpha 128
        // over 46 gives 70.
        const juce::Colour accents[] = { p.neutral, p.engine2, p.neutral.withAlpha (static_cast<juce::uint8> (0x80)) };

        for (const auto accent : accents)
        {
            auto image = canvas (60, 20, juce::Colours::transparentBlack);
            paint (image, [&] (juce::Graphics& g) { Theme::drawRailPill (g, { 0.0f, 0.0f, 60.0f, 20.0f }, fill, accent, 0.0f); });

            EXPECT_EQ (image.getPixelAt (30, 10), fill);
            // Column 2 must already be plain fill, so a strip ends at column 1, where the check
            // below looks for it.
            EXPECT_EQ (image.getPixelAt (2, 10), fill);

            if (accent == p.neutral)
                EXPECT_EQ (image.getPixelAt (1, 10), fill) << "no strip";
            else
                expectNear (image.getPixelAt (1, 10), over (fill, accent));
        }
    }
}
