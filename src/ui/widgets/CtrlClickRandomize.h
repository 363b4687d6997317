#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Gives a slider a random value on a Ctrl-click on its value box, and keeps the box from opening
// its editor for that click. It follows the box whenever the slider rebuilds it (a new text-box
// style or look-and-feel). A member of the slider it serves (FineDragSlider); message thread.
class CtrlClickRandomize final : public juce::MouseListener
    , public juce::ComponentListener
{
public:
    explicit CtrlClickRandomize (juce::Slider& sliderToServe);
    ~CtrlClickRandomize() override;

    // (Re)attaches to the slider's current value box: its first child that is a label.
    void hookValueBox();

    // The value box listened to, or null.
    juce::Label* getValueBox() const noexcept { return valueBox.getComponent(); }

    // A value uniform in the slider's range (linear in value whatever the skew), set with
    // synchronous notification; the slider clamps and snaps it as any new value.
    static void setRandomValue (juce::Slider& slider);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void componentChildrenChanged (juce::Component& component) override;

private:
    juce::Slider& slider;
    juce::Component::SafePointer<juce::Label> valueBox;
    bool pending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CtrlClickRandomize)
};
