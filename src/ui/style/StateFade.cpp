/*
 * Works out the fill and accent to paint from the time since the last change of target. Each paint
 * calls advance, and the ticker's repaints bring on the next paint until 90 ms have passed.
 */
#include "StateFade.h"

namespace
{
constexpr double fadeMs = 90.0;

float fadeProgress (double now, double startMs)
{
    return Motion::easeOut (static_cast<float> ((now - startMs) / fadeMs));
}
} // namespace

StateFade::StateFade (juce::Component& buttonToRepaint)
    : button (&buttonToRepaint)
    , ticker (buttonToRepaint, [this] { tick(); })
{
}

StateFade::Colours StateFade::advance (juce::Colour fill, juce::Colour accent, bool snap)
{
    const double now = Motion::nowMs();

    if (snap || ! started)
    {
        started = true;
        fillFrom = fillTo = fill;
        accentFrom = accentTo = accent;
        // Dated one whole fade back, so the next call with the same targets counts the fade as
        // over.
        startMs = now - fadeMs;
        ticker.stop();
        return { fill, accent };
    }

    if (fill == fillTo && accent == accentTo)
    {
        if (now - startMs >= fadeMs)
            ticker.stop();
    }
    else
    {
        // Start from what is on screen, so a change in mid-fade does not jump.
        const auto shown = shownAt (now);
        // The blend shown had to be worked out first: it reads the old targets and start time,
        // which are now overwritten.
        fillFrom = shown.fill;
        accentFrom = shown.accent;
        fillTo = fill;
        accentTo = accent;
        startMs = now;
        ticker.start();
    }

    return shownAt (now);
}

StateFade::Colours StateFade::shownAt (double now) const
{
    const float e = fadeProgress (now, startMs);
    return { fillFrom.interpolatedWith (fillTo, e), accentFrom.interpolatedWith (accentTo, e) };
}

void StateFade::tick()
{
    if (button != nullptr)
        button->repaint();

    if (Motion::nowMs() - startMs >= fadeMs)
        ticker.stop();
}
