#pragma once

#include "GestureData.h"
#include "WaveShape.h"

// One engine's two drawings, of which its type picks the one it plays, and the waveform editor's
// grid divisions. A plain value.
struct TovrelDrawing
{
    // The grid rule that the controller, the state tree and the preset documents share: 0 is off,
    // else 2..64 divisions; a new drawing has 16 along x and none along y.
    static constexpr int gridOff = 0;
    static constexpr int minGrid = 2;
    static constexpr int maxGrid = 64;
    static constexpr int defaultGridX = 16;
    static constexpr int defaultGridY = gridOff;

    static constexpr bool isValidGrid (int divisions) noexcept
    {
        return divisions == gridOff || (divisions >= minGrid && divisions <= maxGrid);
    }

    // Any count made valid: below minGrid turns the grid off, above maxGrid holds at maxGrid.
    static constexpr int clampGrid (int divisions) noexcept
    {
        return divisions < minGrid ? gridOff : (divisions > maxGrid ? maxGrid : divisions);
    }

    GestureData gesture;
    WaveShape wave;
    int gridX = 0;
    int gridY = 0;

    bool operator== (const TovrelDrawing&) const = default;
};
