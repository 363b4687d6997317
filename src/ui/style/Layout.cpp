/*
 * Turns slider values into readout text and gives knobs their style, with each slider's choices
 * carried in its component properties. styleRotary writes the decimals property, which is also the
 * mark applyReadoutFormats looks for as it walks a component tree; the text function installed
 * there calls readoutText. A slider must therefore be marked before that walk, and a property
 * changed afterwards shows only after another one.
 */
#include "Layout.h"

#include <cmath>

namespace Layout
{
const juce::Identifier readoutDecimalsProperty { "readoutDecimals" };
const juce::Identifier readoutUnitProperty { "readoutUnit" };
const juce::Identifier readoutCustomProperty { "readoutCustom" };

namespace
{
// Rounded to the nearest whole number, halves to even. Past what an integer holds (and for NaN and
// infinity) the framework's own text of the rounded double is used instead of a wrapped integer.
juce::String wholeText (double value)
{
    const double rounded = std::nearbyint (value);

    // The integer cast also drops the sign of a negative zero, so -0.4 reads "0" and not "-0".
    if (std::abs (rounded) < 1.0e15)
        return juce::String (static_cast<juce::int64> (rounded));

    return juce::String (rounded);
}

juce::String signedWholeText (double value)
{
    return (value > 0.0 ? "+" : "") + wholeText (value);
}

// Visits a parent before its children. The loop runs over the component's own child list, so a
// visit must not add, remove or reorder children.
template <typename Visit>
void walk (juce::Component& component, const Visit& visit)
{
    visit (component);

    for (auto* child : component.getChildren())
        walk (*child, visit);
}

bool isRotary (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::Rotary || style == juce::Slider::RotaryHorizontalDrag
           || style == juce::Slider::RotaryVerticalDrag || style == juce::Slider::RotaryHorizontalVerticalDrag;
}
} // namespace

juce::String readoutText (double value, int decimals, int unit)
{
    switch (unit)
    {
        case 1:
            return juce::String (value, 1) + " dB";
        case 2:
            return signedWholeText (value) + " st";
        case 3:
            return wholeText (value) + percentSuffix;
        case 4:
            return signedWholeText (value) + " smp";
        default:
            break;
    }

    // Zero or negative decimals fall through to whole numbers: 2.5 then reads "2", the half going
    // to the even neighbour.
    if (decimals >= 1)
        return juce::String (value, decimals);

    return wholeText (value);
}

void styleRotary (juce::Slider& slider, double, int decimals)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 34, 16);
    slider.setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
    slider.getProperties().set (readoutDecimalsProperty, decimals);
}

void applyReadoutFormats (juce::Component& root)
{
    walk (root, [] (juce::Component& component)
          {
              auto* slider = dynamic_cast<juce::Slider*> (&component);
              const auto& properties = component.getProperties();

              if (slider == nullptr || ! properties.contains (readoutDecimalsProperty))
                  return;

              if (static_cast<bool> (properties.getWithDefault (readoutCustomProperty, false)))
                  return;

              const int decimals = properties[readoutDecimalsProperty];
              const int unit = properties.getWithDefault (readoutUnitProperty, 0);

              // Both settings are captured by value, so the function stays valid after this visit
              // returns.
              slider->textFromValueFunction = [decimals, unit] (double value)
              { return readoutText (value, decimals, unit); };
              // The text box would otherwise keep its old text until the value next changed.
              slider->updateText();
          });
}

void tintRotaries (juce::Component& root, std::optional<juce::Colour> colour)
{
    // Capturing the parameter by reference works because walk finishes before this function
    // returns.
    walk (root, [&colour] (juce::Component& component)
          {
              auto* slider = dynamic_cast<juce::Slider*> (&component);

              if (slider == nullptr || ! isRotary (slider->getSliderStyle()))
                  return;

              if (colour.has_value())
                  slider->setColour (juce::Slider::rotarySliderFillColourId, *colour);
              else
                  slider->removeColour (juce::Slider::rotarySliderFillColourId);

              slider->repaint();
          });
}
} // namespace Layout
