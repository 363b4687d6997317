/*
 * Gathers an engine's wave points as snap candidates and picks between them and a fixed grid, the
 * two functions linked only by the list passed in.
 */
#include "LoopSnap.h"

#include "model/TovrelController.h"

#include <algorithm>
#include <cmath>

namespace LoopSnap
{
std::vector<double> pointsOf (const TovrelController& controller, int engine)
{
    const auto e = std::clamp (engine, 0, TovrelController::numEngines - 1);
    if (controller.getTovrelMode (e) != TovrelMode::lfo)
        return {};

    const auto& wave = controller.getDrawingState().drawings[static_cast<size_t> (e)].wave;
    std::vector<double> points;
    points.reserve (wave.points().size());
    for (const auto& point : wave.points())
        points.push_back (static_cast<double> (point.t));
    return points;
}

double snap (double f, const std::vector<double>& points)
{
    constexpr double step = 0.05;
    auto choice = std::clamp (std::round (f / step) * step, 0.0, 1.0);
    // Each strictly nearer point replaces the choice, so a tie keeps the earlier one: f = 0.52
    // starts at 0.5 (0.02 away) and moves to a point at 0.53 (0.01 away).
    for (const auto point : points)
        if (std::abs (point - f) < std::abs (choice - f))
            choice = point;
    // Points are compared as given, so this clamp bounds one outside 0..1.
    return std::clamp (choice, 0.0, 1.0);
}
} // namespace LoopSnap
