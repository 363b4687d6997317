#include "ui/canvas/CanvasReadout.h"

#include "ui/style/Theme.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace UiTest;
using Reading = CanvasReadout::Reading;

juce::String joined (const std::array<CanvasReadout::Run, 4>& runs)
{
    juce::String text;
    for (const auto& run : runs)
        text << "[" << run.text << "]";
    return text;
}

TEST (CanvasReadout, RunsAreLabelsAndPaddedValues)
{
    const auto make = [] (int kind, bool valid, auto&& fill)
    {
        auto r = Reading::fresh (kind, 0);
        r.valid = valid;
        fill (r);
        return r;
    };

    struct Row
    {
        const char* name;
        Reading reading;
        const char* expected;
    };
    const Row rows[] = {
        { "X and Y", make (0, true, [] (Reading& r) { r.x = 64; r.y = 127; }), "[X ][  64][  Y ][ 127]" },
        { "X and Y at 0", make (0, true, [] (Reading& r) { r.x = 0; r.y = 0; }), "[X ][   0][  Y ][   0]" },
        { "nothing to show", make (0, false, [] (Reading& r) { r.x = 12; }), "[X ][   -][  Y ][   -]" },
        { "degrees", make (1, true, [] (Reading& r) { r.degrees = 359; r.value = 5; }),
          "[Pos ][359\xc2\xb0  ][  Value ][   5]" },
        { "bar and beat", make (1, true, [] (Reading& r) { r.bar = 1; r.beat = 3; r.value = 127; }),
          "[Pos ][1.3   ][  Value ][ 127]" },
        { "with sixteenths", make (1, true, [] (Reading& r) { r.bar = 1; r.beat = 1; r.sixteenth = 3; }),
          "[Pos ][1.1.3 ][  Value ][   0]" },
        { "no breakpoints", make (1, false, [] (Reading& r) { r.degrees = 90; }), "[Pos ][-     ][  Value ][   -]" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto runs = CanvasReadout::runsOf (row.reading);
        EXPECT_EQ (joined (runs), juce::String (juce::CharPointer_UTF8 (row.expected)));
        EXPECT_FALSE (runs[0].isValue);
        EXPECT_TRUE (runs[1].isValue);
        EXPECT_FALSE (runs[2].isValue);
        EXPECT_TRUE (runs[3].isValue);
    }
}

TEST (CanvasReadout, AFreshReadingTakesTheEngineColourClamped)
{
    const auto r = Reading::fresh (1, 9);
    EXPECT_EQ (r.kind, 1);
    EXPECT_FALSE (r.valid);
    EXPECT_EQ (r.bar, 1);
    EXPECT_EQ (r.beat, 1);
    EXPECT_EQ (r.sixteenth, 0);
    EXPECT_EQ (r.degrees, -1);
    EXPECT_EQ (r.colour, Theme::skinPalette.engine4);
    EXPECT_EQ (Reading::fresh (0, -3).colour, Theme::skinPalette.engine1);
}

TEST (CanvasReadout, AReadingThatDiffersOnlyInColourStillRepaints)
{
    CanvasReadout readout;
    readout.setBounds (0, 0, 160, 16);
    auto r = Reading::fresh (0, 0);
    r.valid = true;

    EXPECT_TRUE (readout.show (r));
    EXPECT_FALSE (readout.show (r)) << "the same reading again changes nothing";
    r.colour = Theme::skinPalette.engine2;
    EXPECT_TRUE (readout.show (r));
    EXPECT_EQ (readout.getReading().colour, Theme::skinPalette.engine2);
}

TEST (CanvasReadout, PaintsRightAlignedValuesInTheEngineColourAndLabelsDim)
{
    for (const auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        const ScopedPalette palette (Theme::paletteFor (skin));
        const auto& p = Theme::skinPalette;
        const auto ground = p.panel;

        CanvasReadout readout;
        readout.setBounds (0, 0, 200, 16);
        auto r = Reading::fresh (0, 2);
        r.valid = true;
        r.x = 127;
        r.y = 127;
        readout.show (r);

        const auto shot = paintOf (readout, ground);
        const auto inked = [&] (int x0, int x1) { return hasInk (shot, { x0, 0, x1 - x0, 16 }, ground); };
        EXPECT_FALSE (inked (0, 100)) << "the text keeps to the right";
        EXPECT_FALSE (inked (199, 200)) << "1 px clear of the right edge";
        EXPECT_TRUE (near (strongestInk (shot, { 170, 0, 29, 16 }, ground), p.engine3, 40))
            << "the last value in engine 3's colour";

        r.valid = false;
        readout.show (r);
        const auto dashes = paintOf (readout, ground);
        EXPECT_TRUE (near (strongestInk (dashes, { 100, 0, 99, 16 }, ground), p.textDim, 40)) << "an invalid reading is all dim";
    }
}
} // namespace
