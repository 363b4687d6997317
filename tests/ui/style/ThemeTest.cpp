/*
 * Pins the values of both skins' palettes, the fallback for unknown skin numbers and the fixed
 * maker colours. Two tables pair a pointer to a palette member with the value expected in each
 * skin, one for colours and one for floats, and a single test reads both palettes through them. No
 * palette is installed globally: the tests work on the values returned by Theme::paletteFor and on
 * a default-built Palette, so they do not depend on one another or on their order.
 */
#include "ui/style/Theme.h"

#include <gtest/gtest.h>

namespace
{
using Theme::Palette;

struct ColourRow
{
    const char* name;
    // A pointer to a member, so one row reads the same field from both palettes.
    juce::Colour Palette::*field;
    juce::uint32 graphite;
    juce::uint32 studio;
};

// Every colour of both skins, in the palette's order, as the skins are defined (AARRGGBB).
const ColourRow colourRows[] = {
    { "background", &Palette::background, 0xFF121212, 0xFFEDEDED },
    { "panel", &Palette::panel, 0xFF1B1B1B, 0xFFF6F6F6 },
    { "shadow", &Palette::shadow, 0xFF000000, 0xFF1E1E1E },
    { "popup", &Palette::popup, 0xFF212121, 0xFFFAFAFA },
    { "border", &Palette::border, 0xFF2E2E2E, 0xFFD4D4D4 },
    { "highlight", &Palette::highlight, 0x0DFFFFFF, 0xCCFFFFFF },
    { "gridFill", &Palette::gridFill, 0xFF161616, 0xFFFFFFFF },
    { "gridLine", &Palette::gridLine, 0x40FFFFFF, 0x2E000000 },
    { "gridMark", &Palette::gridMark, 0xFFFFFFFF, 0xFF1E1E1E },
    { "control", &Palette::control, 0xFF2E2E2E, 0xFFE8E8E8 },
    { "accent", &Palette::accent, 0xFFECE6DA, 0xFF1D1D1D },
    { "thumb", &Palette::thumb, 0xFFD0D0D0, 0xFF4A4A46 },
    { "rotaryTrack", &Palette::rotaryTrack, 0xFF3A3A3A, 0xFFD4D4D4 },
    { "controlMuted", &Palette::controlMuted, 0xFF4A4A4A, 0xFFC4C4C4 },
    { "warning", &Palette::warning, 0xFFFF9F26, 0xFFD06F00 },
    { "success", &Palette::success, 0xFFC3F53C, 0xFF5F8F00 },
    { "engine1", &Palette::engine1, 0xFF73D3B8, 0xFF25927A },
    { "danger", &Palette::danger, 0xFFE0533D, 0xFFC8372A },
    { "caution", &Palette::caution, 0xFFF2AB3C, 0xFFA65E00 },
    { "selection", &Palette::selection, 0x33FFFFFF, 0x40B99BE0 },
    { "scopeTop", &Palette::scopeTop, 0xFF131313, 0xFFF3F3F3 },
    { "scopeBottom", &Palette::scopeBottom, 0xFF1B1B1B, 0xFFFFFFFF },
    { "ink", &Palette::ink, 0xFFFFFFFF, 0xFF000000 },
    { "scopeShade", &Palette::scopeShade, 0xFF000000, 0xFF1E1E1E },
    { "playhead", &Palette::playhead, 0xFFFFFFFF, 0xFFFFFFFF },
    { "readoutFill", &Palette::readoutFill, 0xCC101114, 0xF2FFFFFF },
    { "readoutEdge", &Palette::readoutEdge, 0x59FFFFFF, 0x33000000 },
    { "readoutText", &Palette::readoutText, 0xFFE8E8EA, 0xFF1E1E1E },
    { "text", &Palette::text, 0xFFEDEDED, 0xFF1E1E1E },
    { "textDim", &Palette::textDim, 0xFF8F8F8F, 0xFF6E6E6A },
    { "neutral", &Palette::neutral, 0xFF5E5E5E, 0xFFADADA9 },
    { "onAccent", &Palette::onAccent, 0xFF141414, 0xFFFFFFFF },
    { "frameAccent", &Palette::frameAccent, 0xFFE8E8EA, 0xFF3E3E3A },
    { "icon", &Palette::icon, 0xFFB5B5B5, 0xFF3E3E3A },
    { "controlHover", &Palette::controlHover, 0xFF383838, 0xFFE0E0E0 },
    { "engine2", &Palette::engine2, 0xFFCFA9FF, 0xFF9870C7 },
    { "engine3", &Palette::engine3, 0xFFFDA38C, 0xFFC26A55 },
    { "engine4", &Palette::engine4, 0xFF83C7F3, 0xFF4289B5 },
    { "playheadRim", &Palette::playheadRim, 0xFF121212, 0xFF1E1E1E },
    { "menuHighlight", &Palette::menuHighlight, 0xFF383838, 0xFFE4E4E4 },
    { "fieldWell", &Palette::fieldWell, 0xFF121314, 0xFFFFFFFF },
    { "cardWell", &Palette::cardWell, 0xFF121314, 0xFFE4E4E4 },
};

// The counterpart of ColourRow for float fields; a member pointer is bound to its field's type, so
// the two kinds cannot share a table.
struct NumberRow
{
    const char* name;
    float Palette::*field;
    float graphite;
    float studio;
};

const NumberRow numberRows[] = {
    { "grainOpacity", &Palette::grainOpacity, 1.0f, 0.0f },
    { "groundBandAlpha", &Palette::groundBandAlpha, 0.22f, 0.035f },
    { "groundGlowAlpha", &Palette::groundGlowAlpha, 0.06f, 0.0f },
    { "inkGlowAlpha", &Palette::inkGlowAlpha, 0.14f, 0.0f },
    { "strokeGlowAlpha", &Palette::strokeGlowAlpha, 0.22f, 0.0f },
    { "playheadHaloAlpha", &Palette::playheadHaloAlpha, 0.3f, 0.12f },
    { "groundVignetteAlpha", &Palette::groundVignetteAlpha, 0.4f, 0.05f },
    { "groundSheenAlpha", &Palette::groundSheenAlpha, 0.035f, 0.0f },
    { "trailAlpha", &Palette::trailAlpha, 0.16f, 0.0f },
    { "trailWhiteMix", &Palette::trailWhiteMix, 0.55f, 0.0f },
    { "wellShadowAlpha", &Palette::wellShadowAlpha, 0.55f, 0.06f },
};
} // namespace

