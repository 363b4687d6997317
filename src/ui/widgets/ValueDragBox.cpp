/*
 * Turns vertical drags, wheel steps, resets and typed text into one number. Each of these ends in
 * applyUserValue, which limits and snaps the value and calls onValueChange only if it changed,
 * between calls of onDragStart and onDragEnd. mouseDown sorts out the kind of press and leaves
 * flags that mouseDrag and mouseUp act on. A child label shows the value and takes typed text.
 */
#include "ValueDragBox.h"

#include "ClickModifiers.h"
#include "ui/style/Theme.h"

#include <cmath>

namespace
{
constexpr float cornerRadius = 6.0f;
// A wheel notch counts as a drag of this many pixels.
constexpr double pixelsPerNotch = 4.0;
// Trackpad movement per wheel step.
constexpr float smoothStep = 0.1f;
} // namespace

ValueDragBox::ValueDragBox()
{
    const auto& palette = Theme::skinPalette;
    label.setJustificationType (juce::Justification::centred);
    label.setFont (Theme::monoAtPoint (11.0f, false));
    label.setColour (juce::Label::textColourId, palette.text);
    label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    label.setColour (juce::Label::textWhenEditingColourId, palette.text);
    label.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    label.setEditable (false, false, false);
    label.setWantsKeyboardFocus (false);
    // Lets the mouse through to the box, which handles the dragging itself. The label's editor
    // opens only when mouseDoubleClick calls for it.
    label.setInterceptsMouseClicks (false, false);
    label.setTitle ("Value");
    label.onTextChange = [this] { commitTypedText(); };
    addAndMakeVisible (label);

    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setRepaintsOnMouseActivity (true);
    updateDisplay();
}

ValueDragBox::~ValueDragBox() = default;

void ValueDragBox::callIfSet (const std::function<void()>& callback) const
{
    if (callback)
        callback();
}

// A negative accentValue means there is none. The value is rounded first, so 2.6 matches an accent
// value of 3.
bool ValueDragBox::isAccent() const { return accentValue >= 0 && accentValue == juce::roundToInt (value); }

void ValueDragBox::updateDisplay()
{
    const auto& palette = Theme::skinPalette;
    // Sent without notification, because onTextChange would run commitTypedText, which calls this
    // method again.
    label.setText (textFromValue ? textFromValue (value) : juce::String (value), juce::dontSendNotification);

    auto colour = palette.text;

    if (isAccent())
        colour = accentColour;
    else if (outlineColour.has_value())
        colour = *outlineColour;
    else if (dimValue.has_value() && juce::approximatelyEqual (value, *dimValue))
        colour = palette.textDim;

    label.setColour (juce::Label::textColourId, colour);
    repaint();
}

void ValueDragBox::applyUserValue (double v)
{
    // A NaN from an owner's parser or range would otherwise land on the maximum.
    if (std::isnan (v))
        return;

    v = v < minimum ? minimum : juce::jmin (maximum, v);

    if (interval > 0.0)
    {
        // Steps count from the minimum, not from zero: with a minimum of 1 and steps of 2, 3.9
        // becomes 3 and 4.2 becomes 5.
        v = std::floor ((v - minimum) / interval + 0.5) * interval + minimum;

        // When the range is no whole number of intervals, rounding up can pass the maximum: the
        // last step inside the range takes its place. The tolerance keeps a maximum that is a
        // step (0.3 in steps of 0.1) from losing a step to rounding.
        if (v > maximum)
        {
            // From 0 to 10 in steps of 4, a value of 10 rounds up to 12; two whole steps fit, so
            // it becomes 8.
            const double lastStep = std::floor ((maximum - minimum) / interval + 1.0e-9);
            v = juce::jmin (maximum, lastStep * interval + minimum);
        }
    }

    if (juce::approximatelyEqual (v, value))
        return;

    // Value and text are updated before the callback, so the owner finds the new state in it.
    value = v;
    updateDisplay();
    callIfSet (onValueChange);
}

double ValueDragBox::leavingSpecial (double v, double reference) const
{
    if (! specialValue.has_value() || ! leaveSpecial || ! juce::approximatelyEqual (reference, *specialValue))
        return v;

    const double step = interval > 0.0 ? interval : dragStep;
    const double d = v - *specialValue;

    // The first step up from the special value lands on what leaveSpecial returns, and later steps
    // count on from there. With special value 0, step 1 and a return of 20, v = 1 gives 20 and v =
    // 3 gives 22, while 0.4 or a move down stays as it is.
    return d >= 0.5 * step ? leaveSpecial() + d - step : v;
}

