/*
 * Sorts each press into one gesture in mouseDown and leaves the outcome in pressTaken and
 * resetOnRelease, which mouseDrag and mouseUp obey. A press that is not taken goes on to
 * juce::Slider, whose drags see a virtual pointer instead of the real one. The text field is a
 * child made by beginTextEntry; committing and cancelling both end in dismissTextEntry, which
 * destroys it later.
 */
#include "FineDragSlider.h"

#include "ClickModifiers.h"
#include "ui/style/Theme.h"

#include <utility>

FineDragSlider::FineDragSlider()
{
    // No key swaps between velocity and absolute dragging (the swap keys are never consulted), so
    // Cmd stays free for fine dragging.
    setVelocityModeParameters (1.0, 1, 0.0, false,
                               static_cast<juce::ModifierKeys::Flags> (juce::ModifierKeys::ctrlModifier
                                                                       | juce::ModifierKeys::altModifier
                                                                       | ClickModifiers::cmdFlag));
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

FineDragSlider::~FineDragSlider()
{
    textEntry.reset();
}

bool FineDragSlider::offersTextEntry() const
{
    const auto style = getSliderStyle();
    return style == Rotary || style == RotaryHorizontalDrag || style == RotaryVerticalDrag
           || style == RotaryHorizontalVerticalDrag;
}

void FineDragSlider::mouseDown (const juce::MouseEvent& e)
{
    pressTaken = false;
    resetOnRelease = false;

    // Tested before Ctrl, so a right press with Ctrl held goes to the owner or the text field.
    // With neither on offer it falls through to the tests below.
    if (ClickModifiers::rightButton (e.mods))
    {
        if (onRightClick)
        {
            pressTaken = true;
            onRightClick();
            return;
        }

        if (offersTextEntry())
        {
            pressTaken = true;
            beginTextEntry();
            return;
        }
    }

    if (ClickModifiers::ctrl (e.mods) && isEnabled())
    {
        pressTaken = true;
        CtrlClickRandomize::setRandomValue (*this);
        return;
    }

    // Only noted here, because the same Cmd press may still turn into a fine drag; mouseUp decides
    // once it knows whether the pointer moved.
    resetOnRelease = ClickModifiers::cmd (e.mods) && ! ClickModifiers::alt (e.mods) && isDoubleClickReturnEnabled();
    lastMouse = virtualMouse = e.position;
    juce::Slider::mouseDown (e);
}

void FineDragSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (pressTaken)
        return;

    const auto delta = e.position - lastMouse;
    lastMouse = e.position;

    // Accumulated, so pressing or releasing Cmd mid-drag changes the rate without a jump.
    const float factor = (fineDrag && ClickModifiers::cmd (e.mods)) ? 0.1f : 1.0f;
    // With Cmd held, 30 px of real movement adds 3 px; releasing Cmd and moving 10 px more brings
    // the total to 13, not 40.
    virtualMouse += delta * factor;

    if (isEnabled())
        juce::Slider::mouseDrag (e.withNewPosition (virtualMouse));
}

void FineDragSlider::mouseUp (const juce::MouseEvent& e)
{
    // The base class never saw this press begin, so it must not see it end.
    if (std::exchange (pressTaken, false))
        return;

    // Set before the base class handles the release, so the change still falls inside the drag
    // that its mouseDown began.
    if (std::exchange (resetOnRelease, false) && ! e.mouseWasDraggedSinceMouseDown())
        setValue (getDoubleClickReturnValue(), juce::sendNotificationSync);

    juce::Slider::mouseUp (e);
}

void FineDragSlider::beginTextEntry()
{
    if (textEntry != nullptr)
        return;

    // A password character of 0 leaves the typed text readable.
    textEntry = std::make_unique<juce::TextEditor> (juce::String(), (juce::juce_wchar) 0);
    auto& field = *textEntry;
    field.setFont (Theme::monoAtPoint (11.0f, false));
    field.setJustification (juce::Justification::centred);
    field.setBorder (juce::BorderSize<int> (0));
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    field.setText (getTextFromValue (getValue()), false);
    field.selectAll();

    // At most 16 px high and centred vertically: a slider 40 px high puts the field at y = 12.
    const int h = juce::jmin (getHeight(), 16);
    field.setBounds (0, (getHeight() - h) / 2, getWidth(), h);

    field.onReturnKey = [this] { commitTextEntry(); };
    field.onEscapeKey = [this] { dismissTextEntry(); };
    field.onFocusLost = [this] { dismissTextEntry(); };

    addAndMakeVisible (field);
    // A component can take the focus only once it is showing, so this follows addAndMakeVisible.
    field.grabKeyboardFocus();
}

void FineDragSlider::commitTextEntry()
{
    if (textEntry == nullptr)
        return;

    // Clamped and snapped to the interval like any new value, but not through snapValue, which
    // is for drags.
    setValue (getValueFromText (textEntry->getText()), juce::sendNotificationSync);
    dismissTextEntry();
}

void FineDragSlider::dismissTextEntry()
{
    // Deleting the editor here would destroy the callback that is still running. Until the message
    // arrives textEntry stays set, so beginTextEntry does nothing; the safe pointer covers a
    // slider deleted in the meantime.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<FineDragSlider> (this)]
                                     {
                                         if (auto* slider = safe.getComponent())
                                         {
                                             slider->textEntry.reset();
                                             slider->repaint();
                                         }
                                     });
}
