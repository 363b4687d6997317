/*
 * Dispatches a menu edit to a helper that rewrites the selected samples in place. Flips treat the
 * selection as a set of points, reverse works on runs of consecutive indices even across stroke
 * starts, and even speed and smooth work on runs cut at stroke starts, so they never blend samples
 * across a pen jump. Each helper fixes the values it depends on, such as a centre, path lengths or
 * old positions, before it overwrites the samples they come from.
 */
#include "GestureEdits.h"

#include "GestureSelection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace GestureEdits
{
namespace
{
std::size_t at (int i) noexcept { return static_cast<std::size_t> (i); }

// Consecutive selected indices as half-open runs; stroke starts are not considered here.
std::vector<Piece> contiguousRuns (const GestureData& gesture, const std::vector<int>& selected)
{
    const auto n = gesture.size();
    std::vector<Piece> runs;

    for (const auto i : selected)
    {
        if (i < 0 || i >= n)
            continue;

        // Indices 3, 4, 5, 9 give [3, 6) and [9, 10). Only a direct successor extends the last
        // run, so 5, 4 gives two runs of one sample.
        if (! runs.empty() && runs.back().second == i)
            ++runs.back().second;
        else
            runs.emplace_back (i, i + 1);
    }

    return runs;
}

// A sample listed twice would be flipped twice and end up where it started.
std::vector<int> distinctValid (const GestureData& gesture, const std::vector<int>& selected)
{
    const auto n = gesture.size();
    std::vector<bool> seen (at (n), false);
    std::vector<int> result;
    result.reserve (selected.size());

    for (const auto i : selected)
    {
        if (i < 0 || i >= n || seen[at (i)])
            continue;

        seen[at (i)] = true;
        result.push_back (i);
    }

    return result;
}

void flip (GestureData& gesture, const std::vector<int>& selected, bool horizontal)
{
    const auto indices = distinctValid (gesture, selected);

    if (indices.empty())
        return;

    // Taken once before the loop, since the mirrored samples would shift the bounds. With a centre
    // of 0.5, 0.2 goes to 0.8.
    const auto box = GestureSelection::bounds (gesture, indices);
    const auto cx = box.getCentreX();
    const auto cy = box.getCentreY();

    for (const auto i : indices)
    {
        auto& x = gesture.x[at (i)];
        auto& y = gesture.y[at (i)];

        if (horizontal)
            x = 2.0f * cx - x;
        else
            y = 2.0f * cy - y;

        x = std::clamp (x, 0.0f, 1.0f);
        y = std::clamp (y, 0.0f, 1.0f);
    }
}

void reverse (GestureData& gesture, const std::vector<int>& selected)
{
    // Runs are not cut at stroke starts, so a run over several strokes also reverses the order of
    // those strokes.
    for (const auto& [first, end] : contiguousRuns (gesture, selected))
    {
        const auto n = end - first;

        if (n < 2)
            continue;

        std::reverse (gesture.x.begin() + first, gesture.x.begin() + end);
        std::reverse (gesture.y.begin() + first, gesture.y.begin() + end);

        // A flag marks a pen jump between samples k - 1 and k; after reversal those two samples
        // sit at n - k and n - k - 1, so the flag moves to n - k. The run's first flag stays put.
        const std::vector<std::uint8_t> old (gesture.strokeStarts.begin() + first, gesture.strokeStarts.begin() + end);

        // In a run of 5 with a flag at 2, the strokes of 2 and 3 samples become 3 and 2, and the
        // flag lands at 3. Reading from the copy keeps a moved flag from being moved again.
        for (int k = 1; k < n; ++k)
            gesture.strokeStarts[at (first + n - k)] = old[at (k)];
    }
}

void evenSpeed (GestureData& gesture, const std::vector<int>& selected)
{
    // Spreads the samples evenly along the path. Count and flags stay, so the piece keeps its
    // duration and is traced at constant speed.
    for (const auto& piece : strokePieces (gesture, selected))
    {
        const auto [first, end] = piece;
        const auto n = end - first;

        if (n <= 2)
            continue;

        const auto cum = cumulativeLengths (gesture, piece);
        const auto total = cum.back();

        // A piece that never moves has no path to spread samples over.
        if (! (total > 0.0))
            continue;

        std::vector<float> newX (at (n)), newY (at (n));
        int seg = 0;

        for (int j = 1; j < n - 1; ++j)
        {
            const auto d = static_cast<double> (j) * total / static_cast<double> (n - 1);

            // The targets grow with j, so seg only moves forward and the piece is walked once. The
            // bound keeps seg + 1 on the last sample at most.
            while (seg < n - 2 && cum[at (seg + 1)] < d)
                ++seg;

            const auto len = cum[at (seg + 1)] - cum[at (seg)];
            // With lengths 0, 0.1, 0.4 the middle target is 0.2, which lies in the second segment
            // at f = 0.1 / 0.3, a third of the way. A segment of length 0 uses its start.
            const auto f = len > 0.0 ? std::clamp ((d - cum[at (seg)]) / len, 0.0, 1.0) : 0.0;
            const auto a = at (first + seg);

            newX[at (j)] = static_cast<float> (gesture.x[a] + (gesture.x[a + 1] - gesture.x[a]) * f);
            newY[at (j)] = static_cast<float> (gesture.y[a] + (gesture.y[a + 1] - gesture.y[a]) * f);
        }

        // Copied rather than interpolated, so rounding cannot move the end.
        newX[at (n - 1)] = gesture.x[at (end - 1)];
        newY[at (n - 1)] = gesture.y[at (end - 1)];

        // Starts at the second sample because newX[0] and newY[0] are never filled; the first
        // sample stays as it is.
        std::copy (newX.begin() + 1, newX.end(), gesture.x.begin() + first + 1);
        std::copy (newY.begin() + 1, newY.end(), gesture.y.begin() + first + 1);
    }
}

void smooth (GestureData& gesture, const std::vector<int>& selected)
{
    constexpr int maxRadius = 10;

    for (const auto& [first, end] : strokePieces (gesture, selected))
    {
        const auto n = end - first;

        if (n <= 2)
            continue;

        // The averages read these copies, otherwise each would take in neighbours already
        // smoothed.
        const std::vector<float> oldX (gesture.x.begin() + first, gesture.x.begin() + end);
        const std::vector<float> oldY (gesture.y.begin() + first, gesture.y.begin() + end);

        for (int k = 1; k <= n - 2; ++k)
        {
            // The window shrinks near the ends to stay symmetric: 5 samples get radii 1, 2, 1 for
            // the inner three. Evenly spaced samples on a straight line therefore stay where they
            // are, and both end samples are left alone.
            const auto r = std::min ({ k, n - 1 - k, maxRadius });
            double sumX = 0.0, sumY = 0.0;

            for (int m = k - r; m <= k + r; ++m)
            {
                sumX += oldX[at (m)];
                sumY += oldY[at (m)];
            }

            const auto count = static_cast<double> (2 * r + 1);
            gesture.x[at (first + k)] = static_cast<float> (sumX / count);
            gesture.y[at (first + k)] = static_cast<float> (sumY / count);
        }
    }
}
} // namespace

juce::String undoName (Edit edit)
{
    switch (edit)
    {
        case Edit::FlipHorizontal: return "Flip Horizontal";
        case Edit::FlipVertical:   return "Flip Vertical";
        case Edit::Reverse:        return "Reverse";
        case Edit::EvenSpeed:      return "Even Speed";
        case Edit::Smooth:         return "Smooth";
    }

    return {};
}

void apply (GestureData& gesture, const std::vector<int>& selected, Edit edit)
{
    switch (edit)
    {
        case Edit::FlipHorizontal: flip (gesture, selected, true); break;
        case Edit::FlipVertical:   flip (gesture, selected, false); break;
        case Edit::Reverse:        reverse (gesture, selected); break;
        case Edit::EvenSpeed:      evenSpeed (gesture, selected); break;
        case Edit::Smooth:         smooth (gesture, selected); break;
    }
}

std::vector<Piece> strokePieces (const GestureData& gesture, const std::vector<int>& selected)
{
    std::vector<Piece> pieces;

    for (const auto& [first, end] : contiguousRuns (gesture, selected))
    {
        auto start = first;

        // Starts after the run's first sample, whose own flag cuts nothing. A run [2, 9) with a
        // flag at 5 gives [2, 5) and [5, 9).
        for (int j = first + 1; j < end; ++j)
        {
            if (gesture.strokeStarts[at (j)] != 0)
            {
                pieces.emplace_back (start, j);
                start = j;
            }
        }

        pieces.emplace_back (start, end);
    }

    return pieces;
}

std::vector<double> cumulativeLengths (const GestureData& gesture, Piece piece)
{
    const auto [first, end] = piece;

    // Any piece that passes holds at least one sample, so the result then has a last entry, which
    // evenSpeed reads as the total.
    if (first < 0 || end > gesture.size() || end <= first)
        return {};

    std::vector<double> lengths;
    lengths.reserve (at (end - first));
    lengths.push_back (0.0);

    double sum = 0.0;

    for (int i = first + 1; i < end; ++i)
    {
        sum += static_cast<double> (std::hypot (gesture.x[at (i)] - gesture.x[at (i - 1)],
                                                gesture.y[at (i)] - gesture.y[at (i - 1)]));
        lengths.push_back (sum);
    }

    return lengths;
}
} // namespace GestureEdits
