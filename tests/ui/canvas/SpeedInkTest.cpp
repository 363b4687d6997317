/*
 * Checks the chain that turns a recorded gesture into ink whose width depends on pen speed, stage
 * by stage and then as pixels. timedStroke hands samples with times to speedsOf, and widthsOf
 * gives one width per sample. spineOf thins, tapers and smooths points with their widths, ribbon
 * outlines the resulting Spine, and paintSpine draws it with its glow, while paint goes from
 * gesture to pixels in one call. The numeric stages are compared with values worked out by hand;
 * the painting tests share a palette fixture and run once per skin case.
 */
#include "ui/canvas/SpeedInk.h"

#include "ui/canvas/ScopeSurface.h"
#include "ui/support/UiTestSupport.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace
{
using namespace UiTest;

// Runs of constant speed along x, in unit lengths per ms, as one stroke.
GestureData runs (const std::vector<std::pair<int, float>>& samplesAndSpeeds, bool newStroke = true)
{
    GestureData gesture;
    float x = 0.0f;
    // With newStroke false no sample carries the stroke flag, which one row of the plain-width
    // test depends on.
    bool start = newStroke;
    for (const auto& [samples, speed] : samplesAndSpeeds)
        for (int k = 0; k < samples; ++k)
        {
            // The sample is stored before x advances, so a run's speed belongs to the steps
            // leaving its samples. { 5, 0.1 } gives x = 0, 0.1, 0.2, 0.3, 0.4, and the step after
            // the last sample is never seen.
            gesture.append (x, 0.5f, start);
            start = false;
            x += speed;
        }
    return gesture;
}

// A ratio of 1, the mean speed itself, gives 2.4 px, and slower parts have larger ratios and more
// width. The limits take over at ratios of about 0.4 (1.2 px) and 5.8 (9 px).
float expectedWidth (float meanOverSpeed) { return std::clamp (2.4f * std::pow (meanOverSpeed, 0.75f), 1.2f, 9.0f); }

TEST (SpeedInk, TimedStrokeTakesItsSamplesOneMillisecondApart)
{
    const auto gesture = runs ({ { 5, 0.1f } });
    // The end index is exclusive: 1 to 4 takes samples 1, 2 and 3. Times count from the first
    // sample taken, not from the start of the gesture.
    const auto stroke = SpeedInk::timedStroke (gesture, 1, 4);
    ASSERT_EQ (stroke.points.size(), 3u);
    EXPECT_FLOAT_EQ (stroke.points[0].x, gesture.x[1]);
    EXPECT_EQ (stroke.times, (std::vector<double> { 0.0, 1.0, 2.0 }));

    EXPECT_TRUE (SpeedInk::timedStroke (gesture, 3, 99).points.size() == 2u) << "end clamped to the samples";
    EXPECT_TRUE (SpeedInk::timedStroke (gesture, 4, 2).points.empty());
}

TEST (SpeedInk, SpeedsAverageOverFortyOneSamplesShortenedAtTheEnds)
{
    // 0.001 per ms for 60 samples, then 0.003: sample 0 sees 0..20, sample 59 sees 39..79.
    const auto gesture = runs ({ { 60, 0.001f }, { 60, 0.003f } });
    const auto speeds = SpeedInk::speedsOf (SpeedInk::timedStroke (gesture, 0, gesture.size()));
    ASSERT_EQ (speeds.size(), 120u);

    EXPECT_NEAR (speeds[0], 0.001f, 1.0e-6f);
    EXPECT_NEAR (speeds[30], 0.001f, 1.0e-6f);
    // The window holds 40 steps: the 21 leaving samples 39..59 are slow and the 19 leaving 60..78
    // are fast, which averages to 0.00195.
    EXPECT_NEAR (speeds[59], (21 * 0.001f + 19 * 0.003f) / 40.0f, 1.0e-6f) << "window 39..79";
    EXPECT_NEAR (speeds[119], 0.003f, 1.0e-6f);

    const auto two = SpeedInk::speedsOf ({ { { 0.0f, 0.0f }, { 0.5f, 0.0f } }, { 0.0, 1.0 } });
    EXPECT_EQ (two, (std::vector<float> { 0.5f, 0.5f })) << "neighbours spanned even at the ends";

    // A lone sample has no neighbour to measure a step against, so its speed must be exactly 0 and
    // not NaN.
    EXPECT_EQ (SpeedInk::speedsOf ({ { { 0.2f, 0.2f } }, { 0.0 } }), (std::vector<float> { 0.0f }));
    EXPECT_TRUE (SpeedInk::speedsOf ({}).empty());
}

TEST (SpeedInk, WidthsFollowTheSpeedRelativeToTheGesturesMean)
{
    // 400 slow samples, 60 standing still, 400 slow, 60 fast.
    const float v = 0.0005f;
    const auto gesture = runs ({ { 400, v }, { 60, 0.0f }, { 400, v }, { 60, 20.0f * v } });
    const auto widths = SpeedInk::widthsOf (gesture);
    ASSERT_EQ (widths.size(), 920u);

    // The mean is total length over total time, standing still included: 920 samples make 919
    // steps with a sum of 1980v, so the mean is about 2.15v and sample 200 gets about 4.27 px.
    const auto mean = (800.0f * v + 59.0f * 20.0f * v) / 919.0f; // the last sample moves no further
    EXPECT_NEAR (widths[200], expectedWidth (mean / v), 1.0e-3f);
    // Samples 410..450 all lie in the still run, so the speed here is 0 and the ratio to the mean
    // has no finite value; the upper limit must come out all the same.
    EXPECT_FLOAT_EQ (widths[430], 9.0f) << "the pen stood still";
    // 20v is about nine times the mean, which would give roughly 0.45 px without the lower limit.
    EXPECT_FLOAT_EQ (widths[900], 1.2f) << "a fast flick";
}

TEST (SpeedInk, WidthsAtAndAroundTheMeanSpeed)
{
    // Equal runs at v and 2v: mean 1.5v, so r is 1.5 and 0.75, far from the runs' edges.
    const float v = 0.001f;
    const auto widths = SpeedInk::widthsOf (runs ({ { 200, v }, { 200, 2.0f * v } }));
    // Samples 100 and 300 lie 100 samples from the change of speed, so their windows hold one
    // speed each. The expected widths come to about 3.25 and 1.93 px.
    const auto mean = (200.0f * v + 199.0f * 2.0f * v) / 399.0f;
    EXPECT_NEAR (widths[100], expectedWidth (mean / v), 2.0e-3f);
    EXPECT_NEAR (widths[300], expectedWidth (mean / (2.0f * v)), 2.0e-3f);

    const auto even = SpeedInk::widthsOf (runs ({ { 100, v } }));
    for (const auto w : even)
        ASSERT_NEAR (w, 2.4f, 1.0e-4f) << "an even speed is the mean";
}

TEST (SpeedInk, PlainWidthsWhereThereIsNoSpeedToCompare)
{
    struct Row
    {
        const char* name;
        GestureData gesture;
    };
    // Five strokes of ten samples: time passes but no distance is covered, so the mean speed is 0
    // and there is nothing to form a ratio with.
    GestureData oneSpot;
    for (int k = 0; k < 50; ++k)
        oneSpot.append (0.4f, 0.4f, k % 10 == 0);
    // Each sample opens its own stroke, which leaves no step inside a stroke to take a speed from.
    GestureData singles;
    for (int k = 0; k < 5; ++k)
        singles.append (0.1f * static_cast<float> (k), 0.5f, true);
    auto withNaN = runs ({ { 50, 0.01f } });
    withNaN.x[10] = std::numeric_limits<float>::quiet_NaN();

    for (const auto& row : { Row { "all at one spot", oneSpot }, Row { "one-sample strokes", singles },
                             Row { "no stroke flag", runs ({ { 50, 0.01f } }, false) }, Row { "a NaN sample", withNaN } })
    {
        SCOPED_TRACE (row.name);
        const auto widths = SpeedInk::widthsOf (row.gesture);
        // There is one width per sample even without a usable speed, so callers can index widths
        // by sample number.
        ASSERT_EQ (widths.size(), static_cast<size_t> (row.gesture.size()));
        for (const auto w : widths)
            ASSERT_FLOAT_EQ (w, 2.4f);
    }
}

TEST (SpeedInk, TheSameShapeDrawnAtHalfSpeedGetsTheSameWidths)
{
    const float v = 0.001f;
    // Only the ratio to the mean counts. The slow version spends twice the samples on the same
    // distances, so its sample 100 matches sample 50 here, at about 4 px. The tolerance absorbs
    // the missing last step, which shifts the two means by slightly different amounts.
    const auto quick = SpeedInk::widthsOf (runs ({ { 100, v }, { 100, 3.0f * v } }));
    const auto slow = SpeedInk::widthsOf (runs ({ { 200, 0.5f * v }, { 200, 1.5f * v } }));
    EXPECT_NEAR (quick[50], slow[100], 0.02f);
    EXPECT_NEAR (quick[150], slow[300], 0.02f);
    EXPECT_GT (quick[50], quick[150]) << "the slow run is thicker";
}

TEST (SpeedInk, SpineMergesPointsUnderOneAndAHalfPixels)
{
    const std::vector<juce::Point<float>> points { { 0, 0 }, { 1, 0 }, { 20, 0 }, { 21, 0 }, { 21.5f, 0 } };
    const float widths[] = { 2.0f, 3.0f, 2.0f, 5.0f, 2.0f };
    const auto spine = SpeedInk::spineOf (points, widths);

    // 0 and 1 merge keeping the wider; 21 merges into 20; the last point stays though close.
    ASSERT_EQ (spine.points, (std::vector<juce::Point<float>> { { 0, 0 }, { 20, 0 }, { 21.5f, 0 } }));
    ASSERT_EQ (spine.widths.size(), 3u);
    // The 5 px kept at x = 20 tapers by 0.25 px per px and has fallen to 0 by x = 0, so it cannot
    // lift this width above 3.
    EXPECT_NEAR (spine.widths[0], 3.0f, 0.05f) << "the next point is beyond the smoothing's reach";

    EXPECT_TRUE (SpeedInk::spineOf ({}, widths).points.empty());
    EXPECT_EQ (SpeedInk::spineOf ({ { 4, 4 } }, widths).points.size(), 1u);
}

TEST (SpeedInk, AWideSpotTapersAtAQuarterPixelPerPixel)
{
    // 10 px apart, beyond the smoothing's reach, so the taper shows as it is.
    std::vector<juce::Point<float>> points;
    for (int k = 0; k < 5; ++k)
        points.emplace_back (10.0f * static_cast<float> (k), 0.0f);
    const float widths[] = { 1.2f, 1.2f, 9.0f, 1.2f, 1.2f };

    const auto spine = SpeedInk::spineOf (points, widths);
    // Going outwards from the middle, 9 - 0.25 * 10 = 6.5 and 9 - 0.25 * 20 = 4, both above the
    // 1.2 given, so the taper raises the neighbours on both sides and leaves the peak alone. A
    // Gaussian without a cut-off would still weigh a point 10 px away by about 0.004 and pull the
    // peak down by about 0.02, far outside the tolerance.
    const std::vector<float> expected { 4.0f, 6.5f, 9.0f, 6.5f, 4.0f };
    ASSERT_EQ (spine.widths.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR (spine.widths[k], expected[k], 1.0e-4f) << k;
}

TEST (SpeedInk, SmoothingIsAThreePixelGaussian)
{
    const float widths[] = { 2.0f, 2.5f };
    const auto spine = SpeedInk::spineOf ({ { 0, 0 }, { 3, 0 } }, widths);
    const auto e = std::exp (-0.5f);
    // A point 3 px away is one standard deviation off and weighs about 0.61; dividing by the sum
    // of the weights gives about 2.19 and 2.31. The taper has no part in this, since 2.5 falls to
    // 1.75 over 3 px, below the 2.0 already there.
    EXPECT_NEAR (spine.widths[0], (2.0f + 2.5f * e) / (1.0f + e), 1.0e-5f);
    EXPECT_NEAR (spine.widths[1], (2.5f + 2.0f * e) / (1.0f + e), 1.0e-5f);
}

TEST (SpeedInk, RibbonCoversDiscsAndBandsWithoutHoles)
{
    struct Row
    {
        const char* name;
        SpeedInk::Spine spine;
    };
    // Direction matters here: under the default non-zero winding rule, a disc and a band wound
    // opposite ways would cancel where they overlap and leave a hole.
    for (const auto& row : { Row { "rightwards", { { { 10, 10 }, { 40, 10 } }, { 6.0f, 6.0f } } },
                             Row { "leftwards", { { { 40, 10 }, { 10, 10 } }, { 6.0f, 6.0f } } },
                             Row { "tapered up", { { { 10, 10 }, { 10, 40 } }, { 8.0f, 2.0f } } },
                             Row { "zigzag", { { { 10, 10 }, { 30, 20 }, { 10, 30 } }, { 4.0f, 7.0f, 4.0f } } } })
    {
        SCOPED_TRACE (row.name);
        const auto path = SpeedInk::ribbon (row.spine, 2.0f);
        const auto& p = row.spine.points;
        for (size_t k = 0; k + 1 < p.size(); ++k)
            for (float t = 0.0f; t <= 1.0f; t += 0.05f)
            {
                // On the centre line and just inside the band's edge, where disc and band overlap.
                const auto centre = p[k] + (p[k + 1] - p[k]) * t;
                const auto dir = (p[k + 1] - p[k]) / p[k].getDistanceFrom (p[k + 1]);
                // The second argument of ribbon widens the whole band, so 2.0 adds 1 px on each
                // side. A 6 px spine has radius 4 here, and the outside probe lies at 5.5.
                const auto radius = 0.5f * (row.spine.widths[k] + (row.spine.widths[k + 1] - row.spine.widths[k]) * t) + 1.0f;
                const juce::Point<float> across (-dir.y, dir.x);
                ASSERT_TRUE (path.contains (centre)) << t;
                ASSERT_TRUE (path.contains (centre + across * (0.6f * radius))) << t;
                ASSERT_TRUE (path.contains (centre - across * (0.6f * radius))) << t;
                if (p.size() == 2) // at a corner the other band may lie there
                {
                    ASSERT_FALSE (path.contains (centre + across * (radius + 1.5f))) << t;
                }
            }
    }

    EXPECT_TRUE (SpeedInk::ribbon ({}, 5.0f).isEmpty());
}

// The palette is a fixture member, so it is built from the test's skin before the body runs and
// lives until after it. Colours taken from Theme::skinPalette should therefore be read inside the
// test body. The ground is made opaque so that expected blends can be computed over it.
class SpeedInkPaint : public ::testing::TestWithParam<SkinCase>
{
protected:
    ScopedPalette palette { Theme::paletteFor (GetParam().skin) };

    static juce::Colour ground() { return Theme::skinPalette.scopeTop.withAlpha (1.0f); }
};

TEST_P (SpeedInkPaint, CoreAndSoftEdgesInTheirAlphas)
{
    const auto& colours = Theme::skinPalette;
    const SpeedInk::Spine spine { { { 10, 20 }, { 60, 20 } }, { 4.0f, 4.0f } };

    auto image = UiTest::image (80, 40, ground());
    paint (image, [&] (juce::Graphics& g) { SpeedInk::paintSpine (g, spine, colours.engine1, 0.6f); });

    // Core radius 2, inner edge 3, outer edge 4.5 about y = 20.
    const auto outer = over (ground(), ScopeSurface::atAlpha (colours.engine1, 0.3f));
    // Each probe is one pixel tall: row 19 lies within 1 px of the centre line, row 22 spans
    // distances 2 to 3 and meets the edges but not the core, and row 16 spans 3 to 4, where only
    // the outer edge reaches.
    EXPECT_TRUE (near (image.getPixelAt (35, 19), colours.engine1, 3));
    // The inner edge goes on top of the outer one, so the expected colour stacks both: 0.3, half
    // the glow, and then the full 0.6.
    EXPECT_TRUE (near (image.getPixelAt (35, 22), over (outer, ScopeSurface::atAlpha (colours.engine1, 0.6f)), 3));
    EXPECT_TRUE (near (image.getPixelAt (35, 16), outer, 3));
    EXPECT_TRUE (near (image.getPixelAt (35, 10), ground(), 3));

    auto plain = UiTest::image (80, 40, ground());
    paint (plain, [&] (juce::Graphics& g) { SpeedInk::paintSpine (g, spine, colours.ink, 0.0f); });
    EXPECT_TRUE (near (plain.getPixelAt (35, 20), colours.ink, 3));
    EXPECT_TRUE (near (plain.getPixelAt (35, 22), ground(), 3)) << "no glow, no edge";
}

// A trace that winds round and crosses itself, its width swelling and thinning as a pen's would,
// with a stretch where the pen sat still and a lone point.
SpeedInk::Spine windingSpine()
{
    SpeedInk::Spine spine;
    for (int k = 0; k < 700; ++k)
    {
        const auto t = static_cast<float> (k) * 0.012f;
        // The curve stays within x 20..180 and y 15..105. The widest outer edge reaches (9 + 5) /
        // 2 = 7 px from it, so a 200 by 120 canvas clips nothing.
        spine.points.push_back ({ 100.0f + 80.0f * std::sin (t * 1.3f), 60.0f + 45.0f * std::sin (t * 2.1f + 0.4f) });
        spine.widths.push_back (1.2f + 7.8f * (0.5f + 0.5f * std::sin (t * 3.7f)));
    }
    return spine;
}

// Each layer filled as its own outline, one after the other: what the speed ink must look like.
void fillLayerByLayer (juce::Graphics& g, const SpeedInk::Spine& spine, juce::Colour colour, float glow)
{
    // The widest layer goes first so that the narrower ones land on top. Each layer is a single
    // fill, which keeps its alpha even where the trace crosses itself; filling segment by segment
    // would build the colour up there.
    if (glow > 0.0f)
    {
        g.setColour (ScopeSurface::atAlpha (colour, 0.5f * glow));
        g.fillPath (SpeedInk::ribbon (spine, 5.0f));
        g.setColour (ScopeSurface::atAlpha (colour, glow));
        g.fillPath (SpeedInk::ribbon (spine, 2.0f));
    }
    g.setColour (colour);
    g.fillPath (SpeedInk::ribbon (spine, 0.0f));
}

// What a painter covers, measured: drawn four times finer and averaged back, so that edges show
// the share of each pixel the shapes cover, wherever they overlap.
juce::Image coverageOf (int width, int height, float scale, const std::function<void (juce::Graphics&)>& painter)
{
    constexpr int fine = 4;
    auto big = UiTest::image (width * fine, height * fine, Theme::skinPalette.scopeTop.withAlpha (1.0f));
    // The painter keeps drawing in its own units, since the transform carries both factors: at
    // scale 2 the fine image is drawn 8 times larger.
    paint (big, [&] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (scale * fine)); painter (g); });
    auto small = UiTest::image (width, height, juce::Colours::black);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            int sum[3] {};
            for (int j = 0; j < fine; ++j)
                for (int i = 0; i < fine; ++i)
                {
                    const auto c = big.getPixelAt (x * fine + i, y * fine + j);
                    sum[0] += c.getRed();
                    sum[1] += c.getGreen();
                    sum[2] += c.getBlue();
                }
            constexpr int n = fine * fine;
            // Adding n / 2 rounds to the nearest level instead of down. Sixteen full samples give
            // (4080 + 8) / 16 = 255, so the cast cannot overflow.
            small.setPixelAt (x, y, juce::Colour ((juce::uint8) ((sum[0] + n / 2) / n), (juce::uint8) ((sum[1] + n / 2) / n),
                                                  (juce::uint8) ((sum[2] + n / 2) / n)));
        }
    return small;
}

