/*
 * Draws card glyphs into small offscreen images and judges them by where ink falls, not against
 * stored pictures. glyphOf hands a painter a 40 by 40 image and a box of the same size, and the
 * tests probe the result by region, by count or pixel by pixel. Ink means whatever differs from
 * transparent black.
 */
#include "ui/card/CardGlyphs.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace UiTest;

juce::Image glyphOf (const std::function<void (juce::Graphics&, juce::Rectangle<float>)>& painter)
{
    auto img = image (40, 40);
    juce::Graphics g (img);
    // The box fills the image from its origin, so probe rectangles in the tests are glyph
    // coordinates and pixel coordinates at once.
    painter (g, { 0.0f, 0.0f, 40.0f, 40.0f });
    return img;
}

TEST (CardGlyphs, RectangularSelectReachesTheCornersAndFreeFormStaysRound)
{
    const auto rectangular = glyphOf ([] (juce::Graphics& g, juce::Rectangle<float> r)
                                      { CardGlyphs::drawSelectModeGlyph (g, r, juce::Colours::white, SelectMode::rectangular); });
    const auto freeForm = glyphOf ([] (juce::Graphics& g, juce::Rectangle<float> r)
                                   { CardGlyphs::drawSelectModeGlyph (g, r, juce::Colours::white, SelectMode::freeForm); });
    const auto ground = juce::Colours::transparentBlack;

    // The dashes pass the top-left corner only on the box; both cross the top edge's middle.
    const juce::Rectangle<int> corner (0, 1, 3, 3), topMiddle (14, 1, 12, 2), centre (15, 15, 10, 10);
    EXPECT_TRUE (hasInk (rectangular, corner, ground));
    EXPECT_FALSE (hasInk (freeForm, corner, ground));
    EXPECT_TRUE (hasInk (rectangular, topMiddle, ground));
    EXPECT_TRUE (hasInk (freeForm, topMiddle, ground));
    EXPECT_FALSE (hasInk (rectangular, centre, ground));
    EXPECT_FALSE (hasInk (freeForm, centre, ground));

    // Dashed: a long stretch of the top edge has gaps.
    EXPECT_LT (countInked (rectangular, { 4, 1, 32, 1 }, ground), 32);
}

TEST (CardGlyphs, EveryDiceStylePicturesSomethingInsideItsBox)
{
    for (auto style : { DiceStyle::stepped, DiceStyle::line, DiceStyle::mix, DiceStyle::polygon, DiceStyle::curves })
        for (bool lfo : { false, true })
        {
            // Doubling the style leaves room for the flag, so each combination has its own number
            // in a failure message.
            SCOPED_TRACE ((int) style * 2 + (int) lfo);
            const auto img = glyphOf ([=] (juce::Graphics& g, juce::Rectangle<float> r)
                                      { CardGlyphs::drawDiceStyle (g, r, juce::Colours::white, style, lfo); });
            // Only the area inside the inset is searched, so stray ink in the margin cannot
            // satisfy this check.
            EXPECT_TRUE (hasInk (img, { 2, 2, 36, 36 }, juce::Colours::transparentBlack));
            // The 2 px inset stays clear.
            EXPECT_FALSE (hasInk (img, { 0, 0, 40, 1 }, juce::Colours::transparentBlack));
        }

    // Line has one picture per engine type.
    const auto lineOn = [] (bool lfo)
    {
        return glyphOf ([=] (juce::Graphics& g, juce::Rectangle<float> r)
                        { CardGlyphs::drawDiceStyle (g, r, juce::Colours::white, DiceStyle::line, lfo); });
    };
    const auto tovrel = lineOn (false), lfo = lineOn (true);
    // Both images are the same size, so unequal pixels can simply be counted. More than 20 of the
    // 1600 must differ, which a few changed edge pixels would not reach.
    int differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            differing += tovrel.getPixelAt (x, y) != lfo.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 20);
}
} // namespace
