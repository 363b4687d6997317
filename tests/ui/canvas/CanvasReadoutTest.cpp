/*
 * Checks the text, colours and repaint areas of the readout that shows two labelled numbers,
 * either X and Y (kind 0) or position and value (kind 1). A test fills a Reading, hands it to
 * show(), which tells whether anything changed, and then looks at the text runs or at the painted
 * pixels. The runs come in a fixed order of label, value, label, value. Values are padded to a
 * fixed number of characters, and the last test relies on that: a number can change without moving
 * its neighbours, until it outgrows its padding.
 */
#include "ui/canvas/CanvasReadout.h"

#include "ui/style/Theme.h"
#include "ui/support/PartialRepaint.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace UiTest;
using Reading = CanvasReadout::Reading;

// The brackets make the padding and the borders between runs visible in a failure message: "[X ][
// 64]" cannot be mistaken for "[X][   64]".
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
    // X, Y and value take four characters, the position six. A reading with degrees set shows them
    // instead of bar and beat; at the fresh value of -1 the position is bar.beat, with a third
    // part once sixteenth is above 0. An invalid reading shows dashes of the same width, whatever
    // numbers it holds.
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
        // The degree sign is two bytes of UTF-8 in the expected text, so it has to be decoded as
        // such before the comparison.
        EXPECT_EQ (joined (runs), juce::String (juce::CharPointer_UTF8 (row.expected)));
        EXPECT_FALSE (runs[0].isValue);
        EXPECT_TRUE (runs[1].isValue);
        EXPECT_FALSE (runs[2].isValue);
        EXPECT_TRUE (runs[3].isValue);
    }
}

TEST (CanvasReadout, AFreshReadingTakesTheEngineColourClamped)
{
    // Engine indices are held to 0 to 3: 9 takes the colour of the fourth engine, -3 that of the
    // first.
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

// The colour is part of what show() compares. Were it left out, switching to an engine with the
// same numbers would leave the old colour on screen.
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
        // The pixel checks count as ink what differs from this ground, so the readout must be
        // painted over the same colour they are given.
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
        // The strip from 170 to 199 lies inside the last value, clear of the dim label before it.
        EXPECT_TRUE (near (strongestInk (shot, { 170, 0, 29, 16 }, ground), p.engine3, 40))
            << "the last value in engine 3's colour";

        // Only valid changes: x and y still hold 127, yet the values must now appear as dashes
        // without the engine's colour.
        r.valid = false;
        readout.show (r);
        const auto dashes = paintOf (readout, ground);
        EXPECT_TRUE (near (strongestInk (dashes, { 100, 0, 99, 16 }, ground), p.textDim, 40)) << "an invalid reading is all dim";

        // The same reading in a wider readout keeps to its new right edge.
        readout.setBounds (0, 0, 300, 16);
        const auto wider = paintOf (readout, ground);
        EXPECT_FALSE (hasInk (wider, { 0, 0, 200, 16 }, ground)) << "moved with the right edge";
        EXPECT_TRUE (hasInk (wider, { 270, 0, 29, 16 }, ground));
    }

    // A skin switch under a standing reading shows the new skin's dim labels.
    CanvasReadout readout;
    readout.setBounds (0, 0, 200, 16);
    readout.show (Reading::fresh (0, 0));
    for (const auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        const ScopedPalette palette (Theme::paletteFor (skin));
        const auto shot = paintOf (readout, Theme::skinPalette.panel);
        EXPECT_TRUE (near (strongestInk (shot, { 100, 0, 99, 16 }, Theme::skinPalette.panel), Theme::skinPalette.textDim, 40));
    }
}
} // namespace

namespace
{
// A changed number repaints its own run, not the labels or the number beside it, and the picture
// kept from those repaints is the readout painted whole; a run that moves repaints everything.
TEST (CanvasReadout, AChangedNumberRepaintsOnlyWhereItIsShown)
{
    for (const auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        const ScopedPalette palette (Theme::paletteFor (skin));
        const auto ground = Theme::skinPalette.panel;

        for (const auto kind : { 0, 1 })
        {
            SCOPED_TRACE (kind == 0 ? "X and Y" : "position and value");
            CanvasReadout readout;
            readout.setBounds (0, 0, 200, 16);
            readout.setVisible (true); // a hidden component asks for no repaints
            auto r = Reading::fresh (kind, 1);
            r.valid = true;
            r.x = 12;
            r.y = 100;
            r.bar = 2;
            r.beat = 3;
            r.value = 64;
            readout.show (r);

            // The log and the picture start from a readout that already shows a reading. The
            // take() below drops what was recorded up to then, so the first areas checked belong
            // to the first change alone.
            auto& log = RepaintLog::attachTo (readout);
            PersistentPicture picture (readout, 1.0f, ground, PersistentPicture::Mode::copied);
            const auto whole = [&] { return paintOf (readout, ground); };
            log.take();

            // The last number, then the first one.
            (kind == 0 ? r.y : r.value) = 101;
            ASSERT_TRUE (readout.show (r));
            auto areas = log.take();
            ASSERT_FALSE (areas.isEmpty());
            EXPECT_GT (areas.getBounds().getX(), 150) << "only the last number repainted: " << areas.getBounds().toString();
            picture.repaint (areas);
            EXPECT_TRUE (samePixels (picture.image(), whole()));

            (kind == 0 ? r.x : r.beat) = kind == 0 ? 13 : 4;
            ASSERT_TRUE (readout.show (r));
            areas = log.take();
            EXPECT_LT (areas.getBounds().getRight(), 170) << "the last number kept: " << areas.getBounds().toString();
            picture.repaint (areas);
            EXPECT_TRUE (samePixels (picture.image(), whole()));

            // Another engine's colour: the same numbers, painted anew.
            r.colour = Theme::skinPalette.engine3;
            ASSERT_TRUE (readout.show (r));
            picture.repaint (log.take());
            EXPECT_TRUE (samePixels (picture.image(), whole()));

            // Every number in the dim of an invalid reading.
            r.valid = false;
            ASSERT_TRUE (readout.show (r));
            picture.repaint (log.take());
            EXPECT_TRUE (samePixels (picture.image(), whole()));

            // A position that grows past its padding moves the runs after it.
            r.valid = true;
            r.bar = 1000;
            r.sixteenth = 4;
            ASSERT_TRUE (readout.show (r));
            areas = log.take();
            if (kind == 1)
            {
                EXPECT_EQ (areas.getBounds(), readout.getLocalBounds());
            }
            picture.repaint (areas);
            EXPECT_TRUE (samePixels (picture.image(), whole()));
        }
    }
}
} // namespace
