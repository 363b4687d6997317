/*
 * Checks the outlines and curves behind the shape glyphs first as geometry, then as painted menu
 * icons. The geometric tests flatten a path into its points and counts, or take its bounds, and
 * compare these with the shape catalogue or the wave itself, scaled by hand into the same area.
 * Model values grow upwards and pixels downwards, so the expected y is always subtracted. The last
 * two tests paint through the menu painters, to check margins and that painting leaves no trace on
 * later paints.
 */
#include "ui/glyphs/ShapeGlyphs.h"

#include "model/GestureShapes.h"
#include "model/WaveShape.h"
#include "ui/support/UiTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace UiTest;

namespace
{
// A path reduced to what the tests compare: its vertices in order, how many separate pieces it
// has, and how many of them are closed.
struct PathShape
{
    std::vector<juce::Point<float>> points;
    int subPaths = 0;
    int closes = 0;
};

// Only starts and straight lines add a point, so a path built with curve segments would come up
// short in the point counts.
PathShape shapeOf (const juce::Path& path)
{
    PathShape shape;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            ++shape.subPaths;
        // The start of a sub-path is a vertex too: 160 points are one start and 159 lines.
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            shape.points.push_back ({ it.x1, it.y1 });
        // Closing adds no point, so open and closed outlines of the same resolution have equal
        // counts.
        if (it.elementType == juce::Path::Iterator::closePath)
            ++shape.closes;
    }
    return shape;
}

std::string nameOf (GestureShapePreset preset) { return GestureShapes::infoFor (preset).name.toStdString(); }

// The ten outlines that stay open; all others close back on themselves.
bool isOpenOutline (GestureShapePreset preset)
{
    using P = GestureShapePreset;
    const P open[] { P::spiral, P::zigZag, P::doubleSpiral, P::spring, P::cube, P::squareSpiral,
                     P::greekKey, P::hilbertCurve, P::sierpinskiArrowhead, P::nestedTriangles };
    return std::find (std::begin (open), std::end (open), preset) != std::end (open);
}

TEST (ShapeGlyphs, GestureOutlinesAre160PointsClosedUnlessTheOutlineIsOpen)
{
    for (auto preset : GestureShapes::allPresets())
    {
        SCOPED_TRACE (nameOf (preset));
        const auto shape = shapeOf (ShapeGlyphs::gestureOutline (preset, { 0.0f, 0.0f, 100.0f, 100.0f }));

        EXPECT_EQ (shape.subPaths, 1);
        // Holds for open and closed outlines alike, since the closing segment is not a vertex.
        EXPECT_EQ (shape.points.size(), 160u);
        EXPECT_EQ (shape.closes, isOpenOutline (preset) ? 0 : 1);
    }
}

TEST (ShapeGlyphs, GestureOutlineStartsWhereTheCatalogueStartsItWithYTurnedDown)
{
    // Off the origin and not square, so a missing offset or a scale taken from the wrong side
    // shows up.
    const juce::Rectangle<float> area { 10.0f, 20.0f, 120.0f, 80.0f };

    for (auto preset : GestureShapes::allPresets())
    {
        SCOPED_TRACE (nameOf (preset));
        const auto fine = GestureShapes::fineOutline (preset, 1);
        // front() below needs at least one point.
        ASSERT_FALSE (fine.empty());

        auto box = juce::Rectangle<float>::findAreaContainingPoints (fine.data(), static_cast<int> (fine.size()));
        // One divisor for both axes keeps the aspect: the longer axis then runs from -1 to 1 and
        // the shorter one stays within that.
        const auto half = std::max (box.getWidth(), box.getHeight()) / 2.0f;
        const auto n = (fine.front() - box.getCentre()) / half;

        // The larger extent spans the smaller side (80) around the area's centre (70, 60).
        const auto first = shapeOf (ShapeGlyphs::gestureOutline (preset, area)).points.front();
        // 40 is half the smaller side. A start at n = (0, 1), the top in model terms, is expected
        // at (70, 20), on the area's upper edge.
        EXPECT_NEAR (first.x, 70.0f + n.x * 40.0f, 0.01f);
        EXPECT_NEAR (first.y, 60.0f - n.y * 40.0f, 0.01f);
    }
}

