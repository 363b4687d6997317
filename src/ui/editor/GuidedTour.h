#pragma once

#include "model/TovrelMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class TovrelController;

// The guided tour's overlay over the editor's canvas. For now it stays hidden and only counts
// how often it was asked to open; its hooks are the ones the editor sets. Owned by the editor, on
// its canvas; message thread (its timer runs while it is open).
class GuidedTour final : public juce::Component
    , public juce::Timer
{
public:
    // `root` is the component whose children the tour will search for its stops.
    GuidedTour (juce::Component& root, TovrelController& controller);
    ~GuidedTour() override;

    void openTour();
    int getOpenCount() const noexcept { return openCount; }

    void timerCallback() override {}

    // Called after the tour closed; the editor takes the keyboard focus back.
    std::function<void()> onClose;
    // The user switched to engine 0..3 during a stop that asks for it; the editor makes it heard.
    std::function<void (int)> onEngineSwitched;
    // A stop wants the active engine to be of this type.
    std::function<void (TovrelMode)> setEngineMode;

private:
    int openCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuidedTour)
};
