#pragma once

#include "ui/widgets/FoldableCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class EditorServices;

// The play card: timing, rate, loop length, swing, drift and retrigger. For now it is its frame with
// the fold control, and carries what the editor sets and reads; the controls come later. Owned by
// the editor, on its canvas; message thread.
class PlayCard final : public juce::Component
{
public:
    explicit PlayCard (EditorServices& services);
    ~PlayCard() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    FoldableCard fold { *this, "Play", true };
    // Called after the card folded or unfolded.
    std::function<void()> onFoldChanged;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayCard)
};
