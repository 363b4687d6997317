#pragma once

#include "GestureData.h"
#include "WaveShape.h"

// One engine's two drawings, of which its type picks the one it plays, and the waveform editor's
// grid divisions (0 off, else 2..64). A plain value.
struct TovrelDrawing
{
    GestureData gesture;
    WaveShape wave;
    int gridX = 0;
    int gridY = 0;

    bool operator== (const TovrelDrawing&) const = default;
};
