/*
 * Checks the gesture pad's painting and the values it reports, using a faked clock, lane
 * positions, lane outputs and pen. The fixture's helpers rewrite the drawing state, the lanes or
 * the grid; a test then paints a frame and compares it with a reference frame, a colour or an
 * expected blend, or asks the pad for its dots, trails, loop spots and readings. Animations move
 * only when a test advances the clock and calls the timer by hand. Some answers depend on the last
 * paint, so a frame is taken before the pad is asked about engines behind the active one.
 */
#include "params/ParamIDs.h"
#include "ui/canvas/GestureGrid.h"
#include "ui/canvas/LoopOverlay.h"
#include "ui/canvas/ScopeSurface.h"
#include "ui/canvas/ShowAllEngines.h"
#include "ui/pad/GesturePad.h"
#include "ui/support/FakeServicesFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace UiTest;

class GesturePadPaint : public FakeServicesFixture
{
protected:
    GesturePadPaint()
    {
        drawOnEmptyTovrel();
        // With the lanes off, a test starts from the active engine's own dot and switches on just
        // the lanes it needs.
        for (int k = 0; k < 4; ++k)
            setPlain (ParamIDs::lane (k, "enable"), 0.0f);
        makePad (400, 300);
    }

    ~GesturePadPaint() override { pad.reset(); }

    // Replaces the pad at a new size. The new one is built before the assignment releases the old,
    // so for a moment both use the same services.
    void makePad (int w, int h)
    {
        pad = std::make_unique<GesturePad> (services());
        pad->setBounds (0, 0, w, h);
    }

    juce::Point<float> at (float u, float v) const { return pad->valueToScreen ({ u, v }); }

    // One stroke per list of unit points, each a sample.
    static GestureData gestureOf (const std::vector<std::vector<juce::Point<float>>>& strokes)
    {
        // The first point of a list starts a new stroke, so separate lists are not joined by a
        // line; an empty list adds nothing.
        GestureData gesture;
        for (const auto& stroke : strokes)
            for (size_t k = 0; k < stroke.size(); ++k)
                gesture.append (stroke[k].x, stroke[k].y, k == 0);
        return gesture;
    }

    // n samples from a to b, one stroke.
    static GestureData line (juce::Point<float> a, juce::Point<float> b, int n)
    {
        std::vector<juce::Point<float>> points;
        // The divisor is held at 1 or more, so a single sample lands on a instead of dividing by
        // zero. The loop tests use this for a one-sample gesture.
        for (int k = 0; k < n; ++k)
            points.push_back (a + (b - a) * (static_cast<float> (k) / static_cast<float> (std::max (n - 1, 1))));
        return gestureOf ({ points });
    }

    // Engines count from 0. The active index is read before the restore and set again after it, so
    // giving engine 1 a gesture does not change which engine is being edited.
    void setGesture (int engine, GestureData gesture)
    {
        auto state = controller().getDrawingState();
        state.drawings[static_cast<size_t> (engine)].gesture = std::move (gesture);
        const auto active = controller().getActiveIndex();
        controller().restoreState (std::move (state));
        controller().setActiveTovrel (active);
    }

    // Same round trip as setGesture, but replaces the engine's wave, which is what an engine in
    // LFO mode shows.
    void setWave (int engine, std::vector<Breakpoint> points)
    {
        auto state = controller().getDrawingState();
        state.drawings[static_cast<size_t> (engine)].wave = WaveShape (std::move (points));
        const auto active = controller().getActiveIndex();
        controller().restoreState (std::move (state));
        controller().setActiveTovrel (active);
    }

    // Points a lane at an engine, both counted from 0. With on false the lane keeps its engine and
    // just stops playing.
    void laneReads (int lane, int engine, bool on = true)
    {
        setPlain (ParamIDs::lane (lane, "enable"), on ? 1.0f : 0.0f);
        setPlain (ParamIDs::lane (lane, "tovrel"), static_cast<float> (engine));
    }

    // The counts are divisions, not lines: 4 gives three lines inside the plot and 0 gives none.
    // Snap is written off on each call, so two calls differ by the counts alone.
    void setGrid (int x, int y)
    {
        stateTree().setProperty (GestureGrid::snapID(), false, nullptr);
        stateTree().setProperty (GestureGrid::gridXID(), x, nullptr);
        stateTree().setProperty (GestureGrid::gridYID(), y, nullptr);
    }

    // A speck away from the grid's crossings, so that the empty-pad card and the engine's dot stay
    // out of the probes.
    void drawSpeck() { setGesture (0, line ({ 0.6f, 0.9f }, { 0.61f, 0.9f }, 3)); }

    juce::Image shot (float scale = 1.0f) { return paintAtScale (*pad, scale, Theme::skinPalette.background); }

    std::unique_ptr<GesturePad> pad;
};

//==============================================================================
// The ground layer

class GesturePadGround : public GesturePadPaint, public ::testing::WithParamInterface<SkinCase>
{
};

