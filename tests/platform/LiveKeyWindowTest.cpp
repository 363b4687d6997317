// Which window gets the keyboard back inside Live, and what is asked of the system in each host.
#include "platform/FakeHostWindows.h"
#include "platform/LiveKeyWindow.h"

#include <gtest/gtest.h>

namespace
{
using Facts = LiveKeyWindow::WindowFacts;

// A visible, key-capable document window of w x h.
Facts document (double w, double h) { return { false, true, true, true, false, w * h }; }

// Takes the facts by value, so each table row changes one flag on its own copy; calls can be
// nested to change several.
Facts with (Facts f, bool Facts::*field, bool value)
{
    f.*field = value;
    return f;
}
} // namespace

TEST (LiveKeyWindowTest, ChoosesTheLargestOrdinaryWindowThatIsNotOurs)
{
    struct Row
    {
        const char* name;
        std::vector<Facts> windows;
        int chosen;
    };

    // The result is an index into the row's windows, or -1 when none qualifies. Flags rule a
    // window out before size counts: a 10 x 10 document beats a 1400 x 900 panel-level or keyless
    // one. Equal areas (700000 each) keep the earlier window, and an area of 0 can still win, so
    // the search can't use 0 to mean nothing found.
    const Row rows[] = {
        { "noWindows", {}, -1 },
        { "largerOfTwoLiveWindows", { with (document (900, 820), &Facts::own, true), document (1000, 700), document (1400, 900) }, 2 },
        { "documentOverALargerPanel", { with (document (1400, 900), &Facts::isPanel, true), document (1000, 700) }, 1 },
        { "onlyOtherIsMiniaturised", { with (document (900, 820), &Facts::own, true), with (document (1000, 700), &Facts::visible, false) }, -1 },
        { "ourOwnWindowIsNeverChosen", { with (document (2000, 2000), &Facts::own, true) }, -1 },
        { "cannotBecomeKey", { with (document (1400, 900), &Facts::canBecomeKey, false), document (10, 10) }, 1 },
        { "floatingLevel", { with (document (1400, 900), &Facts::normalLevel, false), document (10, 10) }, 1 },
        { "equalAreasKeepTheFirst", { document (1000, 700), document (700, 1000) }, 0 },
        { "missingWindowOfNoArea", { document (0, 0) }, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (LiveKeyWindow::chooseWindow (row.windows), row.chosen);
    }
}

TEST (LiveKeyWindowTest, HandsTheKeyToLiveOrActivatesItFromMax)
{
    struct Row
    {
        const char* name;
        juce::String bundle;
        std::vector<int> mainCapable;
        std::vector<int> madeMain, madeKey;
        juce::StringArray activated;
    };

    // All rows share the window list set in the loop, where index 2 is the largest that isn't
    // ours. Live is matched by the start of its identifier, so the beta counts. A window that
    // can't be main is still made key. From Max no window is touched; Live is activated by
    // identifier instead.
    const Row rows[] = {
        { "liveWindowThatCanBeMain", "com.ableton.live", { 2 }, { 2 }, { 2 }, {} },
        { "liveWindowThatCannotBeMain", "com.ableton.live", {}, {}, { 2 }, {} },
        { "anyLiveVersion", "com.ableton.live.beta", { 2 }, { 2 }, { 2 }, {} },
        { "max", "com.cycling74.Max", {}, {}, {}, { "com.ableton.live" } },
        { "otherHost", "com.example.host", { 2 }, {}, {}, {} },
        { "noBundle", "", { 2 }, {}, {}, {} },
    };

    juce::Component editor;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A new fake for each row starts with empty records and is uninstalled before the next one
        // is built.
        FakeHostWindows system;
        system.bundle = row.bundle;
        system.windows = { with (document (900, 820), &Facts::own, true), document (1000, 700), document (1400, 900) };
        system.mainCapable = row.mainCapable;

        LiveKeyWindow::handBack (editor);

        EXPECT_EQ (system.madeMain, row.madeMain);
        EXPECT_EQ (system.madeKey, row.madeKey);
        EXPECT_EQ (system.activated, row.activated);
    }
}

TEST (LiveKeyWindowTest, InsideLiveWithNoWindowToChooseNothingIsRaised)
{
    juce::Component editor;
    FakeHostWindows system;
    system.bundle = "com.ableton.live";
    system.windows = { with (document (900, 820), &Facts::own, true), with (document (1000, 700), &Facts::visible, false) };
    // Both windows could be main, so the empty records below come from the choice finding nothing,
    // not from a refusal by canBecomeMain.
    system.mainCapable = { 0, 1 };

    LiveKeyWindow::handBack (editor);

    EXPECT_TRUE (system.madeMain.empty());
    EXPECT_TRUE (system.madeKey.empty());
}

#if ! JUCE_MAC
// No fake is created here, and earlier ones set the backend to nullptr when destroyed, so these
// calls reach the real layer. The last one has nothing to compare; it only has to return.
TEST (LiveKeyWindowTest, WithoutAHostWindowLayerNothingHappens)
{
    // The system's own layer off macOS: no bundle, no windows, no host view.
    juce::Component editor;
    EXPECT_TRUE (HostWindows::mainBundleIdentifier().isEmpty());
    EXPECT_TRUE (HostWindows::applicationWindows (editor).empty());
    EXPECT_FALSE (HostWindows::hostViewSize (editor).has_value());
    LiveKeyWindow::handBack (editor);
}
#endif
