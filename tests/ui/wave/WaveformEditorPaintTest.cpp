/*
 * Paints the waveform editor into images and judges it by single pixels, by differences between
 * two shots and by render counters. Most checks take two shots that differ in one respect, such as
 * tool, hover, wave height or loop, and read the same point in both, so whatever the two share
 * drops out. An image is a fixed copy, so a state change has to come before the shot meant to show
 * it. Much of the work runs through everyLook, which reuses one editor for its passes, so state
 * left by one pass is still there in the next.
 */
#include "params/ParamIDs.h"
#include "ui/canvas/LoopOverlay.h"
#include "ui/style/Theme.h"
#include "ui/wave/WaveEditorFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace UiTest;

// The fixture's editor with a flat wave at 0.5, painted at a display scale in a skin.
class WaveformEditorPaint : public WaveEditorFixture
{
protected:
    WaveformEditorPaint() { load ({ { 0.0f, 0.5f, 0.0f }, { 1.0f, 0.5f, 0.0f } }); }

    // Replaces the whole wave with a level line, so shots taken around two calls differ in where
    // the line and its fill lie and the height at any t is known.
    void flatAt (float v) { load ({ { 0.0f, v, 0.0f }, { 1.0f, v, 0.0f } }); }

    // The palette is read at each call, so a skin has to be set before the shot for its background
    // to lie behind the editor.
    juce::Image shot (float scale = 1.0f) { return paintAtScale (*editor, scale, Theme::skinPalette.background); }

    // The pixel under a point of the wave's plane (t, v), or under a screen point.
    static juce::Colour pixel (const juce::Image& image, float scale, juce::Point<float> screen)
    {
        // Scaling comes first and floor second, to pick the pixel that contains the point: x 10.8
        // at scale 2 is 21.6 and lies in pixel 21, while plain rounding would read its neighbour
        // 22.
        return image.getPixelAt (juce::roundToInt (std::floor (screen.x * scale)), juce::roundToInt (std::floor (screen.y * scale)));
    }
    juce::Colour pixelAt (const juce::Image& image, float scale, float t, float v) { return pixel (image, scale, at (t, v)); }

    // Runs the check in both skins at scale 1 and 2.
    void everyLook (const std::function<void (float)>& check)
    {
        // Scale 2 matters because a line or edge may cover whole pixels at one scale and not at
        // the other.
        for (const auto skin : bothSkins)
            for (const auto scale : { 1.0f, 2.0f })
            {
                // Names the skin and scale in a failure, since the same expectation lines run once
                // per pass.
                SCOPED_TRACE (juce::String (skinName (skin)) + " x" + juce::String (scale));
                // The skin goes in first, so that the editor reacts to the new palette and not to
                // the previous one.
                useSkin (skin);
                editor->lookAndFeelChanged();
                check (scale);
            }
    }

    // Takes percent of the cycle, not 0 to 1: setLoop (25, 75) puts the two markers at t 0.25 and
    // t 0.75. It writes lane 0, whose loop the tests here look at.
    void setLoop (float startPercent, float endPercent)
    {
        setPlain (ParamIDs::lane (0, "loopStart"), startPercent);
        setPlain (ParamIDs::lane (0, "loopEnd"), endPercent);
    }

    // The lane is enabled and tied to tovrel 0 in both cases, so a call with false still leaves an
    // enabled lane and differs from true in polarity alone.
    void bipolarLane (bool on)
    {
        setPlain (ParamIDs::lane (0, "enable"), 1.0f);
        setPlain (ParamIDs::lane (0, "tovrel"), 0.0f);
        setPlain (ParamIDs::lane (0, "polarity"), on ? 1.0f : 0.0f);
    }

    // Writes the wave of an engine that need not be the active one. Engines count from zero, so 2
    // is the third.
    void setWaveOf (int engine, std::vector<Breakpoint> wave)
    {
        // setWavePoints takes no engine and works on the active one. The target is therefore made
        // active for the edit, and the earlier choice is put back afterwards so the editor still
        // shows the wave it showed before.
        const auto active = controller().getActiveIndex();
        controller().setActiveTovrel (engine);
        controller().setTovrelMode (engine, TovrelMode::lfo);
        controller().setWavePoints (std::move (wave), "Load");
        controller().setActiveTovrel (active);
        // Comes last, so the editor picks up the restored active engine together with the new
        // wave.
        editor->syncFromController();
    }
};

