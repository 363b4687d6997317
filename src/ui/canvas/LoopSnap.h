#pragma once

#include <vector>

class TovrelController;

// Where Alt lands a dragged loop end: on the nearest 5 % step, or on one of an LFO wave's points
// when one lies strictly nearer. Shared by both canvases' loop handles and the play card's loop
// window sliders; message thread (pointsOf reads the controller's state).
namespace LoopSnap
{
// The t of each of the engine's wave points, in order, while the engine is an LFO; nothing for a
// Tovrel engine. The engine is clamped to 0..3.
std::vector<double> pointsOf (const TovrelController& controller, int engine);

// f on the nearest 5 % step (halves away from zero) unless a snap point is strictly nearer; the
// result lies in 0..1.
double snap (double f, const std::vector<double>& points);
} // namespace LoopSnap
