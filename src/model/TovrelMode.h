#pragma once

// An engine's type, held in its type parameter: which of its two drawings it plays.
enum class TovrelMode : int
{
    tovrel = 0, // the gesture
    lfo = 1     // the wave
};
