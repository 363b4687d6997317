#pragma once

// What a lane reads of its engine, as its "source" parameter holds it. Any thread.
enum class LaneSource
{
    X = 0,
    Y = 1,
    XY = 2 // the mean of both axes
};
