#include "CtrlClickRandomize.h"

#include "ClickModifiers.h"

CtrlClickRandomize::CtrlClickRandomize (juce::Slider& sliderToServe)
    : slider (sliderToServe)
{
    slider.addComponentListener (this);
    hookValueBox();
}

CtrlClickRandomize::~CtrlClickRandomize()
{
    slider.removeComponentListener (this);

    if (auto* box = valueBox.getComponent())
        box->removeMouseListener (this);
}

void CtrlClickRandomize::hookValueBox()
{
    juce::Label* found = nullptr;

    for (auto* child : slider.getChildren())
        if ((found = dynamic_cast<juce::Label*> (child)) != nullptr)
            break;

    if (found == valueBox.getComponent())
        return;

    if (auto* old = valueBox.getComponent())
        old->removeMouseListener (this);

    valueBox = found;

    // The label's own events only: its editor's clicks are typing, not gestures.
    if (found != nullptr)
        found->addMouseListener (this, false);
}

void CtrlClickRandomize::setRandomValue (juce::Slider& slider)
{
    const double low = slider.getMinimum();
    const double high = slider.getMaximum();
    slider.setValue (low + juce::Random::getSystemRandom().nextDouble() * (high - low), juce::sendNotificationSync);
}

void CtrlClickRandomize::mouseDown (const juce::MouseEvent& e)
{
    pending = ClickModifiers::ctrl (e.mods) && slider.isEnabled();

    if (pending)
        setRandomValue (slider);
}

void CtrlClickRandomize::mouseUp (const juce::MouseEvent& e)
{
    if (! pending)
        return;

    pending = false;

    // The label handles its release before its listeners do: an editor it opened for this click
    // closes again, discarding what it holds.
    if (auto* label = dynamic_cast<juce::Label*> (e.eventComponent))
        label->hideEditor (true);
}

void CtrlClickRandomize::componentChildrenChanged (juce::Component&) { hookValueBox(); }
