/*
 * Checks the logo's geometry as numbers, then its drawing as pixels. The point list and its extent
 * come first, and the colour test places its samples through them, with the same scale and
 * centring as the glyph. The last test needs only the amount of ink at two plate sizes. Y grows
 * downwards, so the loops' heights are negative.
 */
#include "ui/header/TovrelLogo.h"
#include "ui/style/Theme.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace UiTest;

TEST (TovrelLogo, PointListAndExtent)
{
    const auto& p = TovrelLogo::points();
    // Fatal, because the fixed indices below, up to 102, would read past the end of a shorter
    // list.
    ASSERT_EQ (p.size(), 113u);
    EXPECT_EQ (p, TovrelLogo::makeTovrel()) << "the kept list is the one makeTovrel builds";

    EXPECT_FLOAT_EQ (p.front().x, -0.5f);
    EXPECT_FLOAT_EQ (p.front().y, 0.1f);

    // The loops touch the baseline at t = 0, 1 and 2 (points 6, 54 and 102).
    for (const auto& [index, x] : { std::pair { 6, 0.0f }, std::pair { 54, 0.9f }, std::pair { 102, 1.8f } })
    {
        SCOPED_TRACE (index);
        EXPECT_NEAR (p[(size_t) index].x, x, 1.0e-5f);
        EXPECT_NEAR (p[(size_t) index].y, 0.0f, 1.0e-5f);
    }

    EXPECT_NEAR (p.back().x, 2.7f, 1.0e-5f);
    EXPECT_NEAR (p.back().y, -1.4f, 1.0e-5f);

    const auto box = TovrelLogo::extent();
    EXPECT_NEAR (box.getX(), -0.5f, 1.0e-5f);
    EXPECT_NEAR (box.getRight(), 2.7f, 1.0e-5f);
    EXPECT_NEAR (box.getY(), -2.4f, 1.0e-5f) << "the second loop's full height";
    EXPECT_NEAR (box.getBottom(), 0.1f, 1.0e-5f);
}

TEST (TovrelLogo, RunsChangeColourAtTheCuts)
{
    const juce::Rectangle<float> plate (0.0f, 0.0f, 52.0f, 52.0f);
    const auto ground = juce::Colours::black;
    const auto img = paintInto (52, 52, ground, [&] (juce::Graphics& g) { TovrelLogo::drawLogoGlyph (g, plate); });

    // Where a list point lands in the plate, by the glyph's own mapping.
    const auto& p = TovrelLogo::points();
    const auto box = TovrelLogo::extent();
    const juce::Rectangle<float> inner (0.14f * 52.0f, 0.16f * 52.0f, 0.72f * 52.0f, 0.68f * 52.0f);
    // The width decides here: 37.44 / 3.2 = 11.7 against 35.36 / 2.5 = 14.1. Point 0 at (-0.5,
    // 0.1) therefore lands on pixel (7, 41).
    const float s = juce::jmin (inner.getWidth() / box.getWidth(), inner.getHeight() / box.getHeight());
    const auto at = [&] (int i) { return ((p[(size_t) i] - box.getCentre()) * s + inner.getCentre()).roundToInt(); };

    // Points well inside each run, away from the loops' crossings: 28, 56 and 84 are the cuts.
    const std::pair<int, juce::Colour> samples[] { { 3, Theme::zarovaMint }, { 40, Theme::zarovaLilac }, { 70, Theme::zarovaCoral }, { 108, Theme::zarovaSky } };

    for (const auto& [index, colour] : samples)
    {
        SCOPED_TRACE (index);
        // Rounding can put a sample on the stroke's blended edge, so the strongest pixel of a 3 x
        // 3 square counts.
        EXPECT_TRUE (near (strongestInk (img, juce::Rectangle<int> (3, 3).withCentre (at (index)), ground), colour, 12));
    }

    EXPECT_FALSE (hasInk (img, { 0, 0, 52, 4 }, ground)) << "the glyph keeps inside the plate's inner area";
}

TEST (TovrelLogo, StrokeScalesWithThePlate)
{
    const auto ground = juce::Colours::black;
    const auto inkOn = [&] (int side)
    {
        const auto img = paintInto (side, side, ground, [side] (juce::Graphics& g) { TovrelLogo::drawLogoGlyph (g, juce::Rectangle<float> ((float) side, (float) side)); });
        return countInked (img, img.getBounds(), ground);
    };

    // Twice the plate: twice the length at twice the width.
    const double ratio = (double) inkOn (52) / (double) inkOn (26);
    EXPECT_GT (ratio, 3.0);
    EXPECT_LT (ratio, 5.0);
}