TEST_P (GesturePadGround, GridLinesAndPointsAtEitherScale)
{
    useSkin (GetParam().skin);
    // The pad already exists when the skin changes, so it has to be told.
    pad->sendLookAndFeelChange();
    drawSpeck();

    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto s = static_cast<int> (scale);
        const auto area = pad->padArea();
        // Probes are in image pixels, so logical sizes are multiplied by the scale.
        const juce::Rectangle<int> plot { 30 * s, 10 * s, static_cast<int> (area.getWidth() - 6) * s,
                                          static_cast<int> (area.getHeight() - 6) * s };

        setGrid (0, 0);
        const auto bare = shot (scale);
        setGrid (4, 0);
        const auto columns = shot (scale);
        setGrid (4, 2);
        const auto both = shot (scale);

        // A line's pixels change a little; a grid point's (alpha 115) a lot.
        const auto changed = [] (const juce::Image& a, const juce::Image& b, int threshold)
        { return [&a, &b, threshold] (int x, int y) { return pixelChange (a, b, x, y) > threshold; }; };
        // One pixel high and 7 px below the middle: with two rows the horizontal line runs through
        // the middle, and a probe on it would change along its whole length.
        const auto midRow = juce::Rectangle<int> (plot.getX(), plot.getCentreY() + 7 * s, plot.getWidth(), 1);
        // At an eighth of the width the column falls halfway between the left edge and the first
        // of the four divisions, clear of the vertical lines.
        const auto midColumn = juce::Rectangle<int> (plot.getX() + plot.getWidth() / 8, plot.getY(), 1, plot.getHeight());

        EXPECT_EQ (countBlobs (midRow, changed (bare, columns, 20)), 3) << "X 4: three vertical lines";
        EXPECT_EQ (countBlobs (midColumn, changed (bare, columns, 20)), 0) << "Y 0: no horizontal line";
        // At threshold 125 the lines drop out and only grid points are left, searched for over the
        // whole pad.
        EXPECT_EQ (countBlobs (pad->getLocalBounds() * s, changed (bare, columns, 125)), 0) << "no points without rows";

        EXPECT_EQ (countBlobs (midRow, changed (columns, both, 20)), 0) << "the columns stay";
        EXPECT_EQ (countBlobs (midColumn, changed (bare, both, 20)), 1) << "Y 2: one horizontal line";
        // Points sit on the plot's edges too, so 4 by 2 divisions give (4 + 1) x (2 + 1) = 15.
        EXPECT_EQ (countBlobs (pad->getLocalBounds() * s, changed (bare, both, 125)), 15) << "5 x 3 grid points";
    }
}

TEST_P (GesturePadGround, NoCentreTicksOnAPlotUnder224PxWide)
{
    useSkin (GetParam().skin);
    // A 435 px pad has a 400.5 px plot, so the margins take 34.5 px. By the same margins 258 gives
    // a plot of 223.5 px and 262 one of 227.5 px, on either side of the limit.
    for (const auto& [width, ticks] : { std::pair { 258, false }, std::pair { 262, true } })
    {
        SCOPED_TRACE (width);
        makePad (width, 300);
        drawSpeck();
        const auto image = shot();
        const auto area = pad->padArea();
        // The probe is a thirty-second of the width in from the plot's left edge and one row above
        // its middle, so it meets a tick but not the centre line. At 262 px that is column 34; the
        // pixel two to the right is the bare ground to compare with.
        const auto x = static_cast<int> (std::floor (27.0f + area.getWidth() / 32.0f));
        const auto y = static_cast<int> (std::floor (7.5f + area.getHeight() / 2.0f)) - 1;
        EXPECT_EQ (difference (image.getPixelAt (x, y), image.getPixelAt (x + 2, y)) > 60, ticks);
    }
}

INSTANTIATE_TEST_SUITE_P (Skins, GesturePadGround, ::testing::ValuesIn (skinCases), skinCaseName);

//==============================================================================
// The stroke layer

TEST_F (GesturePadPaint, AnUnheardGestureBehindIsDashedAHeardOneSolid)
{
    // Engine 1 is the gesture behind the active engine 0, and engines 2 and 3 are emptied so
    // nothing else is drawn there. The remark below counts the same engine from one.
    controller().setTovrelMode (1, TovrelMode::tovrel);
    for (const auto e : { 2, 3 })
        setGesture (e, {});
    setGesture (1, line ({ 0.05f, 0.6f }, { 0.95f, 0.6f }, 400));
    const auto row = juce::roundToInt (at (0.5f, 0.6f).y);
    const auto ground = shot(); // engine 2 unheard: strength 0.12

    const auto gapsAlong = [&] (const juce::Image& image)
    {
        int gaps = 0;
        // A column is a gap when the line's row looks like the ground 12 px below it. From 0.1 to
        // 0.9 of a 365.5 px plot that is about 292 columns, so more than 50 gaps needs real
        // dashes, while the limit of 3 for a solid line allows for stray pixels.
        for (int x = juce::roundToInt (at (0.1f, 0).x); x < juce::roundToInt (at (0.9f, 0).x); ++x)
            gaps += difference (image.getPixelAt (x, row), image.getPixelAt (x, row + 12)) < 12 ? 1 : 0;
        return gaps;
    };
    EXPECT_GT (gapsAlong (ground), 50) << "dashed at the unheard strength";

    laneReads (0, 1); // now heard: 0.28
    EXPECT_LT (gapsAlong (shot()), 3) << "solid once a lane plays it";
}