// With a range, 100 px cross all of it whatever its skew. In exponential mode each pixel
// multiplies: a dragStep of 0.01 roughly doubles the value in 70 px. Otherwise each pixel adds
// dragStep.
double ValueDragBox::valueAfterDrag (double start, double pixels) const
{
    if (range.has_value())
    {
        const double p = juce::jlimit (0.0, 1.0, range->convertTo0to1 (start));
        return range->convertFrom0to1 (juce::jlimit (0.0, 1.0, p + pixels / 100.0));
    }

    if (exponentialDrag)
        return start * std::pow (dragStep + 1.0, pixels);

    return start + pixels * dragStep;
}

void ValueDragBox::resetToDefault()
{
    if (! defaultValue.has_value())
        return;

    // A reset is framed as a gesture of its own, even when the value is already the default and
    // onValueChange stays silent.
    callIfSet (onDragStart);
    applyUserValue (*defaultValue);
    callIfSet (onDragEnd);
}

bool ValueDragBox::inChip (juce::Point<int> position) const
{
    if (! chipPainter || ! onChipClick || (chipClickable && ! chipClickable()))
        return false;

    // The chip is painted from x 4 to 4 + chipWidth, so the clickable area reaches 2 px beyond it
    // on both sides.
    const float chipRight = juce::jmax (chipWidth, 0.0f) + 6.0f;
    return position.x >= 2 && position.y >= 0 && (float) position.x < chipRight && position.y < getHeight();
}

void ValueDragBox::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (inChip (e.getPosition()) ? juce::MouseCursor::PointingHandCursor
                                             : juce::MouseCursor::NormalCursor);
}

void ValueDragBox::mouseDown (const juce::MouseEvent& e)
{
    mouseIsDown = true;
    cmdClickTaken = resetClick = contextPress = false;

    if (ClickModifiers::contextClick (e.mods))
    {
        // The flag is set before the callback and no member is touched after it, since the owner
        // may delete the box there.
        contextPress = true;
        callIfSet (onRightClick);
        return;
    }

    const bool cmd = ClickModifiers::cmd (e.mods);

    if (cmd)
    {
        cmdClickTaken = static_cast<bool> (onCmdClick);

        if (cmdClickTaken)
        {
            onCmdClick();
            return;
        }
    }

    // A command press that onCmdClick did not take resets like an Alt press. With no default
    // value, either one starts an ordinary drag.
    if (ClickModifiers::alt (e.mods) || cmd)
    {
        resetClick = defaultValue.has_value();

        if (resetClick)
        {
            resetToDefault();
            return;
        }
    }

    callIfSet (onDragStart);
    // Read after onDragStart, so a value the owner sets there becomes the drag's origin.
    dragStartValue = value;
    dragStartY = e.y;
}

void ValueDragBox::mouseDrag (const juce::MouseEvent& e)
{
    if (! mouseIsDown || contextPress || ClickModifiers::contextClick (e.mods) || cmdClickTaken || resetClick)
        return;

    // Measured from the press, not from the last event, so snapping does not swallow slow
    // movement: at 0.1 per pixel in steps of 1, 3 px change nothing but 6 px give 1. Moving up
    // raises the value, as y grows downwards.
    const double v = valueAfterDrag (dragStartValue, (double) (dragStartY - e.y));
    applyUserValue (leavingSpecial (v, dragStartValue));
}

void ValueDragBox::mouseUp (const juce::MouseEvent& e)
{
    const bool wasDown = std::exchange (mouseIsDown, false);

    // Presses that mouseDown dealt with itself opened no drag, so they end here without onDragEnd.
    if (! wasDown || contextPress || ClickModifiers::contextClick (e.mods) || cmdClickTaken || resetClick)
        return;

    // The owner's callbacks may delete the box.
    juce::Component::SafePointer<ValueDragBox> safe (this);
    callIfSet (onDragEnd);

    // Only a still, single click goes on. The first click of a double-click counts as one too.
    if (safe == nullptr || e.mouseWasDraggedSinceMouseDown() || e.getNumberOfClicks() != 1)
        return;

    if (inChip (e.getMouseDownPosition()))
    {
        onChipClick();
        return;
    }

    if (onClick)
        onClick();
    else if (clickOpensList)
        callIfSet (onRightClick);
}

void ValueDragBox::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The presses of such a double-click were already handled one by one in mouseDown.
    if (cmdClickTaken || ClickModifiers::alt (e.mods) || ClickModifiers::cmd (e.mods))
        return;

    // Where a click opens the list, a double-click resets and Shift is needed to type; a box
    // without a default opens the editor either way.
    if (clickOpensList && ! e.mods.isShiftDown() && defaultValue.has_value())
        resetToDefault();
    else
        label.showEditor();
}