TEST (ShapeGlyphs, GestureOutlineKeepsItsAspectAndIsCentredInAWideArea)
{
    // Both areas are 100 px high, so the outline must have the same size in each. Their centres
    // lie at x = 50 and x = 150, which gives the shift of 100 px expected below.
    const juce::Rectangle<float> square { 0.0f, 0.0f, 100.0f, 100.0f };
    const juce::Rectangle<float> wide { 0.0f, 0.0f, 300.0f, 100.0f };

    for (auto preset : GestureShapes::allPresets())
    {
        SCOPED_TRACE (nameOf (preset));
        const auto inSquare = ShapeGlyphs::gestureOutline (preset, square).getBounds();
        const auto inWide = ShapeGlyphs::gestureOutline (preset, wide).getBounds();

        EXPECT_NEAR (inWide.getX(), inSquare.getX() + 100.0f, 0.01f);
        EXPECT_NEAR (inWide.getY(), inSquare.getY(), 0.01f);
        EXPECT_NEAR (inWide.getWidth(), inSquare.getWidth(), 0.01f);
        EXPECT_NEAR (inWide.getHeight(), inSquare.getHeight(), 0.01f);

        // Even resampling may cut a corner of the fine outline, never much of it.
        EXPECT_NEAR (std::max (inWide.getWidth(), inWide.getHeight()), 100.0f, 4.0f);
        // The fitted outline can lose a little on one side only when it is resampled, so its
        // centre gets some slack as well.
        EXPECT_NEAR (inWide.getCentreX(), 150.0f, 2.0f);
        EXPECT_NEAR (inWide.getCentreY(), 50.0f, 2.0f);
    }

    // The circle gets a much tighter tolerance than the loop above: 100 px wide, it must start at
    // (300 - 100) / 2 = 100.
    const auto circle = ShapeGlyphs::gestureOutline (GestureShapePreset::circle, wide).getBounds();
    EXPECT_NEAR (circle.getX(), 100.0f, 0.1f);
    EXPECT_NEAR (circle.getWidth(), 100.0f, 0.1f);
    EXPECT_NEAR (circle.getHeight(), 100.0f, 0.1f);
}

TEST (ShapeGlyphs, WaveCurveIs97PointsOfTheWaveAcrossTheWholeArea)
{
    // 192 px over 96 steps puts the points 2 px apart.
    const juce::Rectangle<float> area { 10.0f, 20.0f, 192.0f, 50.0f };

    for (int value = 0; value < numShapePresets; ++value)
    {
        const auto preset = static_cast<ShapePreset> (value);
        SCOPED_TRACE (value);
        // The expected heights come from evaluating the wave directly, so the curve is checked
        // against the model and not against stored numbers.
        const auto wave = WaveShape::makePreset (preset, 1, 16);
        const auto shape = shapeOf (ShapeGlyphs::waveformCurve (preset, area));

        // Fatal on failure, because the loop below indexes up to point 96.
        ASSERT_EQ (shape.points.size(), 97u);
        EXPECT_EQ (shape.subPaths, 1);
        EXPECT_EQ (shape.closes, 0);
        // Every eighth point, both ends included, makes 13 samples.
        for (int i = 0; i <= 96; i += 8)
        {
            // For i = 48, t is 0.5 and x is 10 + 96 = 106. A wave value of 1 gives y = 20, the top
            // edge, and 0 gives y = 70, the bottom.
            const auto t = i / 96.0;
            EXPECT_NEAR (shape.points[static_cast<std::size_t> (i)].x, 10.0f + static_cast<float> (t) * 192.0f, 0.001f);
            EXPECT_NEAR (shape.points[static_cast<std::size_t> (i)].y, 70.0f - wave.evaluate (t) * 50.0f, 0.001f);
        }
    }

    // A saw and a square reach both edges: the curve fills the area.
    for (const auto preset : { ShapePreset::sawUp, ShapePreset::square })
    {
        const auto bounds = ShapeGlyphs::waveformCurve (preset, area).getBounds();
        EXPECT_NEAR (bounds.getX(), 10.0f, 0.001f);
        EXPECT_NEAR (bounds.getRight(), 202.0f, 0.001f);
        EXPECT_NEAR (bounds.getY(), 20.0f, 0.001f);
        EXPECT_NEAR (bounds.getBottom(), 70.0f, 0.001f);
    }

    const auto saw = shapeOf (ShapeGlyphs::waveformCurve (ShapePreset::sawUp, area)).points;
    EXPECT_NEAR (saw.front().y, 70.0f, 0.001f); // 0 on the bottom edge
    EXPECT_NEAR (saw.back().y, 20.0f, 0.001f); // 1 on the top
}

