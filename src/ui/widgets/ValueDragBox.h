#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

// The compact numeric field of the cards: a value shown as centred text, changed by dragging up
// and down, by the wheel or by typing, and reset to a default by Alt- or Cmd-click. It doubles as a
// choice box whose click opens the owner's list, can show a clickable chip at its left, and can
// mark a special value, a dim value or a warning. It holds its value and range and reports user
// changes through the callbacks; owners bind it to parameters. Owned by the cards; message thread.
class ValueDragBox : public juce::Component
    , public juce::SettableTooltipClient
{
public:
    ValueDragBox();
    ~ValueDragBox() override;

    // Callbacks, each called only when set.
    std::function<void()> onValueChange;
    // Bracket every user change: a drag, a wheel step, a typed value, a reset.
    std::function<void()> onDragStart, onDragEnd;
    // A right-button or Ctrl press; also a plain click of a choice box without onClick.
    std::function<void()> onRightClick;
    // A Cmd press; when set, the press does nothing else.
    std::function<void()> onCmdClick;
    // A click without movement.
    std::function<void()> onClick;
    std::function<juce::String (double)> textFromValue;
    // An empty result rejects the typed text.
    std::function<std::optional<double> (const juce::String&)> valueFromText;
    std::function<void()> onChipClick;
    // When set, the chip takes clicks only while this answers true.
    std::function<bool()> chipClickable;

    // Shows the text and hosts the editor; takes no clicks itself.
    juce::Label label;

    double value = 0.0, minimum = 0.0, maximum = 1.0;
    // 0: no snapping.
    double interval = 0.0;
    // Value per pixel of a linear drag, or the growth per pixel of an exponential one.
    double dragStep = 0.01;
    bool exponentialDrag = false;
    // When present, a drag of 100 px crosses the whole range through its normalised position.
    std::optional<juce::NormalisableRange<double>> range;
    std::optional<double> defaultValue;
    // Leaving `specialValue` by one step lands on what `leaveSpecial` names (for a lowest value
    // that means off).
    std::optional<double> specialValue;
    std::function<double()> leaveSpecial;

    bool showWell = true;
    // A choice box: a click goes to onRightClick, a double-click resets, a caret shows.
    bool clickOpensList = false;
    // -1: none. A value that rounds to it shows accentColour.
    int accentValue = -1;
    juce::Colour accentColour;
    std::optional<juce::Colour> outlineColour;
    std::optional<double> dimValue;
    std::optional<juce::Colour> stripeColour;
    std::function<void (juce::Graphics&, juce::Rectangle<float>)> chipPainter;
    float chipWidth = 0.0f;

    // Shows `value` with its colour; owners call it after setting value or a display member.
    void updateDisplay();

    // Sets the default as a user change; callers check that there is one.
    void resetToDefault();

    // What a drag of `pixels` (upwards positive) from `start` gives, before clamping.
    double valueAfterDrag (double start, double pixels) const;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    bool isAccent() const;
    bool inChip (juce::Point<int> position) const;
    double leavingSpecial (double v, double reference) const;
    // Clamps, snaps and applies; tells onValueChange when the value changed.
    void applyUserValue (double v);
    void commitTypedText();
    void callIfSet (const std::function<void()>& callback) const;

    double dragStartValue = 0.0;
    int dragStartY = 0;
    bool cmdClickTaken = false, resetClick = false, mouseIsDown = false;
    // The press went to onRightClick: its drags and release change nothing, whichever keys are
    // held by then.
    bool contextPress = false;
    float wheelRemainder = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueDragBox)
};
