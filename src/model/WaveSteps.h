#pragma once

#include "WaveShape.h"

#include <array>
#include <vector>

// Painting steps into a wave: the waveform editor's step tool and the engine card's stepped dice
// turn a drag into levels and held flags, and spliceSteps builds the wave from them. Pure
// functions; message thread.
namespace WaveSteps
{
// The step tool's stamp shapes; the values are the menu order. Interpreting them is the tool's job.
enum class Shape : int
{
    Paint = 0,
    Ramp = 1,
    Triangle = 2,
    Sine = 3,
    Alternate = 4,
    Random = 5
};

inline constexpr std::array<Shape, 6> shapes { Shape::Paint, Shape::Ramp, Shape::Triangle,
                                               Shape::Sine, Shape::Alternate, Shape::Random };

// The menu label of a shape ("Paint", "Ramp", ...); empty for a value outside the enumeration.
const char* labelOf (Shape shape);

// Step i of N = levels.size() covers i / N .. (i + 1) / N. A held step becomes a flat step at its
// level; each run of steps that are not held keeps the old wave there, its curves re-fitted to the
// pieces. A missing held flag counts as not held. When the result would pass 256 breakpoints every
// step is held instead (WaveShape::heldSteps). No levels give an empty wave.
WaveShape spliceSteps (const WaveShape& old, const std::vector<float>& levels, const std::vector<bool>& held);
} // namespace WaveSteps
