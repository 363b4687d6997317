/*
 * Checks what the gesture pad draws on top of a gesture by painting it into images and reading the
 * pixels. The fixture owns the pad and writes gestures, loop windows and tool state straight into
 * it or its controller. A test sets a state, takes a frame with shot(), changes one thing, takes
 * another and counts or measures the difference. Probes are placed through valueToScreen, so they
 * follow the plot's size. Order matters: a new gesture resets the selection, so a selection has to
 * be made after it.
 */
#include "model/GestureMirror.h"
#include "params/ParamIDs.h"
#include "ui/canvas/LoopOverlay.h"
#include "ui/pad/GesturePad.h"
#include "ui/style/Theme.h"
#include "ui/support/FakeServicesFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

namespace
{
using namespace UiTest;
using Tool = GesturePad::Tool;

// The tool overlays as pixels: a 435 x 223 pad (plot 400.5 x 200.5) with no lane playing, probed
// against the same pad without the overlay.
class GesturePadOverlay : public FakeServicesFixture
{
protected:
    GesturePadOverlay()
    {
        drawOnEmptyTovrel();
        for (int k = 0; k < 4; ++k)
            setPlain (ParamIDs::lane (k, "enable"), 0.0f);
        pad = std::make_unique<GesturePad> (services());
        pad->setBounds (0, 0, 435, 223);
    }

    // The pad was built from the base fixture's services, so it is released here, while that base
    // is still whole.
    ~GesturePadOverlay() override { pad.reset(); }

    // Takes unit coordinates with V growing upwards, while the pixels it returns grow downwards: a
    // larger v gives a smaller y.
    juce::Point<float> at (float u, float v) const { return pad->valueToScreen ({ u, v }); }

    // Edits a copy of the whole drawing state and restores it, then makes engine 0 the active one.
    // The selection is reset last because it holds sample indices, which would point into the
    // previous gesture.
    void setGesture (GestureData gesture)
    {
        auto state = controller().getDrawingState();
        state.drawings[0].gesture = std::move (gesture);
        controller().restoreState (std::move (state));
        controller().setActiveTovrel (0);
        pad->resetSelection();
    }

    // Spreads n samples evenly with both ends included: n = 3 from X 0.8 to 0.82 gives 0.80, 0.81
    // and 0.82. Needs n of at least 2, since the step divides by n - 1. The first sample alone
    // starts a stroke.
    static GestureData line (juce::Point<float> a, juce::Point<float> b, int n)
    {
        GestureData g;
        for (int k = 0; k < n; ++k)
            g.append (a.x + (b.x - a.x) * static_cast<float> (k) / static_cast<float> (n - 1),
                      a.y + (b.y - a.y) * static_cast<float> (k) / static_cast<float> (n - 1), k == 0);
        return g;
    }

    // Takes percent from 0 to 100, not the 0 to 1 fractions used for sample positions.
    void setLoop (float startPercent, float endPercent)
    {
        setPlain (ParamIDs::lane (0, "loopStart"), startPercent);
        setPlain (ParamIDs::lane (0, "loopEnd"), endPercent);
    }

    juce::Image shot() { return paintOf (*pad, Theme::skinPalette.background); }

    // Pixels of `area` that differ by more than `threshold` between two shots.
    static std::function<bool (int, int)> changed (const juce::Image& a, const juce::Image& b, int threshold = 60)
    {
        // The images are captured by value so the predicate can outlive the caller's handles; a
        // juce::Image copy shares its pixels, so this costs little.
        return [a, b, threshold] (int x, int y)
        { return pixelChange (a, b, x, y) > threshold; };
    }

    // Truncating picks the pixel that contains the point: x 100.7 lies in column 100.
    static juce::Point<int> pixel (juce::Point<float> p) { return { static_cast<int> (p.x), static_cast<int> (p.y) }; }