TEST_P (SpeedInkPaint, TheSpineLooksAsItsOutlinesFilledLayerByLayer)
{
    const auto& colours = Theme::skinPalette;
    struct Case
    {
        const char* name;
        SpeedInk::Spine spine;
        juce::Colour colour;
        float glow;
    };
    // With the half-transparent core the edge layers show through it, so leaving them out beneath
    // the core would change the picture. These spines go straight to the painter, without the
    // thinning and tapering of spineOf.
    const Case cases[] { { "glowing", windingSpine(), colours.engine1, 0.6f },
                         { "plain", windingSpine(), colours.ink, 0.0f },
                         { "see-through core", windingSpine(), colours.engine2.withAlpha (0.5f), 0.6f },
                         { "sharp turns", { { { 30, 30 }, { 170, 40 }, { 40, 50 }, { 160, 90 }, { 150, 20 } }, { 9.0f, 1.2f, 6.0f, 3.0f, 9.0f } },
                           colours.engine3, 0.6f },
                         { "one point", { { { 100, 60 } }, { 6.0f } }, colours.engine4, 0.6f } };

    // The second scale checks that widths and edges grow with the graphics transform instead of
    // staying fixed in device pixels.
    for (const auto scale : { 1.0f, 2.0f })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " at scale " + juce::String (scale));
            const auto side = [scale] (int v) { return juce::roundToInt (static_cast<float> (v) * scale); };
            auto painted = UiTest::image (side (200), side (120), ground());
            const auto expected = coverageOf (side (200), side (120), scale, [&] (juce::Graphics& g) { fillLayerByLayer (g, c.spine, c.colour, c.glow); });
            paint (painted, [&] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (scale)); SpeedInk::paintSpine (g, c.spine, c.colour, c.glow); });

            // Edges are anti-aliased from the distance to the outline, which differs from the
            // covered share by a few levels; a shift, a lost layer or a wrong width costs far more.
            auto inked = 0, farApart = 0;
            auto difference = 0.0;
            for (int y = 0; y < expected.getHeight(); ++y)
                for (int x = 0; x < expected.getWidth(); ++x)
                {
                    const auto a = expected.getPixelAt (x, y), b = painted.getPixelAt (x, y);
                    // Pixels that are bare ground in both images are skipped, as they would dilute
                    // the average and hide real differences. Ink in only one of the images still
                    // counts.
                    if (near (a, ground(), 3) && near (b, ground(), 3))
                        continue;
                    ++inked;
                    if (! near (a, b, 48))
                        ++farApart;
                    difference += std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                                  + std::abs (a.getBlue() - b.getBlue());
                }
            // Two blank images would agree perfectly, so some ink is required first; this also
            // keeps the division below away from zero.
            ASSERT_GT (inked, side (20));
            EXPECT_LT (difference / (3.0 * inked), 4.0) << "levels per channel, on average";
            // Integer division rounds the allowance down: 950 inked pixels allow 9 far ones, and
            // fewer than 100 allow none.
            EXPECT_LE (farApart, inked / 100) << "only where two edges share a pixel";
        }
}

