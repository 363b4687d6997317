#include "ui/glyphs/DiceIcon.h"

#include "ui/support/UiTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace UiTest;

namespace
{
// The dice as laid out in the 100 x 100 design space: top-left corner, side, turn in degrees.
struct DieLayout
{
    juce::Point<float> topLeft;
    float side;
    float degrees;

    juce::Point<float> centre() const { return topLeft + juce::Point<float> (side / 2.0f, side / 2.0f); }

    // From the die's own frame (origin at its centre, before the turn) to design space.
    juce::Point<float> toDesign (juce::Point<float> local) const
    {
        return centre() + local.transformedBy (juce::AffineTransform::rotation (juce::degreesToRadians (degrees)));
    }

    juce::Point<float> toLocal (juce::Point<float> design) const
    {
        return (design - centre()).transformedBy (juce::AffineTransform::rotation (-juce::degreesToRadians (degrees)));
    }
};

const DieLayout back { { 45.0f, 9.0f }, 46.0f, 12.0f };
const DieLayout front { { 8.0f, 38.0f }, 52.0f, -10.0f };

GlyphCanvas paintDice (float side, float strokeWidth)
{
    const auto size = static_cast<int> (std::ceil (side));
    GlyphCanvas canvas (size, size);
    canvas.paint ([&] (juce::Graphics& g)
                  { DiceIcon::draw (g, { 0.0f, 0.0f, side, side }, glyphInk, 7, strokeWidth); });
    return canvas;
}

TEST (DiceIcon, DisappearsBelowSixPixels)
{
    EXPECT_TRUE (paintDice (5.9f, 1.0f).isEmpty());
    EXPECT_FALSE (paintDice (6.0f, 1.0f).isEmpty());
}

TEST (DiceIcon, FrontDieShowsFiveAndBackDieTwo)
{
    const auto canvas = paintDice (100.0f, 1.5f);

    auto pipAt = [] (const DieLayout& die, float a, float b)
    { return die.toDesign ({ (a - 0.5f) * die.side, (b - 0.5f) * die.side }); };

    for (const auto& [a, b] : { std::pair { 0.28f, 0.28f }, { 0.72f, 0.28f }, { 0.28f, 0.72f }, { 0.72f, 0.72f }, { 0.5f, 0.5f } })
        EXPECT_TRUE (showsInk (canvas.strongestNear (pipAt (front, a, b), 0.5f), glyphInk, 250));

    EXPECT_EQ (canvas.alphaNear (pipAt (back, 0.72f, 0.28f)), 0);
    EXPECT_TRUE (showsInk (canvas.strongestNear (pipAt (back, 0.72f, 0.72f), 0.5f), glyphInk, 250));
    EXPECT_TRUE (showsInk (canvas.strongestNear (pipAt (back, 0.28f, 0.28f), 0.5f), glyphInk, 250));
}

// Points on the straight parts of the back die's outline, with how far they lie outside the front
// die's outline (design units; negative inside), counting only points whose nearest part of the
// front die is a straight edge too.
struct OutlineSample
{
    juce::Point<float> design;
    float outside;
};

std::vector<OutlineSample> backOutlineSamples()
{
    std::vector<OutlineSample> samples;
    const auto half = back.side / 2.0f;
    const auto straight = half - 0.2f * back.side;
    const auto frontHalf = front.side / 2.0f;
    const auto frontStraight = frontHalf - 0.2f * front.side;

    for (float s = -straight; s <= straight; s += 0.25f)
    {
        for (const auto local : { juce::Point<float> (-half, s), juce::Point<float> (half, s), juce::Point<float> (s, -half), juce::Point<float> (s, half) })
        {
            const auto design = back.toDesign (local);
            const auto q = front.toLocal (design);
            const auto ax = std::abs (q.x) - frontHalf;
            const auto ay = std::abs (q.y) - frontHalf;

            if (ax > 0.0f && std::abs (q.y) <= frontStraight)
                samples.push_back ({ design, ax });
            else if (ay > 0.0f && std::abs (q.x) <= frontStraight)
                samples.push_back ({ design, ay });
        }
    }
    return samples;
}

TEST (DiceIcon, BackDieKeepsAGapOfHalfTheStrokePlusThreeUnitsAroundTheFrontDie)
{
    // At 200 px a design unit is 2 px, so the clear band beyond the front die's stroke is 6 px.
    const auto scale = 2.0f;
    const auto samples = backOutlineSamples();

    for (const auto strokeWidth : { 1.0f, 4.0f })
    {
        SCOPED_TRACE (strokeWidth);
        const auto canvas = paintDice (200.0f, strokeWidth);
        const auto strokeEdge = strokeWidth / 2.0f;
        const auto gapEdge = strokeEdge + 3.0f * scale;

        int clear = 0, drawn = 0;
        for (const auto& sample : samples)
        {
            const auto pixels = sample.outside * scale;
            const auto p = sample.design * scale;

            // A pixel's centre lies within 0.71 px of any point in it: keep that far from both edges.
            if (pixels > strokeEdge + 1.0f && pixels < gapEdge - 1.0f)
            {
                ++clear;
                EXPECT_EQ (canvas.alphaAt (static_cast<int> (p.x), static_cast<int> (p.y)), 0) << p.toString() << " at " << pixels << " px";
            }
            else if (pixels > gapEdge + 1.5f)
            {
                ++drawn;
                EXPECT_GT (canvas.alphaNear (p), 100) << p.toString() << " at " << pixels << " px";
            }
        }

        EXPECT_GT (clear, 10);
        EXPECT_GT (drawn, 10);
    }
}

TEST (DiceIcon, PipsNeverShrinkBelowOnePixel)
{
    // At 10 px the centre pip would be 0.47 px across; held at 1 px it covers the whole pixel
    // holding the front die's centre, (3.4, 6.4).
    const auto canvas = paintDice (10.0f, 0.5f);
    EXPECT_GE (canvas.alphaAt (3, 6), 250);
}

TEST (DiceIcon, BadStrokeWidthsStillDrawThePips)
{
    for (const auto width : { -3.0f, std::nanf (""), std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (width);
        const auto canvas = paintDice (100.0f, width);
        EXPECT_GE (canvas.alphaNear (front.centre(), 0.5f), 250);
        EXPECT_EQ (canvas.inkedPixelsOutside ({ 0, 0, 100, 100 }), 0);
    }
}
} // namespace