TEST_F (GesturePadPaint, AHiddenActiveEngineIsThinWithShowAllOffAndSpeedInkWithItOn)
{
    setGesture (0, line ({ 0.1f, 0.6f }, { 0.9f, 0.6f }, 300));
    const auto& p = Theme::skinPalette;
    const auto probe = juce::Rectangle<int> (juce::roundToInt (at (0.53f, 0.6f).x) - 1, juce::roundToInt (at (0.53f, 0.6f).y) - 4, 3, 8);
    // The ground is read 30 px above the probe, off the line, and later serves as the base for the
    // expected blend.
    const auto ground = shot().getPixelAt (probe.getX(), probe.getY() - 30);

    EXPECT_TRUE (near (strongestInk (shot(), probe, ground), p.engine1, 12)) << "shown: full speed ink";

    // Bit 0 of the mask hides engine 0, which is also the active one.
    controller().setHiddenMask (0x01);
    const auto thin = strongestInk (shot(), probe, ground);
    EXPECT_FALSE (near (thin, p.engine1, 40)) << "hidden: only a faint line";
    // The expected colour is the engine's ink at alpha 41 of 255, about 16 %, laid over the
    // ground. The check before it only rules out the full ink.
    EXPECT_TRUE (near (thin, over (ground, p.engine1.withAlpha ((juce::uint8) 41)), 12));

    // The mask stays set here: Show all overrides it for the drawing without clearing it.
    stateTree().setProperty (ShowAllEngines::propertyID(), true, nullptr);
    EXPECT_TRUE (near (strongestInk (shot(), probe, ground), p.engine1, 12)) << "Show all: speed ink again";
}

//==============================================================================
// Layer caches

TEST_F (GesturePadPaint, EachLayerRendersOnlyWhenWhatItShowsChanges)
{
    setGesture (0, line ({ 0.1f, 0.2f }, { 0.9f, 0.8f }, 200));
    // The first frame renders both layers, so the counts taken next are a baseline and the steps
    // measure what they add.
    shot();
    const auto renders = [this] { return std::pair { pad->getGroundRenders(), pad->getStrokeRenders() }; };
    auto before = renders();

    // One row holds an action and whether it may cost a new render of the ground or of the
    // strokes. The rows run in order on the same pad, so a later one starts from what the earlier
    // ones left.
    struct Step
    {
        const char* name;
        std::function<void()> act;
        bool ground, strokes;
    };
    const Step steps[] = {
        { "a pointer move", [&] { Mouse (*pad).move (at (0.4f, 0.4f)); }, false, false },
        { "a timer tick", [&] { pad->timerCallback(); }, false, false },
        { "an edit", [&] { setGesture (0, line ({ 0.2f, 0.2f }, { 0.8f, 0.8f }, 100)); }, false, true },
        { "a lane setting that shows an engine behind", [&] {
              // Changing the mode may itself cause a render. It is painted and the baseline read
              // again inside the step, so that only the lane change is counted.
              controller().setTovrelMode (2, TovrelMode::tovrel);
              shot();
              before = renders();
              laneReads (1, 2);
          }, false, true },
        { "a grid change", [&] { setGrid (8, 0); }, true, false },
        { "a resize", [&] { pad->setSize (420, 300); }, true, true },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        step.act();
        shot();
        const auto after = renders();
        // The exact difference matters both ways: 0 where 1 is due means a stale layer, and 2
        // would mean that one frame rendered it twice.
        EXPECT_EQ (after.first - before.first, step.ground ? 1 : 0) << "ground";
        EXPECT_EQ (after.second - before.second, step.strokes ? 1 : 0) << "strokes";
        before = after;
    }
}

TEST_F (GesturePadPaint, APageSwitchFadesTheDrawingsFor140MsWhileTheGroundStays)
{
    setGesture (0, line ({ 0.1f, 0.2f }, { 0.9f, 0.8f }, 200));
    setPage (0);
    shot();
    // Counted after the first page has been painted, so any later rise would come from the page
    // switch.
    const auto grounds = pad->getGroundRenders();

    setPage (1);
    shot();
    auto& fade = pad->getPageFade();
    EXPECT_TRUE (fade.isFading());
    EXPECT_LT (fade.incomingOpacity(), 0.05f);

    // The clock is faked in milliseconds and the ticker has to be called by hand. Halfway through
    // the 140 ms, the range 0.3 to 0.7 leaves room for an eased curve.
    now += 70.0;
    fade.getTween().getTicker().timerCallback();
    EXPECT_GT (fade.incomingOpacity(), 0.3f);
    EXPECT_LT (fade.incomingOpacity(), 0.7f);

    // 70 + 71 = 141 ms, just past the end.
    now += 71.0;
    fade.getTween().getTicker().timerCallback();
    EXPECT_FALSE (fade.isFading());
    shot();
    EXPECT_EQ (pad->getGroundRenders(), grounds) << "the ground is not redrawn for a page";
}

//==============================================================================
// The empty card, beads and the live trace

