#include "model/SelectionMemory.h"

#include <gtest/gtest.h>

namespace
{
using Axis = SelectionMemory::Axis;

SelectionMemory remembered (juce::AffineTransform transform = {})
{
    SelectionMemory m;
    m.points = { { 0.2f, 0.3f }, { 0.6f, 0.5f }, { 0.4f, 0.9f } };
    m.transform = transform;
    return m;
}

void expectPoints (const std::vector<juce::Point<float>>& actual, const std::vector<juce::Point<float>>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_NEAR (actual[i].x, expected[i].x, 1.0e-5f);
        EXPECT_NEAR (actual[i].y, expected[i].y, 1.0e-5f);
    }
}
} // namespace

TEST (SelectionMemory, CurrentPointsAndSpansFollowTheTransform)
{
    const auto m = remembered (juce::AffineTransform (2.0f, 0.0f, -0.1f, 0.5f, 1.0f, 0.0f));

    expectPoints (m.current(), { { 0.3f, 0.4f }, { 1.1f, 0.8f }, { 0.7f, 1.1f } });

    const auto [xLo, xHi] = m.spanOn (Axis::X);
    EXPECT_NEAR (xLo, 0.3f, 1.0e-6f);
    EXPECT_NEAR (xHi, 1.1f, 1.0e-6f);

    const auto [yLo, yHi] = m.spanOn (Axis::Y);
    EXPECT_NEAR (yLo, 0.4f, 1.0e-6f);
    EXPECT_NEAR (yHi, 1.1f, 1.0e-6f);

    EXPECT_TRUE (SelectionMemory {}.current().empty());
    EXPECT_EQ (SelectionMemory {}.spanOn (Axis::Y), (std::pair { 0.0f, 0.0f }));
}

TEST (SelectionMemory, ScalingAnAxisMovesOnlyThatAxisAboutThePivot)
{
    const auto m = remembered();

    // X spans 0.2..0.6; stretched to 0.8 about its left edge.
    const auto wider = m.scaledAxis (Axis::X, 0.2f, 0.4f, 0.8f);
    expectPoints (wider.current(), { { 0.2f, 0.3f }, { 1.0f, 0.5f }, { 0.6f, 0.9f } });
    EXPECT_FALSE (wider.collapsed[0].held);

    // Y spans 0.3..0.9; halved about its top edge.
    const auto lower = m.scaledAxis (Axis::Y, 0.9f, 0.6f, 0.3f);
    expectPoints (lower.current(), { { 0.2f, 0.6f }, { 0.6f, 0.7f }, { 0.4f, 0.9f } });
}

TEST (SelectionMemory, SquashingFlatAndBackRestoresTheShape)
{
    // A rotated selection, so the row's cross term has to come back as well.
    const auto rotation = juce::AffineTransform::rotation (0.3f, 0.4f, 0.5f);
    const auto m = remembered (rotation);
    const auto [lo, hi] = m.spanOn (Axis::X);

    const auto flat = m.scaledAxis (Axis::X, lo, hi - lo, 0.0f);
    ASSERT_TRUE (flat.collapsed[0].held);
    EXPECT_FALSE (flat.collapsed[1].held);
    for (const auto& p : flat.current())
        EXPECT_NEAR (p.x, lo, 1.0e-6f);

    // Flat stays flat and keeps the record.
    const auto stillFlat = flat.scaledAxis (Axis::X, lo, 0.0f, 0.0f);
    EXPECT_TRUE (stillFlat.collapsed[0].held);

    const auto back = stillFlat.scaledAxis (Axis::X, lo, 0.0f, hi - lo);
    expectPoints (back.current(), m.current());
    EXPECT_FALSE (back.collapsed[0].held);

    // Scaling out to another span brings the shape back at that width.
    const auto doubled = flat.scaledAxis (Axis::X, lo, 0.0f, 2.0f * (hi - lo));
    expectPoints (doubled.current(), m.scaledAxis (Axis::X, lo, hi - lo, 2.0f * (hi - lo)).current());
}

TEST (SelectionMemory, AFlatAxisWithoutARecordStaysAsItIs)
{
    auto m = remembered (juce::AffineTransform (0.0f, 0.0f, 0.4f, 0.0f, 1.0f, 0.0f)); // every x is 0.4
    EXPECT_EQ (m.scaledAxis (Axis::X, 0.4f, 0.0f, 0.5f), m);

    // A held record on the other axis is not touched by scaling this one.
    m.collapsed[1] = { { 0.5f, 0.0f }, 0.1f, true };
    const auto scaled = m.scaledAxis (Axis::X, 0.4f, 0.0f, 0.5f);
    EXPECT_EQ (scaled.collapsed[1], m.collapsed[1]);
}
