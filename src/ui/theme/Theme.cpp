/*
 * Supplies the colours and effect strengths of a skin and holds the palette that painting code
 * shares. paletteFor builds a fresh value on every call and changes nothing shared, so a skin
 * shows only once its palette is stored in skinPalette. Until then skinPalette holds the defaults.
 */
#include "Theme.h"

namespace Theme
{
namespace
{
// Starts from Palette's own defaults and overrides them, so a field not named here keeps its
// default in this skin as well.
Palette makeStudio()
{
    Palette p;
    // SkinLink::lightSkinActive tests this for non-zero, so the light skin is not recognised
    // without it.
    p.skin = 1;
    p.background = juce::Colour (0xFFEDEDED);
    p.panel = juce::Colour (0xFFF6F6F6);
    p.shadow = juce::Colour (0xFF1E1E1E);
    p.popup = juce::Colour (0xFFFAFAFA);
    p.border = juce::Colour (0xFFD4D4D4);
    // The first byte is alpha: 0xCC is 204 of 255, so this white is 80 % opaque.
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

    // Every skin but Studio is Palette's defaults.
    return {};
}

Palette skinPalette;
// Separate from skinPalette.skin: writing one does not update the other.
int activeSkin = 0;
} // namespace Theme