//==============================================================================
// The Step tool's columns

TEST_F (WaveformEditorPaint, SixteenStepColumnsShadeEveryOtherOne)
{
    everyLook ([this] (float scale)
    {
        // A count of its own keeps the columns at 16 whatever the wave grid is.
        editor->stepColumnCount = 16;
        editor->setTool (Tool::pencil);
        // The pencil shows no step columns, so its shot is the unshaded reference.
        const auto plain = shot (scale);
        editor->setTool (Tool::step);
        const auto zebra = shot (scale);

        int shaded = 0;
        for (int c = 0; c < 16; ++c)
        {
            // Samples the middle of each column, away from its borders: column 3 gives 3.5 / 16 =
            // 0.21875. The height 0.85 is well above the flat wave at 0.5, so neither line nor
            // fill gets in the way.
            const auto p = at ((static_cast<float> (c) + 0.5f) / 16.0f, 0.85f);
            const auto changed = difference (pixel (plain, scale, p), pixel (zebra, scale, p)) > 0;
            // Columns count from zero, so the shaded ones are 1, 3, 5 and so on up to 15.
            EXPECT_EQ (changed, c % 2 == 1) << c;
            shaded += changed ? 1 : 0;
        }
        EXPECT_EQ (shaded, 8);
    });
}

TEST_F (WaveformEditorPaint, TheHoveredStepColumnIsTintedWithABarAtItsLevel)
{
    everyLook ([this] (float scale)
    {
        editor->setTool (Tool::step);
        editor->stepColumnCount = 16;
        const auto column = [] (int c) { return (static_cast<float> (c) + 0.5f) / 16.0f; };
        // The previous pass ended with the pointer over column 5. Without this exit the reference
        // shot could already hold the tint.
        Mouse (*editor).exit();
        const auto before = shot (scale);
        Mouse (*editor).move (at (column (5), 0.3f));
        const auto hovered = shot (scale);
        const auto c = Theme::engineColour (0);

        // Above both the wave at 0.5 and the bar at 0.3, so only the column's tint can change this
        // pixel.
        const auto inColumn = at (column (5), 0.8f);
        // The expected colour is blended over the pixel from the earlier shot, which makes the
        // check independent of skin and stripes. 0x1A is 26 of 255, about a tenth. The cast
        // selects the integer overload of withAlpha; a float there would mean 0 to 1.
        EXPECT_TRUE (near (pixel (hovered, scale, inColumn), over (pixel (before, scale, inColumn), c.withAlpha ((juce::uint8) 0x1A)), 2));
        EXPECT_EQ (pixel (hovered, scale, at (column (7), 0.8f)), pixel (before, scale, at (column (7), 0.8f))) << "others stay";
        // Half a unit up from the level, since y grows downwards, so the sample falls inside the
        // bar and not on its lower edge.
        EXPECT_TRUE (near (pixel (hovered, scale, at (column (5), 0.3f).translated (0.0f, -0.5f)), c, 2)) << "the level bar";
    });
}

//==============================================================================
// The waves