    std::unique_ptr<GesturePad> pad;
};

TEST_F (GesturePadOverlay, EveryScatteredSelectedSampleWearsOneSmallDot)
{
    // Lone samples, each its own stroke; the first and last span the selection box, so its handles
    // and the loop markers sit on the box's corners, away from the probe.
    const juce::Point<float> points[] { { 0.15f, 0.15f }, { 0.35f, 0.6f }, { 0.5f, 0.35f }, { 0.65f, 0.7f }, { 0.45f, 0.5f }, { 0.85f, 0.85f } };
    GestureData g;
    for (const auto p : points)
        g.append (p.x, p.y, true);
    // Six strokes of one sample have no line between them, so nothing but the dots can change once
    // they are selected.
    setGesture (g);

    const auto plain = shot();
    pad->selectTool.selected = { 0, 1, 2, 3, 4, 5 };
    const auto marked = shot();

    // V 0.85 is the upper edge on screen, hence its place as the rectangle's top. Taking 14 px off
    // the sides drops the two corner samples with their handles, which leaves four of the six dots
    // to count.
    const auto inside = juce::Rectangle<float>::leftTopRightBottom (at (0.15f, 0.85f).x, at (0.15f, 0.85f).y, at (0.85f, 0.15f).x,
                                                                    at (0.85f, 0.15f).y)
                            .reduced (14.0f)
                            .toNearestInt();
    EXPECT_EQ (countBlobs (inside, changed (plain, marked)), 4);

    // Indices 0 and 5 are the corner samples and are skipped. The scan covers 17 pixels along the
    // dot's middle row, and 4 to 7 hits leave room for the soft rim of a 6 px dot.
    for (int k = 1; k <= 4; ++k)
    {
        const auto c = pixel (at (points[k].x, points[k].y));
        auto across = 0;
        for (int dx = -8; dx <= 8; ++dx)
            across += changed (plain, marked) (c.x + dx, c.y) ? 1 : 0;
        EXPECT_GE (across, 4) << k;
        EXPECT_LE (across, 7) << k << ": a 6 px dot";
    }
}

TEST_F (GesturePadOverlay, TheMirrorGuidesCrossThePlotsMiddleOnTheMirroredAxes)
{
    // The tiny line sits at the upper right, outside both probe strips.
    setGesture (line ({ 0.8f, 0.9f }, { 0.82f, 0.9f }, 3));
    const auto off = shot();
    const auto area = pad->padArea();
    // The strips cover 30 % of a side and end short of the middle: the row starts 10 px in and is
    // 0.3 x 400.5 = 120 px long, so it stops near 130 while the vertical guide stands at 200.
    // Neither strip can therefore pick up the other axis's guide.
    const auto column = juce::Rectangle<float> (area.getCentreX() - 1.5f, area.getY() + 10.0f, 3.0f, area.getHeight() * 0.3f).toNearestInt();
    const auto row = juce::Rectangle<float> (area.getX() + 10.0f, area.getCentreY() - 1.5f, area.getWidth() * 0.3f, 3.0f).toNearestInt();

    struct Row
    {
        const char* axis;
        bool vertical, horizontal;
    };
    const Row rows[] { { "Off", false, false }, { "Left/Right", true, false }, { "Top/Bottom", false, true }, { "Both", true, true } };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.axis);
        stateTree().setProperty (GestureMirror::propertyID(), r.axis, nullptr);
        const auto guides = shot();
        // A dashed guide breaks into many blobs while a solid one would be a single blob, so
        // asking for more than 5 proves the dashes as well as the guide.
        const auto dashes = [&] (juce::Rectangle<int> strip)
        { return countBlobs (strip, changed (off, guides, 40)); };
        EXPECT_EQ (dashes (column) > 5, r.vertical) << dashes (column);
        EXPECT_EQ (dashes (row) > 5, r.horizontal) << dashes (row);
    }
}

