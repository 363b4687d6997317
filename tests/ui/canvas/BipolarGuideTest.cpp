/*
 * Checks how a guide is chosen from the lanes' settings and how it is painted. The settings tests
 * start from lanes with bipolar off, make chosen ones bipolar and compare what from() returns: the
 * lane, the centre of its range and which lines to draw. The painting test runs once per skin and
 * builds its guides by hand instead. It paints them on a transparent image and reads single pixels
 * back, so its coordinates hang on the plot rectangle and box width in the fixture.
 */
#include "ui/canvas/BipolarGuide.h"

#include "ui/support/UiTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
using namespace UiTest;

constexpr int lfo = static_cast<int> (TovrelMode::lfo);

// Engines 0 and 1 are LFOs, 2 and 3 gesture engines (mode 0). With bipolar cleared on each lane
// none qualifies, so a result can only come from the lanes a test passes to makeBipolar.
EngineSettings noBipolarLanes()
{
    EngineSettings settings;
    settings.engineModes = { lfo, lfo, 0, 0 };
    for (auto& lane : settings.lanes)
        lane.bipolar = 0;
    return settings;
}

// Switches on both enabled and bipolar, so a test that wants one of them off has to clear it after
// this call.
void makeBipolar (EngineSettings& settings, int lane, int engine, int min, int max, int source = 1)
{
    auto& l = settings.lanes[static_cast<size_t> (lane)];
    l.enabled = true;
    l.bipolar = 1;
    l.engine = engine;
    l.min = min;
    l.max = max;
    l.source = source;
}

TEST (BipolarGuide, ThePreferredLaneWinsWhenItQualifies)
{
    auto settings = noBipolarLanes();
    makeBipolar (settings, 1, 0, 20, 100);
    makeBipolar (settings, 3, 1, 0, 127);

    // Lanes 1 and 3 both qualify. Lane 3 is the one asked for, so it wins over the lower lane; its
    // centre is (0 + 127) / 2 = 63.5, rounded to 64.
    const auto preferred = BipolarGuide::from (settings, TovrelMode::lfo, 3);
    EXPECT_EQ (preferred, (BipolarGuide { true, false, 64, 3 })) << "63.5 rounds to even";

    // Lane 0 is not bipolar, so the choice falls to lane 1, centred on (20 + 100) / 2 = 60.
    const auto first = BipolarGuide::from (settings, TovrelMode::lfo, 0);
    EXPECT_EQ (first, (BipolarGuide { true, false, 60, 1 }));

    EXPECT_EQ (BipolarGuide::from (settings, TovrelMode::tovrel, 0), BipolarGuide {}) << "no gesture engine bipolar";
}

TEST (BipolarGuide, WhichLanesQualifyAndTheirCentres)
{
    struct Row
    {
        const char* name;
        bool enabled;
        int bipolar;
        int engine;
        int min, max;
        BipolarGuide expected;
    };
    // An empty expected guide means that no lane qualified. Halves go to the even neighbour: (0 +
    // 1) / 2 = 0.5 gives 0, while 1.5 gives 2. A range from 100 down to 20 has the same centre as
    // 20 up to 100.
    for (const auto& row : { Row { "off", false, 1, 0, 0, 127, {} }, Row { "unipolar", true, 0, 0, 0, 127, {} },
                             Row { "gesture engine", true, 1, 2, 0, 127, {} },
                             Row { "engine clamped to 3, a gesture engine", true, 1, 9, 0, 127, {} },
                             Row { "engine clamped to 0", true, 1, -4, 0, 1, { true, false, 0, 0 } },
                             Row { "1.5 rounds to 2", true, 1, 1, 1, 2, { true, false, 2, 0 } },
                             Row { "min above max", true, 1, 1, 100, 20, { true, false, 60, 0 } } })
    {
        SCOPED_TRACE (row.name);
        auto settings = noBipolarLanes();
        makeBipolar (settings, 0, row.engine, row.min, row.max);
        settings.lanes[0].enabled = row.enabled;
        settings.lanes[0].bipolar = row.bipolar;
        // With the other lanes off there is nothing to fall back on, so the row's lane alone
        // decides the result.
        for (int k = 1; k < 4; ++k)
            settings.lanes[static_cast<size_t> (k)].enabled = false;
        EXPECT_EQ (BipolarGuide::from (settings, TovrelMode::lfo, 0), row.expected);
    }
}

