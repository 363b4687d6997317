#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Shrinks the editor once, shortly after it opens, when the host shows it in a view smaller than
// its saved size: it waits for the host view (HostWindows), then keeps the size or takes the
// largest size of the same aspect ratio that fits, and stops either way, or after 150 ticks.
// Owned by the editor, which starts it at 66 ms; message thread.
class HostViewFit final : public juce::Timer
{
public:
    static constexpr int intervalMs = 66;
    static constexpr int maxTicks = 150;

    // The owner is the editor, whose bounds it sets directly (past its resize limits).
    explicit HostViewFit (juce::Component& owner);
    ~HostViewFit() override;

    void timerCallback() override;

    // The size an editor of `editor` takes in a host view of `host`: nothing when it fits or when
    // either size is not positive; else the largest size of the editor's aspect ratio inside the
    // host, each side at least 1.
    static std::optional<juce::Point<int>> fitSize (juce::Point<int> editor, juce::Point<int> host);

    int getTicksLeft() const noexcept { return ticksLeft; }

private:
    juce::Component& owner;
    int ticksLeft = maxTicks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostViewFit)
};
