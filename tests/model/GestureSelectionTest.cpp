/*
 * Checks the bounding box of a set of selected samples and the removal of samples from a gesture.
 * Both take a plain index list that may be unsorted, repeated or out of range, and bad entries are
 * skipped. Removal returns a new gesture and flags a stroke start after each gap, so playback of
 * the rest does not join points that were never neighbours.
 */
#include "model/GestureSelection.h"

#include <gtest/gtest.h>

namespace
{
GestureData strokeOf (int samples)
{
    GestureData g;
    for (int i = 0; i < samples; ++i)
        g.append (static_cast<float> (i) / 100.0f, 0.5f, i == 0);
    return g;
}
} // namespace

TEST (GestureSelection, BoundsCoverOnlyTheValidSelectedSamples)
{
    GestureData g;
    g.append (0.2f, 0.7f, true);
    g.append (0.6f, 0.1f, false);
    g.append (0.9f, 0.9f, false);

    // Only samples 0 and 1 count, giving x 0.2..0.6 and y 0.1..0.7.
    const auto box = GestureSelection::bounds (g, { 1, -4, 0, 17 });
    EXPECT_FLOAT_EQ (box.getX(), 0.2f);
    EXPECT_FLOAT_EQ (box.getY(), 0.1f);
    EXPECT_FLOAT_EQ (box.getWidth(), 0.4f);
    EXPECT_FLOAT_EQ (box.getHeight(), 0.6f);

    EXPECT_EQ (GestureSelection::bounds (g, { 2 }), juce::Rectangle<float> (0.9f, 0.9f, 0.0f, 0.0f));
    // With no valid index the result is the default rectangle, unlike a single sample, which gives
    // a box without size at its own position.
    EXPECT_EQ (GestureSelection::bounds (g, { 3, -1 }), juce::Rectangle<float>());
    EXPECT_EQ (GestureSelection::bounds (GestureData {}, { 0 }), juce::Rectangle<float>());
}

TEST (GestureSelection, RemovingSamplesSplitsStrokesAtEveryGap)
{
    struct Row
    {
        const char* name;
        std::vector<int> removed;
        std::vector<float> x;
        std::vector<int> starts;
    };

    // One stroke of 10 samples, x = index / 100.
    const Row rows[] {
        { "middle sample", { 5 }, { 0.0f, 0.01f, 0.02f, 0.03f, 0.04f, 0.06f, 0.07f, 0.08f, 0.09f }, { 0, 5 } },
        { "first samples", { 1, 0 }, { 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f, 0.08f, 0.09f }, { 0 } },
        { "last sample and bad indices", { 9, -1, 10, 9 }, { 0.0f, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f, 0.08f }, { 0 } },
        { "two gaps", { 2, 3, 7 }, { 0.0f, 0.01f, 0.04f, 0.05f, 0.06f, 0.08f, 0.09f }, { 0, 2, 5 } },
        { "everything", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, {}, {} },
    };

    const auto stroke = strokeOf (10);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Removing 5 moves old sample 6 to index 5, where it is flagged. Removing 2, 3 and 7 flags
        // old samples 4 and 8, now at 2 and 5.
        const auto result = GestureSelection::withoutSamples (stroke, row.removed);
        EXPECT_EQ (result.x, row.x);
        EXPECT_EQ (result.y.size(), row.x.size());
        EXPECT_EQ (result.strokeStartIndices(), row.starts);
    }
}

TEST (GestureSelection, RemovingSamplesKeepsTheStrokesThatWereThere)
{
    auto g = strokeOf (6);
    g.strokeStarts[3] = 1;
    g.strokeStarts[0] = 0; // a gesture whose first sample lost its flag still starts a stroke

    const auto result = GestureSelection::withoutSamples (g, {});
    EXPECT_EQ (result.x, g.x);
    EXPECT_EQ (result.strokeStartIndices(), (std::vector<int> { 0, 3 }));
}
