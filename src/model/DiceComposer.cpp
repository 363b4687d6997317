/*
 * Works in two stages: a seed and a style become a baked recipe, and a baked element becomes
 * points. compose spends all the random draws: a weighted table row, the orientation, then either
 * a figure or the numbers of one or two elements. pathForElement takes no random draw, so the same
 * element can be traced again at another t. The stages meet in ElementParams, where repeats,
 * amplitude and offsets mean different things by kind, so bakeElementParams and pathForElement
 * have to change together. The paths come out without quarterTurns or mirrored applied.
 */
#include "DiceComposer.h"

#include "DiceLinework.h"
#include "SeededRandom.h"

#include <algorithm>
#include <cmath>

namespace DiceComposer
{
// The three numbers are the stepped, line and mix weights. Row order matters: the pick walks the
// rows from the top, so moving one changes what existing seeds roll.
const std::array<Option, numOptions> options { {
    { ElementKind::line, "line", 0.0f, 0.0f, 1.6f },
    { ElementKind::arc, "arc", 0.0f, 1.4f, 1.6f },
    { ElementKind::squiggle, "squiggle", 0.0f, 1.6f, 1.8f },
    { ElementKind::wave, "wave", 0.0f, 1.4f, 1.4f },
    { ElementKind::zigZag, "zig-zag", 0.0f, 0.0f, 1.0f },
    { ElementKind::scribbleLoop, "scribble loop", 0.0f, 0.0f, 1.0f },
    { ElementKind::spiral, "spiral", 0.0f, 0.0f, 0.9f },
    { ElementKind::figureEight, "figure-8", 0.0f, 0.0f, 0.9f },
    { ElementKind::scribble, "scribble", 0.0f, 0.0f, 0.7f },
    { ElementKind::shape, "shape", 1.0f, 0.0f, 1.0f },
    { ElementKind::staircase, "staircase", 1.3f, 0.0f, 0.5f },
    { ElementKind::squareWaveRun, "square-wave run", 1.3f, 0.0f, 0.5f },
    { ElementKind::gridWalk, "grid walk", 1.1f, 0.0f, 0.5f },
} };

namespace
{
constexpr auto pi = juce::MathConstants<float>::pi;
constexpr auto twoPi = juce::MathConstants<float>::twoPi;
// The position of shape in options, not its ElementKind value, which is 3; it has to follow the
// row if the table is reordered.
constexpr int shapeRow = 9;

bool isOrbit (ElementKind kind) noexcept
{
    return kind == ElementKind::spiral || kind == ElementKind::figureEight;
}

bool isSteppedRun (ElementKind kind) noexcept
{
    return kind == ElementKind::staircase || kind == ElementKind::squareWaveRun || kind == ElementKind::gridWalk;
}

// The published column totals; the walk below falls back to the last row if rounding leaves r >= 0.
float columnTotal (DiceStyle style) noexcept
{
    // These must match the columns of options: stepped is 1.0 + 1.3 + 1.3 + 1.1 = 4.7, line is 1.4
    // + 1.6 + 1.4 = 4.4. A total that is too small starves the later rows, and one that is too
    // large sends the excess to the last row.
    switch (style)
    {
        case DiceStyle::stepped: return 4.7f;
        case DiceStyle::line:    return 4.4f;
        case DiceStyle::polygon: return 1.0f;
        case DiceStyle::mix:
        case DiceStyle::curves:  break;
    }

    return 13.4f;
}

int pickMainRow (juce::Random& rng, DiceStyle style)
{
    const auto u = rng.nextFloat(); // drawn for polygon too, so every style spends the same draw

    if (style == DiceStyle::polygon)
        return shapeRow;

    // r is a point on the stacked weights. In the line style u = 0.5 gives r = 2.2; arc takes 1.4
    // and leaves 0.8, squiggle takes 1.6 and makes it negative, so squiggle is picked. A weight of
    // 0 can't turn r negative.
    auto r = u * columnTotal (style);

    for (int row = 0; row < numOptions; ++row)
    {
        r -= weightFor (row, style);

        if (r < 0.0f)
            return row;
    }

    return numOptions - 1;
}

int pickSecondRow (juce::Random& rng, DiceStyle style, ElementKind mainKind)
{
    // A second element has to differ from the main one, and it can't be a shape, because
    // pathForElement returns no points for that kind.
    auto eligible = [&] (int row)
    {
        const auto kind = options[static_cast<std::size_t> (row)].kind;
        return kind != mainKind && kind != ElementKind::shape && weightFor (row, style) > 0.0f;
    };

    // Summed in table order rather than taken as "column total minus the main row's weight":
    // the walk subtracts the same floats, so it ends exactly at the sum.
    auto total = 0.0f;
    // Covers a product that rounds up to total, where r ends at 0 and no row is hit. It stays -1
    // when no row is eligible, which compose takes as no second element.
    auto lastEligible = -1;

    for (int row = 0; row < numOptions; ++row)
    {
        if (eligible (row))
        {
            total += weightFor (row, style);
            lastEligible = row;
        }
    }

    auto r = rng.nextFloat() * total;

    for (int row = 0; row < numOptions; ++row)
    {
        if (! eligible (row))
            continue;

        r -= weightFor (row, style);

        if (r < 0.0f)
            return row;
    }

    return lastEligible;
}

// Line keeps its squiggles slower and its waves to 1.25..2 cycles.
void calmForLine (ElementParams& params)
{
    // Meant to run once on freshly baked values: frequencyA goes from 1.2..1.9 to 0.72..1.14 and
    // frequencyB from 2.4..3.8 to 1.32..2.09.
    if (params.kind == ElementKind::squiggle)
    {
        params.frequencyA *= 0.6f;
        params.frequencyB *= 0.55f;
    }
    else if (params.kind == ElementKind::wave)
    {
        // Maps the baked 3, 4, 5 or 6 cycles to 1.25, 1.5, 1.75 or 2. Running it again would take
        // 1.25 down to about 0.81.
        params.repeats = (params.repeats - 3.0f) * 0.25f + 1.25f;
    }
}

void drawDirection (ElementParams& params, juce::Random& rng)
{
    // One draw places the baseline as a diameter of the unit circle, so it has length 2 and is
    // centred on the origin.
    const auto a = twoPi * rng.nextFloat();
    params.to = { std::cos (a), std::sin (a) };
    params.from = -params.to;
}

void drawJagged (ElementParams& params, juce::Random& rng, float amp, int inner)
{
    // The list holds inner random offsets within -amp..amp between two zeros: 5 entries for a line
    // with 3 inner ones, 14 for a scribble with 12.
    params.offsets.reserve (static_cast<std::size_t> (inner + 2));
    params.offsets.push_back (0.0f);

    for (int i = 0; i < inner; ++i)
        params.offsets.push_back ((2.0f * rng.nextFloat() - 1.0f) * amp);

    params.offsets.push_back (0.0f);
}

void useUnitBaseline (ElementParams& params)
{
    // Stepped runs start from a fixed horizontal baseline and spend no draw on direction.
    params.from = { -1.0f, 0.0f };
    params.to = { 1.0f, 0.0f };
}

// N + 1 samples for x cycles: 48 up to a few cycles, then 40 + 60 per cycle, at most 800.
int sampleCount (float cycles) noexcept
{
    // The clamp runs in float first, since casting a value outside int's range is undefined. 1.25
    // cycles give k = 75 and so 115 segments; at k = 8 the sum is 48 too, so the count doesn't
    // jump between the two branches.
    const auto k = static_cast<int> (std::clamp (60.0f * cycles, 0.0f, 1.0e6f));
    return k < 8 ? 48 : std::min (k, 760) + 40;
}

Point normalOf (Point d) noexcept
{
    // A baseline of almost no length has no direction, so the fallback avoids a division by zero.
    const auto length = d.getDistanceFromOrigin();
    return length > 1.0e-6f ? Point (-d.y, d.x) / length : Point (0.0f, 1.0f);
}

template <typename Offset>
std::vector<Point> alongBaseline (const ElementParams& params, int segments, Offset offsetAt)
{
    // offsetAt receives s from 0 to 1, both included, and returns a distance along the unit
    // normal, so the offset doesn't scale with the baseline's length. segments must be above 0
    // because s divides by it.
    const auto a = params.from;
    const auto d = params.to - params.from;
    const auto normal = normalOf (d);

    std::vector<Point> path;
    path.reserve (static_cast<std::size_t> (segments + 1));

    for (int i = 0; i <= segments; ++i)
    {
        const auto s = static_cast<float> (i) / static_cast<float> (segments);
        path.push_back (a + d * s + normal * offsetAt (s));
    }

    return path;
}

std::vector<Point> steppedPath (const ElementParams& params, float c)
{
    // Each step first moves along the longer axis at the old level, then jumps to the new one, so
    // every piece is parallel to an axis. From (-1, 0) to (1, 0) with offsets 0, 0.5, 0 and c = 1
    // the path is (-1, 0), (0, 0), (0, 0.5), (1, 0.5), (1, 0). The first offset is not read, as
    // the path starts at the baseline's end.
    const auto a = params.from;
    const auto d = params.to - params.from;
    const auto count = static_cast<int> (params.offsets.size());
    const auto horizontal = std::abs (d.x) >= std::abs (d.y);

    std::vector<Point> path { a };
    path.reserve (static_cast<std::size_t> (2 * count));

    auto add = [&path] (Point p)
    {
        // A held level makes the jump zero long; dropping it keeps repeated points out of the
        // path.
        if (p.getDistanceFrom (path.back()) >= 1.0e-6f)
            path.push_back (p);
    };

    for (int i = 1; i < count; ++i)
    {
        const auto f = static_cast<float> (i) / static_cast<float> (count - 1);
        const auto base = a + d * f;
        const auto o = params.offsets[static_cast<std::size_t> (i)] * c;

        if (horizontal)
        {
            add ({ base.x, path.back().y });
            add ({ base.x, base.y + o });
        }
        else
        {
            add ({ path.back().x, base.y });
            add ({ base.x + o, base.y });
        }
    }

    return path;
}
} // namespace

float weightFor (int row, DiceStyle style)
{
    // An index outside the table weighs nothing instead of reading past the array.
    if (row < 0 || row >= numOptions)
        return 0.0f;

    const auto& option = options[static_cast<std::size_t> (row)];

    switch (style)
    {
        case DiceStyle::stepped: return option.steppedWeight;
        case DiceStyle::line:    return option.lineWeight;
        case DiceStyle::polygon: return row == shapeRow ? 1.0f : 0.0f;
        case DiceStyle::mix:
        case DiceStyle::curves:  break;
    }

    return option.mixWeight;
}

Composition compose (std::int64_t seed, DiceStyle style)
{
    auto rng = SeededRandom::fromSeed (seed);
    Composition composition;

    // This takes one draw in any style, so a given seed gets the same quarterTurns and mirrored
    // whichever style is chosen.
    const auto row = pickMainRow (rng, style);
    composition.kind = options[static_cast<std::size_t> (row)].kind;
    composition.quarterTurns = rng.nextInt (4);
    composition.mirrored = rng.nextBool();

    // A shape returns from inside this block with main still at its defaults, whose kind is line,
    // so readers have to go by composition.kind.
    if (composition.kind == ElementKind::shape)
    {
        switch (style)
        {
            case DiceStyle::stepped:
                composition.figure.kind = DiceFigures::FigureKind::rectangle;
                break;

            case DiceStyle::line:
            case DiceStyle::polygon:
                composition.figure = DiceFigures::polygonFigure (rng);
                break;

            case DiceStyle::mix:
            case DiceStyle::curves:
            {
                // Circle (0), polygon (1) and lissajous (2) are equally likely.
                const auto k = rng.nextInt (3);

                if (k == 1)
                    composition.figure = DiceFigures::polygonFigure (rng);
                else
                    composition.figure.kind = k == 0 ? DiceFigures::FigureKind::circle : DiceFigures::FigureKind::lissajous;

                break;
            }
        }

        for (auto& p : composition.figureParams)
            p = rng.nextFloat();

        return composition;
    }

    composition.main.kind = composition.kind;
    bakeElementParams (composition.main, rng);

    if (style == DiceStyle::line)
        calmForLine (composition.main);

    if (style == DiceStyle::stepped || style == DiceStyle::polygon)
        return composition;

    // About 35 % of the rolls that get this far go on to a second element. Inserting a draw before
    // this one would change the rolls of existing seeds.
    if (rng.nextFloat() >= 0.35f)
        return composition;

    const auto secondRow = pickSecondRow (rng, style, composition.kind);

    if (secondRow < 0)
        return composition;

    auto& second = composition.second;
    second.kind = options[static_cast<std::size_t> (secondRow)].kind;
    bakeElementParams (second, rng);

    // The second element runs back along the main baseline; orbits have no baseline to follow.
    if (! isOrbit (composition.kind) && ! isOrbit (second.kind))
    {
        // Reversed on purpose: for a main baseline that is centred on the origin, second.from
        // becomes main.to and second.to becomes main.from. This replaces the direction that baking
        // gave the second element, though its draw is still spent.
        auto d = composition.main.from - composition.main.to;

        if (isSteppedRun (second.kind))
        {
            // A stepped run needs a baseline along one axis, so the longer component wins and is
            // stretched to length 2. A main line from (-0.8, -0.6) to (0.8, 0.6) gives d = (-1.6,
            // -1.2), which becomes (-2, 0), and the second runs from (1, 0) to (-1, 0).
            if (std::abs (d.y) <= std::abs (d.x))
                d = { d.x > 0.0f ? 2.0f : -2.0f, 0.0f };
            else
                d = { 0.0f, d.y > 0.0f ? 2.0f : -2.0f };
        }

        second.from = -d / 2.0f;
        second.to = d / 2.0f;
    }

    if (style == DiceStyle::line)
        calmForLine (second);

    // Set last, so the early returns above leave it false and it vouches for a fully baked second
    // element.
    composition.hasSecond = true;
    return composition;
}

void bakeElementParams (ElementParams& params, juce::Random& rng)
{
    const auto kind = params.kind;
    // Clears everything a previous bake left, above all offsets, which the cases below only append
    // to.
    params = {};
    params.kind = kind;

    auto u = [&rng] { return rng.nextFloat(); };

    switch (kind)
    {
        case ElementKind::line:
        {
            drawDirection (params, rng);
            const auto amp = 0.28f + 0.2f * u();
            drawJagged (params, rng, amp, 3);
            break;
        }

        case ElementKind::zigZag:
            drawDirection (params, rng);
            params.repeats = static_cast<float> (rng.nextInt (4) + 5);
            params.amplitude = 0.24f + 0.16f * u();
            params.phase = twoPi * u();
            break;

        case ElementKind::scribble:
        {
            drawDirection (params, rng);
            const auto amp = 0.45f + 0.3f * u();
            drawJagged (params, rng, amp, 12);
            break;
        }

        case ElementKind::shape:
            break;

        case ElementKind::arc:
            drawDirection (params, rng);
            params.amplitude = 0.32f + 0.38f * u();
            break;

        case ElementKind::squiggle:
            drawDirection (params, rng);
            params.frequencyA = 1.2f + 0.7f * u();
            params.frequencyB = 2.4f + 1.4f * u();
            params.weightA = 1.0f;
            params.weightB = 0.32f + 0.38f * u();
            params.phase = twoPi * u();
            params.amplitude = 0.3f + 0.24f * u();
            break;

        case ElementKind::wave:
            drawDirection (params, rng);
            params.repeats = static_cast<float> (rng.nextInt (4) + 3);
            params.amplitude = 0.32f + 0.26f * u();
            params.phase = twoPi * u();
            break;

        case ElementKind::scribbleLoop:
            drawDirection (params, rng);
            params.repeats = 2.4f + 2.2f * u();
            params.amplitude = 0.24f + 0.18f * u();
            params.phase = twoPi * u();
            break;

        case ElementKind::spiral:
            params.repeats = 1.4f + 1.2f * u();
            params.spin = rng.nextBool() ? 1.0f : -1.0f;
            params.phase = twoPi * u();
            break;

        case ElementKind::figureEight:
            params.amplitude = 0.78f + 0.2f * u();
            params.phase = twoPi * u();
            break;

        case ElementKind::staircase:
        {
            useUnitBaseline (params);
            // There are 6 to 8 steps, each rising by 0.55..1.45 before scaling, so the levels
            // climb strictly and sum can't be 0.
            const auto n = rng.nextInt (3) + 6;
            const auto scale = 1.3f + 0.5f * u();

            std::vector<float> sums;
            sums.reserve (static_cast<std::size_t> (n));
            auto sum = 0.0f;

            for (int i = 0; i < n; ++i)
                sums.push_back (sum += 0.55f + 0.9f * u());

            params.offsets.reserve (static_cast<std::size_t> (n + 1));
            params.offsets.push_back (0.0f);

            // A second pass is needed because the total is known only now; it makes the last level
            // equal scale. With every u at 0.5 and n = 6 the rises are 1 each and scale is 1.55,
            // so the levels go up by about 0.26 to 1.55.
            for (const auto s : sums)
                params.offsets.push_back (s * scale / sum);

            break;
        }

        case ElementKind::squareWaveRun:
        {
            useUnitBaseline (params);
            const auto amp = 0.5f + 0.3f * u();
            const auto k = rng.nextInt (5);
            const auto oneSided = u() < 0.35f;
            const auto last = k + 5;

            // The worst case is the leading 0, last levels and last - 1 holds, which is exactly 2
            // * last entries.
            params.offsets.reserve (static_cast<std::size_t> (2 * last));
            params.offsets.push_back (0.0f);

            for (int i = 1; i <= last; ++i)
            {
                // Only the raised half-cycles draw a height; the level-0 ones take no draw.
                auto value = 0.0f;

                if (i % 2 == 1)
                {
                    // Odd steps are raised and even ones return to 0. Two-sided runs alternate the
                    // raised ones: i = 1 goes up, 3 down, 5 up.
                    const auto sign = (oneSided || i % 4 == 1) ? 1.0f : -1.0f;
                    value = (0.6f + 0.4f * u()) * amp * sign;
                }

                params.offsets.push_back (value);

                // Every level but the last draws whether it is held for one more step.
                if (i != last && u() < 0.3f)
                    params.offsets.push_back (value);
            }

            break;
        }

        case ElementKind::gridWalk:
        {
            useUnitBaseline (params);
            const auto amp = 0.35f + 0.2f * u();
            params.offsets.reserve (10);
            params.offsets.push_back (0.0f);

            // Each level builds on the one before, so the walk can drift as far as nine times amp
            // to either side.
            for (int i = 0; i < 9; ++i)
                params.offsets.push_back (params.offsets.back() + (rng.nextBool() ? amp : -amp));

            break;
        }
    }
}

std::vector<Point> pathForElement (const ElementParams& params, float t)
{
    // t = 0.5 gives c = 0.675. c scales the height or radius of most kinds, while the baseline
    // ends stay put; the zig-zag, scribble loop and spiral also scale their cycle count.
    const auto c = 0.35f + 0.65f * t;

    switch (params.kind)
    {
        case ElementKind::line:
        case ElementKind::scribble:
            return DiceLinework::jaggedAlong (params.from, params.to, params.offsets, c);

        case ElementKind::zigZag:
        {
            // Fewer cycles at low t also mean fewer samples, so paths of one element at different
            // t can differ in length; don't pair their points by index.
            const auto m = params.repeats * c;
            const auto size = params.amplitude * c;

            // asin of sin is a triangle wave within -pi/2..pi/2, and the factor 2 / pi brings it
            // to -1..1 before size applies.
            return alongBaseline (params, sampleCount (std::abs (m)), [&] (float s)
                                  { return (2.0f / pi) * std::asin (std::sin (twoPi * (m * s + params.phase))) * size; });
        }

        case ElementKind::arc:
            // The half sine is 0 at both ends, so the arc meets its baseline there and bulges most
            // at s = 0.5.
            return alongBaseline (params, 100, [&] (float s)
                                  { return std::sin (pi * s) * params.amplitude * c; });

        case ElementKind::squiggle:
        {
            // Dividing by the sum of the weights keeps the two sines together within amplitude *
            // c; the floor avoids dividing by 0 when both weights are 0.
            const auto scale = params.amplitude * c / std::max (params.weightA + params.weightB, 1.0e-6f);

            return alongBaseline (params, sampleCount (std::abs (std::max (params.frequencyA, params.frequencyB))), [&] (float s)
                                  { return (params.weightA * std::sin (twoPi * params.frequencyA * s + params.phase)
                                            + params.weightB * std::sin (twoPi * params.frequencyB * s + 1.7f * params.phase))
                                           * scale; });
        }

        case ElementKind::wave:
            return alongBaseline (params, sampleCount (std::abs (params.repeats)), [&] (float s)
                                  { return std::sin (twoPi * params.repeats * s + params.phase) * params.amplitude * c; });

        case ElementKind::scribbleLoop:
        {
            const auto loops = params.repeats * c;
            // The floor of one loop guarantees at least 100 segments.
            const auto segments = sampleCount (std::max (loops, 1.0f));
            const auto radius = params.amplitude * c;
            const auto a = params.from;
            const auto d = params.to - params.from;
            // Subtracting this point makes the first sample land exactly on from. The last one
            // lands on to only when loops is a whole number.
            const Point start { std::cos (params.phase), std::sin (params.phase) };

            std::vector<Point> path;
            path.reserve (static_cast<std::size_t> (segments + 1));

            // Loops that start on the baseline: the circle is shifted so that it begins at s.
            for (int i = 0; i <= segments; ++i)
            {
                const auto s = static_cast<float> (i) / static_cast<float> (segments);
                const auto th = twoPi * loops * s + params.phase;
                path.push_back (a + d * s + (Point (std::cos (th), std::sin (th)) - start) * radius);
            }

            return path;
        }

        case ElementKind::spiral:
        {
            const auto m = params.repeats * c;
            // l runs from -1 to 1, so the path makes 2 * m turns and is sampled for that many: m =
            // 2 gives 280 segments.
            const auto segments = sampleCount (std::max (2.0f * m, 1.0f));

            std::vector<Point> path;
            path.reserve (static_cast<std::size_t> (segments + 1));

            // Out from the centre to the rim halfway and back in again, on the origin.
            for (int i = 0; i <= segments; ++i)
            {
                // The radius 1 - |l| is 0 at both ends and 1 in the middle, where the angle equals
                // phase. t changes only the number of turns, not the radius.
                const auto l = 2.0f * static_cast<float> (i) / static_cast<float> (segments) - 1.0f;
                const auto angle = twoPi * m * l * params.spin + params.phase;
                path.push_back (Point (std::cos (angle), std::sin (angle)) * (1.0f - std::abs (l)));
            }

            return path;
        }

        case ElementKind::figureEight:
        {
            const auto height = params.amplitude * c;

            std::vector<Point> path;
            path.reserve (161);

            for (int i = 0; i <= 160; ++i)
            {
                // The phase only moves the starting point along the closed curve. As sin times cos
                // peaks at 0.5, the figure reaches half of height above and below the axis, while
                // its width is 2 at every t.
                const auto th = twoPi * static_cast<float> (i) / 160.0f + params.phase;
                path.push_back ({ std::cos (th), std::sin (th) * std::cos (th) * height });
            }

            return path;
        }

        case ElementKind::staircase:
        case ElementKind::squareWaveRun:
        case ElementKind::gridWalk:
            return steppedPath (params, c);

        case ElementKind::shape:
            break;
    }

    return {};
}
} // namespace DiceComposer