TEST_F (GesturePadOverlay, AFullLoopShowsBothMarkersWithoutTagsOrFading)
{
    setGesture (line ({ 0.1f, 0.5f }, { 0.9f, 0.5f }, 400));
    setDisplayPosition (0.75f); // the engine's own playhead at x 0.7, clear of the probes
    const auto colour = Theme::engineColour (0);
    const auto plot = pad->padArea();

    setLoop (0.0f, 100.0f);
    const auto full = shot();
    const auto start = at (0.1f, 0.5f), end = at (0.9f, 0.5f);
    // The disc's middle shows the scope's background colour because it is open, while the square's
    // middle is the engine's colour; reading one centre pixel tells the two markers apart.
    EXPECT_TRUE (near (full.getPixelAt (pixel (start).x, pixel (start).y), Theme::skinPalette.scopeTop, 3)) << "the open start disc";
    EXPECT_TRUE (near (full.getPixelAt (pixel (end).x, pixel (end).y), colour, 3)) << "the filled end square";

    // Outside a window the line is shaded; with the whole loop it is the same ink all along.
    const auto early = pixel (at (0.18f, 0.5f)), middle = pixel (at (0.45f, 0.5f));
    EXPECT_TRUE (near (full.getPixelAt (early.x, early.y), full.getPixelAt (middle.x, middle.y), 6));
    // The window now opens at X 0.1 + 0.3 x 0.8 = 0.34, so the probe at 0.18 falls outside it and
    // the one at 0.45 stays inside.
    setLoop (30.0f, 100.0f);
    const auto window = shot();
    EXPECT_GT (difference (window.getPixelAt (early.x, early.y), window.getPixelAt (middle.x, middle.y)), 60);

    // A tag's inside is its opaque fill and its text, whatever lies under it: the frame shows a tag
    // where its inside matches that tag painted on its own.
    const auto showsTag = [&] (const juce::Image& frame, juce::Point<float> marker, const juce::String& text)
    {
        auto alone = image (frame.getWidth(), frame.getHeight(), juce::Colours::black);
        {
            // The inner scope ends the Graphics before the image is read, so the drawing is
            // finished by then.
            juce::Graphics g (alone);
            LoopOverlay::paintTag (g, marker.x, marker.y - 18.0f, text, colour, false, plot);
        }
        // The bounds come from the same marker, 18 px offset and text as the painted tag. Two px
        // are cut off at the sides because the rim blends with whatever lies below.
        const auto inside = LoopOverlay::tagBounds (marker.x, marker.y - 18.0f, text, plot).reduced (2.0f).toNearestInt();
        auto differing = 0;
        for (int y = inside.getY(); y < inside.getBottom(); ++y)
            for (int x = inside.getX(); x < inside.getRight(); ++x)
                differing += near (frame.getPixelAt (x, y), alone.getPixelAt (x, y), 2) ? 0 : 1;
        return differing == 0;
    };
    EXPECT_FALSE (showsTag (full, start, "0%")) << "no tag on the full loop";
    EXPECT_FALSE (showsTag (full, end, "100%"));

    setLoop (25.0f, 100.0f);
    const auto quarter = shot();
    const auto n = activeGesture().size();
    // With 400 samples, 0.25 x 399 = 99.75 rounds to sample 100, at X 0.1 + 0.8 x 100 / 399 =
    // 0.3005. The tag hangs over that sample, not over the exact quarter.
    const auto startSample = static_cast<int> (std::nearbyint (0.25 * (n - 1)));
    const auto tagAt = at (activeGesture().x[(size_t) startSample], 0.5f);
    EXPECT_TRUE (showsTag (quarter, tagAt, "25%"));
    // A wrong text at the right place has to fail, which shows that the comparison reads the
    // digits and not just the tag's box.
    EXPECT_FALSE (showsTag (quarter, tagAt, "26%"));
    EXPECT_TRUE (showsTag (quarter, end, "100%"));
}

TEST_F (GesturePadOverlay, AHoveredLoopEndGetsAHaloOnlyInsideAWindow)
{
    setGesture (line ({ 0.1f, 0.5f }, { 0.9f, 0.5f }, 400));
    setLoop (25.0f, 75.0f);
    const auto n = activeGesture().size();
    const auto startSample = static_cast<int> (std::nearbyint (0.25 * (n - 1)));
    const auto marker = at (activeGesture().x[(size_t) startSample], 0.5f);
    // Positive y is down on screen. The pointer rests 60 px below the marker for the cold frame,
    // so both frames have a pointer on the pad and differ by where it is.
    const auto aside = marker + juce::Point<float> (0.0f, 60.0f);

    Mouse mouse (*pad);
    mouse.move (aside);
    const auto cold = shot();
    mouse.move (marker);
    const auto hot = shot();
    // Eight px below the marker's centre, where the hover is expected to add its halo.
    const auto inHalo = pixel (marker + juce::Point<float> (0.0f, 8.0f));
    EXPECT_GT (pixelChange (cold, hot, inHalo.x, inHalo.y), 20);
}

