/*
 * Exercises the splitting of a recorded gesture, held as parallel sample arrays with a start flag
 * for each sample, into strokes and then into screen paths. Nested point lists are flattened into
 * a gesture, run through forEachStroke with a mapping that multiplies by 100, and the resulting
 * paths are read back as vertices for comparison. The flag arrays are also cut short on purpose,
 * to pin how ranges are bounded when the arrays disagree in length.
 */
#include "ui/canvas/GestureStrokes.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
GestureData gestureOf (const std::vector<std::vector<juce::Point<float>>>& strokes)
{
    // Only the first sample of an inner list gets the start flag, so an empty inner list adds
    // neither samples nor a stroke.
    GestureData gesture;
    for (const auto& stroke : strokes)
        for (size_t k = 0; k < stroke.size(); ++k)
            gesture.append (stroke[k].x, stroke[k].y, k == 0);
    return gesture;
}

std::vector<juce::Point<float>> verticesOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> vertices;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            vertices.emplace_back (it.x1, it.y1);
    return vertices;
}

const GestureStrokes::ToScreen scaleBy100 = [] (float x, float y) { return juce::Point<float> (x * 100.0f, y * 100.0f); };

TEST (GestureStrokes, RangesRunFromFlagToFlagAndIgnoreWhatNoFlagStarts)
{
    GestureData gesture;
    gesture.append (0.1f, 0.1f, false); // before any stroke
    gesture.append (0.2f, 0.2f, true);
    gesture.append (0.3f, 0.3f, false);
    gesture.append (0.4f, 0.4f, true);
    gesture.append (0.5f, 0.5f, true);
    gesture.append (0.6f, 0.6f, false);

    using Ranges = std::vector<std::pair<int, int>>;
    EXPECT_EQ (GestureStrokes::strokeRanges (gesture), (Ranges { { 1, 3 }, { 3, 4 }, { 4, 6 } }));

    gesture.strokeStarts.resize (4); // corrupt: flags shorter than the samples
    EXPECT_EQ (GestureStrokes::strokeRanges (gesture), (Ranges { { 1, 3 }, { 3, 4 } }));

    // Ranges stop at the shortest array: with two y values only sample 1 is left, so the stroke
    // that ran to 3 now ends at 2.
    gesture.y.resize (2);
    EXPECT_EQ (GestureStrokes::strokeRanges (gesture), (Ranges { { 1, 2 } }));
}

TEST (GestureStrokes, OneSampleStrokesProduceNothingAndTwoSampleStrokesAPath)
{
    const auto gesture = gestureOf ({ { { 0.5f, 0.5f } }, { { 0.1f, 0.2f }, { 0.3f, 0.4f } }, { { 0.9f, 0.9f } } });

    std::vector<std::vector<juce::Point<float>>> paths;
    GestureStrokes::forEachStroke (gesture, scaleBy100, [&] (const juce::Path& p) { paths.push_back (verticesOf (p)); }, 2.0f);

    ASSERT_EQ (paths.size(), 1u);
    ASSERT_EQ (paths[0].size(), 2u);
    EXPECT_LT (paths[0][0].getDistanceFrom ({ 10.0f, 20.0f }), 1.0e-4f);
    EXPECT_LT (paths[0][1].getDistanceFrom ({ 30.0f, 40.0f }), 1.0e-4f);
}

TEST (GestureStrokes, SamplesCloserThanTheSpacingAreSkippedButTheLastIsKept)
{
    // 1 px steps on screen with a spacing of 2.5 px: every third sample is added, then the last.
    std::vector<juce::Point<float>> stroke;
    for (int k = 0; k <= 7; ++k)
        stroke.emplace_back (0.01f * static_cast<float> (k), 0.0f);

    std::vector<juce::Point<float>> vertices;
    // Sample 3 is the first at least 2.5 px from sample 0, and sample 6 the first that far from 3.
    // Sample 7 is 1 px further on and stays only because it ends the stroke.
    GestureStrokes::forEachStroke (gestureOf ({ stroke }), scaleBy100, [&] (const juce::Path& p) { vertices = verticesOf (p); }, 2.5f);

    ASSERT_EQ (vertices.size(), 4u);
    const float expectedX[] = { 0.0f, 3.0f, 6.0f, 7.0f };
    for (size_t i = 0; i < vertices.size(); ++i)
        EXPECT_NEAR (vertices[i].x, expectedX[i], 1.0e-4f) << i;
}
} // namespace
