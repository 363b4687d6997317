#pragma once

// How a select tool picks: a free-form loop (lasso) or a rectangular marquee, the default. Set by
// the card's select-mode menu; read by the gesture pad's and the waveform editor's select tools.
// A plain value.
enum class SelectMode : int
{
    freeForm = 0,
    rectangular = 1
};
