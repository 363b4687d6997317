#pragma once

#include "CtrlClickRandomize.h"

#include <functional>
#include <memory>

// The editor's slider with the gestures every such slider shares: Cmd slows a drag tenfold, a
// Cmd-click without movement returns to the double-click value, a Ctrl-click (on the slider or its
// value box) sets a random value, and a right-click goes to the owner or, on rotary sliders, opens
// a field to type the value in. Drawing is the look-and-feel's. Owned by the play card, which also
// derives its rate well and swing slider from it; message thread.
class FineDragSlider : public juce::Slider
{
public:
    FineDragSlider();
    ~FineDragSlider() override;

    // A right-button press; when set, it takes the press.
    std::function<void()> onRightClick;
    // Cmd slows the drag.
    bool fineDrag = true;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // True for the rotary styles, whose right-click opens the text field.
    virtual bool offersTextEntry() const;

    // Opens a field over the slider showing the current text, all selected; Return sets the typed
    // value, Escape or leaving the field closes it unchanged. Nothing while one is open.
    virtual void beginTextEntry();

    // Closes the field from the message loop, never from inside its own callbacks.
    void dismissTextEntry();

    juce::TextEditor* getTextEntry() const noexcept { return textEntry.get(); }
    const CtrlClickRandomize& getRandomiser() const noexcept { return randomiser; }

private:
    void commitTextEntry();

    bool resetOnRelease = false;
    // The press went to a random value, the owner or the text field: its drags and release are
    // not the slider's, whichever keys are held by then.
    bool pressTaken = false;
    CtrlClickRandomize randomiser { *this };
    juce::Point<float> lastMouse, virtualMouse;
    std::unique_ptr<juce::TextEditor> textEntry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FineDragSlider)
};
