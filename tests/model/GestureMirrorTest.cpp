/*
 * Checks that a freshly drawn stroke is copied in mirrored form to the end of its gesture, and
 * that the mirror setting is read back from a ValueTree. appendMirrors takes the index where the
 * new stroke starts and treats the samples from there to the end as the source, so it has to run
 * before anything else is appended. Each copy becomes a stroke of its own, and copying stops at
 * GestureData::maxSamples.
 */
#include "model/GestureMirror.h"

#include <gtest/gtest.h>

namespace
{
// `before` samples of an older stroke, then a new stroke of `stroke` samples starting at `before`.
GestureData withNewStroke (int before, int stroke)
{
    GestureData g;
    g.reserve (before + stroke);
    for (int i = 0; i < before; ++i)
        g.append (0.5f, 0.5f, i == 0);
    // x runs from 0.1 to just under 0.6 and y stays at 0.2, so the stroke is not symmetric about
    // 0.5 and a missing or wrong mirror shows up.
    for (int i = 0; i < stroke; ++i)
        g.append (0.1f + 0.5f * static_cast<float> (i) / static_cast<float> (stroke), 0.2f, i == 0);
    return g;
}
} // namespace

TEST (GestureMirror, BothAppendsThreeCopiesInMenuOrder)
{
    constexpr int before = 7, stroke = 1000;
    auto g = withNewStroke (before, stroke);
    const auto original = g;

    GestureMirror::appendMirrors (g, before, MirrorAxis::both);

    // The older 7 samples are not copied: 7 + 4 * 1000 = 4007, with strokes starting at 0, 7,
    // 1007, 2007 and 3007.
    ASSERT_EQ (g.size(), before + 4 * stroke);
    EXPECT_EQ (g.strokeStartIndices(), (std::vector<int> { 0, before, before + stroke, before + 2 * stroke, before + 3 * stroke }));

    struct Copy
    {
        const char* name;
        bool flipX, flipY;
    };
    const Copy copies[] { { "left/right", true, false }, { "top/bottom", false, true }, { "both", true, true } };

    for (int c = 0; c < 3; ++c)
    {
        SCOPED_TRACE (copies[c].name);
        // Steps of 111 reach sample 999, so both the first and the last sample of each copy are
        // compared.
        for (int i = 0; i < stroke; i += 111)
        {
            const auto src = static_cast<size_t> (before + i);
            const auto dst = static_cast<size_t> (before + (c + 1) * stroke + i);
            EXPECT_FLOAT_EQ (g.x[dst], copies[c].flipX ? 1.0f - original.x[src] : original.x[src]);
            EXPECT_FLOAT_EQ (g.y[dst], copies[c].flipY ? 1.0f - original.y[src] : original.y[src]);
        }
    }
}

TEST (GestureMirror, SingleAxesAppendOneCopy)
{
    for (const auto axis : { MirrorAxis::leftRight, MirrorAxis::topBottom })
    {
        SCOPED_TRACE (static_cast<int> (axis));
        auto g = withNewStroke (0, 3);
        GestureMirror::appendMirrors (g, 0, axis);
        ASSERT_EQ (g.size(), 6);
        EXPECT_EQ (g.strokeStartIndices(), (std::vector<int> { 0, 3 }));
        // Sample 3 is the first of the copy and mirrors sample 0 (0.1, 0.2), so the copy runs in
        // the same direction as its source. Only the coordinate of the chosen axis changes.
        EXPECT_FLOAT_EQ (g.x[3], axis == MirrorAxis::leftRight ? 0.9f : 0.1f);
        EXPECT_FLOAT_EQ (g.y[3], axis == MirrorAxis::topBottom ? 0.8f : 0.2f);
    }
}

TEST (GestureMirror, CopiesStopAtTheSampleLimit)
{
    // 59000 samples in all: the first copy fills the gesture exactly, the others find no room.
    auto full = withNewStroke (58000, 1000);
    GestureMirror::appendMirrors (full, 58000, MirrorAxis::both);
    EXPECT_EQ (full.size(), GestureData::maxSamples);
    // The last stroke starts at 59000, so copies that found no room left no stroke start behind.
    EXPECT_EQ (full.strokeStartIndices().back(), 59000);
    EXPECT_FLOAT_EQ (full.y.back(), 0.2f); // the left/right copy, not the top/bottom one

    // With room for half a copy, the copy is cut short.
    auto half = withNewStroke (58500, 1000);
    // The gesture holds 59500 samples, which leaves room for 500 of the copy's 1000.
    GestureMirror::appendMirrors (half, 58500, MirrorAxis::leftRight);
    EXPECT_EQ (half.size(), GestureData::maxSamples);
    EXPECT_EQ (half.strokeStartIndices().back(), 59500);
}

TEST (GestureMirror, NothingHappensForOffOrABadFirstIndex)
{
    const auto original = withNewStroke (2, 5);

    // Index 7 equals the gesture's size and is thus one past the last sample; 9 is no named axis.
    for (const auto& [first, axis] : std::vector<std::pair<int, MirrorAxis>> {
             { 2, MirrorAxis::off }, { -1, MirrorAxis::both }, { 7, MirrorAxis::both }, { 2, static_cast<MirrorAxis> (9) } })
    {
        SCOPED_TRACE (first);
        auto g = original;
        GestureMirror::appendMirrors (g, first, axis);
        EXPECT_EQ (g, original);
    }

    GestureData empty;
    GestureMirror::appendMirrors (empty, 0, MirrorAxis::both);
    EXPECT_TRUE (empty.empty());
}

TEST (GestureMirror, ReadTakesOnlyTheExactStoredNames)
{
    struct Row
    {
        juce::var stored;
        MirrorAxis axis;
    };

    const Row rows[] {
        { "Off", MirrorAxis::off }, { "Left/Right", MirrorAxis::leftRight }, { "Top/Bottom", MirrorAxis::topBottom },
        { "Both", MirrorAxis::both }, { "both", MirrorAxis::off }, { "", MirrorAxis::off }, { 3, MirrorAxis::off },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.stored.toString());
        juce::ValueTree tree ("Settings");
        tree.setProperty (GestureMirror::propertyID(), row.stored, nullptr);
        // Matching is by exact text, so a different case or a number falls back to off.
        EXPECT_EQ (GestureMirror::read (tree), row.axis);
    }

    EXPECT_EQ (GestureMirror::read (juce::ValueTree ("Settings")), MirrorAxis::off);
    EXPECT_EQ (GestureMirror::read (juce::ValueTree()), MirrorAxis::off);
    // The name under which the setting is stored. A tree that holds it under another name reads as
    // off.
    EXPECT_EQ (GestureMirror::propertyID().toString(), "gestureMirror");
}
