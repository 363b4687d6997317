/*
 * All reads and writes of a key go through open(), which picks the file, brings over a former one
 * if needed and returns a fresh object that its caller soon drops. The redirected file is state
 * shared by the whole process: while it is set, settingsFile() returns it and the former file is
 * left out of play.
 */
#include "UserSettings.h"

#include "platform/SettingsLocation.h"

namespace UserSettings
{
namespace
{
// Created on first use; an empty File means no redirection.
juce::File& redirectedFile()
{
    static juce::File file;
    return file;
}

void moveFormerFile (const juce::File& file)
{
    const auto former = SettingsLocation::formerFileFor (settingsOptions());

    // An existing current file wins, so former values never replace newer ones.
    if (former == juce::File() || file.exists() || ! former.existsAsFile())
        return;

    // Written even when the old file gives nothing, so that it is read only this once.
    const SettingsFile old (former);
    SettingsFile moved (file);
    moved.addAllPropertiesFrom (old);
    moved.save();
}
} // namespace

juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "tovreLFO";
    options.folderName = "tovreLFO";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File settingsFile()
{
    if (redirectedFile() != juce::File())
        return redirectedFile();

    return SettingsLocation::fileFor (settingsOptions());
}

std::unique_ptr<SettingsFile> open()
{
    const auto file = settingsFile();

    // Skipped under redirection, so a test's file does not pick up the user's former settings.
    if (redirectedFile() == juce::File())
        moveFormerFile (file);

    // Loaded after the move, so values just brought over are already in the returned object.
    return std::make_unique<SettingsFile> (file, settingsOptions().ignoreCaseOfKeyNames);
}

juce::String readText (const juce::String& key)
{
    return open()->getValue (key);
}

void writeText (const juce::String& key, const juce::String& value)
{
    // The whole file is loaded before one key changes, so the save carries the other keys along as
    // they were on disk.
    auto file = open();
    file->setValue (key, value);
    file->saveIfNeeded();
}

bool readBool (const juce::String& key, bool defaultValue)
{
    return open()->getBoolValue (key, defaultValue);
}

void writeBool (const juce::String& key, bool value)
{
    auto file = open();
    file->setValue (key, value);
    file->saveIfNeeded();
}

juce::File defaultPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("tovreLFO Presets");
}

// The stored folder is checked on each call. One that has since been deleted yields the default,
// while the stored text stays and applies again if the folder returns.
juce::File presetFolder()
{
    const auto stored = readText (lastPresetFolderKey);

    // Checked before making a File: the framework only takes absolute paths.
    if (stored.startsWithChar ('~') || stored.startsWithChar ('/'))
    {
        const juce::File folder (stored);

        // "~name" for an unknown user stays unexpanded, which would name a path relative to the
        // working directory.
        if (folder.getFullPathName().startsWithChar ('/') && folder.isDirectory())
            return folder;
    }

    return defaultPresetFolder();
}

void setPresetFolder (const juce::File& folder)
{
    // Stored without a check; presetFolder judges the path when it reads it.
    writeText (lastPresetFolderKey, folder.getFullPathName());
}

void redirectForTests (const juce::File& file)
{
    redirectedFile() = file;
}
} // namespace UserSettings
