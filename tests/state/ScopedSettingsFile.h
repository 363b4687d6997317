#pragma once

#include "state/UserSettings.h"

// Points the user settings at a file in a fresh temporary folder for one test, and removes the
// folder afterwards. The file's own folder does not exist at first, as on a first run.
class ScopedSettingsFile final
{
public:
    ScopedSettingsFile()
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getNonexistentChildFile ("tovrel_settings_test", {}, false))
    {
        root.createDirectory();
        UserSettings::redirectForTests (file());
    }

    ~ScopedSettingsFile()
    {
        UserSettings::redirectForTests ({});
        root.deleteRecursively();
    }

    juce::File file() const { return root.getChildFile ("tovreLFO").getChildFile ("tovreLFO.settings"); }

    // Writes raw bytes in place of the settings file, as a crash or another program might leave it.
    void writeRaw (const juce::MemoryBlock& bytes) const
    {
        file().getParentDirectory().createDirectory();
        file().replaceWithData (bytes.getData(), bytes.getSize());
    }

    juce::File folder() const { return root; }

    ScopedSettingsFile (const ScopedSettingsFile&) = delete;
    ScopedSettingsFile& operator= (const ScopedSettingsFile&) = delete;

private:
    juce::File root;
};
