#include "HostViewFit.h"

#include "platform/HostWindows.h"

HostViewFit::HostViewFit (juce::Component& ownerToFit)
    : owner (ownerToFit)
{
}

HostViewFit::~HostViewFit() { stopTimer(); }

std::optional<juce::Point<int>> HostViewFit::fitSize (juce::Point<int> editor, juce::Point<int> host)
{
    if (editor.x <= 0 || editor.y <= 0 || host.x <= 0 || host.y <= 0)
        return std::nullopt;

    if (host.x >= editor.x && host.y >= editor.y)
        return std::nullopt;

    const double aspect = static_cast<double> (editor.x) / static_cast<double> (editor.y);

    // Limited in floating point before rounding, so that no side can overflow. A thin host view,
    // or an editor much taller than wide, can round a side to 0, which no window takes: each side
    // stays at least 1, and the height never passes the host's.
    const int width = juce::jmax (1, juce::roundToInt (juce::jmin (host.y * aspect, static_cast<double> (host.x))));
    const int height = juce::jmax (1, juce::roundToInt (juce::jmin (width / aspect, static_cast<double> (host.y))));
    return juce::Point<int> { width, height };
}

void HostViewFit::timerCallback()
{
    if (ticksLeft-- <= 1)
        stopTimer();

    const auto host = HostWindows::hostViewSize (owner);

    // Not inside a host view yet: the next tick tries again.
    if (! host.has_value())
        return;

    stopTimer();

    if (const auto size = fitSize ({ owner.getWidth(), owner.getHeight() }, *host))
        owner.setBounds (owner.getX(), owner.getY(), size->x, size->y);
}
