/*
 * Builds the two palettes, makes the embedded fonts and paints the surfaces of panels, wells and
 * rails. The painters read skinPalette on each call, so a new palette shows at the next paint
 * without any notice to them. Typefaces, the grain tile and stroke outlines live in function-local
 * statics, filled on first use and reused by later calls. Each painter lays its layers from the
 * fill upwards, and their order matters because borders and strips cover parts of what was drawn
 * before.
 */
#include "Theme.h"

#include "FontData.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace Theme
{
namespace
{
// Starts from the Graphite defaults and overwrites them, so a Palette field that is not set here
// keeps its Graphite value in Studio.
Palette makeStudio()
{
    Palette p;
    p.skin = 1;
    p.background = juce::Colour (0xFFEDEDED);
    p.panel = juce::Colour (0xFFF6F6F6);
    p.shadow = juce::Colour (0xFF1E1E1E);
    p.popup = juce::Colour (0xFFFAFAFA);
    p.border = juce::Colour (0xFFD4D4D4);
    // The first byte is alpha: 0xCC is 204 of 255, so this white goes on at 80 %.
    p.highlight = juce::Colour (0xCCFFFFFF);
    p.gridFill = juce::Colour (0xFFFFFFFF);
    p.gridLine = juce::Colour (0x2E000000);
    p.gridMark = juce::Colour (0xFF1E1E1E);
    p.control = juce::Colour (0xFFE8E8E8);
    p.accent = juce::Colour (0xFF1D1D1D);
    p.thumb = juce::Colour (0xFF4A4A46);
    p.rotaryTrack = juce::Colour (0xFFD4D4D4);
    p.controlMuted = juce::Colour (0xFFC4C4C4);
    p.warning = juce::Colour (0xFFD06F00);
    p.success = juce::Colour (0xFF5F8F00);
    p.engine1 = juce::Colour (0xFF25927A);
    p.danger = juce::Colour (0xFFC8372A);
    p.caution = juce::Colour (0xFFA65E00);
    p.selection = juce::Colour (0x40B99BE0);
    p.scopeTop = juce::Colour (0xFFF3F3F3);
    p.scopeBottom = juce::Colour (0xFFFFFFFF);
    p.ink = juce::Colour (0xFF000000);
    p.scopeShade = juce::Colour (0xFF1E1E1E);
    p.playhead = juce::Colour (0xFFFFFFFF);
    p.readoutFill = juce::Colour (0xF2FFFFFF);
    p.readoutEdge = juce::Colour (0x33000000);
    p.readoutText = juce::Colour (0xFF1E1E1E);
    p.text = juce::Colour (0xFF1E1E1E);
    p.textDim = juce::Colour (0xFF6E6E6A);
    p.neutral = juce::Colour (0xFFADADA9);
    p.onAccent = juce::Colour (0xFFFFFFFF);
    p.frameAccent = juce::Colour (0xFF3E3E3A);
    p.icon = juce::Colour (0xFF3E3E3A);
    p.controlHover = juce::Colour (0xFFE0E0E0);
    p.engine2 = juce::Colour (0xFF9870C7);
    p.engine3 = juce::Colour (0xFFC26A55);
    p.engine4 = juce::Colour (0xFF4289B5);
    p.playheadRim = juce::Colour (0xFF1E1E1E);
    p.menuHighlight = juce::Colour (0xFFE4E4E4);

    // The light skin is flat: no grain, shadows, glows or trails.
    p.grainOpacity = 0.0f;
    p.panelShadows = false;
    p.groundBandAlpha = 0.035f;
    p.groundGlowAlpha = 0.0f;
    p.inkGlowAlpha = 0.0f;
    p.strokeGlowAlpha = 0.0f;
    p.playheadHaloAlpha = 0.12f;
    p.groundVignetteAlpha = 0.05f;
    p.groundSheenAlpha = 0.0f;
    p.trailAlpha = 0.0f;
    p.trailWhiteMix = 0.0f;

    p.fieldWell = juce::Colour (0xFFFFFFFF);
    p.cardWell = juce::Colour (0xFFE4E4E4);
    p.wellShadowAlpha = 0.06f;
    return p;
}
} // namespace

Palette paletteFor (Skin skin)
{
    if (skin == Skin::Studio)
        return makeStudio();

    return {};
}

Palette skinPalette;

// A second record of the skin: drawWellOf goes by the palette's own skin byte, so changing this
// number alone alters no painting here.
int activeSkin = 0;

juce::Colour engineColour (int engine)
{
    // Clamped first, so -1 gives engine1 and 7 gives engine4; the default branch serves index 0.
    switch (std::clamp (engine, 0, 3))
    {
        case 1: return skinPalette.engine2;
        case 2: return skinPalette.engine3;
        case 3: return skinPalette.engine4;
        default: return skinPalette.engine1;
    }
}
} // namespace Theme