// Source 0 gives the vertical line alone, 1 the horizontal one alone, 2 both.
TEST (BipolarGuide, OnThePadTheSourcePicksTheLines)
{
    for (const auto source : { 0, 1, 2 })
    {
        SCOPED_TRACE (source);
        auto settings = noBipolarLanes();
        makeBipolar (settings, 2, 2, 0, 127, source);
        const auto guide = BipolarGuide::from (settings, TovrelMode::tovrel, 0);
        EXPECT_EQ (guide.horizontal, source != 0) << "Y and X&Y move vertically";
        EXPECT_EQ (guide.vertical, source != 1);
        EXPECT_EQ (guide.lane, 2);
    }
}

class BipolarGuideSkins : public ::testing::TestWithParam<SkinCase>
{
protected:
    ScopedPalette palette { Theme::paletteFor (GetParam().skin) };
    const Theme::Palette& p = Theme::skinPalette;
    // Centre row floor(6 + 89.5) = 95, centre column floor(27 + 133.5) = 160.
    const juce::Rectangle<float> plot { 27.0f, 6.0f, 267.0f, 179.0f };

    // Has to give the width the guide paints its box with, since the swatch positions below are
    // worked out from it. The text is measured in the same font at run time because its width
    // depends on the fonts installed.
    float boxWidth (int value) const
    {
        return std::ceil (juce::GlyphArrangement::getStringWidth (Theme::monoAtPoint (8.0f, false), juce::String (value))) + 19.0f;
    }
};

TEST_P (BipolarGuideSkins, DashedLinesAndTheCentreReadout)
{
    const auto ink = p.accent.withAlpha (static_cast<juce::uint8> (0x6B));
    const BipolarGuide both { true, true, 60, 1 };
    auto img = image (300, 200);
    paint (img, [&] (juce::Graphics& g) { both.paint (g, plot); });

    EXPECT_TRUE (near (img.getPixelAt (28, 95), ink, 3)) << "dash on";
    EXPECT_EQ (img.getPixelAt (32, 95).getAlpha(), 0) << "dash off";
    EXPECT_TRUE (near (img.getPixelAt (35, 95), ink, 3)) << "next dash";
    EXPECT_TRUE (near (img.getPixelAt (160, 7), ink, 3));
    EXPECT_EQ (img.getPixelAt (160, 11).getAlpha(), 0);
    EXPECT_EQ (img.getPixelAt (28, 96).getAlpha(), 0) << "1 px thin";

    // The readout's swatch: lane 1's colour, 7.5 px into a box ending 10 px before the right edge.
    const auto boxLeft = plot.getRight() - 10.0f - boxWidth (60);
    const auto swatchX = static_cast<int> (std::floor (boxLeft + 7.5f));
    EXPECT_TRUE (near (img.getPixelAt (swatchX, 95), p.engine2, 12)) << "swatch";
    EXPECT_TRUE (near (img.getPixelAt (static_cast<int> (plot.getRight()) - 8, 95), ink, 3)) << "the line runs on past the box";

    // Only a vertical line: the box is centred on it at the top.
    const BipolarGuide vertical { false, true, 64, 9 };
    auto top = image (300, 200);
    paint (top, [&] (juce::Graphics& g) { vertical.paint (g, plot); });
    const auto topLeft = plot.getCentreX() - boxWidth (64) / 2.0f;
    EXPECT_TRUE (near (top.getPixelAt (static_cast<int> (std::floor (topLeft + 7.5f)), 14), p.engine4, 12)) << "lane clamped to 3";
    EXPECT_EQ (top.getPixelAt (100, 95).getAlpha(), 0) << "no horizontal line";

    auto nothing = image (300, 200);
    paint (nothing, [&] (juce::Graphics& g) { BipolarGuide {}.paint (g, plot); });
    for (int y = 0; y < 200; y += 3)
        for (int x = 0; x < 300; x += 3)
            ASSERT_EQ (nothing.getPixelAt (x, y).getAlpha(), 0);
}

INSTANTIATE_TEST_SUITE_P (Skins, BipolarGuideSkins, ::testing::ValuesIn (skinCases), skinCaseName);
} // namespace
