/*
 * Pins the geometry and painting of the grid behind the plot, first as plain numbers and then as
 * pixels. The numeric tests feed loop length, metre and width into makeTimeGrid and compare line
 * positions, given as fractions of the plot width, and label texts. The pixel tests pass such
 * grids to paintWave on a transparent image and probe single pixels, so their coordinates follow
 * from the plot rectangle checked in the first test. They run once for each skin.
 */
#include "ui/canvas/Graticule.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
using namespace UiTest;

std::vector<float> fractions (std::initializer_list<double> values)
{
    std::vector<float> result;
    for (const auto v : values)
        result.push_back (static_cast<float> (v));
    return result;
}

std::vector<float> twelfths (std::initializer_list<int> values)
{
    std::vector<float> result;
    for (const auto v : values)
        result.push_back (static_cast<float> (v / 12.0));
    return result;
}

// The comparison is by position, so the order in which lines were added counts too. The size
// assertion leaves this helper before the loop could index past the shorter list.
void expectFractions (const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1.0e-6f) << "at " << i;
}

std::vector<juce::String> texts (const Graticule::TimeGrid& grid)
{
    std::vector<juce::String> result;
    for (const auto& label : grid.labels)
        result.push_back (label.text);
    return result;
}

// The degree sign is spelled as UTF-8 bytes and wrapped in CharPointer_UTF8, because a
// juce::String built from a plain char literal expects ASCII.
juce::String deg (int value) { return juce::String (value) + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0")); }

TEST (Graticule, PlotLeavesRoomForNumbersAndLabels)
{
    // The left 27 px and the bottom 15 px are fixed, and the margin is added at the top, right and
    // bottom: 300 - 27 - 6 = 267 and 200 - 6 - 15 = 179.
    EXPECT_EQ (Graticule::plotWithin ({ 0.0f, 0.0f, 300.0f, 200.0f }, 6.0f), juce::Rectangle<float> (27.0f, 6.0f, 267.0f, 179.0f));
    EXPECT_EQ (Graticule::plotWithin ({ 10.0f, 20.0f, 300.0f, 200.0f }, 7.5f),
               juce::Rectangle<float> (37.0f, 27.5f, 265.5f, 177.5f));
    // 20 - 27 - 6 would be negative, so width and height stop at zero while the origin stays put.
    EXPECT_EQ (Graticule::plotWithin ({ 0.0f, 0.0f, 20.0f, 10.0f }, 6.0f), juce::Rectangle<float> (27.0f, 6.0f, 0.0f, 0.0f));

    expectFractions (Graticule::divisions (4), fractions ({ 0.25, 0.5, 0.75 }));
    EXPECT_TRUE (Graticule::divisions (1).empty());
    EXPECT_TRUE (Graticule::onQuarter (0.5f));
    // The quarter test has a tolerance: 0.000002 off still counts, 0.0002 off does not.
    EXPECT_TRUE (Graticule::onQuarter (0.750002f));
    EXPECT_FALSE (Graticule::onQuarter (0.7502f));
    EXPECT_FALSE (Graticule::onQuarter (0.3f));
    EXPECT_FALSE (Graticule::onQuarter (0.125f));
}

TEST (Graticule, UnitLinesSkipTheCoarserUnit)
{
    std::vector<float> lines;
    Graticule::addUnitLines (lines, 4.0, 1.0, 0.0);
    expectFractions (lines, fractions ({ 0.25, 0.5, 0.75 }));

    lines.clear();
    // A 0.25 beat unit in 2 beats steps by 0.125. The line at 0.5 is a whole beat, which belongs
    // to the coarser unit, so it is left out and no line is drawn twice.
    Graticule::addUnitLines (lines, 2.0, 0.25, 1.0);
    expectFractions (lines, fractions ({ 0.125, 0.25, 0.375, 0.625, 0.75, 0.875 }));

    lines.clear();
    Graticule::addUnitLines (lines, 1.0, 1.0, 0.0);
    EXPECT_TRUE (lines.empty()) << "a unit as long as the loop has no inner lines";
    // A unit of zero must add nothing, since stepping by it would never reach the end of the loop.
    Graticule::addUnitLines (lines, 1.0, 0.0, 0.0);
    EXPECT_TRUE (lines.empty());
}

// One row of the table: the inputs of makeTimeGrid, then the expected lines as fractions of the
// plot width and the expected label texts.
struct GridCase
{
    const char* name;
    bool synced;
    // An index into the loop lengths, not a length: 0 gives a quarter of a beat, 6 one beat, 12
    // one bar, 18 three bars and 25 sixteen bars.
    int loopIndex;
    double beatsPerBar;
    float plotWidth;
    // Extra divisions across the loop. 0 and 1 add none. With 6, the line at 3/6 falls on a
    // quarter and is appended to major, even though the beat at 0.5 is already there, while the
    // other five-minus-one lines go to minor.
    int gridX;
    std::vector<float> major;
    std::vector<float> minor;
    std::vector<juce::String> labels;
};

TEST (Graticule, TimeGridFollowsTheLoop)
{
    // Sixteenths of a 4/4 bar without those on a beat: 1 to 15 less 4, 8 and 12, so twelve lines.
    const std::vector<float> offBeatSixteenths = [] {
        std::vector<float> r;
        for (int i = 1; i < 16; ++i)
            if (i % 4 != 0)
                r.push_back (static_cast<float> (i) / 16.0f);
        return r;
    }();
    const std::vector<float> degreeMajor = fractions ({ 0.25, 0.5, 0.75 });
    const std::vector<float> degreeMinor = fractions ({ 0.125, 0.375, 0.625, 0.875 });
    const std::vector<juce::String> degreeLabels { deg (0), deg (90), deg (180), deg (270) };

    // Many rows sit at either side of a limit. Minor lines need 7 px: 16 sixteenths on 111 px are
    // 6.94 px apart and vanish, and 6 divisions fit 42 px but not 41. Labels are thinned by whole
    // steps: beats 27.75 px apart show every second one, while beats 10.25 px apart need every
    // third, which leaves 30.75 px between labels.
    const std::vector<GridCase> cases {
        // Two thirty-seconds fit a sixteenth; sixty-fourths are 7 px apart from 28 px on.
        { "1/16 at 28 px", true, 0, 4.0, 28.0f, 0, fractions ({ 0.5 }), fractions ({ 0.25, 0.75 }), { "1.1.1" } },
        { "1/16 at 27 px", true, 0, 4.0, 27.0f, 0, fractions ({ 0.5 }), {}, { "1.1.1" } },
        { "1 beat in sixteenths", true, 6, 4.0, 200.0f, 0, fractions ({ 0.25, 0.5, 0.75 }),
          fractions ({ 0.125, 0.375, 0.625, 0.875 }),
          { "1.1.1", "1.1.2", "1.1.3", "1.1.4" } },
        { "1 bar at 200 px", true, 12, 4.0, 200.0f, 0, fractions ({ 0.25, 0.5, 0.75 }), offBeatSixteenths,
          { "1.1", "1.2", "1.3", "1.4" } },
        { "1 bar at 111 px: no sixteenths, labels thinned", true, 12, 4.0, 111.0f, 0,
          fractions ({ 0.25, 0.5, 0.75 }), {}, { "1.1", "1.3" } },
        { "3 bars at 4/4", true, 18, 4.0, 300.0f, 0, twelfths ({ 4, 8 }),
          twelfths ({ 1, 2, 3, 5, 6, 7, 9, 10, 11 }), { "1", "2", "3" } },
        { "16 bars on 300 px", true, 25, 4.0, 300.0f, 0, {}, {}, { "1", "3", "5", "7", "9", "11", "13", "15" } },
        { "1 bar at 3/4", true, 12, 3.0, 300.0f, 0, fractions ({ 1.0 / 3, 2.0 / 3 }),
          twelfths ({ 1, 2, 3, 5, 6, 7, 9, 10, 11 }), { "1.1", "1.2", "1.3" } },
        { "free running", false, 12, 4.0, 300.0f, 0, degreeMajor, degreeMinor, degreeLabels },
        { "no beats per bar", true, 12, 0.0, 300.0f, 0, degreeMajor, degreeMinor, degreeLabels },
        { "grid 6 on 1 bar at 42 px", true, 12, 4.0, 42.0f, 6, fractions ({ 0.25, 0.5, 0.75, 0.5 }),
          fractions ({ 1.0 / 6, 2.0 / 6, 4.0 / 6, 5.0 / 6 }), { "1.1", "1.4" } },
        { "grid 6 on 1 bar at 41 px", true, 12, 4.0, 41.0f, 6, fractions ({ 0.25, 0.5, 0.75, 0.5 }), {},
          { "1.1", "1.4" } },
        { "grid 1 adds nothing", false, 0, 4.0, 300.0f, 1, degreeMajor, degreeMinor, degreeLabels },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        const auto loopBeats = Graticule::loopLengthInBeats (row.loopIndex, row.beatsPerBar);
        auto grid = Graticule::makeTimeGrid (row.synced, loopBeats, row.beatsPerBar, row.plotWidth, row.gridX);

        // This row is picked out by its name, and its major list in the table is left empty.
        // Renaming the row in one place only would send it to the exact comparison, which expects
        // no lines.
        if (juce::String (row.name) == "16 bars on 300 px")
        {
            // A line at every bar but the first; beats would be 4.7 px apart, so none.
            EXPECT_EQ (grid.major.size(), 15u);
            EXPECT_TRUE (grid.minor.empty());
        }
        else
        {
            expectFractions (grid.major, row.major);
            expectFractions (grid.minor, row.minor);
        }
        EXPECT_EQ (texts (grid), row.labels);
    }
}

TEST (Graticule, LabelFractionsAndUnusableLengths)
{
    const auto grid = Graticule::makeTimeGrid (true, Graticule::loopLengthInBeats (18, 4.0), 4.0, 300.0f, 0);
    ASSERT_EQ (grid.labels.size(), 3u);
    // Three bars put the second label at the start of bar 2, one third of the way along.
    EXPECT_NEAR (grid.labels[1].fraction, 1.0f / 3.0f, 1.0e-6f);

    // The free-running grid is the fallback: a zero or NaN loop length or a negative metre must
    // give exactly this grid even when synced.
    const auto free = Graticule::makeTimeGrid (false, 4.0, 4.0, 300.0f, 0);
    EXPECT_EQ (Graticule::makeTimeGrid (true, 0.0, 4.0, 300.0f, 0), free);
    EXPECT_EQ (Graticule::makeTimeGrid (true, std::nan (""), 4.0, 300.0f, 0), free);
    EXPECT_EQ (Graticule::makeTimeGrid (true, 4.0, -3.0, 300.0f, 0), free);
    EXPECT_DOUBLE_EQ (Graticule::loopLengthInBeats (99, 3.0), 48.0) << "index clamped to 16 bars";
    // A negative index clamps to the first entry, a quarter of a beat whatever the metre, while
    // the last entry above scales with it: 16 x 3 = 48.
    EXPECT_DOUBLE_EQ (Graticule::loopLengthInBeats (-5, 3.0), 0.25);
}

class GraticuleSkins : public ::testing::TestWithParam<SkinCase>
{
protected:
    ScopedPalette palette { Theme::paletteFor (GetParam().skin) };
    // A reference to the shared palette, not a copy, so the expected colours come from the same
    // place the painting code reads.
    const Theme::Palette& p = Theme::skinPalette;

    juce::Colour ink (int alpha) const { return p.ink.withAlpha (static_cast<juce::uint8> (alpha)); }

    // Looks for any non-transparent pixel, which works only on an image that started out
    // transparent. It is used for text, whose exact pixels depend on the font.
    static bool anyInk (const juce::Image& img, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (img.getPixelAt (x, y).getAlpha() > 0)
                    return true;
        return false;
    }
};

TEST_P (GraticuleSkins, WaveGraticuleLinesAndDots)
{
    // Plot (27, 6, 267, 179), bottom 185; free-running grid, 8 value divisions.
    const auto plot = Graticule::plotWithin ({ 0.0f, 0.0f, 300.0f, 200.0f }, 6.0f);
    const auto grid = Graticule::makeTimeGrid (false, 4.0, 4.0, plot.getWidth(), 0);
    auto img = image (300, 200);
    paint (img, [&] (juce::Graphics& g) { Graticule::paintWave (g, plot, grid, 0); });

    const auto none = juce::Colours::transparentBlack;
    EXPECT_TRUE (near (img.getPixelAt (93, 60), ink (0x13), 3)) << "major column at floor(27 + 0.25 x 267)";
    EXPECT_TRUE (near (img.getPixelAt (40, 140), ink (0x13), 3)) << "quarter value row at floor(185 - 44.75)";
    EXPECT_TRUE (near (img.getPixelAt (40, 95), ink (0x26), 3)) << "centre line";
    EXPECT_TRUE (near (img.getPixelAt (40, 6), ink (0x09), 3)) << "top frame";
    EXPECT_TRUE (near (img.getPixelAt (40, 185), ink (0x09), 3)) << "bottom frame";
    // The dot is at x = 27 + 267 / 8 = 60.375 and y = 185 - 179 / 8 = 162.625, both floored.
    EXPECT_TRUE (near (img.getPixelAt (60, 162), ink (0x33), 3)) << "minor dot at (1/8, 1/8)";
    // Three layers of ink lie on this pixel, so their alphas combine: 1 - (236/255) x (173/255) x
    // (236/255) is about 0.42, or 107 of 255.
    EXPECT_TRUE (near (img.getPixelAt (93, 140), none.overlaidWith (ink (0x13)).overlaidWith (ink (0x52)).overlaidWith (ink (0x13)), 3))
        << "major dot on a major column and a quarter row";
    EXPECT_TRUE (near (img.getPixelAt (93, 150), ink (0x13), 3)) << "between rows only the column";
    EXPECT_EQ (img.getPixelAt (40, 60).getAlpha(), 0);
    EXPECT_TRUE (near (img.getPixelAt (293, 95), ink (0x26), 3)) << "rows reach the snapped right edge";
    EXPECT_EQ (img.getPixelAt (295, 95).getAlpha(), 0);

    EXPECT_TRUE (anyInk (img, { 29, 189, 12, 10 })) << "the 0 degree label";
    EXPECT_TRUE (anyInk (img, { 0, 3, 19, 12 })) << "127";
    EXPECT_TRUE (anyInk (img, { 0, 185 - 9, 19, 11 })) << "0";
    EXPECT_FALSE (anyInk (img, { 19, 0, 8, 6 })) << "numbers end 9 px left of the plot";
}

TEST_P (GraticuleSkins, LabelsNeverStickOutAndSparseRowsThin)
{
    const auto plot = Graticule::plotWithin ({ 0.0f, 0.0f, 300.0f, 200.0f }, 6.0f);
    Graticule::TimeGrid grid;
    // The labels start from x = 267.3 and 291.3. The plot ends at 294, so the second has no room
    // for two digits.
    grid.labels = { { 0.9f, "15" }, { 0.99f, "16" } };
    auto img = image (300, 200);
    paint (img, [&] (juce::Graphics& g) { Graticule::paintWave (g, plot, grid, 0); });
    EXPECT_TRUE (anyInk (img, { 265, 189, 14, 10 }));
    EXPECT_FALSE (anyInk (img, { 290, 186, 10, 14 })) << "a label crossing the right edge is left out";

    // Three value divisions need 16.8 px of plot for their rows; one division draws none.
    struct Rows
    {
        const char* name;
        float height;
        int divisions;
        bool dot;
    };
    for (const auto row : { Rows { "17 px", 17.0f, 3, true }, Rows { "16 px", 16.0f, 3, false },
                            Rows { "one division", 17.0f, 1, false } })
    {
        SCOPED_TRACE (row.name);
        const juce::Rectangle<float> small (27.0f, 6.0f, 100.0f, row.height);
        Graticule::TimeGrid minorOnly;
        // With no major lines in the grid, no column passes through the probed pixel.
        minorOnly.minor = { 0.125f };
        auto rows = image (140, 40);
        paint (rows, [&] (juce::Graphics& g) { Graticule::paintWave (g, small, minorOnly, row.divisions); });
        // Probes the lowest inner row of three divisions. At 17 px the rows are 5.67 px apart and
        // y is 17, at 16 px they are 5.33 px apart and too close.
        const auto y = static_cast<int> (std::floor (small.getBottom() - small.getHeight() / 3.0f));
        EXPECT_EQ (rows.getPixelAt (39, y).getAlpha() > 0, row.dot);
    }
}

INSTANTIATE_TEST_SUITE_P (Skins, GraticuleSkins, ::testing::ValuesIn (skinCases), skinCaseName);
} // namespace