TEST_F (WaveformEditorPaint, AHiddenActiveWaveIsAFaintLineWithoutFill)
{
    everyLook ([this] (float scale)
    {
        const auto c = Theme::engineColour (0);
        for (const bool hidden : { false, true })
        {
            SCOPED_TRACE (hidden ? "hidden" : "shown");
            // Bit 0 of the mask stands for engine 0, the active one here.
            controller().setHiddenMask (hidden ? 1 : 0);
            // The two heights are chosen around the sample at 0.4: a wave at 0.1 leaves it bare,
            // while a wave at 0.8 has it under the curve. The low shot thus serves as the empty
            // background for the high one.
            flatAt (0.1f);
            const auto low = shot (scale);
            flatAt (0.8f);
            const auto high = shot (scale);

            const auto underHigh = difference (pixelAt (high, scale, 0.5f, 0.4f), pixelAt (low, scale, 0.5f, 0.4f));
            if (hidden)
            {
                EXPECT_LE (underHigh, 1) << "no fill";
                // The line is compared with a blend over the low shot, where nothing is drawn at
                // 0.8. 0x29 is 41 of 255, about 16 percent of the engine colour.
                EXPECT_TRUE (near (pixelAt (high, scale, 0.5f, 0.8f), over (pixelAt (low, scale, 0.5f, 0.8f), c.withAlpha ((juce::uint8) 0x29)), 3));
                // Three units above the line is outside its own thickness but would still be lit
                // by a glow.
                EXPECT_LE (difference (pixel (high, scale, at (0.5f, 0.8f).translated (0.0f, -3.0f)),
                                       pixel (low, scale, at (0.5f, 0.8f).translated (0.0f, -3.0f))), 1)
                    << "no glow";
            }
            else
            {
                EXPECT_GT (underHigh, 10) << "filled";
                EXPECT_TRUE (near (pixelAt (high, scale, 0.5f, 0.8f), c, 3)) << "the full line";
            }
        }
        // The loop ends with the wave hidden, so the mask is cleared for whatever runs next.
        controller().setHiddenMask (0);
    });
}

TEST_F (WaveformEditorPaint, ABipolarFillFadesTowardsTheCentreFromBothSides)
{
    everyLook ([this] (float scale)
    {
        // How far one point at t 0.6 differs from a reference shot. A large value means fill at
        // that height, and a value near 0 means none.
        const auto tint = [&] (const juce::Image& filled, const juce::Image& plain, float v)
        { return difference (pixelAt (filled, scale, 0.6f, v), pixelAt (plain, scale, 0.6f, v)); };

        bipolarLane (true);
        // A bipolar fill spans the gap between curve and centre line. With the curve on the centre
        // that gap is empty, which makes this the unfilled reference.
        flatAt (0.5f);
        const auto centred = shot (scale);
        flatAt (0.05f);
        const auto below = shot (scale);
        // With the curve at 0.05 the fill reaches from there to 0.5, so 0.1 lies near its strong
        // end and 0.42 near its faint one. The margin of 5 rules out a fill of even strength.
        EXPECT_GT (tint (below, centred, 0.1f), tint (below, centred, 0.42f) + 5) << "strong at the bottom, faint at the centre";
        EXPECT_LE (tint (below, centred, 0.7f), 1) << "nothing above the centre line";

        flatAt (0.95f);
        const auto above = shot (scale);
        // The same two distances mirrored about the centre: 0.9 for 0.1 and 0.58 for 0.42.
        EXPECT_GT (tint (above, centred, 0.9f), tint (above, centred, 0.58f) + 5);
        EXPECT_LE (tint (above, centred, 0.3f), 1) << "nothing below the centre line";

        // Polarity also changes what is drawn behind the curve, so the bipolar reference no longer
        // fits and a new one is taken at 0.
        bipolarLane (false);
        flatAt (0.0f);
        const auto unipolarPlain = shot (scale);
        flatAt (0.05f);
        // At 0.3 the point is above the curve but below the centre, so a fill still drawn towards
        // the centre would tint it.
        EXPECT_LE (tint (shot (scale), unipolarPlain, 0.3f), 1) << "unipolar: only under the curve";
    });
}

