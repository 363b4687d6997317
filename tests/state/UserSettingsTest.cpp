#include "state/UserSettings.h"

#include "ScopedSettingsFile.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock bytesOf (const char* text)
{
    return juce::MemoryBlock (text, std::strlen (text));
}

void expectDefaults()
{
    EXPECT_TRUE (UserSettings::readBool (UserSettings::tooltipsShownKey, UserSettings::tooltipsShownDefault));
    EXPECT_FALSE (UserSettings::readBool (UserSettings::tourOfferedKey, UserSettings::tourOfferedDefault));
    EXPECT_EQ (UserSettings::readText (UserSettings::skinKey), juce::String());
    EXPECT_EQ (UserSettings::presetFolder(), UserSettings::defaultPresetFolder());
}
} // namespace

TEST (UserSettings, OptionsNameOnePerUserXmlFile)
{
    const auto options = UserSettings::settingsOptions();

    EXPECT_EQ (options.applicationName, "tovreLFO");
    EXPECT_EQ (options.folderName, "tovreLFO");
    EXPECT_EQ (options.filenameSuffix, ".settings");
    EXPECT_EQ (options.osxLibrarySubFolder, "Application Support");
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.doNotSave);
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (options.processLock, nullptr);

#if JUCE_LINUX
    // HOME is the test binary's private folder, so this is not the user's file.
    EXPECT_EQ (UserSettings::settingsFile(), juce::File ("~/tovreLFO/tovreLFO.settings"));
#endif
}

TEST (UserSettings, MissingEmptyOrCorruptFileGivesDefaults)
{
    struct Row
    {
        const char* name;
        const char* contents; // nullptr: no file at all
    };

    const Row rows[] = {
        { "missing", nullptr },
        { "empty", "" },
        { "not xml", "skin=studio\ntooltipsShown=0\n" },
        { "truncated", "<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"skin\" val=\"stu" },
        { "other root", "<?xml version=\"1.0\"?>\n<SETTINGS><VALUE name=\"skin\" val=\"studio\"/></SETTINGS>" },
        // The framework also tries its binary form first: a huge count must not be trusted.
        { "binary header, huge count", "PROP\xff\xff\xff\x7f garbage" },
        { "compressed header, junk", "CPRP\x01\x02\x03 not gzip" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ScopedSettingsFile settings;

        if (row.contents != nullptr)
            settings.writeRaw (bytesOf (row.contents));

        expectDefaults();

        // A later write replaces what could not be read and is read back.
        UserSettings::writeBool (UserSettings::tooltipsShownKey, false);
        EXPECT_FALSE (UserSettings::readBool (UserSettings::tooltipsShownKey, true));
    }
}

TEST (UserSettings, FolderInPlaceOfTheFileReadsDefaultsAndWritesNothing)
{
    ScopedSettingsFile settings;
    settings.file().createDirectory();

    expectDefaults();
    UserSettings::writeText (UserSettings::skinKey, "studio");

    EXPECT_TRUE (settings.file().isDirectory());
    EXPECT_EQ (UserSettings::readText (UserSettings::skinKey), juce::String());
}

TEST (UserSettings, WriteReachesTheDiskAtOnceAsXml)
{
    ScopedSettingsFile settings;
    UserSettings::writeText (UserSettings::skinKey, "studio");

    // Read without the framework's properties class: the file is plain XML on disk already.
    const auto xml = juce::parseXML (settings.file());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROPERTIES");

    const auto* value = xml->getChildByAttribute ("name", "skin");
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->getStringAttribute ("val"), "studio");
}

TEST (UserSettings, TwoInstancesSeeEachOthersValuesAfterAReload)
{
    ScopedSettingsFile settings;

    auto first = UserSettings::open();
    auto second = UserSettings::open();

    first->setValue (UserSettings::tooltipsShownKey, false);
    first->saveIfNeeded();

    ASSERT_TRUE (second->reload());
    EXPECT_FALSE (second->getBoolValue (UserSettings::tooltipsShownKey, true));

    second->setValue (UserSettings::skinKey, "studio");
    second->saveIfNeeded();

    ASSERT_TRUE (first->reload());
    EXPECT_EQ (first->getValue (UserSettings::skinKey), "studio");
    EXPECT_FALSE (first->getBoolValue (UserSettings::tooltipsShownKey, true));

    // The one-value helpers open the file afresh, so they see both instances' writes too.
    EXPECT_EQ (UserSettings::readText (UserSettings::skinKey), "studio");
    EXPECT_FALSE (UserSettings::readBool (UserSettings::tooltipsShownKey, true));
}

TEST (UserSettings, WritingOneKeyKeepsTheOtherThree)
{
    ScopedSettingsFile settings;
    const auto folder = settings.folder().getChildFile ("presets");
    ASSERT_TRUE (folder.createDirectory());

    UserSettings::setPresetFolder (folder);
    UserSettings::writeText (UserSettings::skinKey, "studio");
    UserSettings::writeBool (UserSettings::tourOfferedKey, true);

    // Each helper opens, writes and closes at once; a write made from a copy held since before
    // the others would drop them.
    UserSettings::writeBool (UserSettings::tooltipsShownKey, false);

    EXPECT_EQ (UserSettings::presetFolder(), folder);
    EXPECT_EQ (UserSettings::readText (UserSettings::skinKey), "studio");
    EXPECT_TRUE (UserSettings::readBool (UserSettings::tourOfferedKey, false));
    EXPECT_FALSE (UserSettings::readBool (UserSettings::tooltipsShownKey, true));
}

TEST (UserSettings, PresetFolderFallsBackUnlessStoredFolderIsUsable)
{
    ScopedSettingsFile settings;

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto underHome = home.getChildFile ("my presets");
    ASSERT_TRUE (underHome.createDirectory());

    const auto absolute = settings.folder().getChildFile ("absolute");
    ASSERT_TRUE (absolute.createDirectory());

    const auto plainFile = settings.folder().getChildFile ("not a folder.json");
    ASSERT_TRUE (plainFile.replaceWithText ("{}"));

    const auto fallback = UserSettings::defaultPresetFolder();

    struct Row
    {
        const char* name;
        juce::String stored;
        juce::File expected;
    };

    const Row rows[] = {
        { "absolute folder", absolute.getFullPathName(), absolute },
        { "folder below home", "~/my presets", underHome },
        { "empty", "", fallback },
        { "relative", "my presets", fallback },
        { "missing folder", absolute.getChildFile ("gone").getFullPathName(), fallback },
        { "file, not folder", plainFile.getFullPathName(), fallback },
        { "unknown user's home", "~no-such-user-tovrel/presets", fallback },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        UserSettings::writeText (UserSettings::lastPresetFolderKey, row.stored);
        EXPECT_EQ (UserSettings::presetFolder(), row.expected);
    }

    underHome.deleteRecursively();
}

TEST (UserSettings, DefaultPresetFolderIsOfferedButNotCreated)
{
    ScopedSettingsFile settings;

    const auto expected = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                              .getChildFile ("tovreLFO Presets");

    EXPECT_EQ (UserSettings::presetFolder(), expected);
    EXPECT_FALSE (expected.exists());
}
