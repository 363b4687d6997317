#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Shows the editor's message boxes: the questions asked before a destructive step and the alerts
// that report a failure. A box needs a display, so tests replace the presenter, read what would
// have been shown and answer for the user; the editor always goes through here. Message thread.
namespace MessageBoxes
{
// Gets the index of the button pressed (0 for the first one given), later, from the message loop.
using ResultCallback = std::function<void (int)>;
using Presenter = std::function<void (const juce::MessageBoxOptions&, ResultCallback)>;

// Shows `options` asynchronously; `onResult`, when set, runs once when the box closes.
void showAsync (const juce::MessageBoxOptions& options, ResultCallback onResult);

// An alert with one "OK" button that nobody waits for.
void showAlert (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                juce::Component* associatedComponent);

// Tests only: boxes go to `presenter` instead of the screen; an empty function restores the screen.
void setPresenterForTests (Presenter presenter);
} // namespace MessageBoxes
