#pragma once

#include "Breakpoint.h"
#include "PreparedWave.h"
#include "TovrelDrawing.h"

#include <vector>

// The playable copy of one engine's drawing inside a ShapeSnapshot: the gesture's x and y, the
// wave's points, and the value ranges that let a unipolar lane stretch the drawing over its whole
// CC range. Built on the message thread, then only read, by the audio thread among others.
struct ShapeCurves
{
    // The smallest and largest value a source takes; {0, 1} when there is nothing to measure.
    struct Range
    {
        float min = 0.0f;
        float max = 1.0f;

        bool operator== (const Range&) const = default;
    };

    std::vector<float> x;
    std::vector<float> y;
    std::vector<Breakpoint> points; // sorted by t, at most 256
    PreparedWave wave;              // the same points, as the audio thread evaluates them

    Range xRange;
    Range yRange;
    Range xyRange;   // of (x + y) / 2, the X&Y source
    Range waveRange; // of the wave's evaluate over the whole cycle

    // Stroke starts and grid divisions stay behind: playback does not use them.
    static ShapeCurves fromDrawing (const TovrelDrawing& drawing);

    static Range rangeOf (const std::vector<float>& values);
    static Range averageRangeOf (const std::vector<float>& x, const std::vector<float>& y);
    static Range waveRangeOf (const std::vector<Breakpoint>& points);

    bool operator== (const ShapeCurves&) const = default;
};
