/*
 * Eases a drawn position towards its target by exponential decay over elapsed time. Paints,
 * through advance, and ticker callbacks, through tick, move the same position and time stamp, so a
 * step covers only the time since the previous one, whichever of them made it. The ticker runs
 * while the gap exceeds the snap distance and stops on landing.
 */
#include "SliderPosFollow.h"

#include <cmath>

SliderPosFollow::SliderPosFollow (juce::Component& slider)
    : component (&slider)
    , ticker (slider, [this] { tick(); })
{
}

float SliderPosFollow::advance (float value, bool jump, float newSnapDistance)
{
    snapDistance = newSnapDistance;
    const double now = Motion::nowMs();

    // A position that is not a number would never come within the snap distance, and the ticker
    // would repaint the slider for ever.
    if (! started || jump || ! std::isfinite (value) || ! std::isfinite (displayed))
    {
        started = true;
        target = displayed = value;
        lastMs = now;
        ticker.stop();
        return value;
    }

    target = value;
    stepTowardsTarget (now);

    if (std::abs (target - displayed) <= snapDistance)
    {
        displayed = target;
        ticker.stop();
    }
    else
    {
        ticker.start();
    }

    return displayed;
}

void SliderPosFollow::stepTowardsTarget (double now)
{
    const double dt = now - lastMs;

    if (dt > 0.0)
    {
        // With 100 px to go and 16 ms passed, this moves 100 * (1 - e^-0.4), about 33 px.
        displayed += (target - displayed) * (1.0f - std::exp (-static_cast<float> (dt) / timeConstantMs));

        if (std::abs (target - displayed) < 0.0001f)
            displayed = target;
    }

    lastMs = now;
}

void SliderPosFollow::tick()
{
    stepTowardsTarget (Motion::nowMs());

    if (component != nullptr)
        component->repaint();

    if (std::abs (target - displayed) <= snapDistance)
    {
        displayed = target;
        ticker.stop();
    }
}
