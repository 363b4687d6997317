/*
 * Pins down how slider values become text and which sliders on a page get that treatment. The
 * table test calls the formatter directly. The later tests build small component trees, mark
 * sliders through their properties, and run the tree-wide calls, which must reach sliders in
 * nested groups as well as direct children. A slider's decimals property is what opts it in, so
 * styling a knob, which sets that property, has to come before applying the formats.
 */
#include "ui/style/Layout.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
// Gives the text on display in the slider's box, which JUCE keeps in a child Label.
// getTextFromValue would instead compute a fresh string and so could not show whether the box was
// refreshed.
juce::String boxText (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label->getText();

    // A visible marker rather than an empty string, so a slider without a box is plain to see in
    // the failure message.
    return "<no text box>";
}
} // namespace

TEST (LayoutReadout, UnitsAndDecimalsGiveTheirText)
{
    struct Row
    {
        const char* name;
        double value;
        int decimals;
        int unit;
        const char* expected;
    };

    // Units 1 and 2 ignore the decimals argument: 3.5 dB asked for 2 decimals still shows one, and
    // 2.5 st asked for 3 shows none. The plus sign is chosen before rounding, so 0.4 st gives "+0
    // st" while an exact 0 gives "0 st". Halves go to the even neighbour: 2.5 becomes 2 and 3.5
    // becomes 4.
    const Row rows[] = {
        { "dB negative", -6.0, 0, 1, "-6.0 dB" },
        { "dB fraction", 3.5, 2, 1, "3.5 dB" },
        { "dB zero", 0.0, 0, 1, "0.0 dB" },
        { "st positive", 7.0, 0, 2, "+7 st" },
        { "st negative", -12.0, 0, 2, "-12 st" },
        { "st zero", 0.0, 0, 2, "0 st" },
        { "st sign before rounding, up", 0.4, 0, 2, "+0 st" },
        { "st sign before rounding, down", -0.4, 0, 2, "0 st" },
        { "st half to even", 2.5, 3, 2, "+2 st" },
        { "percent", 50.0, 0, 3, "50%" },
        { "percent negative", -20.0, 0, 3, "-20%" },
        { "percent zero has no sign", 0.0, 0, 3, "0%" },
        { "samples positive", 24.0, 0, 4, "+24 smp" },
        { "samples negative", -3.0, 0, 4, "-3 smp" },
        { "two decimals", 0.25, 2, 0, "0.25" },
        { "two decimals padded", 0.5, 2, 0, "0.50" },
        { "no decimals", 12.2, 0, 0, "12" },
        { "no decimals, half down to even", 2.5, 0, 0, "2" },
        { "no decimals, half up to even", 3.5, 0, 0, "4" },
        { "negative decimals read as none", 7.6, -2, 0, "8" },
        { "unknown unit is the plain format", 1.26, 1, 9, "1.3" },
        { "large whole number", 3.0e12, 0, 3, "3000000000000%" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (Layout::readoutText (row.value, row.decimals, row.unit), juce::String (row.expected));
    }

    // Beyond any integer, and for values that are no number, the text stays readable.
    EXPECT_FALSE (Layout::readoutText (1.0e300, 0, 2).startsWith ("-"));
    EXPECT_TRUE (Layout::readoutText (-1.0e300, 0, 0).startsWith ("-"));
    // Just the suffix is checked, as the text for a NaN itself is left open.
    EXPECT_TRUE (Layout::readoutText (std::numeric_limits<double>::quiet_NaN(), 0, 2).endsWith (" st"));
    EXPECT_TRUE (Layout::readoutText (std::numeric_limits<double>::infinity(), 0, 4).startsWith ("+"));
    EXPECT_EQ (juce::String (Layout::percentSuffix), "%");
}

// The last argument ends up in the decimals property, which is the mark applyReadoutFormats looks
// for; the formatting itself is not part of this call.
TEST (LayoutReadout, StyleRotaryMakesAMarkedKnob)
{
    juce::Slider knob;
    Layout::styleRotary (knob, 0.01, 2);

    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE (knob.isTextBoxEditable());
    EXPECT_EQ (knob.getTextBoxWidth(), 34);
    EXPECT_EQ (knob.getTextBoxHeight(), 16);
    EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
    EXPECT_EQ (knob.getDoubleClickReturnValue(), 0.0);
    EXPECT_EQ (static_cast<int> (knob.getProperties()[Layout::readoutDecimalsProperty]), 2);
}

TEST (LayoutReadout, ApplyFormatsOnlySlidersThatAskForIt)
{
    // The parents are declared ahead of the sliders and so are destroyed after them.
    juce::Component root, group;
    juce::Slider plain, semitones, custom, unmarked, nested;
    root.addAndMakeVisible (plain);
    root.addAndMakeVisible (semitones);
    root.addAndMakeVisible (custom);
    root.addAndMakeVisible (unmarked);
    root.addAndMakeVisible (group);
    group.addAndMakeVisible (nested);

    for (auto* s : { &plain, &semitones, &custom, &unmarked, &nested })
    {
        s->setRange (-100.0, 100.0);
        s->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 34, 16);
    }

    plain.getProperties().set (Layout::readoutDecimalsProperty, 2);
    // Set before any format is installed, so the box can read "0.50" later only if applying the
    // formats also rewrites the text.
    plain.setValue (0.5, juce::dontSendNotification);

    semitones.getProperties().set (Layout::readoutDecimalsProperty, 0);
    semitones.getProperties().set (Layout::readoutUnitProperty, 2);

    // Stands for a formatter the slider's owner installed. It must survive on a slider flagged as
    // custom and on one without the decimals property.
    auto own = [] (double) { return juce::String ("own"); };
    custom.getProperties().set (Layout::readoutDecimalsProperty, 1);
    custom.getProperties().set (Layout::readoutCustomProperty, true);
    custom.textFromValueFunction = own;

    // A unit without decimals is not enough to opt in.
    unmarked.getProperties().set (Layout::readoutUnitProperty, 1);
    unmarked.textFromValueFunction = own;

    // One level further down than the others, so the walk has to recurse; 49.6 with no decimals
    // then reads "50%".
    nested.getProperties().set (Layout::readoutDecimalsProperty, 0);
    nested.getProperties().set (Layout::readoutUnitProperty, 3);

    for (int pass = 0; pass < 2; ++pass) // a second pass (after a skin switch) gives the same
    {
        SCOPED_TRACE (pass);
        Layout::applyReadoutFormats (root);

        EXPECT_EQ (plain.getTextFromValue (0.25), "0.25");
        EXPECT_EQ (boxText (plain), "0.50") << "the text is updated at once";
        EXPECT_EQ (semitones.getTextFromValue (7.0), "+7 st");
        EXPECT_EQ (custom.getTextFromValue (3.0), "own");
        EXPECT_EQ (unmarked.getTextFromValue (3.0), "own");
        EXPECT_EQ (nested.getTextFromValue (49.6), "50%");
    }

    // "readoutCustom" set to false formats like a missing one.
    custom.getProperties().set (Layout::readoutCustomProperty, false);
    // One decimal is still set and there is no unit, so 3.0 now reads "3.0" and the slider's own
    // function is replaced.
    Layout::applyReadoutFormats (root);
    EXPECT_EQ (custom.getTextFromValue (3.0), "3.0");
}

