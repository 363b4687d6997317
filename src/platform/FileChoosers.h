#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Shows the system's file dialogs: open one file of a pattern, or choose a folder. A dialog needs
// a display, so tests replace the presenter, read what would have been asked and answer with a
// file of their own; the editor always goes through here. Message thread.
namespace FileChoosers
{
struct Request
{
    juce::String title;
    juce::File startFolder;
    juce::String pattern;     // such as "*.json"; empty for any
    bool folders = false;     // pick a directory instead of a file

    bool operator== (const Request&) const = default;
};

// Gets the chosen file or folder, or juce::File() when the dialog was cancelled; called later
// from the message loop.
using ResultCallback = std::function<void (const juce::File&)>;
using Presenter = std::function<void (const Request&, ResultCallback)>;

// Opens the dialog asynchronously. The chooser is kept in holder, replacing the one before, so the
// dialog lives as long as its owner keeps it and no longer: destroying holder's owner closes it.
void showAsync (std::unique_ptr<juce::FileChooser>& holder, const Request& request, ResultCallback onResult);

// Tests only: dialogs go to `presenter` instead of the screen; an empty function restores the screen.
void setPresenterForTests (Presenter presenter);
} // namespace FileChoosers
