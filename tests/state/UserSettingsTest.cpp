#include "state/UserSettings.h"

#include "ScopedSettingsFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace
{
juce::MemoryBlock bytesOf (const char* text)
{
    return juce::MemoryBlock (text, std::strlen (text));
}

// Runs one access on a worker thread, so that a file that loops a parser fails the test by
// itself rather than at the runner's timeout. A worker that does not return cannot be stopped,
// and the files it uses would be removed under it, so the binary then ends at once.
template <typename Result>
Result withinDeadline (const char* what, std::function<Result()> call)
{
    constexpr int deadlineMs = 5000;
    auto promise = std::make_shared<std::promise<Result>>();
    auto result = promise->get_future();
    std::thread worker ([call = std::move (call), promise] { promise->set_value (call()); });

    if (result.wait_for (std::chrono::milliseconds (deadlineMs)) != std::future_status::ready)
    {
        ADD_FAILURE() << what << " did not return within " << deadlineMs << " ms";
        std::fprintf (stderr, "%s did not return within %d ms\n", what, deadlineMs);
        std::fflush (stderr);
        std::_Exit (EXIT_FAILURE);
    }

    worker.join();
    return result.get();
}

// What the editor, the header and the skin switch read when they open.
struct Seen
{
    bool tooltipsShown;
    bool tourOffered;
    juce::String skin;
    juce::File presetFolder;
};

Seen readAll()
{
    return withinDeadline<Seen> ("reading the settings", [] {
        return Seen { UserSettings::readBool (UserSettings::tooltipsShownKey, UserSettings::tooltipsShownDefault),
                      UserSettings::readBool (UserSettings::tourOfferedKey, UserSettings::tourOfferedDefault),
                      UserSettings::readText (UserSettings::skinKey),
                      UserSettings::presetFolder() };
    });
}

void expectDefaults (const juce::String& storedSkin = {})
{
    const auto seen = readAll();
    EXPECT_TRUE (seen.tooltipsShown);
    EXPECT_FALSE (seen.tourOffered);
    EXPECT_EQ (seen.skin, storedSkin);
    EXPECT_EQ (seen.presetFolder, UserSettings::defaultPresetFolder());
}

// Writes one key and reads it back, as the tooltip switch does.
bool writeTooltipsOffAndReadBack()
{
    return withinDeadline<bool> ("writing the settings", [] {
        UserSettings::writeBool (UserSettings::tooltipsShownKey, false);
        return UserSettings::readBool (UserSettings::tooltipsShownKey, true);
    });
}

juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// For comparing: the framework's own compare hands an empty block's null data to memcmp.
std::string bytesIn (const juce::MemoryBlock& block)
{
    return block.isEmpty() ? std::string() : std::string (static_cast<const char*> (block.getData()), block.getSize());
}

// A home folder of the test's own with XDG_CONFIG_HOME as given (nullptr: unset); both are put
// back afterwards. The framework reads HOME whenever it expands "~".
class ScopedHome final
{
public:
    explicit ScopedHome (const char* configHome)
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getNonexistentChildFile ("tovrel_settings_home", {}, false)),
          previousHome (valueOf ("HOME")),
          previousConfigHome (valueOf ("XDG_CONFIG_HOME"))
    {
        root.createDirectory();
        setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);

        if (configHome == nullptr)
            unsetenv ("XDG_CONFIG_HOME");
        else
            setenv ("XDG_CONFIG_HOME", configHome, 1);
    }

    ~ScopedHome()
    {
        restore ("HOME", previousHome);
        restore ("XDG_CONFIG_HOME", previousConfigHome);
        root.deleteRecursively();
    }

    juce::File home() const { return root; }

    ScopedHome (const ScopedHome&) = delete;
    ScopedHome& operator= (const ScopedHome&) = delete;

private:
    static std::optional<std::string> valueOf (const char* name)
    {
        const char* value = std::getenv (name);
        return value != nullptr ? std::optional<std::string> (value) : std::nullopt;
    }

    static void restore (const char* name, const std::optional<std::string>& value)
    {
        if (value.has_value())
            setenv (name, value->c_str(), 1);
        else
            unsetenv (name);
    }

    juce::File root;
    std::optional<std::string> previousHome, previousConfigHome;
};

constexpr const char* damagedFile = "<PROPERTIES>a<?\?>b<VALUE name=\"skin\" val=\"Studio\"/></PROPERTIES>";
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
    const ScopedHome home (nullptr);
    EXPECT_EQ (UserSettings::settingsFile(), home.home().getChildFile (".config/tovreLFO/tovreLFO.settings"));
#endif
}