TEST_F (GesturePadPaint, TheEmptyCardShowsAtOnceWhenClearedAndFadesWhenThePenGoesDown)
{
    // The line runs at Y 0.2, well below the centre, so the title's strip holds no stroke in the
    // reference frame.
    setGesture (0, line ({ 0.1f, 0.2f }, { 0.9f, 0.2f }, 200));
    const auto centre = pad->padArea().getCentre().toInt();
    const auto title = juce::Rectangle<int> (centre.x - 40, centre.y - 6, 80, 12);
    const auto drawn = shot();

    controller().clearDrawing (false);
    const auto cleared = shot();
    EXPECT_GT (inkAmount (cleared, title, Theme::skinPalette.scopeTop) - inkAmount (drawn, title, Theme::skinPalette.scopeTop), 2000)
        << "the title shows at once";

    Mouse mouse (*pad);
    // The press starts the fade but the clock stands still, so most of the title's ink has to be
    // there still; the limit is half of the one above.
    mouse.down (at (0.3f, 0.7f));
    const auto pressed = shot();
    EXPECT_GT (inkAmount (pressed, title, Theme::skinPalette.scopeTop), inkAmount (drawn, title, Theme::skinPalette.scopeTop) + 1000)
        << "still there as the fade starts";

    now += 90.0;
    pad->getEmptyFade().getTicker().timerCallback();
    const auto faded = shot();
    // Counts pixels that still differ from the frame without a card. The new stroke starts at
    // (0.3, 0.7), outside the title's strip, so zero means the card has gone completely.
    long change = 0;
    for (int y = title.getY(); y < title.getBottom(); ++y)
        for (int x = title.getX(); x < title.getRight(); ++x)
            change += pixelChange (faded, drawn, x, y) > 24 ? 1 : 0;
    EXPECT_EQ (change, 0) << "gone after 90 ms";
    mouse.up (at (0.3f, 0.7f));
}

TEST_F (GesturePadPaint, BeadsEvery8SamplesOnShortRangesAndNOver16OnLongOnesFor1400Ms)
{
    // Samples 2 px apart along a horizontal line: beads are 16 px apart at step 8. A lone first
    // sample off the band keeps the loop start's marker clear of the beads.
    std::vector<juce::Point<float>> points;
    // The spacing is set in pixels and turned into units by the plot's width: 160 samples 2 px
    // apart span 318 px and fit the 365.5 px plot.
    const auto pw = pad->padArea().getWidth();
    for (int k = 0; k < 160; ++k)
        points.push_back ({ 0.02f + 2.0f * static_cast<float> (k) / pw, 0.5f });
    // The lone sample takes index 0, so the line's samples are 1 to 160 and the ranges below start
    // at 1.
    setGesture (0, gestureOf ({ { { 0.5f, 0.9f } }, points }));
    setDisplayPosition (1.0f); // the engine's dot at the far end, clear of the beads
    const auto before = shot();
    const auto band = juce::Rectangle<int> (0, juce::roundToInt (at (0, 0.5f).y) - 5, pad->getWidth(), 10);
    // A bead covers some 40 px; a lone pixel at the rim of the first, where the ink's end fades
    // into the centre line, is no bead.
    const auto beadsIn = [&] (const juce::Image& image)
    { return countBlobs (band, [&] (int x, int y) { return pixelChange (before, image, x, y) > 60; }, 4); };

    // The end is exclusive. A sixteenth of these 100 samples is 6.25, below the smallest step of
    // 8, so beads fall on 1, 9 and so on up to 97, which makes 13.
    pad->showTimingBeads ({ { 1, 101 } });
    EXPECT_EQ (beadsIn (shot()), 13) << "1, 9, ... 97";

    // 160 / 16 = 10 exceeds 8 and becomes the step: 1, 11 and so on up to 151, which makes 16
    // beads.
    pad->showTimingBeads ({ { 1, 161 } });
    EXPECT_EQ (beadsIn (shot()), 16) << "every 10 samples of 160";

    // Tests both sides of the limit: still there at 1399 ms, gone at exactly 1400. The frame timer
    // has to stop by itself as well, or it would go on ticking with nothing to show.
    now += 1399.0;
    pad->getTimingBeadFrames().timerCallback();
    EXPECT_TRUE (pad->showsTimingBeads());
    now += 1.0;
    pad->getTimingBeadFrames().timerCallback();
    EXPECT_FALSE (pad->showsTimingBeads());
    EXPECT_FALSE (pad->getTimingBeadFrames().isRunning());
    EXPECT_EQ (beadsIn (shot()), 0);
}

TEST_F (GesturePadPaint, TheLiveTraceWidensAtItsEndWhileThePenRests)
{
    Mouse mouse (*pad);
    const auto from = at (0.2f, 0.5f), to = at (0.6f, 0.5f);
    // Sixty moves with 1 ms between them cover 0.4 of the plot, about 146 px, so the pen is fast
    // when the first frame is taken.
    mouse.down (from);
    for (int k = 1; k <= 60; ++k)
    {
        mouse.drag (from + (to - from) * (static_cast<float> (k) / 60.0f));
        advancePen (1.0);
    }
    // Beside the end, outside the pen's dot: ink there means a wider end.
    const auto edge = juce::Rectangle<int> (juce::roundToInt (to.x) - 8, juce::roundToInt (to.y) + 3, 6, 5);
    const auto ground = Theme::skinPalette.scopeTop;
    const auto moving = inkAmount (shot(), edge, ground);

    // Time passes without a move, so only the pen's rest can account for the extra ink.
    advancePen (150.0);
    const auto resting = inkAmount (shot(), edge, ground);
    EXPECT_GT (resting, moving + 100) << moving;
    mouse.up (to);
}

