/*
 * Moves a corner by working out one shift for it and applying that to each piece of the grab,
 * either as a turn and stretch about a fixed end or as a plain slide. Points are complex numbers
 * with x scaled, so one multiplication does both the turn and the stretch. Positions are read from
 * the input and written to a copy, so a knot shared by two pieces is not shifted twice.
 */
#include "GestureCorners.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>

namespace GestureCorners
{
GestureData withCornerMoved (const GestureData& gesture, const Grab& grab, juce::Point<float> target, float xScale)
{
    auto result = gesture;

    if (! (xScale > 0.0f) || grab.moving.empty())
        return result;

    using Complex = std::complex<double>;
    const auto s = static_cast<double> (xScale);
    const auto n = gesture.size();
    const auto scaled = [&] (int i) { return Complex { gesture.x[static_cast<std::size_t> (i)] * s, gesture.y[static_cast<std::size_t> (i)] }; };
    const auto tx = std::clamp (static_cast<double> (target.x), 0.0, 1.0);
    const auto ty = std::clamp (static_cast<double> (target.y), 0.0, 1.0);
    const Complex shift { (tx - grab.corner.x) * s, ty - grab.corner.y };

    const auto write = [&] (int i, Complex p)
    {
        result.x[static_cast<std::size_t> (i)] = static_cast<float> (std::clamp (p.real() / s, 0.0, 1.0));
        result.y[static_cast<std::size_t> (i)] = static_cast<float> (std::clamp (p.imag(), 0.0, 1.0));
    };

    for (const auto& piece : grab.pieces)
    {
        if (piece.from < 0 || piece.to >= n || piece.from > piece.to || ! (piece.fromMoves || piece.toMoves))
            continue;

        if (piece.fromMoves != piece.toMoves)
        {
            const auto fixed = scaled (piece.fromMoves ? piece.to : piece.from);
            const auto v = scaled (piece.fromMoves ? piece.from : piece.to) - fixed;

            // Ends that coincide give no direction to turn and nothing to divide by, so such a
            // piece falls through to the slide.
            if (std::abs (v) > 1.0e-9)
            {
                // A rotation and uniform scaling about the fixed end that takes the moving end
                // exactly onto the moved corner.
                const auto z = (v + shift) / v;

                // With the fixed end at 0, v = 0.5 and shift = 0.5i, z is 1 + i, so the midpoint
                // 0.25 goes to 0.25 + 0.25i, half the shift.
                for (int j = piece.from; j <= piece.to; ++j)
                    write (j, fixed + z * (scaled (j) - fixed));

                continue;
            }
        }

        for (int j = piece.from; j <= piece.to; ++j)
            write (j, scaled (j) + shift);
    }

    return result;
}
} // namespace GestureCorners
