/*
 * Ties a numeric box to one plugin parameter and can turn it into a choice list. Drags go out
 * through the attachment as one gesture, a list pick as a complete gesture of its own, and
 * parameter changes come back through the callback made in bind, which snaps them and refreshes
 * the text. Both kinds of user edit end in runAfterChange, which changes arriving from the
 * parameter do not call.
 */
#include "LaneBoundBox.h"

#include "platform/PopupMenus.h"

#include <cmath>

namespace
{
// A choice box's drag: one entry per this many pixels.
constexpr double pixelsPerEntry = 12.0;
} // namespace

const juce::String LaneBoundBox::choiceSuffix = " Click (or right-click) for the list, or drag.";

LaneBoundBox::LaneBoundBox() = default;

LaneBoundBox::~LaneBoundBox()
{
    // The attachment calls back into the box, so it goes first.
    attachment.reset();
}

void LaneBoundBox::runAfterChange()
{
    if (afterChange)
        afterChange();
}

void LaneBoundBox::bind (juce::AudioProcessorValueTreeState& tree, const juce::String& id, double step)
{
    auto* parameter = tree.getParameter (id);

    // Every lane parameter the card binds is in the fixed layout; a missing one leaves the box
    // unbound rather than crash.
    jassert (parameter != nullptr);

    if (parameter == nullptr)
        return;

    const auto& own = parameter->getNormalisableRange();
    minimum = (double) own.start;
    maximum = juce::jmax ((double) own.end, minimum);
    interval = step > 0.0 ? step : 1.0;
    // A hundredth of the range per pixel, so 100 pixels cross it whatever its size.
    dragStep = (maximum - minimum) / 100.0;

    const double whole = std::floor (juce::jlimit (minimum, maximum, value) - minimum + 0.5) + minimum;

    if (! juce::exactlyEqual (whole, value))
    {
        value = whole;
        updateDisplay();
    }

    defaultValue = (double) parameter->convertFrom0to1 (parameter->getDefaultValue());

    attachment = std::make_unique<juce::ParameterAttachment> (*parameter, [this] (float plain)
    {
        const double v = juce::jlimit (minimum, maximum, (double) plain);
        // Snaps to the nearest step counted from the minimum: with minimum 0 and interval 5, 12.6
        // gives floor (2.52 + 0.5) = 3 steps, so 15.
        const double snapped = std::floor ((v - minimum) / interval + 0.5) * interval + minimum;

        if (! juce::exactlyEqual (snapped, value))
        {
            value = snapped;
            updateDisplay();
        }
    });

    onDragStart = [this] { attachment->beginGesture(); };
    onValueChange = [this]
    {
        attachment->setValueAsPartOfGesture ((float) value);
        runAfterChange();
    };
    onDragEnd = [this] { attachment->endGesture(); };

    // Runs the callback above with the parameter's current value, so the box shows it before any
    // change arrives.
    attachment->sendInitialUpdate();
}

void LaneBoundBox::makeChoice (const juce::StringArray& names, const juce::String& tooltip)
{
    // Replaces the range-based drag step that bind sets, so a later bind would undo it.
    dragStep = 1.0 / pixelsPerEntry;
    choices = names;
    textFromValue = [this] (double v)
    {
        const int entry = juce::roundToInt (v);
        return juce::isPositiveAndBelow (entry, choices.size()) ? choices[entry] : juce::String();
    };
    setTooltip (tooltip + choiceSuffix);
    clickOpensList = true;
    onRightClick = [this] { showList(); };
    resized();
    updateDisplay();
}

void LaneBoundBox::showList()
{
    juce::PopupMenu menu;
    const int shown = juce::roundToInt (value);

    for (int i = 0; i < choices.size(); ++i)
    {
        juce::PopupMenu::Item item (choices[i]);
        // Ids start at 1 because a menu dismissed without a pick returns 0.
        item.itemID = i + 1;
        item.isTicked = i == shown;

        if (itemGlyph)
            item.image = itemGlyph (i);

        menu.addItem (std::move (item));
    }

    // The menu answers later, when the box may already be deleted.
    juce::Component::SafePointer<LaneBoundBox> safe (this);
    PopupMenus::showAsync (std::move (menu), juce::PopupMenu::Options().withTargetComponent (this),
                           [safe] (int result)
                           {
                               if (safe != nullptr)
                                   safe->listChosen (result);
                           });
}

void LaneBoundBox::listChosen (int result)
{
    if (result < 1 || result > choices.size())
        return;

    // Turns the id back into an entry index, so id 3 sets 2; the box's own value follows through
    // the attachment's callback.
    setAsCompleteGesture ((double) (result - 1));
    runAfterChange();
}

void LaneBoundBox::setAsCompleteGesture (double plainValue)
{
    if (attachment != nullptr)
        attachment->setValueAsCompleteGesture ((float) plainValue);
}
