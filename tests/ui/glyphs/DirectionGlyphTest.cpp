/*
 * Paints the small glyph for each play direction onto a test canvas and probes for ink at points
 * worked out from the glyph's geometry. Arrows, spiral and bars are checked by position, and the
 * random glyph by comparison with DiceIcon. The last tests check that the size does not follow the
 * area and that unknown values leave the canvas blank. Probes allow for antialiasing by taking the
 * ink near a point or using a threshold.
 */
#include "ui/glyphs/DirectionGlyph.h"

#include "ui/glyphs/DiceIcon.h"
#include "ui/support/UiTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
using PlayDirection = DirectionGlyph::PlayDirection;

// Centre (20.5, 20.5): the glyph's 11 px line runs from x = 15 to 26.
const juce::Rectangle<float> area { 0.0f, 0.0f, 41.0f, 41.0f };
// The half pixel puts the centre in the middle of pixel 20, so the glyph's ends at 15 and 26 fall
// on pixel boundaries.
const juce::Point<float> c { 20.5f, 20.5f };
constexpr float left = 20.5f - 5.5f;
constexpr float right = 20.5f + 5.5f;

// Takes a plain int so that tests can loop over the directions and also pass values that name
// none.
GlyphCanvas paintDirection (int direction, juce::Rectangle<float> where = area, int size = 41)
{
    GlyphCanvas canvas (size, size);
    canvas.paint ([&] (juce::Graphics& g)
                  { DirectionGlyph::draw (g, where, static_cast<PlayDirection> (direction), glyphInk); });
    return canvas;
}

TEST (DirectionGlyph, ArrowsCarryTheirHeadsAtTheEndsTheyPlayTowards)
{
    struct Row
    {
        const char* name;
        PlayDirection direction;
        bool headRight;
        bool headLeft;
    };

    const Row rows[] { { "Fwd", LaneDirection::forward, true, false },
                       { "Back", LaneDirection::back, false, true },
                       { "Ping-Pong", LaneDirection::pingPong, true, true } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto canvas = paintDirection (row.direction);

        // The shaft is common to all three arrows: it is probed at its middle and 1 px inside each
        // end.
        EXPECT_TRUE (showsInk (canvas.strongestNear (c)));
        EXPECT_TRUE (showsInk (canvas.strongestNear ({ left + 1.0f, c.y })));
        EXPECT_TRUE (showsInk (canvas.strongestNear ({ right - 1.0f, c.y })));

        // A head's arms end 3 px back from its end of the line and 3 px above and below it.
        for (const auto dy : { -3.0f, 3.0f })
        {
            // Compares a bool with the expected one, so a head that should be missing is checked
            // as well. The right head's arms end at x = 23 and the left head's at x = 18, at y =
            // 17.5 and 23.5.
            EXPECT_EQ (canvas.alphaNear ({ right - 3.0f, c.y + dy }, 0.5f) > 100, row.headRight);
            EXPECT_EQ (canvas.alphaNear ({ left + 3.0f, c.y + dy }, 0.5f) > 100, row.headLeft);
        }
    }
}

TEST (DirectionGlyph, MeanderSpiralsOutFromTheCentreForOneAndAHalfTurns)
{
    const auto canvas = paintDirection (LaneDirection::meander);

    // Point t of the spiral: angle 3 pi t, radius 5.5 t.
    for (const auto t : { 0.0f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 5.0f / 6.0f, 1.0f })
    {
        SCOPED_TRACE (t);
        // At t = 1 the angle is 3 pi and the radius 5.5, which gives (15, 20.5), the left end. At
        // t = 2/3 it is 2 pi with radius 3.67, the furthest the curve's axis crossing reaches on
        // the right, x = 24.17.
        const auto a = 3.0f * juce::MathConstants<float>::pi * t;
        EXPECT_TRUE (showsInk (canvas.strongestNear ({ c.x + 5.5f * t * std::cos (a), c.y + 5.5f * t * std::sin (a) })));
    }

    // It ends on the left at full radius; on the right it only reaches the smaller middle turn.
    const auto ink = canvas.inkBounds();
    EXPECT_LE (ink.getX(), static_cast<int> (left));
    EXPECT_LT (static_cast<float> (ink.getRight()), c.x + 5.0f);
}

TEST (DirectionGlyph, RandomIsTheDiceInAThirteenPixelSquare)
{
    GlyphCanvas dice (41, 41);
    dice.paint ([] (juce::Graphics& g)
                { DiceIcon::draw (g, juce::Rectangle<float> (13.0f, 13.0f).withCentre (c), glyphInk, 0, 1.5f); });

    const auto random = paintDirection (LaneDirection::random);
    EXPECT_FALSE (random.isEmpty());
    // Pixel equality means the glyph must pass DiceIcon the same square, from (14, 14) to (27,
    // 27), and the same 1.5 stroke.
    EXPECT_TRUE (random.samePixels (dice));
}

TEST (DirectionGlyph, SeqStandsFourBarsOnTheBaseline)
{
    const auto canvas = paintDirection (LaneDirection::stepSequence);
    const float heights[] { 4.0f, 8.0f, 6.0f, 11.0f };
    const auto floor = c.y + 5.5f;

    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE (k);
        // Bars repeat every 3 px, with their middles at x = 16, 19, 22 and 25.
        const auto middle = left + 3.0f * static_cast<float> (k) + 1.0f;
        EXPECT_TRUE (showsInk (canvas.strongestNear ({ middle, floor - 1.0f }, 0.5f)));
        // Each top is bracketed by ink 1 px below it and none 1 px above. The second bar, 8 px
        // high on a floor at 26, has its top at 18, so the probes are at 19 and 17.
        EXPECT_TRUE (showsInk (canvas.strongestNear ({ middle, floor - heights[k] + 1.0f }, 0.5f)));
        EXPECT_EQ (canvas.alphaNear ({ middle, floor - heights[k] - 1.0f }, 0.5f), 0);
    }
    EXPECT_EQ (canvas.alphaNear ({ c.x, floor + 1.0f }, 0.5f), 0);
}

TEST (DirectionGlyph, KeepsItsElevenPixelSizeInAnyArea)
{
    for (int direction = 0; direction <= 5; ++direction)
    {
        SCOPED_TRACE (direction);
        const auto small = paintDirection (direction, { 10.0f, 10.0f, 21.0f, 21.0f }, 81).inkBounds();
        const auto large = paintDirection (direction, { 0.0f, 20.0f, 81.0f, 41.0f }, 81).inkBounds();

        // The areas are centred 20 px apart on each axis: (20.5, 20.5) and (40.5, 40.5).
        EXPECT_EQ (small.getWidth(), large.getWidth());
        EXPECT_EQ (small.getHeight(), large.getHeight());
        // Moving by whole pixels keeps antialiasing identical, so the ink bounds must match
        // exactly once shifted.
        EXPECT_EQ (small.translated (20, 20), large);
        // Leaves room for the widest glyph, the dice in their 13 px square.
        EXPECT_LE (small.getWidth(), 14);
    }
}

TEST (DirectionGlyph, ValuesOutsideTheSixDirectionsDrawNothing)
{
    // Includes 6, the first value past the valid range of 0 to 5, and -1, just below it.
    for (const auto direction : { 6, 7, 100, -1 })
    {
        SCOPED_TRACE (direction);
        EXPECT_TRUE (paintDirection (direction).isEmpty());
    }
}
} // namespace
