#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TovrelController;

// The guided tour's overlay over the editor's canvas. For now it stays hidden and only counts
// how often it was asked to open. Owned by the editor, on its canvas; message thread.
class GuidedTour final : public juce::Component
{
public:
    // `root` is the component whose children the tour will search for its stops.
    GuidedTour (juce::Component& root, TovrelController& controller);
    ~GuidedTour() override;

    void openTour();
    int getOpenCount() const noexcept { return openCount; }

private:
    int openCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuidedTour)
};
