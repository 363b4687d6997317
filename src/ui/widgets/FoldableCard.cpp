/*
 * Places one disclosure button and passes on its clicks, with the button's own toggle state as the
 * sole record of open or folded.
 */
#include "FoldableCard.h"

FoldableCard::FoldableCard (juce::Component& owner, const juce::String& caption, bool)
    : disclosure (caption + " fold", Theme::ChevronDirection::Right, Theme::ChevronDirection::Down)
{
    disclosure.setClickingTogglesState (true);
    owner.addAndMakeVisible (disclosure);

    // Silent: the chevron jumps to open, and nobody is told of a fold that never happened.
    disclosure.setToggleState (true, juce::dontSendNotification);

    disclosure.onClick = [this]
    {
        if (onToggle)
            onToggle();
    };
}

FoldableCard::~FoldableCard() = default;

void FoldableCard::layout (juce::Rectangle<int> bounds)
{
    const int w = bounds.getWidth();
    const int h = bounds.getHeight();

    if (disclosure.getToggleState())
    {
        disclosure.setChevronArea ({ 4, 8, 14, 14 });
        disclosure.setBounds (0, 0, 22, h);
    }
    else
    {
        // Centred vertically: a height of 40 puts the 14 px chevron at y = 13.
        disclosure.setChevronArea ({ 4, h / 2 - 7, 14, 14 });
        disclosure.setBounds (0, 0, w, h);
    }

    // setBounds repaints nothing when the bounds are unchanged, so the repaint is asked for here.
    disclosure.repaint();
}
