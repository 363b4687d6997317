#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The invisible button over the header's logo plate and wordmark, which the header paints. It
// opens the skin menu on press, with any mouse button. Owned by the header; message thread.
class BrandButton final : public juce::Component
    , public juce::SettableTooltipClient
{
public:
    BrandButton();
    ~BrandButton() override;

    std::function<void()> onClick;

    bool isHovered() const noexcept { return hovered; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    void repaintParentArea();

    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrandButton)
};
