#pragma once

#include "SettingsFile.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The per-user settings file that every plug-in instance in every host shares: presets folder,
// tooltips, skin and whether the tour was offered. Nothing holds the file open: each access opens
// it fresh, reads or writes one key, saves at once and closes, so every instance sees the latest
// file on disk. The file comes from outside (any program, a crash, an older version), so it is
// read and written as SettingsFile does, never through the framework's XML parser. Used by the
// editor, the header bar and SkinSwitch; message thread.
namespace UserSettings
{
inline constexpr const char* lastPresetFolderKey = "lastPresetFolder";
inline constexpr const char* tooltipsShownKey = "tooltipsShown";
inline constexpr const char* skinKey = "skin";
inline constexpr const char* tourOfferedKey = "tourOffered";

inline constexpr bool tooltipsShownDefault = true;
inline constexpr bool tourOfferedDefault = false;

// The file's options: "tovreLFO" in a "tovreLFO" folder with suffix ".settings", XML, one file
// per user, saved 3000 ms after a change unless saved at once (which every write here does).
juce::PropertiesFile::Options settingsOptions();

// Where the settings live: this system's place for settingsOptions() (SettingsLocation), unless
// redirected.
juce::File settingsFile();

// A fresh settings object loaded from disk; a missing, empty or unreadable file reads as empty.
// Destroy it straight after use so that no instance overwrites another's later changes. When the
// file is missing but an earlier version's file exists, that one is read once and written here
// first; it stays where it is.
std::unique_ptr<SettingsFile> open();

// One value each: open, read or write, save, close. A failed save is not reported.
juce::String readText (const juce::String& key);
void writeText (const juce::String& key, const juce::String& value);
bool readBool (const juce::String& key, bool defaultValue);
void writeBool (const juce::String& key, bool value);

// The user's documents folder joined with "tovreLFO Presets"; it may not exist yet.
juce::File defaultPresetFolder();

// The folder to offer in save, load and export dialogs: the stored one when it is absolute
// ("/" or "~") and an existing directory, else the default folder (never created here).
juce::File presetFolder();
void setPresetFolder (const juce::File& folder);

// Points every access at another file (tests); an empty File returns to settingsFile()'s own.
void redirectForTests (const juce::File& file);
} // namespace UserSettings
