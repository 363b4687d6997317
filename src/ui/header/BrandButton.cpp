#include "BrandButton.h"

BrandButton::BrandButton() = default;
BrandButton::~BrandButton() = default;

void BrandButton::repaintParentArea()
{
    if (auto* parent = getParentComponent())
        parent->repaint (getBounds().getIntersection (parent->getLocalBounds()));
}

void BrandButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaintParentArea();
}

void BrandButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaintParentArea();
}

void BrandButton::mouseDown (const juce::MouseEvent&)
{
    // On press and with any button: the menu drops at once, a right-click included.
    if (onClick)
        onClick();
}
