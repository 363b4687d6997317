/*
 * Computes the level from the clock at each paint, while the ticker only requests repaints. A new
 * target takes effect when the owner's painting calls advance again.
 */
#include "LevelFade.h"

namespace
{
constexpr double fadeMs = 90.0;
} // namespace

LevelFade::LevelFade (juce::Component& ownerToRepaint)
    : owner (&ownerToRepaint)
    , ticker (ownerToRepaint, [this] { tick(); })
{
}

float LevelFade::advance (float target, bool snap)
{
    const double now = Motion::nowMs();

    if (snap || ! started)
    {
        started = true;
        from = to = target;
        // Backdating the start by the full 90 ms marks the fade as already finished.
        startMs = now - fadeMs;
        ticker.stop();
        return target;
    }

    // Exact on purpose: paint code passes the same value until its state changes.
    if (! juce::exactlyEqual (target, to))
    {
        // Must come before the next two lines: levelAt still needs the old target and start time.
        from = levelAt (now);
        to = target;
        startMs = now;
        ticker.start();
    }
    else if (now - startMs >= fadeMs)
    {
        ticker.stop();
    }

    return levelAt (now);
}

float LevelFade::levelAt (double now) const
{
    return from + (to - from) * Motion::easeOut (static_cast<float> ((now - startMs) / fadeMs));
}

void LevelFade::tick()
{
    if (owner != nullptr)
        owner->repaint();

    if ((Motion::nowMs() - startMs) / fadeMs >= 1.0)
        ticker.stop();
}
