#include "LaneDirection.h"

#include "model/ExactMath.h"
#include "params/ParamChoices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace
{
constexpr int unitClock = 3; // "x1" in laneClockChoices

// Positions and beats far beyond any real session; inside them a step or grid count converts
// to int64 without overflow.
constexpr double maxCount = 1.0e17;

std::int64_t floorToCount (double x) noexcept
{
    if (std::isnan (x))
        return 0;

    return static_cast<std::int64_t> (ExactMath::floor (std::clamp (x, -maxCount, maxCount)));
}

double frac (double x) noexcept
{
    return x - ExactMath::floor (x);
}

double finiteOr (double x, double fallback) noexcept
{
    return std::isfinite (x) ? x : fallback;
}

// x less its nearest integer (halves away from zero), so it lies in -0.5..0.5.
double wrapHalf (double x) noexcept
{
    return x - ExactMath::round (x);
}

double place (double loopStart, double loopEnd, double share) noexcept
{
    return loopStart + (loopEnd - loopStart) * share;
}

std::uint32_t xorshift (std::uint32_t r) noexcept
{
    r ^= r << 13;
    r ^= r >> 17;
    r ^= r << 5;
    return r;
}

double uniform (std::uint32_t r) noexcept
{
    return static_cast<double> (r >> 8) * (1.0 / 16777216.0);
}

double meanderForwardRun (double u) noexcept
{
    return 0.125 + 0.375 * u;
}

double randomRun (double u) noexcept
{
    static constexpr double runs[] = { 0.0625, 0.125, 0.25 };
    return runs[std::min (static_cast<int> (3.0 * u), 2)];
}

int stepCount (const LaneSequence& sequence) noexcept
{
    return sequence.steps < 2 ? 1 : std::min (sequence.steps, LaneSequence::maxSteps);
}

// ExactMath::exactInverse of every step count. Made when the library loads rather than at first
// use, which would be a guarded initialisation on the audio thread.
const std::array<double, LaneSequence::maxSteps + 1> stepInverses = []
{
    std::array<double, LaneSequence::maxSteps + 1> table {};

    for (std::size_t i = 1; i < table.size(); ++i)
        table[i] = ExactMath::exactInverse (static_cast<double> (i));

    return table;
}();

// x / n for a step count, by its exact inverse where that is the same.
double perStep (double x, int n) noexcept
{
    return ExactMath::divide (x, static_cast<double> (n), stepInverses[static_cast<std::size_t> (std::clamp (n, 0, LaneSequence::maxSteps))]);
}
} // namespace

LaneDirection::LaneDirection (int lane) noexcept
    : walkSeed (walkSeeds[static_cast<std::size_t> (std::clamp (lane, 0, 3))])
{
}

void LaneDirection::reset() noexcept
{
    walkActive = false;
    sequenceStarted = false;
    currentStep = -1;
    placeKept = false;
}

LaneDirection::Result LaneDirection::advanceOther (const Input& rawInput, const LaneSequence& sequence) noexcept
{
    // The clock never hands over NaN; anything else here would poison the walk for good. Copied
    // field by field: the caller has only just written them one by one, and a whole-struct copy
    // reads them back in wider pieces than were stored, which stalls until the stores land.
    Input input;
    input.lanePosition = finiteOr (rawInput.lanePosition, 0.0);
    input.previousLanePosition = finiteOr (rawInput.previousLanePosition, input.lanePosition);
    input.forwardValue = rawInput.forwardValue;
    input.forwardWrapped = rawInput.forwardWrapped;
    input.loopStart = rawInput.loopStart;
    input.loopEnd = rawInput.loopEnd;
    input.restarted = rawInput.restarted;
    input.beatPosition = finiteOr (rawInput.beatPosition, 0.0);
    input.direction = rawInput.direction;

    const auto direction = input.direction;

    if (direction != stepSequence)
    {
        sequenceStarted = false;
        currentStep = -1;
    }

    if (direction != meander && direction != random)
        walkActive = false;

    const auto p = input.lanePosition;
    Result result;

    switch (direction)
    {
        case back:
            result.position = place (input.loopEnd, input.loopStart, frac (p));
            result.wrapped = input.forwardWrapped;
            break;

        case pingPong:
        {
            const auto k = floorToCount (p);
            const auto share = p - static_cast<double> (k);
            result.position = (k % 2 == 0) ? place (input.loopStart, input.loopEnd, share)
                                           : place (input.loopEnd, input.loopStart, share);
            result.newDriftTarget = ! input.restarted && floorToCount (input.previousLanePosition) != k;
            break;
        }

        case meander:
        case random:
            result = walk (input);
            break;

        case stepSequence:
            result = playSequence (input, sequence);
            break;

        case forward:
        default:
            result.position = input.forwardValue;
            result.wrapped = input.forwardWrapped;
            break;
    }

    result.step = currentStep;
    return result;
}