// Removes another engine's wave once at rest and once in the middle of a stroke. If the removal
// changes pixels, that wave was being drawn.
TEST_F (WaveformEditorPaint, OtherWavesVanishDuringAPencilStroke)
{
    editor->setTool (Tool::pencil);
    // A band 80 wide and 7 high, reaching 3 pixels above and below the other wave's line at 0.9.
    // The active wave at 0.5 and the stroke at 0.3 both stay clear of it.
    const juce::Rectangle<int> strip { juce::roundToInt (at (0.5f, 0.9f).x), juce::roundToInt (at (0.5f, 0.9f).y) - 3, 80, 7 };
    // Counts the pixels of the strip that changed by more than 4, so slight rounding in the
    // blending is not taken for a line.
    const auto inkBetween = [&strip] (const juce::Image& a, const juce::Image& b)
    {
        int changed = 0;
        for (int y = strip.getY(); y < strip.getBottom(); ++y)
            for (int x = strip.getX(); x < strip.getRight(); ++x)
                changed += pixelChange (a, b, x, y) > 4 ? 1 : 0;
        return changed;
    };

    // The image without the other wave, needed first to prove that the strip does catch it.
    // Otherwise the zero at the end would mean nothing.
    setWaveOf (2, {});
    const auto without = shot();
    setWaveOf (2, { { 0.0f, 0.9f, 0.0f }, { 1.0f, 0.9f, 0.0f } });
    const auto with = shot();
    EXPECT_GT (inkBetween (with, without), 10) << "engine 3's wave shows at rest";

    Mouse mouse (*editor);
    mouse.down (at (0.1f, 0.3f));
    mouse.drag (at (0.15f, 0.3f));
    const auto stroking = shot();
    // The wave is taken away while the button is still down, so both stroke images show the same
    // pen and differ at most in the other wave.
    setWaveOf (2, {});
    const auto strokingWithout = shot();
    mouse.up (at (0.15f, 0.3f));
    EXPECT_EQ (inkBetween (stroking, strokingWithout), 0) << "gone while the pen draws";
}

//==============================================================================
// The selection

TEST_F (WaveformEditorPaint, AnIdleSelectionShowsItsHandlesAndKnobWhichADragHides)
{
    everyLook ([this] (float scale)
    {
        // Loaded anew for each pass, because the drag at the end of the check moves the selected
        // points.
        load ({ { 0.0f, 0.2f, 0.0f }, { 0.25f, 0.8f, 0.0f }, { 0.5f, 0.4f, 0.0f }, { 0.75f, 0.6f, 0.0f }, { 1.0f, 0.2f, 0.0f } });
        editor->setTool (Tool::select);
        // Selects the three inner points by index, so the box runs from t 0.25 to 0.75 and from
        // 0.4 to 0.8 in height.
        editor->syncSelecting ({ 1, 2, 3 });
        const auto& tool = editor->selectTool;
        const auto box = tool.selectionBox (editor->getPoints(), editor->plotArea());
        // Fetched inside the check because the accent changes with the skin.
        const auto ink = Theme::skinPalette.accent;

        const auto idle = shot (scale);
        for (const auto& h : { WaveSelectTool::Handle { -1, -1 }, { 0, 1 }, { 1, 0 } })
            EXPECT_TRUE (near (pixel (idle, scale, WaveSelectTool::handlePoint (box, h)), ink, 2)) << h.dx << " " << h.dy;
        const auto knob = WaveSelectTool::knobOf (box, editor->plotArea());
        // The sample is moved off the knob's centre to land on its ring. The tolerance of 40 is
        // wider than the 2 used for handles, since a thin curved line blends with what is behind
        // it.
        EXPECT_TRUE (near (pixel (idle, scale, knob.translated (3.75f, 0.0f)), ink, 40)) << "the knob's ring";

        Mouse mouse (*editor);
        // Pressing inside the box but 20 units off its centre starts a move of the selection. One
        // unit of travel is enough to open the drag and leaves the picture almost as it was.
        mouse.down (box.getCentre().translated (20.0f, 0.0f));
        mouse.drag (box.getCentre().translated (20.0f, 1.0f));
        const auto dragging = shot (scale);
        // The box is worked out again from the moved points, so the test looks where a handle
        // would be now and not where it was at the press.
        EXPECT_FALSE (near (pixel (dragging, scale, WaveSelectTool::handlePoint (tool.selectionBox (editor->getPoints(), editor->plotArea()), { -1, -1 })), ink, 40))
            << "no handles while dragging";
        mouse.up (box.getCentre().translated (20.0f, 1.0f));
    });
}

//==============================================================================
// The loop window