TEST (UserSettings, MissingEmptyOrCorruptFileGivesDefaults)
{
    struct Row
    {
        const char* name;
        const char* contents; // nullptr: no file at all
        const char* storedSkin = ""; // what a file that reads gives for "skin"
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
        // Loops the framework's parser for ever.
        { "processing instruction before text", damagedFile },
        // Reads cleanly, but its value is such a document; a writer that checks whether a value
        // is XML hands it to that parser.
        { "escaped broken document as a value",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
          "  <VALUE name=\"skin\" val=\"&lt;a&gt;x&lt;?\?&gt;y&lt;/a&gt;\"/>\n</PROPERTIES>\n",
          "<a>x<?\?>y</a>" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ScopedSettingsFile settings;

        if (row.contents != nullptr)
            settings.writeRaw (bytesOf (row.contents));

        expectDefaults (row.storedSkin);

        // Reading loses nothing: the file stays as it was until a setting changes.
        if (row.contents != nullptr)
        {
            EXPECT_EQ (bytesIn (contentsOf (settings.file())), bytesIn (bytesOf (row.contents)));
        }

        // A later write replaces what could not be read and is read back.
        EXPECT_FALSE (writeTooltipsOffAndReadBack());
        EXPECT_EQ (readAll().skin, row.storedSkin);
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

#if JUCE_LINUX
TEST (UserSettings, LinuxKeepsTheFileInTheXdgConfigFolder)
{
    struct Row
    {
        const char* name;
        const char* configHome; // nullptr: unset; "@" stands for the test's home folder
        const char* folderBelowHome;
    };

    const Row rows[] = {
        { "unset", nullptr, ".config" },
        { "empty", "", ".config" },
        { "relative", "elsewhere", ".config" },
        { "absolute", "@/my config", "my config" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const ScopedHome scoped (nullptr);
        const auto home = scoped.home();

        if (row.configHome != nullptr)
        {
            const auto value = juce::String (row.configHome).replace ("@", home.getFullPathName());
            setenv ("XDG_CONFIG_HOME", value.toRawUTF8(), 1);
        }

        const auto expected = home.getChildFile (row.folderBelowHome).getChildFile ("tovreLFO/tovreLFO.settings");
        EXPECT_EQ (UserSettings::settingsFile(), expected);

        UserSettings::writeText (UserSettings::skinKey, "studio");
        EXPECT_TRUE (expected.existsAsFile());
        EXPECT_FALSE (home.getChildFile ("tovreLFO").exists());
        EXPECT_EQ (UserSettings::readText (UserSettings::skinKey), "studio");
    }
}

TEST (UserSettings, FileInTheOldHomeFolderIsCopiedOnceAndLeftInPlace)
{
    const ScopedHome scoped (nullptr);
    const auto oldFile = scoped.home().getChildFile ("tovreLFO/tovreLFO.settings");
    const auto newFile = scoped.home().getChildFile (".config/tovreLFO/tovreLFO.settings");
    const auto presets = scoped.home().getChildFile ("my presets");
    ASSERT_TRUE (presets.createDirectory());

    {
        // As an earlier version wrote it: the framework's own properties file at its own place.
        juce::PropertiesFile earlier (UserSettings::settingsOptions());
        ASSERT_EQ (earlier.getFile(), oldFile);
        earlier.setValue (UserSettings::skinKey, "studio");
        earlier.setValue (UserSettings::tooltipsShownKey, false);
        earlier.setValue (UserSettings::tourOfferedKey, true);
        earlier.setValue (UserSettings::lastPresetFolderKey, presets.getFullPathName());
        ASSERT_TRUE (earlier.save());
    }

    const auto oldBytes = contentsOf (oldFile);

    const auto seen = readAll();
    EXPECT_FALSE (seen.tooltipsShown);
    EXPECT_TRUE (seen.tourOffered);
    EXPECT_EQ (seen.skin, "studio");
    EXPECT_EQ (seen.presetFolder, presets);
    EXPECT_TRUE (newFile.existsAsFile());

    // Changes go to the new file only; the old one is neither changed nor read again.
    UserSettings::writeText (UserSettings::skinKey, "graphite");
    EXPECT_EQ (bytesIn (contentsOf (oldFile)), bytesIn (oldBytes));

    ASSERT_TRUE (oldFile.replaceWithText ("<PROPERTIES><VALUE name=\"skin\" val=\"zarova\"/></PROPERTIES>"));
    EXPECT_EQ (readAll().skin, "graphite");
    EXPECT_TRUE (readAll().tourOffered);
}

TEST (UserSettings, DamagedFileInTheOldHomeFolderGivesDefaults)
{
    const ScopedHome scoped (nullptr);
    const auto oldFile = scoped.home().getChildFile ("tovreLFO/tovreLFO.settings");
    ASSERT_TRUE (oldFile.create());
    ASSERT_TRUE (oldFile.replaceWithText (damagedFile));

    expectDefaults();
    EXPECT_EQ (bytesIn (contentsOf (oldFile)), bytesIn (bytesOf (damagedFile)));

    EXPECT_FALSE (writeTooltipsOffAndReadBack());
    EXPECT_EQ (bytesIn (contentsOf (oldFile)), bytesIn (bytesOf (damagedFile)));
}
#endif
