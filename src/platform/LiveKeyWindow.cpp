/*
 * Picks the host window that should get the keyboard and asks HostWindows to focus it, or
 * activates Live when the host is Max. Other hosts are left alone.
 */
#include "LiveKeyWindow.h"

#include "HostWindows.h"

namespace LiveKeyWindow
{
int chooseWindow (const std::vector<WindowFacts>& windows)
{
    // Doubles as "none yet": areas 500, 800, 800 choose index 1.
    int chosen = -1;

    for (int i = 0; i < static_cast<int> (windows.size()); ++i)
    {
        const auto& w = windows[(size_t) i];

        if (w.own || ! w.visible || ! w.canBecomeKey || ! w.normalLevel || w.isPanel)
            continue;

        // Strictly larger only, so that the application's own order settles a tie.
        if (chosen < 0 || w.area > windows[(size_t) chosen].area)
            chosen = i;
    }

    return chosen;
}

void handBack (juce::Component& component)
{
    const auto bundle = HostWindows::mainBundleIdentifier();

    if (bundle.startsWith (liveBundleIdentifier))
    {
        const int chosen = chooseWindow (HostWindows::applicationWindows (component));

        if (chosen < 0)
            return;

        // A window that cannot become main still gets the keyboard below. The index stays valid
        // because the window list is not asked for again in between.
        if (HostWindows::canBecomeMain (chosen))
            HostWindows::makeMain (chosen);

        HostWindows::makeKey (chosen);
        return;
    }

    if (bundle.startsWith (maxBundlePrefix))
        HostWindows::activateFirstRunning (liveBundleIdentifier);
}
} // namespace LiveKeyWindow