TEST_F (WaveformEditorPaint, AWholeCycleLoopHasNoShadeOrTagsUnlessAnEndIsHovered)
{
    everyLook ([this] (float scale)
    {
        const auto c = Theme::engineColour (0);
        const auto plot = editor->plotArea();
        // Rounds to a whole unit and adds a half, which is the middle of the marker's one-unit
        // column. x25 and x75 follow the same rule.
        const auto startX = std::round (plot.getX()) + 0.5f;
        // The image area where a tag with this text would lie. With a text 14 wide, dx is (14 + 6)
        // / 2 + 6 = 16, so the tag is placed 16 to the right of a start marker or to the left of
        // an end marker. The result is scaled to image pixels and grown to whole ones.
        const auto tagArea = [&] (const juce::String& text, float x, bool right)
        {
            const auto dx = (juce::GlyphArrangement::getStringWidth (Theme::monoAtPoint (8.0f, false), text) + 6.0f) / 2.0f + 6.0f;
            const auto r = LoopOverlay::tagBounds (x + (right ? dx : -dx), 8.0f, text, plot) * scale;
            return r.getSmallestIntegerContainer();
        };

        setLoop (0.0f, 100.0f);
        // Drops any hover first, because a hovered end shows its tag even on a full loop.
        Mouse (*editor).exit();
        const auto full = shot (scale);
        EXPECT_EQ (countNear (full, tagArea ("0%", startX, true), c, 40), 0) << "no tag";

        Mouse (*editor).move ({ startX, 12.0f });
        // Stops here if the start is not hovered, so that a missed hover is not mistaken for a
        // missing tag.
        ASSERT_EQ (editor->getLoopHandles().hovered, 0);
        EXPECT_GT (countNear (shot (scale), tagArea ("0%", startX, true), c, 40), 10) << "the hovered end shows its tag";
        // The pointer leaves before the next shot, so the tags seen there come from the narrowed
        // window and not from hovering.
        Mouse (*editor).exit();

        setLoop (25.0f, 75.0f);
        const auto window = shot (scale);
        // 0x8C is 140 of 255, so a little over half of what lies outside the loop is covered by
        // the background colour.
        const auto shade = Theme::skinPalette.background.withAlpha ((juce::uint8) 0x8C);
        for (const auto t : { 0.1f, 0.9f })
            EXPECT_TRUE (near (pixelAt (window, scale, t, 0.8f), over (pixelAt (full, scale, t, 0.8f), shade), 2)) << "outside: shaded " << t;
        // The full-loop shot is the reference for both sides: t 0.1 and 0.9 must be darkened from
        // it, and t 0.5 must match it.
        EXPECT_LE (difference (pixelAt (full, scale, 0.5f, 0.8f), pixelAt (window, scale, 0.5f, 0.8f)), 1) << "inside: clear";

        // Open tags write their text in the engine colour lightened by a sixth.
        const auto textInk = LoopOverlay::lightenedBySixth (c);
        const auto x25 = std::round (plot.getX() + 0.25f * plot.getWidth()) + 0.5f;
        const auto x75 = std::round (plot.getX() + 0.75f * plot.getWidth()) + 0.5f;
        // Text covers few pixels fully, so one near match within 60 is enough here.
        EXPECT_GT (countNear (window, tagArea ("25%", x25, true), textInk, 60), 0) << "25% right of the start";
        EXPECT_GT (countNear (window, tagArea ("75%", x75, false), textInk, 60), 0) << "75% left of the end";
        EXPECT_LT (tagArea ("25%", x25, true).getX(), tagArea ("75%", x75, false).getX());
        // Back to the whole cycle, so no window is left over for the next pass.
        setLoop (0.0f, 100.0f);
    });
}

//==============================================================================
// Lane dots and the readout