TEST (Theme, EveryPaletteFieldOfBothSkins)
{
    const auto graphite = Theme::paletteFor (Theme::Skin::Graphite);
    const auto studio = Theme::paletteFor (Theme::Skin::Studio);

    // The skin number and the shadow flag are neither colours nor floats, so they are checked by
    // hand. Studio's number is the 1 that the fallback test leaves out of its values.
    EXPECT_EQ (graphite.skin, 0);
    EXPECT_EQ (studio.skin, 1);
    EXPECT_TRUE (graphite.panelShadows);
    EXPECT_FALSE (studio.panelShadows);

    // The tables are written by hand, so a field added to Palette is checked here only once it has
    // a row of its own.
    for (const auto& row : colourRows)
    {
        SCOPED_TRACE (row.name);
        // Compared as packed ARGB, so alpha counts: Graphite's highlight must be white at 0x0D,
        // not just white.
        EXPECT_EQ ((graphite.*row.field).getARGB(), row.graphite);
        EXPECT_EQ ((studio.*row.field).getARGB(), row.studio);
    }

    for (const auto& row : numberRows)
    {
        SCOPED_TRACE (row.name);
        // Equal to within a few units in the last place, not bit for bit.
        EXPECT_FLOAT_EQ (graphite.*row.field, row.graphite);
        EXPECT_FLOAT_EQ (studio.*row.field, row.studio);
    }
}

TEST (Theme, DefaultIsGraphiteAndOnlyOneMeansStudio)
{
    // Built from the member defaults, without paletteFor, so the first check below ties those
    // defaults to the Graphite palette.
    const Palette graphite;
    const auto studio = Theme::paletteFor (Theme::Skin::Studio);

    EXPECT_EQ (Theme::paletteFor (Theme::Skin::Graphite), graphite);
    // Shows that the comparison can tell two palettes apart; if it held for any pair, the equality
    // checks in this test would prove nothing.
    EXPECT_FALSE (studio == graphite);

    // Skin numbers come from saved and reported values, so anything may arrive.
    for (int value : { -1, 2, 255, 1 << 20 })
    {
        SCOPED_TRACE (value);
        // The values lie on both sides of the two valid numbers, 0 and 1, and far beyond them.
        // Each must give the complete Graphite palette, not a mixture or a failure.
        EXPECT_EQ (Theme::paletteFor (static_cast<Theme::Skin> (value)), graphite);
    }
}

TEST (Theme, MakerColoursAreFixed)
{
    // These constants are read without a palette, so they are the same under either skin. Studio's
    // selection has the lilac's red, green and blue at alpha 0x40, but the table above states it
    // as a literal of its own, so a change to one of them has to be made in both places if they
    // are to keep matching.
    EXPECT_EQ (Theme::zarovaMint.getARGB(), 0xFF8FD8C2u);
    EXPECT_EQ (Theme::zarovaLilac.getARGB(), 0xFFB99BE0u);
    EXPECT_EQ (Theme::zarovaCoral.getARGB(), 0xFFE8A08Eu);
    EXPECT_EQ (Theme::zarovaSky.getARGB(), 0xFF8EC3E6u);
    EXPECT_EQ (Theme::zarovaPaper.getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (Theme::zarovaPaperEdge.getARGB(), 0xFFB4B4B0u);
}
