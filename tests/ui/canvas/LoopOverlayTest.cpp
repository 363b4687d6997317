#include "ui/canvas/LoopOverlay.h"

#include "ui/style/Theme.h"

#include <gtest/gtest.h>

namespace
{
juce::Image blank (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), Theme::skinPalette.background);
    return image;
}

// The columns of the image that the tag painted on its middle row.
juce::Range<int> paintedColumns (const juce::Image& image, int row)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        if (image.getPixelAt (x, row) != Theme::skinPalette.background)
        {
            first = first < 0 ? x : first;
            last = x;
        }
    return { first, last + 1 };
}

TEST (LoopOverlay, TagsStayInsideTheirBoundsAndTheLeftEdgeWins)
{
    const juce::Rectangle<float> bounds (10.0f, 0.0f, 100.0f, 30.0f);
    const auto mid = LoopOverlay::tagBounds (60.0f, 5.0f, "25%", bounds);
    EXPECT_FLOAT_EQ (mid.getCentreX(), 60.0f);
    EXPECT_FLOAT_EQ (mid.getY(), 5.0f);
    EXPECT_FLOAT_EQ (mid.getHeight(), 12.0f);

    struct Row
    {
        const char* name;
        float x;
        juce::String text;
        float expectedLeft; // <0: against the right edge
    };
    for (const auto& row : { Row { "at the left edge", 10.0f, "0%", 10.0f }, Row { "left of the bounds", -40.0f, "0%", 10.0f },
                             Row { "at the right edge", 110.0f, "100%", -1.0f },
                             Row { "wider than the bounds", 60.0f, juce::String::repeatedString ("100%", 12), 10.0f } })
    {
        SCOPED_TRACE (row.name);
        const auto tag = LoopOverlay::tagBounds (row.x, 5.0f, row.text, bounds);
        if (row.expectedLeft >= 0.0f)
            EXPECT_FLOAT_EQ (tag.getX(), row.expectedLeft);
        else
            EXPECT_FLOAT_EQ (tag.getRight(), bounds.getRight());

        auto image = blank (160, 30);
        juce::Graphics g (image);
        LoopOverlay::paintTag (g, row.x, 5.0f, row.text, Theme::skinPalette.engine2, true, bounds);
        const auto columns = paintedColumns (image, 11);
        EXPECT_EQ (columns.getStart(), juce::roundToInt (std::floor (tag.getX())));
    }
}

TEST (LoopOverlay, FilledTagsTakeTheColourAndOpenOnesThePanel)
{
    for (const auto skin : { Theme::Skin::Graphite, Theme::Skin::Studio })
    {
        Theme::skinPalette = Theme::paletteFor (skin);
        const auto colour = Theme::skinPalette.engine3;
        for (const bool filled : { true, false })
        {
            auto image = blank (80, 20);
            {
                juce::Graphics g (image);
                // A tag with no text: its middle shows only the fill.
                LoopOverlay::paintTag (g, 40.0f, 4.0f, "    ", colour, filled, image.getBounds().toFloat());
            }
            EXPECT_EQ (image.getPixelAt (40, 10), filled ? colour : Theme::skinPalette.panel) << (filled ? "filled" : "open");
        }
    }
    Theme::skinPalette = Theme::paletteFor (Theme::Skin::Graphite);
}

TEST (LoopOverlay, ALitColourMovesASixthOfTheWayToWhite)
{
    const auto lit = LoopOverlay::lightenedBySixth (juce::Colour (0x408000ffu));
    EXPECT_GT (lit.getRed(), 0x80);
    EXPECT_LT (lit.getRed(), 0xff);
    EXPECT_EQ (lit.getBlue(), 0xff);
    EXPECT_NEAR (lit.getGreen(), 255 / 6, 1);
    EXPECT_EQ (lit.getAlpha(), 0x40);
}
} // namespace