TEST_F (GesturePadPaint, TheHoverReadoutMovesToTheTopLeftWhenThePointerComesNearIt)
{
    drawSpeck();
    const auto area = pad->padArea();
    const auto topLeft = juce::Rectangle<int> (33, 14, 20, 8);
    const auto topRight = juce::Rectangle<int> (static_cast<int> (area.getRight()) - 30, 14, 20, 8);
    // Taken before the pointer enters, so any change in a probe afterwards comes from hovering.
    const auto bare = shot();
    const auto showsAt = [&] (const juce::Image& image, juce::Rectangle<int> r)
    { return countBlobs (r, [&] (int x, int y) { return pixelChange (bare, image, x, y) > 40; }) > 0; };

    Mouse mouse (*pad);
    mouse.move (at (0.3f, 0.3f));
    auto image = shot();
    EXPECT_TRUE (showsAt (image, topRight)) << "normally at the top right";
    EXPECT_FALSE (showsAt (image, topLeft));

    // Twenty px in from the right edge and near the top, where the readout normally stands.
    mouse.move ({ area.getRight() - 20.0f, 20.0f });
    image = shot();
    EXPECT_TRUE (showsAt (image, topLeft)) << "out of the pointer's way";

    mouse.move (at (0.3f, 0.3f));
    EXPECT_TRUE (showsAt (shot(), topRight)) << "and back";

    mouse.exit (at (0.3f, 0.3f));
    image = shot();
    EXPECT_FALSE (showsAt (image, topRight) || showsAt (image, topLeft)) << "gone with the pointer";
}

//==============================================================================
// Playheads, the timer and the loop handles

TEST_F (GesturePadPaint, DotsRideTheirDrawingsAndTheLeadSampleFollowsTheFirst)
{
    // Sample k lies at k / 100 on both axes, so a clock at 0.3 is sample 30 at (0.3, 0.3) and the
    // expected values can be read straight off.
    setGesture (0, line ({ 0.0f, 0.0f }, { 1.0f, 1.0f }, 101));
    controller().setTovrelMode (1, TovrelMode::lfo);
    // A flat wave at 0.25: the dot's Y stays the same and its X shows the phase.
    setWave (1, { { 0.0f, 0.25f }, { 1.0f, 0.25f } });
    shot(); // the pad learns which engines show behind it

    {
        SCOPED_TRACE ("no lane: the engine's own dot at the display clock");
        setDisplayPosition (0.3f);
        const auto dots = pad->laneDots();
        ASSERT_EQ (dots.size(), 1u);
        EXPECT_TRUE (dots[0].lanes.empty());
        EXPECT_EQ (dots[0].point, at (0.3f, 0.3f));
        const auto lead = pad->playheadSample();
        EXPECT_TRUE (lead.present);
        // With no lane playing, the lead sample comes from the display clock and its lane is -1.
        EXPECT_EQ (lead.sample, 30);
        EXPECT_EQ (lead.lane, -1);
    }

    laneReads (0, 0);
    laneReads (1, 1);
    // Painted again so the pad knows the newly read engine before its dots are asked for.
    shot();
    setLanePosition (0, 0.5f);
    setLanePosition (1, 0.75f);
    {
        SCOPED_TRACE ("a gesture lane on its sample, an LFO lane on the wave across the pad");
        const auto dots = pad->laneDots();
        ASSERT_EQ (dots.size(), 2u);
        EXPECT_EQ (dots[0].point, at (0.5f, 0.5f));
        EXPECT_TRUE (dots[1].otherMode);
        EXPECT_NEAR (dots[1].point.x, at (0.75f, 0.25f).x, 0.01f);
        EXPECT_NEAR (dots[1].point.y, at (0.75f, 0.25f).y, 0.01f);
        EXPECT_EQ (pad->playheadSample(), (GesturePad::PlayheadSample { { 0.5f, 0.5f }, 50, 0, true }));
    }

    // An output need not fall on a recorded sample, so the lead point is the output itself and its
    // sample index turns to -1, while the lane is still 0.
    setLaneOutput (0, 0.123f, 0.456f, 0.5f);
    EXPECT_EQ (pad->laneDots()[0].point, at (0.123f, 0.456f)) << "a valid output places the dot exactly";
    EXPECT_EQ (pad->playheadSample(), (GesturePad::PlayheadSample { { 0.123f, 0.456f }, -1, 0, true }));

    // Bit 1 hides engine 1, the LFO one; lane 0's dot on engine 0 is the one that stays.
    controller().setHiddenMask (0x02);
    shot();
    EXPECT_EQ (pad->laneDots().size(), 1u) << "a hidden LFO engine has no dot";

    // A pen on the pad goes before the lanes: the lead point is the pen's, with neither a sample
    // nor a lane.
    liveCursor().penDown = true;
    liveCursor().setPosition (0.7f, 0.1f);
    EXPECT_EQ (pad->playheadSample(), (GesturePad::PlayheadSample { { 0.7f, 0.1f }, -1, -1, true }));
    liveCursor().penDown = false;
}

