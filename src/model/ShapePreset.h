#pragma once

// The wave templates. The values are stored in presets and states, so they never change.
enum class ShapePreset : int
{
    sine = 0,
    triangle = 1,
    sawUp = 2,
    sawDown = 3,
    square = 4,
    random = 5,
    expRise = 6,
    expFall = 7,
    halfSine = 8,
    pulse25 = 9,
    trapezoid = 10,
    stairs4 = 11,
    rampHold = 12,
    sidechainPump = 13,
    heartbeat = 14,
    randomRamps = 15,
    sineSecondHarmonic = 16,
    bounceDecay = 17,
    sampleHold = 18
};

inline constexpr int numShapePresets = 19;