namespace Theme
{
namespace
{
// One family's two weights, held by counted references so that a static pair keeps both faces
// alive.
struct FacePair
{
    juce::Typeface::Ptr normal;
    juce::Typeface::Ptr heavy;
};

juce::Typeface::Ptr makeFace (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
}

juce::Font atPoint (const juce::Typeface::Ptr& face, float points)
{
    // The options take name and style from the face; the point height leaves the plain height unset.
    const auto options = face != nullptr ? juce::FontOptions (face) : juce::FontOptions();
    return juce::Font (options.withPointHeight (points));
}

constexpr int grainSize = 128;
// Half of grainSize, so that halved pixel positions stay inside the field: pixel 127 reads cell
// 63.
constexpr int grainFieldSize = 64;
constexpr juce::int64 grainSeed = 1372487329;

// The tile depends on the order of the random draws: 4096 field values first, then one per pixel,
// row by row. Adding, dropping or moving a draw changes the pattern.
juce::Image makeGrain()
{
    juce::Image tile (juce::Image::ARGB, grainSize, grainSize, true);
    juce::Random random (grainSeed);

    // A coarse field first, so that each value covers a 2 x 2 block of the fine noise drawn after.
    std::array<float, grainFieldSize * grainFieldSize> field {};
    for (auto& value : field)
        value = 2.0f * random.nextFloat() - 1.0f;

    for (int y = 0; y < grainSize; ++y)
    {
        for (int x = 0; x < grainSize; ++x)
        {
            const float n = 2.0f * random.nextFloat() - 1.0f;
            // The weights add up to 1, so v stays within -1 and 1. Pixel x = 5, y = 3 reads field
            // row 1, column 2, which is index 1 * 64 + 2 = 66.
            const float v = 0.65f * n + 0.35f * field[static_cast<size_t> ((y / 2) * grainFieldSize + x / 2)];

            // Light specks stay far fainter than dark ones: at most alpha 4 against 16.
            const bool light = v >= 0.0f;
            // For v = 0.5 the strength is 0.007 and the alpha rounds to 2; for v = -0.5 it is
            // 0.0315 and the alpha rounds to 8.
            const float strength = light ? 0.014f * v : 0.063f * -v;

            if (strength <= 0.0f)
                continue;

            const int alpha = strength >= 1.0f ? 255 : juce::roundToInt (strength * 255.0f);
            const auto base = light ? juce::Colours::white : juce::Colours::black;
            tile.setPixelAt (x, y, base.withAlpha (static_cast<juce::uint8> (alpha)));
        }
    }

    return tile;
}

// Negated rather than written with <=, so that a NaN width or height, which fails every
// comparison, counts as empty too.
bool isEmpty (juce::Rectangle<float> bounds) { return ! (bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f); }

juce::Path roundedPath (juce::Rectangle<float> bounds, float cornerRadius)
{
    juce::Path path;
    path.addRoundedRectangle (bounds, juce::jmax (0.0f, cornerRadius));
    return path;
}

// The 1 px outline of a surface, inset by half a pixel so that it lies on whole pixels.
juce::Rectangle<float> outlineOf (juce::Rectangle<float> bounds)
{
    // Bounds of 100 x 20 at 0, 0 become 99 x 19 at 0.5, 0.5. A 1 px stroke centred there covers 0
    // to 1 on the left and 99 to 100 on the right. Sides shorter than 1 px give 0, not a negative
    // size.
    return { bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (bounds.getWidth() - 1.0f, 0.0f),
             juce::jmax (bounds.getHeight() - 1.0f, 0.0f) };
}

void fillLeftStrip (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius, juce::Colour accent)
{
    // Clipped to the rounded body so that the strip's ends follow the corners.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (roundedPath (bounds, cornerRadius));
    g.setColour (accent);
    g.fillRect (bounds.withWidth (2.0f));
}

// NaN and negative opacities give 0 and anything from 1 up gives 255, so the cast to a byte cannot
// wrap.
juce::uint8 alphaByte (float alpha)
{
    if (! (alpha > 0.0f))
        return 0;

    return alpha >= 1.0f ? juce::uint8 { 255 } : static_cast<juce::uint8> (juce::roundToInt (alpha * 255.0f));
}

// As g.drawRoundedRectangle (r, corner, thickness). The software renderer outlines the stroke
// anew on every call, and a full repaint draws the same few dozen wells and pills; the outline it
// would make for the screen's scale is kept and filled instead, which gives the stroke's pixels.
void strokeRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, float thickness)
{
    auto& context = g.getInternalContext();

    if (dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context) == nullptr)
    {
        g.drawRoundedRectangle (r, corner, thickness);
        return;
    }