TEST_F (GesturePadPaint, AxisTrianglesMarkTheLeadSampleAndFollowThePen)
{
    setGesture (0, line ({ 0.0f, 0.0f }, { 1.0f, 1.0f }, 101));

    for (const auto skin : bothSkins)
    {
        useSkin (skin);
        pad->sendLookAndFeelChange();

        for (const auto scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (skinName (skin)) + " at " + juce::String (scale));
            const auto area = pad->padArea();
            // Three px into each triangle from its tip: under the bottom axis at the sample's X,
            // left of the left axis at its Y.
            const auto under = [&] (float u)
            { return juce::Point<float> (area.getX() + u * area.getWidth(), std::floor (area.getBottom()) + 4.0f) * scale; };
            const auto beside = [&] (float v)
            { return juce::Point<float> (area.getX() - 3.5f, area.getBottom() - v * area.getHeight()) * scale; };
            const auto pixel = [] (const juce::Image& image, juce::Point<float> p)
            { return image.getPixelAt (static_cast<int> (std::floor (p.x)), static_cast<int> (std::floor (p.y))); };
            const auto colour = Theme::engineColour (0);

            // With the mark at 0.7, this frame gives the untouched ground at the 0.3 probes, and
            // the next one shows the same pixels under the mark.
            setDisplayPosition (0.7f);
            const auto elsewhere = shot (scale);
            setDisplayPosition (0.3f);
            const auto marked = shot (scale);

            for (const auto& probe : { under (0.3f), beside (0.3f) })
            {
                // The triangle is expected as the engine's colour composited over that very pixel,
                // so the check holds whatever alpha the colour has.
                EXPECT_TRUE (near (pixel (marked, probe), over (pixel (elsewhere, probe), colour), 2));
                EXPECT_GT (difference (pixel (elsewhere, probe), colour), 60) << "no mark where the sample is not";
            }

            // The clock still says 0.3, so the marks can move only because the pen takes over the
            // lead.
            liveCursor().penDown = true;
            liveCursor().setPosition (0.8f, 0.6f);
            const auto pen = shot (scale);
            liveCursor().penDown = false;
            EXPECT_TRUE (near (pixel (pen, under (0.8f)), over (pixel (marked, under (0.8f)), colour), 2)) << "X of the pen";
            EXPECT_TRUE (near (pixel (pen, beside (0.6f)), over (pixel (marked, beside (0.6f)), colour), 2)) << "Y of the pen";
            // There is one mark per axis: at the old place the pixel has to be back to what it was
            // with the mark elsewhere.
            EXPECT_TRUE (near (pixel (pen, under (0.3f)), pixel (elsewhere, under (0.3f)), 2)) << "the sample's mark is gone";
        }
    }
}

TEST_F (GesturePadPaint, TheFirstDotIsOnTopAndADotNotHeardShowsAtAThirdOfItsInk)
{
    // The gesture runs along the bottom, so the dots' trails stay away from them.
    setGesture (0, line ({ 0.0f, 0.05f }, { 1.0f, 0.05f }, 101));
    setGesture (1, line ({ 0.0f, 0.1f }, { 1.0f, 0.1f }, 101));
    const auto area = pad->padArea();
    // Dots on pixel centres, from their screen point to the unit point a lane's output gives.
    const auto unit = [&area] (juce::Point<float> p)
    { return juce::Point<float> ((p.x - area.getX()) / area.getWidth(), (area.getBottom() - p.y) / area.getHeight()); };
    // The output sets where the dot appears, by turning a screen point back into unit values, so a
    // test can place it to the half pixel whatever the gesture is.
    const auto place = [&] (int lane, juce::Point<float> p)
    {
        const auto u = unit (p);
        setLaneOutput (lane, u.x, u.y, 0.5f);
        setLanePosition (lane, 0.5f);
    };
    const auto pixel = [] (const juce::Image& image, juce::Point<float> p)
    { return image.getPixelAt (static_cast<int> (std::floor (p.x)), static_cast<int> (std::floor (p.y))); };

    for (const auto skin : bothSkins)
    {
        useSkin (skin);
        pad->sendLookAndFeelChange();
        SCOPED_TRACE (skinName (skin));
        const auto white = Theme::skinPalette.playhead;

        {
            SCOPED_TRACE ("two dots 4 px apart: each one's ring crosses the other's centre");
            // Cleared at the start because the second part leaves engine 1 switched off, and the
            // loop comes back here for the next skin.
            controller().setAudibility ({});
            laneReads (0, 0);
            laneReads (1, 0);
            const juce::Point<float> first { 200.5f, 150.5f }, second { 204.5f, 150.5f };
            place (0, first);
            place (1, second);
            shot();
            ASSERT_EQ (pad->laneDots().size(), 2u);
            const auto image = shot();
            // Both centres are probed because the overlap decides them: with lane 0's dot painted
            // last its centre stays open, and its ring covers the centre of lane 1's.
            EXPECT_TRUE (near (pixel (image, first), white, 2)) << "the first dot's centre is not covered";
            EXPECT_TRUE (near (pixel (image, second), Theme::engineColour (0), 2)) << "the first dot's ring lies over the second";
        }

        {
            SCOPED_TRACE ("a lane of an engine switched off");
            controller().setTovrelMode (1, TovrelMode::tovrel);
            laneReads (0, 0);
            laneReads (1, 1);
            const juce::Point<float> heard { 120.5f, 120.5f }, unheard { 280.5f, 120.5f };
            place (0, heard);
            place (1, unheard);

            // The ground is taken with lane 1 off but lane 0's dot in place, so the later frames
            // differ from it by the dot under test.
            laneReads (1, 1, false);
            const auto ground = shot();
            laneReads (1, 1);
            controller().setAudibility ({});
            const auto live = shot();
            // 0x02 has bit 1 set, for engine 1, which lane 1 reads. The lane keeps its dot but
            // reports that it is not live.
            controller().setAudibility ({ 0x02, 0 });
            const auto off = shot();
            ASSERT_EQ (pad->laneDots().size(), 2u);
            EXPECT_TRUE (pad->laneDots()[0].live);
            EXPECT_FALSE (pad->laneDots()[1].live);

            // The lane's dot is the scope's playhead dot over the ground, in the lane's colour at
            // full alpha while heard and at 35 % of it while not.
            const auto dotIn = [&] (juce::Colour colour)
            {
                // The expected frame is made by painting the dot onto a copy of the ground, so
                // blending at its soft edges is matched too.
                auto expected = ground.createCopy();
                juce::Graphics g (expected);
                ScopeSurface::paintPlayheadDot (g, unheard, colour);
                return expected;
            };
            const auto colour = Theme::engineColour (1);
            const auto heardDot = dotIn (colour);
            // For an opaque colour this is 255 x 0.35 = 89.25, rounded to alpha 89.
            const auto unheardDot = dotIn (colour.withAlpha (static_cast<juce::uint8> (std::lround (colour.getAlpha() * 0.35f))));
            // The centre and two points 4 px out, to the right and above, so the dot's outer part
            // is compared as well as its middle.
            for (const auto offset : { juce::Point<float> (0.0f, 0.0f), juce::Point<float> (4.0f, 0.0f), juce::Point<float> (0.0f, -4.0f) })
            {
                SCOPED_TRACE (offset.toString());
                EXPECT_TRUE (near (pixel (live, unheard + offset), pixel (heardDot, unheard + offset), 2));
                EXPECT_TRUE (near (pixel (off, unheard + offset), pixel (unheardDot, unheard + offset), 2));
            }
            EXPECT_TRUE (near (pixel (off, heard), pixel (live, heard), 1)) << "the heard lane's dot is unchanged";
        }
    }
}