TEST_F (WaveformEditorPaint, TheReadoutNearTheTopRightFlipsBelowAndLeftAndStaysInThePlot)
{
    everyLook ([this] (float scale)
    {
        // The lane must be enabled and tied to the shown engine for its dot to be the one tested.
        // Position and output at 0.98 put that dot close to the top right corner, where a readout
        // above and to the right would not fit.
        setPlain (ParamIDs::lane (0, "enable"), 1.0f);
        setPlain (ParamIDs::lane (0, "tovrel"), 0.0f);
        setLanePosition (0, 0.98f);
        setLaneOutput (0, 0.98f, 0.98f, 0.98f, true);
        editor->setTool (Tool::points);
        const auto dots = editor->laneDots();
        ASSERT_FALSE (dots.empty());
        const auto dot = dots.front().point;
        // Confirms that the dot's height comes from the lane's output; the flat wave itself lies
        // at 0.5.
        ASSERT_NEAR (dot.y, at (0.0f, 0.98f).y, 0.5f);

        const auto withReadout = shot (scale);
        // A press on a point opens a Points drag, during which no readout shows.
        Mouse mouse (*editor);
        // The pressed point is the wave's first, at the far left, so what the press itself changes
        // stays far from the dot.
        mouse.down (at (0.0f, 0.5f));
        const auto withoutReadout = shot (scale);
        mouse.up (at (0.0f, 0.5f));

        juce::Rectangle<int> changed;
        const auto plot = (editor->plotArea() * scale).getSmallestIntegerContainer();
        // The search covers 60 units to each side of the dot and 30 above and below. Changes
        // elsewhere, such as those at the pressed point, are not counted as readout.
        const auto nearDot = (juce::Rectangle<float> (120.0f, 60.0f).withCentre (dot) * scale).getSmallestIntegerContainer();
        // Grows one rectangle around the changed pixels. The search area can stick out past the
        // image near the corner, so each coordinate is tested before it is read.
        for (int y = nearDot.getY(); y < nearDot.getBottom(); ++y)
            for (int x = nearDot.getX(); x < nearDot.getRight(); ++x)
                if (x >= 0 && y >= 0 && x < withReadout.getWidth() && y < withReadout.getHeight()
                    && pixelChange (withReadout, withoutReadout, x, y) > 20)
                    changed = changed.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : changed.getUnion ({ x, y, 1, 1 });

        // The bounds checks below mean nothing for an empty rectangle, so the test ends here if no
        // readout was found.
        ASSERT_FALSE (changed.isEmpty()) << "a readout shows beside the dot";
        EXPECT_TRUE (plot.contains (changed)) << "inside the plot";
        EXPECT_LE (changed.getRight(), juce::roundToInt (dot.x * scale)) << "flipped left of the dot";
        EXPECT_GE (changed.getY(), juce::roundToInt (dot.y * scale)) << "flipped below the dot";
    });
}

//==============================================================================
// Layer caches

TEST_F (WaveformEditorPaint, EachLayerRendersOnlyWhenWhatItShowsChanges)
{
    setTempo (120.0, 4.0);
    setPlain (ParamIDs::timing, 1.0f);
    // The first paint fills the caches, so the counters below start from a settled state.
    shot();
    const auto renders = [this]
    { return std::array<int, 3> { editor->getGroundRenders(), editor->getBehindRenders(), editor->getCurveRenders() }; };
    auto before = renders();

    // One change and, for each of the three layers, whether the next paint must render it again.
    struct Step
    {
        const char* name;
        std::function<void()> act;
        bool ground, behind, curve;
    };
    // The steps build on each other and their order matters: loop length and time signature are
    // tried while sync is on, before the step that turns it off. The first three must leave every
    // layer cached.
    const Step steps[] = {
        { "a tempo change", [&] { setTempo (97.0, 4.0); }, false, false, false },
        { "a timer tick", [&] { editor->timerCallback(); }, false, false, false },
        { "a pointer move", [&] { Mouse (*editor).move (at (0.4f, 0.4f)); }, false, false, false },
        { "a loop length", [&] { setPlain (ParamIDs::loopLength, 14.0f); }, true, false, false },
        { "a time signature", [&] { setTempo (97.0, 3.0); }, true, false, false },
        { "sync off", [&] { setPlain (ParamIDs::timing, 0.0f); }, true, false, false },
        { "a wave edit", [&] { flatAt (0.7f); }, false, true, true },
        { "a bipolar guide", [&] { bipolarLane (true); }, true, false, true },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        step.act();
        // The counters are read after a paint, since a change alone need not render anything until
        // then.
        shot();
        const auto after = renders();
        // An exact count, so both a missed and a doubled render fail.
        EXPECT_EQ (after[0] - before[0], step.ground ? 1 : 0) << "ground";
        EXPECT_EQ (after[1] - before[1], step.behind ? 1 : 0) << "behind";
        EXPECT_EQ (after[2] - before[2], step.curve ? 1 : 0) << "curves";
        // Moves the baseline on, so each step is charged with its own renders alone.
        before = after;
    }

    controller().setWaveGridX (8);
    shot();
    EXPECT_EQ (renders()[0] - before[0], 1) << "a grid change redraws the ground";
}

