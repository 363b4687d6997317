#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Where a per-user settings file lives on this system. macOS keeps the framework's place for the
// options (the Library folder's "Application Support"). The framework puts it in a visible folder
// in the home folder on Linux, where per-user settings belong in the XDG config folder instead.
// Pure lookups of the environment; message thread.
namespace SettingsLocation
{
// Linux: $XDG_CONFIG_HOME when it is set to an absolute path, else ~/.config. Elsewhere an empty
// File: the framework's own place is used there.
juce::File configFolder();

// The file the options name: on Linux the options' folder in configFolder(), holding the file
// name the framework gives them; elsewhere the framework's file for the options.
juce::File fileFor (const juce::PropertiesFile::Options& options);

// Where earlier versions kept that file when it is not fileFor's: on Linux the framework's own
// place for the options; elsewhere an empty File (nothing has moved).
juce::File formerFileFor (const juce::PropertiesFile::Options& options);
} // namespace SettingsLocation
