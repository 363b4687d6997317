/*
 * Checks WaveMirror::symmetric, which keeps one half of a breakpoint wave and builds the other as
 * its reflection about t = 0.5. The flag is true to keep the left half, and the result has a
 * centre point at 0.5 between kept and reflected points. The curve c sits on the point that starts
 * a segment, so reflection moves it to the segment's other end as well as negating it. The last
 * test covers the switch read from a ValueTree.
 */
#include "model/WaveMirror.h"
#include "model/WaveShape.h"

#include <gtest/gtest.h>

TEST (WaveMirror, KeepingTheLeftHalfReflectsItWithNegatedCurves)
{
    // The segment from 0.2 to 0.5 has curve -0.5, so its mirror from 0.5 to 0.8 starts with 0.5.
    // Likewise 0.3 on the segment from 0 to 0.2 turns into -0.3 at 0.8.
    const std::vector<Breakpoint> points { { 0.0f, 0.1f, 0.3f }, { 0.2f, 0.6f, -0.5f }, { 0.50005f, 0.9f, 0.8f },
                                           { 0.8f, 0.2f, 0.0f }, { 1.0f, 0.4f, 0.0f } };

    // The breakpoint within 0.0001 of the middle gives the centre value.
    const std::vector<Breakpoint> expected { { 0.0f, 0.1f, 0.3f }, { 0.2f, 0.6f, -0.5f }, { 0.5f, 0.9f, 0.5f },
                                             { 0.8f, 0.6f, -0.3f }, { 1.0f, 0.1f, 0.0f } };

    const auto result = WaveMirror::symmetric (points, true);
    ASSERT_EQ (result.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_FLOAT_EQ (result[i].t, expected[i].t);
        EXPECT_FLOAT_EQ (result[i].v, expected[i].v);
        EXPECT_FLOAT_EQ (result[i].c, expected[i].c);
    }
}

TEST (WaveMirror, KeepingTheRightHalfTakesTheCentreFromTheWave)
{
    // No breakpoint at the middle: the value comes from the wave at 0.5 (halfway from 0.3 to 0.6)
    // and the centre curve from the last breakpoint before it.
    const std::vector<Breakpoint> points { { 0.0f, 0.0f, 0.0f }, { 0.3f, 0.2f, 0.0f }, { 0.6f, 0.5f, 0.2f },
                                           { 0.9f, 0.7f, -0.6f } };
    // 0.5 lies two thirds of the way from 0.3 to 0.6, so the straight segment gives 0.2 + 0.3 * 2
    // / 3 = 0.4.
    const auto centre = WaveShape (points).evaluate (0.5);
    ASSERT_NEAR (centre, 0.4f, 1.0e-6f);

    const std::vector<Breakpoint> expected { { 0.1f, 0.7f, -0.2f }, { 0.4f, 0.5f, -0.0f }, { 0.5f, centre, 0.0f },
                                             { 0.6f, 0.5f, 0.2f }, { 0.9f, 0.7f, -0.6f } };

    const auto result = WaveMirror::symmetric (points, false);
    ASSERT_EQ (result.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_NEAR (result[i].t, expected[i].t, 1.0e-6f);
        EXPECT_FLOAT_EQ (result[i].v, expected[i].v);
        EXPECT_FLOAT_EQ (result[i].c, expected[i].c);
    }

    // With a curved centre segment, the centre takes that curve and its mirror the negation.
    auto curved = points;
    curved[1].c = 0.4f;
    const auto withCurve = WaveMirror::symmetric (curved, false);
    EXPECT_FLOAT_EQ (withCurve[1].c, -0.4f);
    EXPECT_FLOAT_EQ (withCurve[2].c, 0.4f);
}

TEST (WaveMirror, StraightWavesComeOutSymmetric)
{
    const std::vector<Breakpoint> points { { 0.0f, 0.3f, 0.0f }, { 0.1f, 0.9f, 0.0f }, { 0.35f, 0.1f, 0.0f },
                                           { 0.7f, 0.6f, 0.0f }, { 1.0f, 0.2f, 0.0f } };

    for (const bool keepLeft : { true, false })
    {
        SCOPED_TRACE (keepLeft);
        const WaveShape wave (WaveMirror::symmetric (points, keepLeft));
        for (int k = 0; k <= 50; ++k)
            EXPECT_NEAR (wave.evaluate (k / 100.0), wave.evaluate (1.0 - k / 100.0), 1.0e-5f) << "t = " << k / 100.0;

        // A breakpoint on the kept side must come through with its value; a wave flattened to a
        // constant would pass the symmetry check too.
        EXPECT_FLOAT_EQ (wave.evaluate (keepLeft ? 0.1 : 0.7), points[keepLeft ? 1u : 3u].v);
    }
}

TEST (WaveMirror, EachHalfKeepsAtMost127OutermostPoints)
{
    std::vector<Breakpoint> left, right;
    for (int i = 0; i < 200; ++i)
    {
        left.push_back ({ 0.4f * static_cast<float> (i) / 199.0f, 0.5f, 0.0f });
        right.push_back ({ 0.6f + 0.4f * static_cast<float> (i) / 199.0f, 0.5f, 0.0f });
    }

    const auto l = WaveMirror::symmetric (left, true);
    // 127 kept points, the centre and 127 mirrors make 255, which fits the 256 points a WaveShape
    // holds.
    ASSERT_EQ (l.size(), 255u);
    EXPECT_EQ (l.front().t, 0.0f);
    EXPECT_EQ (l[126], left[126]);
    EXPECT_EQ (l[127].t, 0.5f);

    const auto r = WaveMirror::symmetric (right, false);
    ASSERT_EQ (r.size(), 255u);
    EXPECT_EQ (r.back(), right.back());
    // The outermost 127 of the 200 right-hand points are indices 73 to 199, and they follow the
    // centre at 127.
    EXPECT_EQ (r[128], right[73]);
    EXPECT_EQ (r[127].t, 0.5f);
}

TEST (WaveMirror, EmptyAndOneSidedWaves)
{
    EXPECT_TRUE (WaveMirror::symmetric ({}, true).empty());

    // Nothing on the kept side leaves only the centre.
    const std::vector<Breakpoint> rightOnly { { 0.8f, 0.3f, 0.5f } };
    // A one-point wave has the value 0.3 everywhere, so the centre takes it. With no breakpoint
    // before the middle, the centre curve is 0, not the 0.5 of the later point.
    const auto result = WaveMirror::symmetric (rightOnly, true);
    ASSERT_EQ (result.size(), 1u);
    EXPECT_EQ (result[0], (Breakpoint { 0.5f, 0.3f, 0.0f }));
}

TEST (WaveMirror, ReadsTheStoredSwitch)
{
    juce::ValueTree tree ("Settings");
    EXPECT_FALSE (WaveMirror::read (tree));

    tree.setProperty (WaveMirror::propertyID(), true, nullptr);
    EXPECT_TRUE (WaveMirror::read (tree));

    tree.setProperty (WaveMirror::propertyID(), false, nullptr);
    EXPECT_FALSE (WaveMirror::read (tree));
    // The name is part of the stored state: a tree holding the switch under another name reads as
    // false, like the empty tree above.
    EXPECT_EQ (WaveMirror::propertyID().toString(), "waveMirror");
}
