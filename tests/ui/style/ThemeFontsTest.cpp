/*
 * Checks that the theme's faces load and that fonts made from them have the right size and
 * identity. One table ties a typeface getter and a font maker to a weight flag and to the family
 * and style names expected of that pair. Both tests walk the table: the first asks the getter for
 * the face itself, the second builds fonts at several sizes and requires them to hold that same
 * shared face.
 */
#include "ui/style/Theme.h"

#include <gtest/gtest.h>

namespace
{
struct FaceRow
{
    const char* name;
    juce::Typeface::Ptr (*typeface) (bool);
    juce::Font (*atPoint) (float, bool);
    bool heavy;
    const char* family;
    const char* style;
};

const FaceRow faceRows[] = {
    { "sans", Theme::sansTypeface, Theme::sansAtPoint, false, "Hanken Grotesk", "Medium" },
    { "sans heavy", Theme::sansTypeface, Theme::sansAtPoint, true, "Hanken Grotesk", "SemiBold" },
    { "mono", Theme::monoTypeface, Theme::monoAtPoint, false, "Geist Mono", "Regular" },
    { "mono heavy", Theme::monoTypeface, Theme::monoAtPoint, true, "Geist Mono", "Medium" },
    { "display", Theme::lexendTypeface, Theme::lexendAtPoint, false, "Lexend", "Medium" },
    { "display heavy", Theme::lexendTypeface, Theme::lexendAtPoint, true, "Lexend", "SemiBold" },
};
} // namespace

TEST (ThemeFonts, EachFaceLoadsFromTheEmbeddedData)
{
    for (const auto& row : faceRows)
    {
        SCOPED_TRACE (row.name);

        const auto face = row.typeface (row.heavy);
        // Fatal, because the lines below dereference the face.
        ASSERT_NE (face, nullptr);
        EXPECT_EQ (face->getName(), row.family);
        EXPECT_EQ (face->getStyle(), row.style);

        // Made once and then shared.
        EXPECT_EQ (row.typeface (row.heavy), face);

        // A real outline, not an empty stand-in.
        juce::Path glyph;
        const auto glyphNumber = face->getNominalGlyphForCodepoint ('A');
        ASSERT_TRUE (glyphNumber.has_value());
        // The glyph number is an optional dereferenced here, so the check before it ends the test
        // when the face has no glyph for the letter.
        face->getOutlineForGlyph (juce::TypefaceMetricsKind::portable, static_cast<int> (*glyphNumber), glyph);
        EXPECT_FALSE (glyph.isEmpty());
    }

    // The weights of one family are separate faces.
    EXPECT_NE (Theme::sansTypeface (false), Theme::sansTypeface (true));
    EXPECT_NE (Theme::monoTypeface (false), Theme::monoTypeface (true));
    EXPECT_NE (Theme::lexendTypeface (false), Theme::lexendTypeface (true));
}

TEST (ThemeFonts, AtPointGivesThePointHeightInTheChosenFace)
{
    for (const auto& row : faceRows)
    {
        for (const float points : { 8.0f, 11.5f, 24.0f })
        {
            SCOPED_TRACE (juce::String (row.name) + " at " + juce::String (points));

            const auto font = row.atPoint (points, row.heavy);
            // Compared in points, because a JUCE font's getHeight() differs from its point size by
            // a factor that depends on the face.
            EXPECT_FLOAT_EQ (font.getHeightInPoints(), points);
            EXPECT_EQ (font.getTypefacePtr(), row.typeface (row.heavy));
            EXPECT_EQ (font.getTypefaceName(), row.family);
            EXPECT_EQ (font.getTypefaceStyle(), row.style);

            // The weight comes from the face, never from synthetic styling.
            EXPECT_FALSE (font.isBold());
            EXPECT_FALSE (font.isItalic());
            EXPECT_FALSE (font.isUnderlined());
        }
    }
}
