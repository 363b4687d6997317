/*
 * Draws a card's chevron from two tweens, one following the toggle state and one the pointer, each
 * repainting the button as its value moves. A click animates the turn, while a toggle state set
 * silently in code makes it jump. Both paths compare the tween's target with the toggle state
 * first, so whichever runs first decides how the chevron gets there. Painting only reads the
 * tweens' shown values, the tint and the chevron area.
 */
#include "CardDisclosureButton.h"

#include "ui/style/Theme.h"

namespace
{
// The three points of the chevron around its centre, in px, by the way it points.
struct ChevronPoints
{
    juce::Point<float> first, middle, last;
};

ChevronPoints chevronPoints (Theme::ChevronDirection direction)
{
    switch (direction)
    {
        case Theme::ChevronDirection::Left:
            return { { 1.25f, -2.5f }, { -1.25f, 0.0f }, { 1.25f, 2.5f } };
        case Theme::ChevronDirection::Down:
            return { { -2.5f, -1.25f }, { 0.0f, 1.25f }, { 2.5f, -1.25f } };
        case Theme::ChevronDirection::Up:
            return { { 2.5f, 1.25f }, { 0.0f, -1.25f }, { -2.5f, 1.25f } };
        case Theme::ChevronDirection::Right:
            break;
    }

    // Right lands here, as would a value outside the enum, so every path returns a shape.
    return { { -1.25f, 2.5f }, { 1.25f, 0.0f }, { -1.25f, -2.5f } };
}
} // namespace

CardDisclosureButton::CardDisclosureButton (const juce::String& name, Theme::ChevronDirection chevronDirection,
                                            Theme::ChevronDirection)
    : juce::Button (name)
    , direction (chevronDirection)
    , tint (Theme::skinPalette.frameAccent)
{
    openTween.onValue = [this] (float) { repaint(); };
    hoverTween.onValue = [this] (float) { repaint(); };

    // Shown at the state the button starts in, without animation.
    const float t = openTarget();
    openTween.start (t, t, 0);
}

CardDisclosureButton::~CardDisclosureButton() = default;

void CardDisclosureButton::setTint (juce::Colour newTint)
{
    // An unchanged colour costs no repaint, so callers may set it repeatedly.
    if (newTint == tint)
        return;

    tint = newTint;
    repaint();
}

void CardDisclosureButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    hoverTween.start (1.0f, 90, Motion::easeOut);
}

void CardDisclosureButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    hoverTween.start (0.0f, 54, Motion::easeIn);
}

void CardDisclosureButton::clicked (const juce::ModifierKeys&)
{
    // The framework has flipped the toggle state already.
    const float target = openTarget();

    if (juce::approximatelyEqual (openTween.getTarget(), target))
        return;

    if (target > 0.5f)
        openTween.start (1.0f, 140, Motion::easeOut);
    else
        openTween.start (0.0f, 84, Motion::easeIn);
}

// The framework also calls this when the button is merely hovered or pressed. The target is
// unchanged then, and the early return keeps a running turn from being cut short.
void CardDisclosureButton::buttonStateChanged()
{
    // A click has aimed the tween already; only a silent change in code gets here with a new
    // state, and the chevron jumps to it.
    const float target = openTarget();

    if (juce::approximatelyEqual (openTween.getTarget(), target))
        return;

    openTween.start (target, target, 0);
}

void CardDisclosureButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto& palette = Theme::skinPalette;
    const auto bounds = getLocalBounds().toFloat();
    const float h = hoverTween.valueShown();

    // The wash and edge strip scale with the hover value: at 0.5 the wash has alpha 0.05 and the
    // strip 0.5.
    if (h > 0.0f)
    {
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path clip;
        // Only the two left corners are rounded; the right side stays square.
        clip.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), 6.0f, 6.0f,
                                  true, false, true, false);
        g.reduceClipRegion (clip);
        g.setColour (tint.withAlpha (0.1f * h));
        g.fillRect (bounds);
        g.setColour (tint.brighter (0.35f).withAlpha (h));
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, 2.0f, bounds.getHeight()));
    }

    const float o = openTween.valueShown();
    const auto centre = chevronArea.toFloat().getCentre();

    juce::Graphics::ScopedSaveState saved (g);
    // Half a pi at fully open: Right's tip (1.25, 0) turns to (0, 1.25), which is Down's tip, and
    // Left ends up as Up. Turning about the area's centre keeps the chevron in place.
    g.addTransform (juce::AffineTransform::rotation (o * juce::MathConstants<float>::halfPi, centre.x, centre.y));

    const auto points = chevronPoints (direction);
    juce::Path chevron;
    chevron.startNewSubPath (centre + points.first);
    chevron.lineTo (centre + points.middle);
    chevron.lineTo (centre + points.last);

    // The chevron shifts from the tint to the text colour as the hover value rises.
    g.setColour (tint.interpolatedWith (palette.text, h));
    g.strokePath (chevron, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