void ValueDragBox::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // The axis that moved more wins, with the horizontal one turned round: 0.3 across and 0.1 down
    // the wheel give -0.3.
    float delta = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;

    if (wheel.isReversed)
        delta = -delta;

    if (juce::exactlyEqual (delta, 0.0f) || std::isnan (delta))
        return;

    int steps = 0;

    if (wheel.isSmooth)
    {
        // Small movements add up until they make a step: 0.25 gives two steps and leaves 0.05 for
        // the next event. The cast rounds towards zero, so both directions behave alike.
        wheelRemainder += delta;
        steps = static_cast<int> (wheelRemainder / smoothStep);

        if (steps == 0)
            return;

        wheelRemainder -= (float) steps * smoothStep;
    }
    else
    {
        steps = delta > 0.0f ? 1 : -1;
    }

    double v = 0.0;

    // A notch moves by a whole interval here, because 4 px of drag might be less than half of one
    // and snap back.
    if (interval > 0.0 && ! range.has_value() && ! exponentialDrag)
        v = value + steps * interval;
    else
        v = valueAfterDrag (value, steps * pixelsPerNotch);

    callIfSet (onDragStart);
    applyUserValue (leavingSpecial (v, value));
    callIfSet (onDragEnd);
}

void ValueDragBox::commitTypedText()
{
    const auto text = label.getText().trim();
    std::optional<double> typed;

    // Without a parser, text with no digit is rejected, since getDoubleValue would read it as 0.
    if (valueFromText)
        typed = valueFromText (text);
    else if (text.containsAnyOf ("0123456789"))
        typed = text.getDoubleValue();

    if (typed.has_value())
    {
        callIfSet (onDragStart);
        applyUserValue (*typed);
        callIfSet (onDragEnd);
    }

    // Rejected text gives way to the current value's.
    updateDisplay();
}

void ValueDragBox::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    const float w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));
    // Passing true counts the child label, which covers most of the box, including its editor when
    // open.
    const bool over = isMouseOver (true);
    const bool down = over && isMouseButtonDown (true);
    const bool accent = isAccent();

    if (showWell)
    {
        Theme::drawWellOf (g, r, palette.fieldWell, over, down, cornerRadius);
    }
    else if (over)
    {
        g.setColour (palette.ink.withAlpha (static_cast<juce::uint8> (down ? 0x1A : 0x0F)));
        g.fillRoundedRectangle (r, cornerRadius);
    }

    if (showWell)
    {
        const std::optional<juce::Colour> stripe = accent ? std::optional<juce::Colour> (accentColour) : stripeColour;

        if (stripe.has_value())
        {
            juce::Graphics::ScopedSaveState saved (g);
            juce::Path clip;
            clip.addRoundedRectangle (r, cornerRadius);
            // The clip rounds the stripe's ends to follow the box's corners.
            g.reduceClipRegion (clip);
            g.setColour (*stripe);
            g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, 2.0f, r.getHeight()));
        }
    }

    if (accent || outlineColour.has_value())
    {
        g.setColour (accent ? accentColour : *outlineColour);
        g.drawRoundedRectangle (r, cornerRadius, 1.0f);
    }

    if (chipPainter)
        chipPainter (g, juce::Rectangle<float> (4.0f, 0.0f, juce::jmax (chipWidth, 0.0f), h));

    if (clickOpensList && (over || showWell))
    {
        const float m = juce::jmin (w, 10.0f);
        // In a 60 px box the caret's centre is at x 53 and its arms reach from 49 to 57, within
        // the strip that resized keeps free of the label.
        const juce::Point<float> c (w - m - 2.0f + m / 2.0f, h / 2.0f);
        juce::Path caret;
        caret.startNewSubPath (c + juce::Point<float> (-4.0f, -2.0f));
        caret.lineTo (c + juce::Point<float> (0.0f, 2.0f));
        caret.lineTo (c + juce::Point<float> (4.0f, -2.0f));
        g.setColour (palette.textDim);
        g.strokePath (caret, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void ValueDragBox::resized()
{
    const int left = chipPainter ? juce::roundToInt (chipWidth + 4.0f) : 0;
    // A 14 px chip and the caret leave 60 - 18 - 10 = 32 px of a 60 px box. Both limits keep a
    // very narrow box from getting a negative width.
    const int width = juce::jmax (juce::jmax (getWidth() - left, 0) - (clickOpensList ? 10 : 0), 0);
    label.setBounds (left, 0, width, getHeight());
}
