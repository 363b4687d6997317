#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A small on/off pill with its text in capitals: the lanes card's "Uni" and "Inv" switches.
// Whether a click toggles it is the owner's setting. Owned by the lanes card; message thread.
class PillToggleButton final : public juce::TextButton
{
public:
    PillToggleButton() = default;
    ~PillToggleButton() override = default;

    // The pill, centred in the button: as wide as its text needs (at most the button), at most
    // 20 px high, corner radius half its height.
    juce::Rectangle<float> pillBounds() const;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PillToggleButton)
};
