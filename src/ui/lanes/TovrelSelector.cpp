/*
 * Shows one of four engines as a numbered chip and changes the parameter by click, vertical drag
 * or popup menu. mouseDown records the starting state, mouseDrag may open a host gesture, and
 * mouseUp either closes that gesture or treats the press as a click. Whichever way the value
 * changes, `engine` is updated by the attachment's callback. Engines count from 0 in the parameter
 * and from 1 in the menu and on the chip.
 */
#include "TovrelSelector.h"

#include "platform/PopupMenus.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ClickModifiers.h"

#include <utility>

namespace
{
constexpr int numEngines = 4;
// A drag opens past this many pixels and then steps one engine per `dragStep` pixels.
constexpr int deadZone = 11;
constexpr int dragStep = 12;
constexpr float chipSize = 22.0f;

int engineForValue (float value) { return juce::jlimit (0, numEngines - 1, juce::roundToInt (value)); }
} // namespace

TovrelSelector::TovrelSelector (juce::RangedAudioParameter& engineParameter, int)
    : parameter (engineParameter),
      attachment (engineParameter, [this] (float value)
                  {
                      engine = engineForValue (value);
                      repaint();
                  })
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    attachment.sendInitialUpdate();
}

TovrelSelector::~TovrelSelector() = default;

// Returns true only when one of the three states differs from the last call, and repaints only
// then.
bool TovrelSelector::setStates (bool isAudible, bool isLaneOn, std::uint8_t lfoEngines)
{
    if (audible == isAudible && laneOn == isLaneOn && lfoMask == lfoEngines)
        return false;

    audible = isAudible;
    laneOn = isLaneOn;
    lfoMask = lfoEngines;
    repaint();
    return true;
}

void TovrelSelector::showMenu()
{
    juce::PopupMenu menu;

    for (int j = 0; j < numEngines; ++j)
    {
        juce::String text = "Engine " + juce::String (j + 1) + " (" + (isLfo (j) ? "LFO" : "Tovrel") + ")";

        if ((hiddenMask >> j) & 1)
            text << " (hidden)";

        juce::PopupMenu::Item item (text);
        // IDs start at 1 because a popup menu reports 0 when it is dismissed without a choice.
        item.itemID = j + 1;
        item.isTicked = j == engine;
        item.colour = Theme::engineColour (j);
        menu.addItem (std::move (item));
    }

    // The menu is answered later, when this component may already be deleted; the safe pointer is
    // null by then and the choice is dropped.
    juce::Component::SafePointer<TovrelSelector> safe (this);
    PopupMenus::showAsync (std::move (menu), juce::PopupMenu::Options().withTargetComponent (this),
                           [safe] (int result)
                           {
                               if (safe != nullptr)
                                   safe->menuChosen (result);
                           });
}

void TovrelSelector::menuChosen (int result)
{
    // Drops a dismissed menu and a choice of the current engine, so neither records a host
    // gesture.
    if (result <= 0 || result > numEngines || result - 1 == engine)
        return;

    attachment.setValueAsCompleteGesture ((float) (result - 1));
}

void TovrelSelector::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;
    armed = true;
    // Drag steps count from the engine at the press, not from the current one, so moving back to
    // the start restores it.
    dragStartEngine = engine;
    popupPress = ClickModifiers::contextClick (e.mods);

    if (popupPress)
        showMenu();
}

void TovrelSelector::mouseDrag (const juce::MouseEvent& e)
{
    if (! armed || popupPress)
        return;

    const int dy = juce::roundToInt (e.position.y - e.mouseDownPosition.y);

    if (! dragging)
    {
        if (dy >= -deadZone && dy <= deadZone)
            return;

        dragging = true;
        // Opened once and closed in mouseUp, so all the steps of a drag form one host gesture.
        parameter.beginChangeGesture();
    }

    // Up is the next engine. The division truncates towards zero: from engine 1, dy = -23 gives 2
    // and dy = -24 gives 3, while dy = 30 gives -1, clamped to 0. The dead zone is one pixel short
    // of a step, so the move that opens the drag is already worth one.
    const int target = juce::jlimit (0, numEngines - 1, dragStartEngine + dy / -dragStep);

    if (target == engine)
        return;

    const float normalised = parameter.convertTo0to1 ((float) target);

    if (! juce::exactlyEqual (normalised, parameter.getValue()))
        parameter.setValueNotifyingHost (normalised);
}

void TovrelSelector::mouseUp (const juce::MouseEvent& e)
{
    // Disarms on every release, so a second release without a new press does nothing.
    const bool wasArmed = std::exchange (armed, false);

    if (! wasArmed || popupPress)
        return;

    if (dragging)
    {
        dragging = false;
        parameter.endChangeGesture();
        return;
    }

    // A press that moved but never opened a drag is no click.
    if (! e.mouseWasDraggedSinceMouseDown())
        attachment.setValueAsCompleteGesture ((float) ((engine + 1) % numEngines));
}

juce::String TovrelSelector::getTooltip()
{
    const bool lfo = isLfo (engine);
    return "Engine " + juce::String (engine + 1) + " (" + (lfo ? "LFO" : "Tovrel") + (audible ? "" : ", not heard")
           + "): the engine this lane reads"
           + (lfo ? "; an LFO plays its waveform on every Source" : "; its Source picks X&Y, X or Y of the gesture")
           + ". Click for the next, drag, or right-click for the list.";
}

void TovrelSelector::paint (juce::Graphics& g)
{
    // The two dimmings multiply: an unheard engine on a lane that is off is drawn at 0.45 * 0.35,
    // about 0.16.
    const float d = (audible ? 1.0f : 0.45f) * (laneOn ? 1.0f : 0.35f);
    const auto colour = Theme::engineColour (engine);
    const juce::Rectangle<float> square (((float) getWidth() - chipSize) / 2.0f, ((float) getHeight() - chipSize) / 2.0f,
                                         chipSize, chipSize);

    g.setColour (colour.withAlpha (d * 0.14f));
    g.fillRoundedRectangle (square, 5.0f);

    g.setColour (colour.withAlpha ((juce::uint8) juce::jmin (juce::roundToInt (d * 255.0f), 255)));
    g.setFont (Theme::monoAtPoint (11.5f, true));
    g.drawText (juce::String (engine + 1), square, juce::Justification::centred, false);
}