TEST_F (GesturePadPaint, TheTimerKeepsDirectionsAndEmptiesTrailsNoLongerSeen)
{
    setGesture (0, line ({ 0.0f, 0.0f }, { 1.0f, 1.0f }, 101));
    laneReads (0, 0);
    laneReads (1, 0);
    setLaneOutput (0, 0.5f, 0.5f, 0.5f);
    setLaneOutput (1, 0.2f, 0.2f, 0.2f);

    struct Tick
    {
        float lane1, lane2;
        bool backwards1, backwards2;
    };
    // A small step sets the direction by its sign, and a large one leaves it alone. The first lane
    // goes 0.50 to 0.45, backwards, then jumps to 0.80, which says nothing, and 0.85 turns it
    // forwards; the second lane turns back only at the last tick.
    const Tick ticks[] = {
        { 0.50f, 0.20f, false, false }, // nothing known yet
        { 0.45f, 0.30f, true, false },
        { 0.80f, 0.35f, true, false },  // a jump of 0.35: the flag stays
        { 0.85f, 0.30f, false, true },
    };
    for (const auto& tick : ticks)
    {
        // Positions and outputs are written before the tick, since the timer compares them with
        // what it saw last time.
        setLanePosition (0, tick.lane1);
        setLanePosition (1, tick.lane2);
        setLaneOutput (1, tick.lane2, tick.lane2, tick.lane2);
        pad->timerCallback();
        EXPECT_EQ (pad->isLaneBackwards (0), tick.backwards1) << tick.lane1;
        EXPECT_EQ (pad->isLaneBackwards (1), tick.backwards2) << tick.lane2;
    }
    // One point per tick: the first lane's output never moved during the four ticks, yet its trail
    // has four points.
    EXPECT_EQ (pad->getLaneTrailCount (0), 4);
    EXPECT_EQ (pad->getLaneTrailCount (1), 4);

    // The last argument marks the output as invalid. The first lane's trail gains its fifth point
    // in the same tick, so the lanes are handled separately.
    setLaneOutput (1, 0.3f, 0.3f, 0.3f, false);
    pad->timerCallback();
    EXPECT_EQ (pad->getLaneTrailCount (0), 5);
    EXPECT_EQ (pad->getLaneTrailCount (1), 0) << "an invalid output loses its trail at once";
}

TEST_F (GesturePadPaint, TheCursorTrailFillsWithTheCursorToolAndStaysEmptyWhileRecording)
{
    pad->setTool (GesturePad::Tool::cursor);
    Mouse mouse (*pad);
    mouse.down (at (0.2f, 0.2f));
    // 25 ticks are more than the trail can hold; it stays at 18 points.
    for (int k = 0; k < 25; ++k)
    {
        mouse.drag (at (0.2f + 0.01f * static_cast<float> (k), 0.2f));
        pad->timerCallback();
    }
    EXPECT_EQ (pad->getCursorTrailCount(), 18);
    mouse.up (at (0.5f, 0.2f));
    // The trail goes with the first tick after the release.
    pad->timerCallback();
    EXPECT_EQ (pad->getCursorTrailCount(), 0);

    // The draw tool gets the same kind of press and drag, but the pad is now recording, so the
    // ticks add nothing to the cursor's trail.
    pad->setTool (GesturePad::Tool::draw);
    mouse.down (at (0.2f, 0.2f));
    for (int k = 0; k < 5; ++k)
    {
        mouse.drag (at (0.2f + 0.01f * static_cast<float> (k), 0.3f));
        advancePen (1.0);
        pad->timerCallback();
    }
    EXPECT_TRUE (pad->isRecording());
    EXPECT_EQ (pad->getCursorTrailCount(), 0);
    mouse.up (at (0.3f, 0.3f));
}

