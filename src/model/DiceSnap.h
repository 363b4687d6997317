#pragma once

#include "WaveShape.h"

// Puts generated waves onto the waveform editor's grid: templates loaded with snap on, dice rolls
// and morphs. Also carries the grid settings with which a dice preview of a gesture selection
// snaps its samples. Pure functions on the message thread.
namespace DiceSnap
{
// The canvases' grid snap as the engine card hands it to a dice preview of a selection: the gesture
// pad's grid for a gesture, the wave snap switch for a wave.
struct Settings
{
    bool enabled = false;
    int gridX = 0; // divisions along x; 0 or less leaves x alone
    int gridY = 0; // divisions along y; 0 or less leaves y alone
    bool waveSnap = false; // a wave selection's roll goes onto its drawing's grid

    bool operator== (const Settings&) const = default;
};

// The nearest multiple of 1 / divisions, halves away from zero; unchanged for 0 or fewer.
float roundToGrid (float value, int divisions) noexcept;

// Every point's t on the gridX grid and v on the gridY grid, then columns thinned to their first
// and last point, so a vertical jump survives and nothing else stacks up. For waves whose points
// already sit on grid columns (templates, stepped rolls); 0 and 0 only thins columns.
WaveShape snapWaveform (const WaveShape& wave, int gridX, int gridY);

// For waves whose points fall anywhere (smooth rolls, morphs): at most one point per x cell, the
// one nearest the cell's line, or two where the wave jumps inside the cell.
WaveShape snapMorphedWaveform (const WaveShape& wave, int gridX, int gridY);
} // namespace DiceSnap