TEST (LayoutReadout, TintRotariesColoursKnobsOnly)
{
    juce::Component root, group;
    juce::Slider rotary, horizontal, vertical, both, linear, nested;
    rotary.setSliderStyle (juce::Slider::Rotary);
    horizontal.setSliderStyle (juce::Slider::RotaryHorizontalDrag);
    vertical.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    both.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    linear.setSliderStyle (juce::Slider::LinearHorizontal);
    nested.setSliderStyle (juce::Slider::Rotary);

    // The nested slider is left out here because it belongs to the group, not to the root.
    for (auto* s : { &rotary, &horizontal, &vertical, &both, &linear })
        root.addAndMakeVisible (*s);
    root.addAndMakeVisible (group);
    group.addAndMakeVisible (nested);

    const juce::Colour accent (0xFFECE6DA);
    Layout::tintRotaries (root, accent);

    for (auto* s : { &rotary, &horizontal, &vertical, &both, &nested })
        EXPECT_EQ (s->findColour (juce::Slider::rotarySliderFillColourId), accent);

    // Asks whether the colour was set on the slider itself, since findColour would fall back to
    // the look-and-feel and hide the difference.
    EXPECT_FALSE (linear.isColourSpecified (juce::Slider::rotarySliderFillColourId));

    // No accent means the override is removed, which hands the knob back to its look-and-feel
    // colour.
    Layout::tintRotaries (root, std::nullopt);
    EXPECT_FALSE (rotary.isColourSpecified (juce::Slider::rotarySliderFillColourId));
}