void LaneDirection::startWalk (const Input& input, Result& result) noexcept
{
    const auto p = input.lanePosition;
    walkLastAbsolute = p;
    walkLastBeat = input.beatPosition;
    // Only a switch between the two walks, without a restart, counts as a direction event.
    result.newDriftTarget = walkActive && ! input.restarted;
    walkMode = input.direction;
    walkActive = true;

    // Always from the fixed seed, so every fresh start of a lane's walk repeats its decisions.
    const auto r = xorshift (walkSeed);
    walkRandom = r;
    walkPosition = p;
    walkDirection = 1;
    nextTurn = p + (walkMode == meander ? meanderForwardRun (uniform (r)) : randomRun (uniform (r)));
    result.position = place (input.loopStart, input.loopEnd, frac (p));
    result.wrapped = false;
}

LaneDirection::Result LaneDirection::walk (const Input& input) noexcept
{
    Result result;
    const auto p = input.lanePosition;
    auto f = input.previousLanePosition;

    // A retrigger that lands where the loop already is keeps the walk going.
    if (! walkActive || (input.restarted && std::abs (input.beatPosition - walkLastBeat) >= 0.0625))
    {
        startWalk (input, result);
        return result;
    }

    if (input.restarted)
        f = walkLastAbsolute;

    walkLastAbsolute = p;
    walkLastBeat = input.beatPosition;

    if (walkMode != input.direction)
    {
        startWalk (input, result);
        return result;
    }

    const auto old = walkPosition;
    walkPosition += std::max (p - f, 0.0) * walkDirection;

    if (p < nextTurn)
    {
        result.wrapped = floorToCount (walkPosition) != floorToCount (old);
    }
    else
    {
        double run = 0.0;

        if (walkMode == meander)
        {
            // Forwards for 1/8 to 1/2 of a cycle, then back with even odds for 1/16 to 1/4;
            // a backward run always turns forward again.
            auto backwards = false;

            if (walkDirection > 0)
            {
                walkRandom = xorshift (walkRandom);
                backwards = uniform (walkRandom) < 0.5;
            }

            walkRandom = xorshift (walkRandom);
            walkDirection = backwards ? -1 : 1;
            const auto u = uniform (walkRandom);
            run = backwards ? 0.0625 + 0.1875 * u : meanderForwardRun (u);
            result.wrapped = floorToCount (walkPosition) != floorToCount (old);
        }
        else
        {
            // A leap to one of the sixteen sixteenths of this cycle, then on, forwards three times in four.
            walkRandom = xorshift (walkRandom);
            walkDirection = uniform (walkRandom) < 0.75 ? 1 : -1;
            walkRandom = xorshift (walkRandom);
            run = randomRun (uniform (walkRandom));
            walkRandom = xorshift (walkRandom);
            walkPosition = ExactMath::floor (walkPosition) + ExactMath::floor (16.0 * uniform (walkRandom)) * 0.0625;
            result.wrapped = false;
        }

        nextTurn = nextTurn + run > p ? nextTurn + run : p + 0.0625;
        result.newDriftTarget = true;
    }

    result.position = place (input.loopStart, input.loopEnd, frac (walkPosition));
    return result;
}

double LaneDirection::phaseAt (double position, const LaneSequence& sequence) noexcept
{
    int step = 0;
    double offset = 0.0;

    if (triggerGrid > 0.0)
    {
        step = sequence.stepAt (heldStep);
        offset = position - heldStepStart;
    }
    else
    {
        const auto n = static_cast<double> (stepCount (sequence));
        const auto s = position * n;
        const auto k = floorToCount (s);
        step = sequence.stepAt (k);
        offset = perStep (s - static_cast<double> (k), stepCount (sequence));
    }

    currentStep = step;
    auto target = sequence.positions[static_cast<std::size_t> (std::clamp (step, 0, LaneSequence::maxSteps - 1))];

    if (sequence.quantise > 0)
    {
        const auto q = static_cast<float> (sequence.quantise);
        target = ExactMath::round (target * q) / q;
    }

    return offset + static_cast<double> (target);
}

