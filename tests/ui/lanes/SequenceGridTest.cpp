/*
 * Drives a SequenceGrid with synthetic mouse events and reads back the positions it stores, the
 * order of its callbacks and the pixels it paints. The fixture gives the grid a fixed size and
 * hooks that append S, C or E to one string, so a whole gesture can be compared with a text such
 * as SCCE. The grid and that string persist between gestures within a test, so loops that compare
 * the string on each pass clear it first.
 */
#include "ui/lanes/SequenceGrid.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace UiTest;

namespace
{
// A grid of 160 x 116: bars 100 px high from y 102 up to y 2, 8 steps of 20 px.
class SequenceGridTest : public WidgetFixture
{
protected:
    SequenceGridTest()
    {
        grid.setBounds (0, 0, 160, 116);
        grid.sequence = LaneSequence::makeDefault();
        grid.laneColour = juce::Colour (0xFF40A0E0);
        grid.onEditStart = [this] { calls += "S"; };
        grid.onSequenceChange = [this] (const LaneSequence& s)
        {
            calls += "C";
            // Keeps a copy, so the last reported sequence can be compared with the grid's own once
            // the gesture is over.
            last = s;
        };
        grid.onEditEnd = [this] { calls += "E"; };
    }

    // Turns a stored value into a pointer height: 0 gives y 102, 1 gives y 2 and 0.34 gives y 68.
    static float yOf (float v) { return 102.0f - v * 100.0f; }
    // Aims at the middle of a 20 px column, so step 2 gives x 50. This holds only while the grid
    // shows 8 steps.
    static float xOf (int step) { return (float) step * 20.0f + 10.0f; }
    float at (int step) const { return grid.sequence.positions[(size_t) step]; }

