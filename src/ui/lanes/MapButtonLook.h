#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look the lane Map buttons of the lanes card and the slot map buttons of the multimap panel
// share: "Click..." blinking while the device waits for a click in Live, the target's name fitted
// to the button when mapped, else "Map", in the lane's colour. Stateless; message thread.
namespace MapButtonLook
{
inline constexpr int blinkPeriodMs = 250;

// The colour of a waiting button at `nowMs`: the lane colour in even 250 ms periods, faded in odd.
juce::Colour blinkColour (juce::Colour colour, double nowMs);

// Sets the text ("Click..." when armed, else the label when mapped, else "Map"; only on a change)
// and the button's colours, blinking by Motion::nowMs while armed.
void apply (juce::TextButton& button, juce::Colour colour, bool armed, bool mapped, const juce::String& label);

// `name` + `suffix` when it fits the button less 12 px in its look-and-feel's font; else the
// name cut and ended with "…" before the suffix.
juce::String fitLabel (juce::TextButton& button, const juce::String& name, const juce::String& suffix);

// The same with the font and room given.
juce::String fitLabel (const juce::Font& font, float room, const juce::String& name, const juce::String& suffix);
} // namespace MapButtonLook