TEST (ShapeGlyphs, MenuGlyphsStrokeInsideAOnePixelMarginAndWavesInsideThree)
{
    GlyphCanvas square (16, 16);
    square.paint ([] (juce::Graphics& g)
                  { ShapeGlyphs::menuGlyph (GestureShapePreset::square) (g, { 0.0f, 0.0f, 16.0f, 16.0f }, glyphInk); });

    // The square's sides run along x = 1 and 15 (its outline spans the unit square, then 14 px).
    EXPECT_GT (square.alphaNear ({ 1.0f, 8.0f }), 100);
    EXPECT_GT (square.alphaNear ({ 15.0f, 8.0f }), 100);
    // The outline is stroked and not filled, so the middle stays clear.
    EXPECT_EQ (square.alphaNear ({ 8.0f, 8.0f }, 3.0f), 0);

    GlyphCanvas saw (16, 16);
    saw.paint ([] (juce::Graphics& g)
               { ShapeGlyphs::menuGlyph (ShapePreset::sawUp) (g, { 0.0f, 0.0f, 16.0f, 16.0f }, glyphInk); });

    // From (1, 13) to (15, 3): 14 px across, 10 px high.
    EXPECT_TRUE (showsInk (saw.strongestNear ({ 8.0f, 8.0f })));
    // Near the lower end of the line: at x = 1.5 it has risen by 0.5 * 10 / 14, about 0.36, to y =
    // 12.64.
    EXPECT_GT (saw.alphaNear ({ 1.5f, 12.7f }, 0.5f), 100);
    // The line is still down at about y = 11.6 for x = 3, so ink here would mean a falling saw.
    EXPECT_EQ (saw.alphaNear ({ 3.0f, 4.0f }), 0);
    // The top two and bottom two pixel rows must stay empty, so the stroke's own thickness has to
    // fit within y = 2 to 14.
    EXPECT_EQ (saw.inkedPixels ({ 0, 0, 16, 2 }), 0);
    EXPECT_EQ (saw.inkedPixels ({ 0, 14, 16, 2 }), 0);
}

TEST (ShapeGlyphs, MenuGlyphPaintsTheSameEveryTimeWhateverItPaintedBefore)
{
    const auto painter = ShapeGlyphs::menuGlyph (GestureShapePreset::heart);
    // Taken before the first paint but not used until the other three are done, so anything a
    // paint changed for both would show.
    const auto copy = painter;

    GlyphCanvas first (32, 32), again (32, 32), fromCopy (32, 32), elsewhere (64, 64);
    first.paint ([&] (juce::Graphics& g)
                 { painter (g, { 0.0f, 0.0f, 16.0f, 16.0f }, glyphInk); });
    // Another position, size and aspect in between. A painter that kept the path fitted to this
    // area would fail the repeat below.
    elsewhere.paint ([&] (juce::Graphics& g)
                     { painter (g, { 3.0f, 5.0f, 60.0f, 40.0f }, glyphInk); });
    again.paint ([&] (juce::Graphics& g)
                 { painter (g, { 0.0f, 0.0f, 16.0f, 16.0f }, glyphInk); });
    fromCopy.paint ([&] (juce::Graphics& g)
                    { copy (g, { 0.0f, 0.0f, 16.0f, 16.0f }, glyphInk); });

    // Equal pixels prove nothing if every canvas is blank.
    EXPECT_FALSE (first.isEmpty());
    EXPECT_TRUE (again.samePixels (first));
    EXPECT_TRUE (fromCopy.samePixels (first));
}
} // namespace
