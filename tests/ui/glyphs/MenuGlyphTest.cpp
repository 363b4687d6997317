/*
 * Checks how a menu glyph picks its colour, which bounds it paints, and that a copy stands on its
 * own. Simple painters replace the real glyphs: one floods its area, so a single pixel reveals the
 * colour and the ink bounds reveal the placement, and another only records the area it receives.
 * Colours are set on the glyph by id after construction and before drawing, in the order a menu
 * would do it.
 */
#include "ui/glyphs/MenuGlyph.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>
#include <optional>

using namespace UiTest;

namespace
{
// Fills its whole area, so a pixel tells both where the glyph painted and in what colour.
void fillArea (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    g.setColour (colour);
    g.fillRect (area);
}

// All three are opaque and distinct, so a pixel read back equals the colour exactly and shows
// which source won.
const juce::Colour fixed { 0xFF73D3B8 };
const juce::Colour tint { 0xFFB5B5B5 };
const juce::Colour inactive { 0xFF5E5E5E };

TEST (MenuGlyph, ColourComesFromTheOverrideThenTheFixedColourThenTheMenusTint)
{
    struct Row
    {
        const char* name;
        // Empty means the glyph is built without a colour of its own.
        std::optional<juce::Colour> fixedColour;
        bool tintSet;
        bool overrideSet;
        juce::Colour expected;
    };

    // Together the rows give the precedence: the override wins even over a fixed colour, a fixed
    // colour beats the tint, and white is left when none is set.
    const Row rows[] {
        { "nobody set a colour", std::nullopt, false, false, juce::Colours::white },
        { "follows the menu", std::nullopt, true, false, tint },
        { "inactive without a fixed colour", std::nullopt, true, true, inactive },
        { "fixed colour in an active item", fixed, true, false, fixed },
        { "fixed colour alone", fixed, false, false, fixed },
        { "fixed colour in an inactive item", fixed, true, true, inactive },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A new glyph for each row, since colours set for an earlier row would otherwise stay in
        // force.
        MenuGlyph glyph (fillArea, row.fixedColour);
        if (row.tintSet)
            glyph.setColour (MenuGlyph::tintColourId, tint);
        if (row.overrideSet)
            glyph.setColour (MenuGlyph::overrideColourId, inactive);

        // Checks the colour the glyph reports; the pixel below checks that drawing really uses it.
        EXPECT_EQ (glyph.paintColour(), row.expected);

        // Drawn the way a popup menu draws its item icons: fitted into the icon's area.
        GlyphCanvas canvas (32, 32);
        canvas.paint ([&] (juce::Graphics& g)
                      { glyph.drawWithin (g, { 8.0f, 8.0f, 16.0f, 16.0f }, juce::RectanglePlacement::centred, 1.0f); });
        EXPECT_EQ (canvas.image.getPixelAt (15, 15), row.expected);
        // The 16 px glyph fits its 16 px target at scale 1, so the flood must cover exactly x and
        // y from 8 up to 24.
        EXPECT_EQ (canvas.inkBounds(), juce::Rectangle<int> (8, 8, 16, 16));
    }
}

TEST (MenuGlyph, PaintsItsWholeSixteenPixelBounds)
{
    // Stays empty until the painter runs, which tells "never called" apart from "called with a
    // wrong area".
    std::optional<juce::Rectangle<float>> painted;
    MenuGlyph glyph ([&] (juce::Graphics&, juce::Rectangle<float> area, juce::Colour)
                     { painted = area; });

    EXPECT_EQ (glyph.getWidth(), 16);
    EXPECT_EQ (glyph.getHeight(), 16);
    EXPECT_EQ (glyph.getDrawableBounds(), juce::Rectangle<float> (0.0f, 0.0f, 16.0f, 16.0f));
    EXPECT_TRUE (glyph.getOutlineAsPath().isEmpty());

    juce::Image image (juce::Image::ARGB, 16, 16, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    glyph.paint (g);
    // Must stop the test here, because the next line dereferences the optional.
    ASSERT_TRUE (painted.has_value());
    EXPECT_EQ (*painted, juce::Rectangle<float> (0.0f, 0.0f, 16.0f, 16.0f));
}

TEST (MenuGlyph, AnEmptyPainterPaintsNothing)
{
    // The fixed colour is given so that a blank canvas can only come from the missing painter.
    MenuGlyph glyph (GlyphPainter {}, fixed);
    GlyphCanvas canvas (16, 16);
    canvas.paint ([&] (juce::Graphics& g)
                  { glyph.paint (g); });
    EXPECT_TRUE (canvas.isEmpty());
}

TEST (MenuGlyph, CopyPaintsExactlyLikeTheOriginal)
{
    // A painter that holds state of its own, as the shape glyphs hold their path.
    juce::Path triangle;
    triangle.addTriangle (2.0f, 14.0f, 8.0f, 2.0f, 14.0f, 14.0f);
    auto painter = [triangle] (juce::Graphics& g, juce::Rectangle<float>, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillPath (triangle);
    };

    // Once following the menu's tint and once with a fixed colour, so a copy that lost its fixed
    // colour would come out in the tint.
    for (const auto& fixedColour : { std::optional<juce::Colour> {}, std::optional<juce::Colour> { fixed } })
    {
        // Held by pointer so that it can be destroyed before the copy is drawn.
        auto original = std::make_unique<MenuGlyph> (painter, fixedColour);
        const auto copy = original->createCopy();
        // Fatal on failure, because the static_cast below relies on the copy being a MenuGlyph.
        ASSERT_NE (dynamic_cast<MenuGlyph*> (copy.get()), nullptr);
        EXPECT_EQ (copy->getWidth(), 16);
        EXPECT_EQ (copy->getHeight(), 16);

        // The menu gives both the same colours before drawing them.
        for (auto* glyph : { original.get(), static_cast<MenuGlyph*> (copy.get()) })
            glyph->setColour (MenuGlyph::tintColourId, tint);

        GlyphCanvas fromOriginal (16, 16), fromCopy (16, 16);
        fromOriginal.paint ([&] (juce::Graphics& g)
                            { original->draw (g, 1.0f); });
        original.reset(); // the copy shares nothing with it
        fromCopy.paint ([&] (juce::Graphics& g)
                        { copy->draw (g, 1.0f); });

        // Guards against two blank canvases passing as equal.
        EXPECT_FALSE (fromOriginal.isEmpty());
        EXPECT_TRUE (fromCopy.samePixels (fromOriginal));
    }
}
} // namespace
