#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The common style of the editor's knobs and the common text of their value boxes. A slider's
// builder states how its value reads through component properties; the editor applies the formats
// to its whole tree at construction and after each skin switch. Message thread.
namespace Layout
{
// int: the slider takes part in readout formatting, with this many decimals in the plain format.
extern const juce::Identifier readoutDecimalsProperty;
// int, 0 when missing: 1 dB, 2 semitones, 3 percent, 4 samples; anything else is the plain format.
extern const juce::Identifier readoutUnitProperty;
// bool: true when the slider formats its own text; formatting leaves it alone.
extern const juce::Identifier readoutCustomProperty;

// Shared with the play card's swing slider.
inline constexpr const char* percentSuffix = "%";

// The readout text of a value. Whole-number units round halves to even; their "+" follows the
// value before rounding, so 0.4 semitones reads "+0 st".
juce::String readoutText (double value, int decimals, int unit);

// A knob turned by dragging either way, with an editable 34 x 16 text box below, a double-click
// or Alt-click back to 0, and marked for readout formatting with `decimals`. The double argument
// is accepted for callers' sake and changes nothing.
void styleRotary (juce::Slider& slider, double, int decimals);

// Gives every slider of the tree that asks for it (and does not format its own text) its readout
// text function, and updates the text at once.
void applyReadoutFormats (juce::Component& root);

// Sets the fill colour of every rotary slider of the tree; no colour hands the knobs back to the
// look-and-feel's own.
void tintRotaries (juce::Component& root, std::optional<juce::Colour> colour);
} // namespace Layout