TEST_P (SpeedInkPaint, TwoSampleStrokesPaintAndOneSampleStrokesDoNot)
{
    const auto& colours = Theme::skinPalette;
    GestureData gesture;
    gesture.append (0.2f, 0.5f, true);
    gesture.append (0.6f, 0.5f, false);
    // The lone sample adds no step, so the gesture's mean speed comes from the two-sample stroke
    // alone, whose ratio is then 1.
    gesture.append (0.2f, 0.1f, true);

    const GestureStrokes::ToScreen toScreen = [] (float x, float y) { return juce::Point<float> (10 + x * 100, 10 + (1 - y) * 100); };
    auto image = UiTest::image (120, 120, ground());
    paint (image, [&] (juce::Graphics& g) { SpeedInk::paint (g, gesture, toScreen, colours.engine2, 0.0f); });

    // y = 0.5 maps to 60 on screen, so a 2.4 px line covers 58.8 to 61.2 and fills rows 59 and 60
    // completely.
    EXPECT_TRUE (near (image.getPixelAt (50, 59), colours.engine2, 3));
    EXPECT_TRUE (near (image.getPixelAt (50, 60), colours.engine2, 3));
    EXPECT_TRUE (near (image.getPixelAt (50, 63), ground(), 3)) << "2.4 px at an even speed";
    EXPECT_TRUE (near (image.getPixelAt (30, 99), ground(), 3)) << "one sample";
    EXPECT_TRUE (near (image.getPixelAt (30, 100), ground(), 3)) << "one sample";
}

