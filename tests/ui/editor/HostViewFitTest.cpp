// Fitting the editor into a host view smaller than its saved size, through the host-window seam.
#include "platform/FakeHostWindows.h"
#include "plugin/PluginProcessor.h"
#include "state/ScopedSettingsFile.h"
#include "ui/support/UiTestSupport.h"
#include "ui/editor/HostViewFit.h"
#include "ui/editor/PluginEditor.h"

#include <gtest/gtest.h>

namespace
{
using Size = juce::Point<int>;
} // namespace

// fitSize scales by the tighter of the two side ratios. For 900 x 820 in 400 x 300 that is 300 /
// 820, so the width is 900 x 300 / 820 = 329.27, rounded to 329. There is no value when the editor
// already fits or when a side is zero or negative.
TEST (HostViewFitTest, FitSizeKeepsTheAspectInsideTheHostView)
{
    struct Row
    {
        const char* name;
        Size editor, host;
        // A side that would round to zero is raised to 1: a 900 x 166 editor in a one pixel wide
        // view scales to a height of 0.18, and the row expects 1.
        std::optional<Size> fitted;
    };

    const Row rows[] = {
        { "roomyHostView", { 900, 820 }, { 1200, 900 }, std::nullopt },
        { "exactlyTheSize", { 900, 820 }, { 900, 820 }, std::nullopt },
        { "smallHostView", { 900, 820 }, { 400, 300 }, Size { 329, 300 } },
        { "narrowButTall", { 900, 820 }, { 600, 1000 }, Size { 600, 547 } },
        { "onePixelWideAllFolded", { 900, 166 }, { 1, 1000 }, Size { 1, 1 } },
        { "farTallerThanWide", { 1, 5000 }, { 100, 2 }, Size { 1, 2 } },
        { "noEditorWidth", { 0, 820 }, { 400, 300 }, std::nullopt },
        { "noHostHeight", { 900, 820 }, { 400, 0 }, std::nullopt },
        { "negativeHost", { 900, 820 }, { -400, 300 }, std::nullopt },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (HostViewFit::fitSize (row.editor, row.host), row.fitted);
    }
}

TEST (HostViewFitTest, WaitsForTheHostViewAndGivesUpAfter150Ticks)
{
    FakeHostWindows system;
    juce::Component owner;
    owner.setBounds (10, 20, 900, 820);
    HostViewFit fit (owner);
    fit.startTimer (HostViewFit::intervalMs);

    // The ticks are called by hand, so nothing waits on real time. No view is set in the fake, so
    // each tick asks once and finds nothing; the 150th stops the timer and leaves the bounds
    // alone.
    for (int tick = 0; tick < 150; ++tick)
        fit.timerCallback();

    EXPECT_FALSE (fit.isTimerRunning());
    EXPECT_EQ (system.viewQueries, 150);
    EXPECT_EQ (owner.getBounds(), juce::Rectangle<int> (10, 20, 900, 820));
}

TEST (HostViewFitTest, StopsAtTheFirstTickThatFindsTheView)
{
    struct Row
    {
        const char* name;
        Size host;
        // Only the size may change; the position stays at 10, 20. An empty view counts as found:
        // it ends the wait but gives no size to fit to.
        juce::Rectangle<int> after;
    };

    const Row rows[] = {
        { "fits", { 1200, 900 }, { 10, 20, 900, 820 } },
        { "shrinks", { 400, 300 }, { 10, 20, 329, 300 } },
        { "emptyView", { 0, 0 }, { 10, 20, 900, 820 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        FakeHostWindows system;
        juce::Component owner;
        owner.setBounds (10, 20, 900, 820);
        HostViewFit fit (owner);
        fit.startTimer (HostViewFit::intervalMs);

        fit.timerCallback(); // not in a host view yet
        EXPECT_TRUE (fit.isTimerRunning());

        system.view = row.host;
        fit.timerCallback();
        EXPECT_FALSE (fit.isTimerRunning());
        EXPECT_EQ (owner.getBounds(), row.after);
    }
}

TEST (HostViewFitTest, TheEditorStoresTheFittedWidthAndReopensAtTheMinimum)
{
    ScopedSettingsFile settings;
    FakeHostWindows system;
    TovrelLfoProcessor p;
    {
        PluginEditor editor (p, p);
        ASSERT_TRUE (editor.hostViewFit.isTimerRunning());

        editor.hostViewFit.timerCallback();
        EXPECT_EQ (editor.getWidth(), 900);
        EXPECT_EQ (editor.getHeight(), 820);

        system.view = Size { 400, 300 };
        editor.hostViewFit.timerCallback();
        EXPECT_EQ (editor.getWidth(), 329);
        EXPECT_EQ (editor.getHeight(), 300);
        EXPECT_FALSE (editor.hostViewFit.isTimerRunning());
        // The fitted 329 is stored although it lies under the editor's usual minimum of 630.
        EXPECT_EQ (static_cast<int> (p.getParameterTree().state[PluginEditor::editorWidthProperty]), 329);
    }

    // With no view set, the new editor's width comes from the saved 329 alone, raised to the
    // minimum.
    system.view.reset();
    PluginEditor reopened (p, p);
    EXPECT_EQ (reopened.getWidth(), 630);
}
