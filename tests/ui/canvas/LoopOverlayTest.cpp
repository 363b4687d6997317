/*
 * Checks how an engine's loop window is read as a pair of fractions, and how the percentage tags
 * at its ends are placed, painted and lit. Painted tags are compared with the rectangle that
 * tagBounds gives for the same position, text and bounds, so drawing and hit testing cannot drift
 * apart.
 */
#include "params/ParamIDs.h"
#include "ui/canvas/LoopOverlay.h"
#include "ui/support/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace UiTest;

class LoopOverlayTest : public ProcessorFixture
{
};

TEST_F (LoopOverlayTest, ReadsTheWindowAsFractions)
{
    // Percentages become fractions, 25 to 0.25 and 75 to 0.75. Engine 0 is left at its defaults of
    // 0 and 100, which read as the whole cycle.
    setPlain (ParamIDs::lane (2, "loopStart"), 25.0f);
    setPlain (ParamIDs::lane (2, "loopEnd"), 75.0f);
    EXPECT_EQ (LoopOverlay::read (services(), 2), (std::pair { 0.25, 0.75 }));
    EXPECT_EQ (LoopOverlay::read (services(), 0), (std::pair { 0.0, 1.0 }));
    EXPECT_EQ (LoopOverlay::read (services(), 9), (std::pair { 0.0, 0.0 })) << "no such engine";
    EXPECT_EQ (LoopOverlay::endParameter (services(), 9, 0), nullptr);
    EXPECT_EQ (LoopOverlay::endParameter (services(), 3, 1)->getParameterID(), ParamIDs::lane (3, "loopEnd"));
}

TEST (LoopOverlayTag, StaysInsideItsBoundsFilledOrNot)
{
    // Installed before the colours are read, because p refers to the shared skin palette.
    const ScopedPalette palette (Theme::paletteFor (Theme::Skin::Graphite));
    const auto& p = Theme::skinPalette;
    const auto colour = p.engine2;
    const auto ground = juce::Colours::black;

    struct Row
    {
        const char* name;
        float x;
        juce::Rectangle<float> bounds;
        bool filled;
    };

    // A tag is centred on x, so in these rows it would begin left of its bounds and is pushed to
    // their left edge at 20, 20 and 50. The last tag is wider than its 10 px bounds and has to
    // overrun them on the right.
    const Row rows[] = {
        { "at the left edge", 20.0f, { 20, 0, 160, 40 }, true },
        { "left of its bounds", -30.0f, { 20, 0, 160, 40 }, true },
        { "wider than its bounds", 60.0f, { 50, 0, 10, 40 }, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto image = paintInto (200, 40, ground, [&] (juce::Graphics& g)
                                      { LoopOverlay::paintTag (g, row.x, 10.0f, "25%", colour, row.filled, row.bounds); });

        const auto left = static_cast<int> (row.bounds.getX());
        EXPECT_FALSE (hasInk (image, { 0, 0, left, 40 }, ground)) << "nothing left of the bounds";
        EXPECT_TRUE (hasInk (image, { left, 10, 1, 12 }, ground)) << "the tag starts at their left edge";
        EXPECT_FALSE (hasInk (image, { 0, 0, 200, 10 }, ground)) << "the top at y";
        EXPECT_EQ (LoopOverlay::tagBounds (row.x, 10.0f, "25%", row.bounds).getX(), row.bounds.getX());

        const auto fill = image.getPixelAt (left + 2, 16);
        EXPECT_TRUE (near (fill, row.filled ? colour : p.panel, 2)) << fill.toDisplayString (true);
    }
}

TEST (LoopOverlayTag, CentresOnItsEndUntilTheRightEdgeStopsIt)
{
    const juce::Rectangle<float> bounds (10.0f, 0.0f, 100.0f, 30.0f);
    const auto mid = LoopOverlay::tagBounds (60.0f, 5.0f, "25%", bounds);
    EXPECT_FLOAT_EQ (mid.getCentreX(), 60.0f);
    EXPECT_FLOAT_EQ (mid.getY(), 5.0f);
    EXPECT_FLOAT_EQ (mid.getHeight(), 12.0f);
    // The end is 2 px from the right edge at 110, so a centred tag would stick out and is moved
    // left until it fits.
    EXPECT_FLOAT_EQ (LoopOverlay::tagBounds (108.0f, 5.0f, "100%", bounds).getRight(), bounds.getRight());
}

TEST (LoopOverlayTag, ALitColourMovesASixthOfTheWayToWhite)
{
    // The bytes are alpha 0x40, red 0x80, green 0 and blue 0xff. Green rises by a sixth of 255,
    // about 42, blue is already full, and alpha must stay as it is.
    const auto lit = LoopOverlay::lightenedBySixth (juce::Colour (0x408000ffu));
    EXPECT_GT (lit.getRed(), 0x80);
    EXPECT_LT (lit.getRed(), 0xff);
    EXPECT_EQ (lit.getBlue(), 0xff);
    EXPECT_NEAR (lit.getGreen(), 255 / 6, 1);
    EXPECT_EQ (lit.getAlpha(), 0x40);
}
} // namespace
