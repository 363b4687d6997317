/*
 * Keeps the header's wording apart from the code that shows it: fixed texts are inline constants,
 * one shared object per string however many files include them, and the text that varies by page
 * is built on request.
 */
#pragma once

#include <juce_core/juce_core.h>

// The header bar's longer tooltips and notices, in the words the user reads. Message thread.
namespace HeaderTexts
{
inline const juce::String presetsLabel = "Presets";

inline const juce::String presetsTooltip =
    "Presets: load a factory or your own Tovrel or LFO into the active engine (one undo step; it switches the "
    "engine's Type to match); \\ loads a random one of the active engine's Type. Init, at the top, starts the whole "
    "plug-in afresh: every parameter at its default, the engines and pages empty";

inline const juce::String filesTooltip =
    "Preset files: import a preset file (one page onto this page, or all 8) or revert this page; export this page or "
    "all 8 as a new \"tovrel - <date> <time>\" file in the presets folder (nothing is ever overwritten), or choose "
    "that folder";

inline const juce::String unfitNameNotice =
    "Couldn't save: this name can't be a file name (it starts with a dot or has only characters a file name can't hold).";

inline const juce::String pasteReadyTooltip = "Paste the copied drawing (Cmd+V)";
inline const juce::String pasteEmptyTooltip =
    "Paste a copied drawing (Cmd+V): nothing to paste yet. Copy a tovreLFO drawing first";

// The number is printed as given, so it must be one-based to agree with the page menu, which
// titles index 2 "Page 3".
inline juce::String slotTooltip (int number)
{
    // Made a String first because adding an int to a literal would move the pointer instead of
    // joining text.
    const juce::String n (number);
    return "Page " + n + ", or Shift+" + n
           + " (click with Shift: copy the current page here, Shift+Alt: empty it; right-click for more)";
}
} // namespace HeaderTexts