TEST_F (GesturePadOverlay, TheEraserBrushFollowsThePlotsSmallerSide)
{
    setGesture (line ({ 0.8f, 0.9f }, { 0.82f, 0.9f }, 3));
    const auto centre = at (0.4f, 0.4f);
    Mouse mouse (*pad);
    mouse.move (centre);
    // Taken with the pointer already at the centre, so the next frame differs by the tool and not
    // by the pointer's place.
    const auto drawing = shot();

    pad->setTool (Tool::erase);
    mouse.move (centre);
    const auto brush = shot();

    // Medium: 4 % of the plot's 200.5 px height, 8 px; the ring is drawn there.
    const auto c = pixel (centre);
    EXPECT_GT (pixelChange (drawing, brush, c.x + 8, c.y), 100);
    EXPECT_GT (pixelChange (drawing, brush, c.x, c.y - 8), 100);
    // At 12 px the probe is past the 8 px ring, so this bounds the brush from outside: a larger
    // ring or a spread-out glow would show here.
    EXPECT_LT (pixelChange (drawing, brush, c.x + 12, c.y), 10);

    pad->eraseTool.brushSize = GestureEraseTool::large;
    const auto large = shot();
    // The large brush is probed at 16 px, which is 8 % of 200.5 px. The size is set directly on
    // the tool, and the next frame shows it without another pointer move.
    EXPECT_GT (pixelChange (drawing, large, c.x + 16, c.y), 100);
}

TEST_F (GesturePadOverlay, AStaleBendOfferIsNotDrawn)
{
    setGesture (line ({ 0.1f, 0.5f }, { 0.9f, 0.5f }, 200));
    Mouse mouse (*pad);
    mouse.move (at (0.3f, 0.5f));
    // Without a current offer the frames below would prove nothing, so the test stops here.
    ASSERT_TRUE (pad->bendTool.hasCurrentOffer());
    const auto offered = shot();

    // The stamped shape lies near the top, far from the probe at (0.5, 0.5), so it adds no ink
    // there.
    controller().stampShape ({ { 0.1f, 0.9f }, { 0.12f, 0.9f } }); // a new revision
    const auto stale = shot();
    // A 14 px square around the line's middle, away from the pointer at X 0.3, so that hover
    // drawing stays out of it.
    const auto marker = juce::Rectangle<float> (14.0f, 14.0f).withCentre (at (0.5f, 0.5f)).toNearestInt();
    EXPECT_EQ (countBlobs (marker, changed (offered, stale, 40)), 1) << "the diamond went";

    // The move makes the tool offer afresh for the present revision. That the probe then matches
    // the first frame also shows that the line below the diamond had stayed.
    mouse.move (at (0.3f, 0.5f));
    const auto again = shot();
    EXPECT_EQ (countBlobs (marker, changed (offered, again, 40)), 0) << "and came back once offered afresh";
}

TEST_F (GesturePadOverlay, TheSelectionBoxHasEightHandlesAndAKnobAboveOrBelow)
{
    const auto ink = Theme::skinPalette.accent;
    struct Row
    {
        const char* name;
        float y;
        bool knobAbove;
    };
    // The knob stands 22 px from the box. At Y 0.97 the samples end 0.03 x 200.5 = 6 px below the
    // plot's top, too little for it, so it goes below; at Y 0.4 there are some 120 px above.
    const Row rows[] { { "mid pad", 0.4f, true }, { "at the top", 0.97f, false } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        setGesture (line ({ 0.3f, row.y - 0.15f }, { 0.6f, row.y }, 40));
        pad->setTool (Tool::select);
        // Selects the whole 40-sample line by index. This has to follow setGesture, which resets
        // the selection.
        pad->selectTool.selected.resize (40);
        std::iota (pad->selectTool.selected.begin(), pad->selectTool.selected.end(), 0);
        const auto frame = shot();
        const auto box = pad->selectTool.boxOnScreen (pad->padArea());

        // Three X by three Y positions without the centre make the eight handles; the centre is
        // left out by exact comparison, since the values come from the same box.
        for (const auto x : { box.getX(), box.getCentreX(), box.getRight() })
            for (const auto y : { box.getY(), box.getCentreY(), box.getBottom() })
                if (! (juce::exactlyEqual (x, box.getCentreX()) && juce::exactlyEqual (y, box.getCentreY())))
                {
                    const auto p = pixel ({ x, y });
                    EXPECT_TRUE (near (frame.getPixelAt (p.x, p.y), ink, 3)) << x << ", " << y;
                }

        const auto knob = juce::Point<float> (box.getCentreX(), row.knobAbove ? box.getY() - 22.0f : box.getBottom() + 22.0f);
        // The probe is 3.75 px right of the knob's centre, on its ring; the middle would say
        // nothing about the ring.
        const auto rim = pixel (knob + juce::Point<float> (3.75f, 0.0f));
        EXPECT_GT (difference (frame.getPixelAt (rim.x, rim.y), Theme::skinPalette.scopeTop), 150) << "the knob's ring";
        pad->setTool (Tool::draw);
    }
}
} // namespace
