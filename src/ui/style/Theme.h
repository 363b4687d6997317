#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// The editor's colours and the few numbers that differ between its two skins, its embedded fonts
// and the painters that finish its surfaces. Every painter reads Theme::skinPalette each time it
// paints; only SkinSwitch replaces it. Message thread.
namespace Theme
{
enum class Skin
{
    Graphite = 0,
    Studio = 1
};

// One skin's colours (AARRGGBB) and constants. Default-constructed it is Graphite.
struct Palette
{
    // First, so the processor's skin report reads one byte: 1 for Studio, 0 for Graphite.
    std::uint8_t skin = 0;

    juce::Colour background { 0xFF121212 };
    juce::Colour panel { 0xFF1B1B1B };
    juce::Colour shadow { 0xFF000000 };
    juce::Colour popup { 0xFF212121 };
    juce::Colour border { 0xFF2E2E2E };
    juce::Colour highlight { 0x0DFFFFFF };
    juce::Colour gridFill { 0xFF161616 };
    juce::Colour gridLine { 0x40FFFFFF };
    juce::Colour gridMark { 0xFFFFFFFF };
    juce::Colour control { 0xFF2E2E2E };
    juce::Colour accent { 0xFFECE6DA };
    juce::Colour thumb { 0xFFD0D0D0 };
    juce::Colour rotaryTrack { 0xFF3A3A3A };
    juce::Colour controlMuted { 0xFF4A4A4A };
    juce::Colour warning { 0xFFFF9F26 };
    juce::Colour success { 0xFFC3F53C };
    juce::Colour engine1 { 0xFF73D3B8 };
    juce::Colour danger { 0xFFE0533D };
    juce::Colour caution { 0xFFF2AB3C };
    juce::Colour selection { 0x33FFFFFF };
    juce::Colour scopeTop { 0xFF131313 };
    juce::Colour scopeBottom { 0xFF1B1B1B };
    juce::Colour ink { 0xFFFFFFFF };
    juce::Colour scopeShade { 0xFF000000 };
    juce::Colour playhead { 0xFFFFFFFF };
    juce::Colour readoutFill { 0xCC101114 };
    juce::Colour readoutEdge { 0x59FFFFFF };
    juce::Colour readoutText { 0xFFE8E8EA };
    juce::Colour text { 0xFFEDEDED };
    juce::Colour textDim { 0xFF8F8F8F };
    // Also the value that tells Theme::drawRailPill to draw no accent strip.
    juce::Colour neutral { 0xFF5E5E5E };
    juce::Colour onAccent { 0xFF141414 };
    juce::Colour frameAccent { 0xFFE8E8EA };
    juce::Colour icon { 0xFFB5B5B5 };
    juce::Colour controlHover { 0xFF383838 };
    juce::Colour engine2 { 0xFFCFA9FF };
    juce::Colour engine3 { 0xFFFDA38C };
    juce::Colour engine4 { 0xFF83C7F3 };
    juce::Colour playheadRim { 0xFF121212 };
    juce::Colour menuHighlight { 0xFF383838 };

    float grainOpacity = 1.0f;
    bool panelShadows = true;
    // The second shade band of a canvas ground uses half of this.
    float groundBandAlpha = 0.22f;
    float groundGlowAlpha = 0.06f;
    float inkGlowAlpha = 0.14f;
    float strokeGlowAlpha = 0.22f;
    float playheadHaloAlpha = 0.3f;
    float groundVignetteAlpha = 0.4f;
    float groundSheenAlpha = 0.035f;
    float trailAlpha = 0.16f;
    // 0 keeps a trail in its lane colour, 1 turns it fully into `playhead`.
    float trailWhiteMix = 0.55f;

    juce::Colour fieldWell { 0xFF121314 };
    juce::Colour cardWell { 0xFF121314 };
    float wellShadowAlpha = 0.55f;

    // Exact, floats included, as a cache key or a skin must match.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
    bool operator== (const Palette&) const = default;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
};

// Studio for 1, Graphite for every other value (saved or reported numbers may be anything).
Palette paletteFor (Skin skin);

// The active palette and skin (0 Graphite, 1 Studio): Graphite from start-up, replaced together
// and only by SkinSwitch.
extern Palette skinPalette;
extern int activeSkin;

// The active palette's colour of engine 0..3, which the lane of the same number shares; other
// indices are clamped.
juce::Colour engineColour (int engine);

// The maker's lettering colours, the same in both skins.
inline const juce::Colour zarovaMint { 0xFF8FD8C2 };
inline const juce::Colour zarovaLilac { 0xFFB99BE0 };
inline const juce::Colour zarovaCoral { 0xFFE8A08E };
inline const juce::Colour zarovaSky { 0xFF8EC3E6 };
// The coat behind the lettering glyphs and its outline.
inline const juce::Colour zarovaPaper { 0xFFFFFFFF };
inline const juce::Colour zarovaPaperEdge { 0xFFB4B4B0 };
// The embedded faces, made on first use from the data compiled into the program and kept for the
// life of the process. Asking for either weight of a family makes both. Null only if the embedded
// data could not be read as a font.
// Hanken Grotesk SemiBold when heavy, else Medium. The look-and-feel's default sans-serif face.
juce::Typeface::Ptr sansTypeface (bool heavy);
// Geist Mono Medium when heavy, else Regular.
juce::Typeface::Ptr monoTypeface (bool heavy);
// Lexend SemiBold when heavy, else Medium.
juce::Typeface::Ptr lexendTypeface (bool heavy);

// Fonts whose size is a point height, as the faces were designed to be measured. Heavy picks the
// heavier face, never a synthetic bold. Should a face be missing, the framework's default sans
// face at the same point height stands in.
juce::Font sansAtPoint (float points, bool heavy);
juce::Font monoAtPoint (float points, bool heavy);
juce::Font lexendAtPoint (float points, bool heavy);

// The 128 x 128 tile of faint light and dark specks laid over dark surfaces; the same on every
// run (fixed seed).
const juce::Image& surfaceGrain();

// Surface painters. They read Theme::skinPalette as they paint and keep no state; empty or
// negative bounds draw nothing.

// Tiles the grain over a rounded rectangle at the palette's grain opacity (none in Studio). The
// tile is anchored at the context's origin, so neighbouring surfaces share one grain.
void drawSurfaceGrain (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius);

// The frame of an overlay panel: panel fill with grain, top highlight, border, the bottom shade in
// skins that draw panel shadows, and a 2 px accent strip down the left edge. Without the strip
// flag the frame is the same but has no strip.
void drawPanelFrame (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius,
                     bool withAccentStrip, juce::Colour accent);

// An inset well in `fill`, lighter (Graphite) or darker (Studio) while hovered and more so while
// pressed; a hovered well in the palette's `control` takes `controlHover` instead.
void drawWellOf (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour fill,
                 bool isHighlighted, bool isDown, float cornerRadius);

// A rail with corner 6 and a 2 px accent strip on its left edge; an accent equal to the palette's
// `neutral` means no strip. The last argument is accepted for callers' sake and changes nothing.
void drawRailPill (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour fill,
                   juce::Colour accent, float);
} // namespace Theme