    using Key = std::tuple<float, float, float, float, float, float, float>;
    static std::map<Key, juce::Path> outlines;

    const auto scale = context.getPhysicalPixelScaleFactor();
    // Position is part of the key because the stored path holds absolute coordinates, so the same
    // pill elsewhere gets its own entry. Scale is in it because the outline is made for that
    // scale. Colour is left out, as it comes in only at the fill.
    const Key key { r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, thickness, scale };
    auto found = outlines.find (key);

    if (found == outlines.end())
    {
        // A few hundred places at most; a full store starts afresh rather than grow.
        if (outlines.size() >= 512)
            outlines.clear();

        juce::Path shape, outline;
        shape.addRoundedRectangle (r, corner);
        juce::PathStrokeType (thickness).createStrokedPath (outline, shape, {}, scale);
        found = outlines.emplace (key, std::move (outline)).first;
    }

    // Fills with the context's current colour, so callers set that before the call.
    g.fillPath (found->second);
}
} // namespace

juce::Typeface::Ptr sansTypeface (bool heavy)
{
    static const FacePair faces { makeFace (TovrelLfoFonts::HankenGroteskMedium_ttf, TovrelLfoFonts::HankenGroteskMedium_ttfSize),
                                  makeFace (TovrelLfoFonts::HankenGroteskSemiBold_ttf, TovrelLfoFonts::HankenGroteskSemiBold_ttfSize) };
    return heavy ? faces.heavy : faces.normal;
}

juce::Typeface::Ptr monoTypeface (bool heavy)
{
    static const FacePair faces { makeFace (TovrelLfoFonts::GeistMonoRegular_ttf, TovrelLfoFonts::GeistMonoRegular_ttfSize),
                                  makeFace (TovrelLfoFonts::GeistMonoMedium_ttf, TovrelLfoFonts::GeistMonoMedium_ttfSize) };
    return heavy ? faces.heavy : faces.normal;
}

juce::Typeface::Ptr lexendTypeface (bool heavy)
{
    static const FacePair faces { makeFace (TovrelLfoFonts::LexendMedium_ttf, TovrelLfoFonts::LexendMedium_ttfSize),
                                  makeFace (TovrelLfoFonts::LexendSemiBold_ttf, TovrelLfoFonts::LexendSemiBold_ttfSize) };
    return heavy ? faces.heavy : faces.normal;
}

juce::Font sansAtPoint (float points, bool heavy) { return atPoint (sansTypeface (heavy), points); }
juce::Font monoAtPoint (float points, bool heavy) { return atPoint (monoTypeface (heavy), points); }
juce::Font lexendAtPoint (float points, bool heavy) { return atPoint (lexendTypeface (heavy), points); }

const juce::Image& surfaceGrain()
{
    // Holds nothing from the palette, so a skin switch needs no new tile; the opacity is applied
    // when it is drawn.
    static const juce::Image tile = makeGrain();
    return tile;
}

void drawSurfaceGrain (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius)
{
    const float opacity = skinPalette.grainOpacity;

    // A fill at no opacity changes no pixel; skipping it spares the light skin the tiling.
    if (isEmpty (bounds) || ! (opacity > 0.0f))
        return;

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (roundedPath (bounds, cornerRadius));
    g.setTiledImageFill (surfaceGrain(), 0, 0, juce::jmin (opacity, 1.0f));
    g.fillRect (bounds);
}