LaneDirection::Result LaneDirection::playSequence (const Input& input, const LaneSequence& sequence) noexcept
{
    Result result;
    walkActive = false;

    const auto clock = juce::isPositiveAndBelow (sequence.clock, (int) laneClockChoices.size()) ? sequence.clock : unitClock;
    const auto quantiseIndex = juce::isPositiveAndBelow (sequence.trigQuantise, (int) laneQuantiseChoices.size()) ? sequence.trigQuantise : 0;
    const auto grid = laneQuantiseChoices[static_cast<std::size_t> (quantiseIndex)].beats;
    const auto n = stepCount (sequence);
    const auto beat = input.beatPosition;
    auto p = input.lanePosition;
    auto f = input.previousLanePosition;

    if (clock != unitClock)
    {
        p *= laneClockChoices[static_cast<std::size_t> (clock)].multiplier;
        f *= laneClockChoices[static_cast<std::size_t> (clock)].multiplier;
    }

    const auto settingsChanged = clock != sequenceClock || ! juce::exactlyEqual (grid, triggerGrid);

    if (input.restarted || ! sequenceStarted || settingsChanged)
    {
        if (settingsChanged && ! input.restarted)
            result.newDriftTarget = true;

        sequenceStarted = true;
        glideOffset = 0.0;
        glideRemaining = 0.0;
        sequenceClock = clock;
        triggerGrid = grid;
        triggerGridInverse = ExactMath::exactInverse (grid);
        heldStep = floorToCount (p * n);
        heldStepStart = static_cast<double> (heldStep) / n;
        gridIndex = grid > 0.0 ? floorToCount (beat / grid + 0.000000001) : 0;
        gridLastBeat = beat;

        const auto t = keepPlace (p, phaseAt (p, sequence));
        sequencePosition = t;
        result.position = place (input.loopStart, input.loopEnd, frac (t));
        return result;
    }

    const auto d = p - f;
    const auto advance = std::max (d, 0.0);
    // The last tick asked for this place already, unless a restart lies between.
    const auto t0 = placeKept && ExactMath::sameBits (f, keptPlaceAt)
                        ? keptPlace
                        : phaseAt (f, sequence);

    // With trigger quantise a new step may only begin where the beat crosses a grid line: find
    // where in this tick's move the line fell and take the step due there.
    const auto k = triggerGrid > 0.0 ? floorToCount (ExactMath::divide (beat, triggerGrid, triggerGridInverse) + 0.000000001) : 0;
    const auto lastBeat = gridLastBeat;
    gridLastBeat = beat;

    if (triggerGrid > 0.0 && k != gridIndex)
    {
        gridIndex = k;
        const auto moved = beat - lastBeat;
        const auto share = std::abs (moved) <= 1.0e-12
                               ? 1.0
                               : std::clamp ((triggerGrid * static_cast<double> (k) - lastBeat) / moved, 0.0, 1.0);
        const auto x = f + share * d;
        const auto s = floorToCount (n * x + 0.000001);

        if (s != heldStep)
        {
            heldStep = s;
            heldStepStart = x;
        }
    }

    const auto t = keepPlace (p, phaseAt (p, sequence));
    const auto stepChanged = std::abs (wrapHalf (t - (t0 + advance))) >= 0.000001;

    if (stepChanged)
        result.newDriftTarget = true;

    if (stepChanged && ! (sequence.glide > 0.0f))
    {
        glideOffset = 0.0;
        glideRemaining = 0.0;
        sequencePosition = t;
        result.position = place (input.loopStart, input.loopEnd, frac (t));
        return result;
    }

    // The playhead carries on from where the old step left off and slides into the new step's
    // place over `glide` of a step, linearly.
    double g0 = glideRemaining;

    if (stepChanged)
    {
        glideOffset = wrapHalf ((sequencePosition + advance) - t);
        glideStart = p;
        glideLength = static_cast<double> (sequence.glide) / n;
        g0 = glideOffset;
    }

    auto remaining = 0.0;

    if (glideLength > 0.0)
    {
        const auto along = (p - glideStart) / glideLength;
        remaining = glideOffset * (along < 0.0 ? 1.0 : 1.0 - std::min (along, 1.0));
    }

    glideRemaining = remaining;

    // Keep the whole cycles the sequence has run, with the fraction of the glided target.
    const auto target = t + remaining;
    const auto next = target + ExactMath::round ((sequencePosition + advance + remaining - g0) - target);
    result.wrapped = floorToCount (next) != floorToCount (sequencePosition) && next > sequencePosition;
    sequencePosition = next;
    result.position = place (input.loopStart, input.loopEnd, frac (next));
    return result;
}