TEST_P (SpeedInkPaint, WhereThePenStoodStillTheInkIsThick)
{
    const auto& colours = Theme::skinPalette;
    const float v = 0.0005f;
    // The still time counts towards the mean: 399v over 459 steps is about 0.87v, so the moving
    // parts come out near 2.16 px. Pixel 20 is 40 px from the still spot, where the taper from 9
    // px has long run out.
    const auto gesture = runs ({ { 200, v }, { 60, 0.0f }, { 200, v } }); // still at x = 0.1

    const GestureStrokes::ToScreen toScreen = [] (float x, float y) { return juce::Point<float> (10 + x * 500, 10 + (1 - y) * 40); };
    auto image = UiTest::image (520, 60, ground());
    paint (image, [&] (juce::Graphics& g) { SpeedInk::paint (g, gesture, toScreen, colours.engine3, 0.0f); });

    // The line runs along y = 30; 9 px at the still spot (x = 60), about 2.4 px far from it.
    EXPECT_TRUE (near (image.getPixelAt (60, 33), colours.engine3, 3));
    EXPECT_TRUE (near (image.getPixelAt (60, 26), colours.engine3, 3));
    EXPECT_TRUE (near (image.getPixelAt (20, 33), ground(), 3));
    EXPECT_TRUE (near (image.getPixelAt (20, 29), colours.engine3, 3));
}

