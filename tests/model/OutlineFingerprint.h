#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

// A short summary of a polyline that golden tests freeze: the point count, the sums of x and y,
// and a sum weighted by position along the list, so a reordering, a lost point or a changed draw
// shows up. Sums are compared with a small relative tolerance rather than bit for bit, because
// the platform's sin and cos (and fused multiply-adds on some compilers) may differ in the last
// bit; reproducibility within one build is checked separately with exact equality.
struct OutlineFingerprint
{
    int count = 0;
    double sumX = 0.0;
    double sumY = 0.0;
    double weighted = 0.0;

    static OutlineFingerprint of (const std::vector<juce::Point<float>>& points)
    {
        OutlineFingerprint f;
        f.count = static_cast<int> (points.size());

        for (std::size_t i = 0; i < points.size(); ++i)
        {
            const auto x = static_cast<double> (points[i].x);
            const auto y = static_cast<double> (points[i].y);
            f.sumX += x;
            f.sumY += y;
            f.weighted += static_cast<double> (i + 1) * (x + 3.0 * y);
        }

        return f;
    }
};

// Prints a fingerprint in the form the golden tables take, for freezing a new value.
inline std::string describe (const OutlineFingerprint& f)
{
    return "{ " + std::to_string (f.count) + ", " + juce::String (f.sumX, 9).toStdString() + ", "
           + juce::String (f.sumY, 9).toStdString() + ", " + juce::String (f.weighted, 6).toStdString() + " }";
}

inline void expectNear (double expected, double actual, double scale, const char* what, const std::string& whole)
{
    // Relative to the size of the terms that went into the sum, not to the sum itself, which may be
    // near 0 for a symmetric outline.
    EXPECT_NEAR (expected, actual, 1e-6 * scale + 1e-6) << what << ", whole fingerprint " << whole;
}

inline void expectFingerprint (const std::vector<juce::Point<float>>& points, const OutlineFingerprint& expected)
{
    const auto actual = OutlineFingerprint::of (points);
    ASSERT_EQ (expected.count, actual.count) << describe (actual);

    auto scale = 0.0, weightedScale = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const auto size = std::abs (static_cast<double> (points[i].x)) + std::abs (static_cast<double> (points[i].y));
        scale += size;
        weightedScale += static_cast<double> (i + 1) * 3.0 * size;
    }

    const auto whole = describe (actual);
    expectNear (expected.sumX, actual.sumX, scale, "sum of x", whole);
    expectNear (expected.sumY, actual.sumY, scale, "sum of y", whole);
    expectNear (expected.weighted, actual.weighted, weightedScale, "weighted sum", whole);
}