TEST_F (WaveformEditorPaint, APageSwitchFadesTheDrawingsFor140MsWhileGroundAndOverlaysStay)
{
    editor->setTool (Tool::points);
    setPage (0);
    // The picture before the switch, which the fading image is compared with and the finished one
    // must match at the fill.
    const auto steady = shot();
    const auto grounds = editor->getGroundRenders();

    setPage (1);
    shot();
    auto& fade = editor->getPageFade();
    ASSERT_TRUE (fade.isFading());
    // The fixture's clock is moved by hand and the ticker is called directly, so the fade advances
    // without real waiting. At 70 of 140 ms it is halfway.
    now += 70.0;
    fade.getTween().getTicker().timerCallback();
    const auto midway = shot();

    // With the wave at 0.5, the point at 0.3 lies in the fill and 0.9 lies on bare ground, while t
    // 1.0 at 0.5 is the last point's handle.
    EXPECT_GT (difference (pixelAt (midway, 1.0f, 0.5f, 0.3f), pixelAt (steady, 1.0f, 0.5f, 0.3f)), 0) << "the fill fades";
    EXPECT_EQ (pixelAt (midway, 1.0f, 0.5f, 0.9f), pixelAt (steady, 1.0f, 0.5f, 0.9f)) << "the ground stays";
    EXPECT_EQ (pixelAt (midway, 1.0f, 1.0f, 0.5f), pixelAt (steady, 1.0f, 1.0f, 0.5f)) << "the handles stay";

    // 70 + 71 makes 141 ms, just past the end of the fade.
    now += 71.0;
    fade.getTween().getTicker().timerCallback();
    EXPECT_FALSE (fade.isFading());
    const auto after = shot();
    EXPECT_EQ (pixelAt (after, 1.0f, 0.5f, 0.3f), pixelAt (steady, 1.0f, 0.5f, 0.3f));
    EXPECT_EQ (editor->getGroundRenders(), grounds) << "the ground is not redrawn for a page";
}

//==============================================================================
TEST_F (WaveformEditorPaint, SnapshotForLookingAt)
{
    // Writes pictures for a person to look at and checks nothing. It runs when the variable names
    // a folder, which should be an absolute path as juce::File expects, and is skipped otherwise.
    const auto folder = juce::SystemStats::getEnvironmentVariable ("TOVREL_WAVE_SNAPSHOT", {});
    if (folder.isEmpty())
        GTEST_SKIP();

    // Curved segments, a second engine's wave, a narrowed loop and a lane dot together put many of
    // the editor's elements into one picture.
    load ({ { 0.0f, 0.2f, 0.0f }, { 0.2f, 0.8f, 0.5f }, { 0.45f, 0.4f, -0.4f }, { 0.7f, 0.9f, 0.0f }, { 1.0f, 0.2f, 0.0f } });
    setWaveOf (2, { { 0.0f, 0.7f, 0.0f }, { 0.5f, 0.2f, 0.3f }, { 1.0f, 0.7f, 0.0f } });
    setLoop (10.0f, 80.0f);
    setPlain (ParamIDs::lane (0, "enable"), 1.0f);
    setPlain (ParamIDs::lane (0, "tovrel"), 0.0f);
    setLanePosition (0, 0.6f);
    for (const auto skin : bothSkins)
    {
        useSkin (skin);
        editor->lookAndFeelChanged();
        editor->syncSelecting ({ 1, 2 });
        const auto image = paintAtScale (*editor, 2.0f, Theme::skinPalette.background);
        juce::PNGImageFormat png;
        juce::FileOutputStream out (juce::File (folder).getChildFile (juce::String ("wave-") + skinName (skin) + ".png"));
        // A JUCE file stream opens an existing file at its end. Going to the start and cutting the
        // old content keeps a second run from appending to the earlier picture.
        out.setPosition (0);
        out.truncate();
        png.writeImageToStream (image, out);
    }
}
} // namespace