TEST_P (SpeedInkPaint, NonFiniteSamplesAreLeftOut)
{
    const auto& colours = Theme::skinPalette;
    auto gesture = runs ({ { 40, 0.01f } });
    // toScreen would send this sample to minus infinity, off the top of the image. The probes at x
    // = 20 belong to sample 10, whose ink must stay in place with no streak above it.
    gesture.y[20] = std::numeric_limits<float>::infinity();

    const GestureStrokes::ToScreen toScreen = [] (float x, float y) { return juce::Point<float> (10 + x * 100, 10 + (1 - y) * 100); };
    auto image = UiTest::image (120, 120, ground());
    paint (image, [&] (juce::Graphics& g) { SpeedInk::paint (g, gesture, toScreen, colours.engine4, 0.5f); });
    EXPECT_TRUE (near (image.getPixelAt (20, 59), colours.engine4, 3));
    EXPECT_TRUE (near (image.getPixelAt (20, 10), ground(), 3));
}

INSTANTIATE_TEST_SUITE_P (BothSkins, SpeedInkPaint, ::testing::ValuesIn (skinCases), skinCaseName);

TEST (SpeedInk, PadPointMapsIntoThePlotArea)
{
    // The plot area here is 65.5 by 27.5 with its top-left corner at (27, 7.5). Pad y grows
    // upwards, so it is subtracted from the bottom edge: the point is (59.75, 28.125).
    const auto p = SpeedInk::padPoint (100.0f, 50.0f, 0.5f, 0.25f);
    EXPECT_FLOAT_EQ (p.x, 27.0f + 0.5f * 65.5f);
    EXPECT_FLOAT_EQ (p.y, 7.5f + 27.5f - 0.25f * 27.5f);

    // A 20 by 10 box is smaller than the margins, so the plot size must stop at 0 and not turn
    // negative. Even pad point (1, 1) then lands on the area's corner, which lies outside the box
    // itself.
    const auto tiny = SpeedInk::padPoint (20.0f, 10.0f, 1.0f, 1.0f);
    EXPECT_EQ (tiny, juce::Point<float> (27.0f, 7.5f)) << "no plot area left";
}
} // namespace