    SequenceGrid grid;
    juce::String calls;
    LaneSequence last;
};

TEST_F (SequenceGridTest, PressesAndDragsSnapAndReportInOrder)
{
    struct Row
    {
        const char* name;
        int quantise;
        juce::Point<float> at;
        int flags;
        int step;
        float stored;
    };
    // With quantise 0 a plain press still rounds: 0.34 x 16 = 5.44 goes to 5, giving 5/16. With
    // quantise 3, 0.6 x 3 = 1.8 goes to 2, giving 2/3. Heights beyond the bars clamp to 0 or 1,
    // and x beyond the grid clamps to the first or last step.
    const Row rows[] = {
        { "Snap Off snaps to sixteenths", 0, { xOf (2), yOf (0.34f) }, left, 2, 5.0f / 16.0f },
        { "Shift is free", 0, { xOf (2), yOf (0.34f) }, left | shift, 2, 0.34f },
        { "Snap 1/3", 3, { xOf (1), yOf (0.6f) }, left, 1, 2.0f / 3.0f },
        { "above the bars", 0, { xOf (3), -40.0f }, left, 3, 1.0f },
        { "below the bars", 0, { xOf (3), 115.0f }, left, 3, 0.0f },
        { "off the left edge", 0, { -30.0f, yOf (0.5f) }, left, 0, 0.5f },
        { "off the right edge", 0, { 400.0f, yOf (0.25f) }, left, 7, 0.25f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        grid.sequence = LaneSequence::makeDefault();
        grid.sequence.quantise = row.quantise;
        calls.clear();
        Mouse m (grid);
        // The press lands on step 4, which is no row's target, so the checked value has to come
        // from the drag.
        m.down ({ xOf (4), yOf (0.9f) }, row.flags);
        m.drag (row.at, row.flags);
        m.up (row.at, row.flags);

        // One change comes from the press and one from the drag; releasing at the drag's own point
        // adds none.
        EXPECT_EQ (calls, "SCCE");
        EXPECT_NEAR (at (row.step), row.stored, 1.0e-5f);
        EXPECT_EQ (last, grid.sequence);
    }
}

TEST_F (SequenceGridTest, AltDrawsALineByStepAndGivesBackWhatItLeaves)
{
    for (int i = 0; i < 8; ++i)
        grid.sequence.positions[(size_t) i] = 0.5f;

    Mouse m (grid);
    m.down ({ xOf (2), yOf (0.0f) }, left | alt);
    // The line climbs from 0 at step 2 to 1 at step 6, a quarter per step, so step 5 gets (5 - 2)
    // / 4 = 0.75.
    m.drag ({ xOf (6), yOf (1.0f) }, left | alt);
    EXPECT_FLOAT_EQ (at (2), 0.0f);
    EXPECT_FLOAT_EQ (at (4), 0.5f);
    EXPECT_FLOAT_EQ (at (5), 0.75f);
    EXPECT_FLOAT_EQ (at (6), 1.0f);

    // Alt is no longer held, yet the line is still drawn: the press decides the mode for the whole
    // gesture.
    m.drag ({ xOf (4), yOf (1.0f) }, left);
    m.up ({ xOf (4), yOf (1.0f) }, left);
    EXPECT_FLOAT_EQ (at (3), 0.5f);
    EXPECT_FLOAT_EQ (at (4), 1.0f);
    EXPECT_FLOAT_EQ (at (5), 0.5f) << "steps the line left return to their values at the press";
    EXPECT_FLOAT_EQ (at (6), 0.5f);
    EXPECT_EQ (calls, "SCCCE");

    // On its anchor the step keeps the press height wherever the pointer goes.
    m.down ({ xOf (1), yOf (0.25f) }, left | alt);
    m.drag ({ xOf (1) + 5.0f, yOf (0.9f) }, left);
    m.up ({ xOf (1), yOf (0.9f) }, left);
    EXPECT_FLOAT_EQ (at (1), 0.25f);
}

TEST_F (SequenceGridTest, PopupPressesAreIgnoredAndDoubleClicksStraighten)
{
    const auto before = grid.sequence;

    for (int flags : { right, left | ctrl })
    {
        Mouse m (grid);
        m.down ({ xOf (3), yOf (1.0f) }, flags);
        m.drag ({ xOf (3), yOf (0.9f) }, flags);
        m.up ({ xOf (3), yOf (0.9f) }, flags);
    }

    EXPECT_EQ (calls, "");
    EXPECT_EQ (grid.sequence, before);

    for (int steps : { 8, 5 })
    {
        SCOPED_TRACE (steps);
        grid.sequence.steps = steps;
        grid.sequence.positions[3] = 0.9f;
        calls.clear();
        // Four pixels inside step 3's column: x 64 with 8 columns of 20 px, x 100 with 5 columns
        // of 32 px.
        const float x = (float) 3 * 160.0f / (float) steps + 4.0f;
        grid.mouseDoubleClick (Mouse (grid).event ({ x, yOf (0.1f) }, left, 2));
        EXPECT_EQ (calls, "SCE");
        // The pointer height of 0.1 plays no part, and the value is not snapped: 3/5 on sixteenths
        // would become 0.625.
        EXPECT_FLOAT_EQ (at (3), 3.0f / (float) steps);
    }
}

TEST_F (SequenceGridTest, AFlatGridStoresZeroAtTheTop)
{
    // A height of 116 gives 100 px bars, but 12 px leaves no bar height at all, so a press has no
    // range to scale by and must still store a finite value.
    grid.setSize (160, 12);
    EXPECT_EQ (grid.barHeight(), 0.0f);
    Mouse m (grid);
    m.click ({ xOf (2), 2.0f });
    EXPECT_EQ (at (2), 0.0f);

    const auto img = paintOf (grid, juce::Colours::black);
    EXPECT_TRUE (img.isValid()) << "paints without bars or separators";
}

TEST_F (SequenceGridTest, PaintsSeventeenSnapLinesMajorsEveryFourAndThePlayColumn)
{
    grid.setSize (160, 116);
    grid.sequence.steps = 8;
    for (auto& p : grid.sequence.positions)
        p = 0.0f;
    grid.playStep = 5;

    for (auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        useSkin (skin);
        const auto& palette = Theme::skinPalette;
        const auto img = paintOf (grid, palette.gridFill);
        const int x = 59; // between step 2's bar and step 3's separator: only the snap lines

        std::vector<int> majorInk, minorInk;

        for (int i = 0; i <= 16; ++i)
        {
            const int y = juce::roundToInt (102.0f - (float) i * 100.0f / 16.0f);
            (i % 4 == 0 ? majorInk : minorInk).push_back (difference (img.getPixelAt (x, y), palette.gridFill));
        }

        ASSERT_EQ (majorInk.size(), 5u) << "lines 0, 4, 8, 12 and 16";
        EXPECT_EQ (majorInk.size() + minorInk.size(), 17u);
        for (int major : majorInk)
        {
            EXPECT_EQ (major, majorInk.front());
            for (int minor : minorInk)
                EXPECT_GT (major, minor) << "major lines are stronger";
        }
        for (int minor : minorInk)
            EXPECT_GT (minor, 0) << "every line shows";
        EXPECT_TRUE (near (img.getPixelAt (x, 99), palette.gridFill)) << "no line between lines";

        // The playing column is washed in the lane colour; the others are not.
        const auto played = img.getPixelAt (5 * 20 + 10, 50);
        // Both samples sit at y 50, between the lines at 52 and 46, so line ink cannot disturb the
        // colour comparison.
        const auto other = img.getPixelAt (3 * 20 + 10, 50);
        EXPECT_TRUE (near (played, over (palette.gridFill, grid.laneColour.withAlpha ((juce::uint8) 0x2E)), 2));
        EXPECT_TRUE (near (other, palette.gridFill, 1));
    }
}
} // namespace
