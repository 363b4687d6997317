#pragma once

#include "ui/style/LevelFade.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

// The power symbol that switches a lane on and off: it brightens on hover and fades into its on
// colour when switched on; a right-click or Ctrl-click goes to a callback instead of toggling
// (when one is set). Owned by the lanes card, which makes its clicks toggle it; message thread.
class PowerToggleButton final : public juce::Button
{
public:
    PowerToggleButton();
    ~PowerToggleButton() override;

    // A right-button or Ctrl press; when set, the press neither toggles nor shows as pressed.
    std::function<void()> onRightClick;

    // The symbol's colour when on; none means the palette's accent. Repaints only on a change.
    void setOnColour (juce::Colour colour);
    std::optional<juce::Colour> getOnColour() const noexcept { return onColour; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    bool takesContextClick (const juce::MouseEvent& e) const;

    std::optional<juce::Colour> onColour;
    LevelFade hoverFade { *this };
    LevelFade onFade { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PowerToggleButton)
};