TEST_F (GesturePadPaint, LoopEndSpotsSitOnTheGestureWithTheirTagsInsideThePlot)
{
    setGesture (0, line ({ 0.0f, 0.5f }, { 1.0f, 0.5f }, 201));
    const auto setLoop = [this] (float start, float end)
    {
        setPlain (ParamIDs::lane (0, "loopStart"), start);
        setPlain (ParamIDs::lane (0, "loopEnd"), end);
    };

    setLoop (0.0f, 100.0f);
    EXPECT_FALSE (pad->loopEndSpots().has_value()) << "a full window";
    // A start of 0.03 % is closer to zero than the pad tells apart, so it counts as a full window.
    setLoop (0.03f, 100.0f);
    EXPECT_FALSE (pad->loopEndSpots().has_value()) << "as good as full";

    // 50 % of 201 samples is sample 100, at X 0.5 exactly, so the marker's centre can be compared
    // without a tolerance.
    setLoop (0.0f, 50.0f);
    const auto spots = pad->loopEndSpots();
    ASSERT_TRUE (spots.has_value());
    EXPECT_EQ ((*spots)[0].marker.getCentre(), at (0.0f, 0.5f));
    EXPECT_EQ ((*spots)[1].marker.getCentre(), at (0.5f, 0.5f));
    // The start marker is on the plot's left edge, where a tag centred over it would stick out; it
    // is pushed in until its left side meets the plot's.
    EXPECT_EQ ((*spots)[0].tag.getX(), pad->padArea().getX()) << "kept inside on the left";
    EXPECT_LT ((*spots)[1].tag.getBottom(), (*spots)[1].marker.getCentreY()) << "above its end";

    setLoop (40.0f, 100.0f);
    EXPECT_LE (pad->loopEndSpots()->at (1).tag.getRight(), pad->padArea().getRight()) << "kept inside on the right";

    setLoop (0.0f, 50.0f);
    setGesture (0, line ({ 0.5f, 0.5f }, { 0.5f, 0.5f }, 1));
    EXPECT_FALSE (pad->loopEndSpots().has_value()) << "one sample";
    // The second argument is the fraction the loop end has now. One sample gives no length to
    // place a point on, so that value comes back.
    EXPECT_EQ (pad->loopFractionAt (at (0.2f, 0.2f), 0.3), 0.3) << "keeps the fraction";
}

TEST_F (GesturePadPaint, DraggingALoopEndPicksTheCrossingNearestInTime)
{
    // Across the pad and back: the point (0.5, 0.5) is passed at 1/4 and at 3/4 of the gesture.
    std::vector<juce::Point<float>> points;
    for (int k = 0; k <= 400; ++k)
    {
        // The way back retraces the way out: at t = 0.25 and t = 0.75 the path is at X 0.5 and Y
        // 0.6 alike. Both passes are thus equally near the probed point, and distance alone can't
        // choose between them.
        const auto t = static_cast<float> (k) / 400.0f;
        points.push_back ({ t < 0.5f ? 2.0f * t : 2.0f - 2.0f * t, 0.5f + 0.1f * (t < 0.5f ? 1.0f : -1.0f) * std::sin (t * 6.2832f) });
    }
    setGesture (0, gestureOf ({ points }));

    const auto crossing = at (0.5f, 0.5f);
    // The second argument breaks the tie: 0.1 is nearer in time to the first pass and 0.9 to the
    // second, so a dragged end doesn't leap to the other one.
    EXPECT_NEAR (pad->loopFractionAt (crossing, 0.1), 0.25, 0.01);
    EXPECT_NEAR (pad->loopFractionAt (crossing, 0.9), 0.75, 0.01);
}

TEST_F (GesturePadPaint, TheReadingComesFromThePenALaneOrTheGesture)
{
    auto reading = pad->statusReading();
    EXPECT_FALSE (reading.valid) << "an empty gesture no lane plays";
    EXPECT_EQ (reading.kind, 0);

    // Y falls as X rises, so swapped axes would show. Sample 2 of 11 is at (0.2, 0.8), and 0.8 x
    // 127 = 101.6 reads as 102.
    setGesture (0, line ({ 0.0f, 1.0f }, { 1.0f, 0.0f }, 11));
    setDisplayPosition (0.2f);
    reading = pad->statusReading();
    EXPECT_TRUE (reading.valid);
    EXPECT_EQ (reading.x, 25) << "sample 2: 0.2 x 127 = 25.4";
    EXPECT_EQ (reading.y, 102);

    // An enabled lane with an output replaces the gesture's own reading, although the display
    // clock still stands at 0.2. The colour is that of the engine the lane reads.
    laneReads (2, 0);
    setLaneOutput (2, 1.0f, 0.0f, 0.0f);
    reading = pad->statusReading();
    EXPECT_EQ (std::pair (reading.x, reading.y), std::pair (127, 0)) << "the lane's output";
    EXPECT_EQ (reading.colour, Theme::skinPalette.engine1);

    // The pen goes before the lane, which is still playing.
    liveCursor().penDown = true;
    liveCursor().setPosition (0.5f, 0.5f);
    reading = pad->statusReading();
    EXPECT_EQ (std::pair (reading.x, reading.y), std::pair (64, 64)) << "the pen; 63.5 rounds to even";
    liveCursor().penDown = false;
}
} // namespace