void drawPanelFrame (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius,
                     bool withAccentStrip, juce::Colour accent)
{
    if (isEmpty (bounds))
        return;

    const auto& p = skinPalette;
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const float r = cornerRadius;

    g.setColour (p.panel);
    g.fillRoundedRectangle (bounds, r);
    // Goes on before the lines, so that the highlight and border stay free of specks.
    drawSurfaceGrain (g, bounds, r);

    g.setColour (p.highlight);
    // The line spans y + 0.25 to y + 1.25 and stops a radius short of each side to keep off the
    // corners. The border drawn next covers the part down to y + 1.
    g.drawLine (x + r, y + 0.75f, x + w - r, y + 0.75f, 1.0f);

    g.setColour (p.border);
    strokeRounded (g, outlineOf (bounds), r, 1.0f);

    if (p.panelShadows)
    {
        // The cast picks the byte form of withAlpha, where 0x4C is 76 of 255, about 30 %; the
        // float form expects 0 to 1.
        g.setColour (p.shadow.withAlpha (static_cast<juce::uint8> (0x4C)));
        g.drawLine (x + r, y + h - 0.9f, x + w - r, y + h - 0.9f, 1.0f);
    }

    // Comes last so that the accent covers the border along the left edge.
    if (withAccentStrip)
        fillLeftStrip (g, bounds, r, accent);
}

void drawWellOf (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour fill,
                 bool isHighlighted, bool isDown, float cornerRadius)
{
    if (isEmpty (bounds))
        return;

    const auto& p = skinPalette;
    const bool studio = p.skin == 1;
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const float r = cornerRadius;

    // Pressed outranks hovered when both flags are set, and it shades the given fill even when
    // that is the palette's control colour.
    auto body = fill;
    if (isDown)
        body = studio ? fill.darker (0.125f) : fill.brighter (0.25f);
    else if (isHighlighted)
        body = fill == p.control ? p.controlHover : (studio ? fill.darker (0.06f) : fill.brighter (0.12f));

    g.setColour (body);
    g.fillRoundedRectangle (bounds, r);

    {
        // The clip must end with this block, or the border below would be cut by it as well.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (roundedPath (bounds, r));
        // Both stops use the shadow's colour, so only alpha changes on the way down: a
        // wellShadowAlpha of 0.55 starts at 140 and reaches 0 at 3 px, the height of the strip
        // filled.
        g.setGradientFill (juce::ColourGradient (p.shadow.withAlpha (alphaByte (p.wellShadowAlpha)), x, y,
                                                 p.shadow.withAlpha (static_cast<juce::uint8> (0)), x, y + 3.0f, false));
        g.fillRect (juce::Rectangle<float> (x, y, w, 3.0f));
    }

    g.setColour (p.highlight);
    g.drawLine (x + r, y + h - 0.5f, x + w - r, y + h - 0.5f, 1.0f);

    // At rest the border's own alpha is scaled, not replaced: 255 becomes 204, and a more
    // see-through border would stay so in proportion. Pressing alone does not change the edge.
    const auto edge = isHighlighted ? p.border.brighter (0.2f)
                                    : p.border.withAlpha (static_cast<juce::uint8> (juce::jmin (255, juce::roundToInt (p.border.getAlpha() * 0.8f))));
    g.setColour (edge);
    strokeRounded (g, outlineOf (bounds), r, 1.0f);
}

void drawRailPill (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour fill,
                   juce::Colour accent, float)
{
    if (isEmpty (bounds))
        return;

    const auto& p = skinPalette;
    constexpr float r = 6.0f;
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth();

    g.setColour (fill);
    g.fillRoundedRectangle (bounds, r);

    g.setColour (p.highlight);
    g.drawLine (x + r, y + 0.5f, x + w - r, y + 0.5f, 1.0f);

    g.setColour (p.border);
    // Stroked on the bounds themselves, without outlineOf, so half of the 1 px line falls outside
    // them. A caller that clips to the bounds sees only the inner half.
    strokeRounded (g, bounds, r, 1.0f);

    // Exact equality: a neutral accent at another alpha still gets its strip.
    if (accent != p.neutral)
        fillLeftStrip (g, bounds, r, accent);
}
} // namespace Theme
