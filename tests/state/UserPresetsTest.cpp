/*
 * Checks user presets from the text a user types to the list read from a folder. The first tests
 * cover how names and descriptions are cleaned, how a file name is made from a name, and what the
 * JSON document holds. The UserPresetsFolder tests then write files into a temporary folder and
 * check which of them UserPresets::read lists, and in what order. A file that does not fit is
 * skipped, and the others are still listed.
 */
#include "state/PresetJson.h"
#include "state/SafeJson.h"
#include "state/UserPresets.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Three points that rise from 0 to 1 and fall back; stands in for any LFO preset.
TovrelDrawing waveDrawing()
{
    TovrelDrawing d;
    d.wave.setPoints ({ { 0.0f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } });
    d.gridX = 8;
    return d;
}

TovrelDrawing gestureDrawing()
{
    TovrelDrawing d;
    d.gesture.append (0.1f, 0.2f, true);
    d.gesture.append (0.3f, 0.4f, false);
    return d;
}

// The test framework makes a new fixture object for each test, so each one starts with an empty
// folder of its own. The folder name is chosen before the constructor body runs, and the
// destructor removes the folder even after a failed check.
class UserPresetsFolder : public ::testing::Test
{
protected:
    UserPresetsFolder() { folder.createDirectory(); }
    ~UserPresetsFolder() override { folder.deleteRecursively(); }

    // A failed assertion leaves only this helper; the test itself goes on and is reported as
    // failed.
    void write (const juce::String& fileName, const juce::String& text)
    {
        ASSERT_TRUE (folder.getChildFile (fileName).replaceWithText (text));
    }

    // File name and preset name are given separately, so a test can show that the list uses the
    // name inside the document. The drawing follows the mode, since a gesture belongs to a Tovrel
    // and a wave to an LFO.
    void save (const juce::String& fileName, const juce::String& name, TovrelMode mode = TovrelMode::tovrel,
               const juce::String& description = {})
    {
        write (fileName, UserPresets::toJson (name, description, mode, mode == TovrelMode::tovrel ? gestureDrawing() : waveDrawing()));
    }

    juce::StringArray names()
    {
        juce::StringArray result;

        for (const auto& entry : UserPresets::read (folder))
            result.add (entry.name);

        return result;
    }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("tovrel-user-presets", "");
};
} // namespace

TEST (UserPresets, CleanNameClosesUpSpacesCutsAndTrims)
{
    struct Row
    {
        const char* name;
        juce::String text;
        juce::String expected;
    };

    // Once the double space is closed up, 10 + 29 characters are followed by a space as the 40th.
    // The cut at 40 leaves that space at the end, so trimming must come after cutting, and 39
    // characters remain.
    const auto sixty = juce::String ("abcdefghi ") + juce::String::repeatedString ("x", 29) + "  " + juce::String::repeatedString ("y", 20);

    const Row rows[] {
        { "spaces around and between", "  Soft   Pump  ", "Soft Pump" },
        { "cut to forty, space at the cut trimmed", sixty, "abcdefghi " + juce::String::repeatedString ("x", 29) },
        { "only spaces", "     ", "" },
        { "a tab is kept", "Soft\tPump", "Soft\tPump" },
        { "forty exactly", juce::String::repeatedString ("n", 45), juce::String::repeatedString ("n", 40) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (UserPresets::cleanName (row.text), row.expected);
    }
}

TEST (UserPresets, CleanDescriptionJoinsLinesAndCutsTo120)
{
    // Unlike in a name, a tab in a description becomes a space.
    EXPECT_EQ (UserPresets::cleanDescription ("Soft\tPump"), "Soft Pump");
    EXPECT_EQ (UserPresets::cleanDescription ("first line\r\n  second line \n"), "first line second line");

    const auto text = juce::String::repeatedString ("a", 100) + "\n" + juce::String::repeatedString ("b", 100);
    const auto cleaned = UserPresets::cleanDescription (text);
    EXPECT_EQ (cleaned.length(), 120);
    // The line break counts as one space: 100 + 1 + 19 makes 120.
    EXPECT_EQ (cleaned, juce::String::repeatedString ("a", 100) + " " + juce::String::repeatedString ("b", 19));
}

TEST (UserPresets, FileForDropsIllegalCharactersAndRefusesNamelessFiles)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("presets");

    // Illegal characters are removed, not replaced, so different names can lead to the same file.
    EXPECT_EQ (UserPresets::fileFor (folder, "a:b/c?d"), folder.getChildFile ("abcd.json"));
    EXPECT_EQ (UserPresets::fileFor (folder, "  Soft   Pump "), folder.getChildFile ("Soft Pump.json"));
    EXPECT_TRUE (UserPresets::hasFileName ("a:b/c?d"));

    // Nothing of its own left, or a hidden name: no file, and callers can tell beforehand.
    for (const auto* name : { "", "   ", "?:/*", ".hidden", "...", "@ @", "#.json" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (UserPresets::hasFileName (name));
        // An empty File is the refusal; hasFileName has to agree with it for every name in the
        // list.
        EXPECT_EQ (UserPresets::fileFor (folder, name), juce::File());
    }
}

TEST (UserPresets, DocumentHoldsCleanedTextsAndTheShape)
{
    const auto text = UserPresets::toJson ("  My   Wave ", "line one\nline two", TovrelMode::lfo, waveDrawing());
    // The document is written on a single line, so the line break in the description must not
    // reach it.
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto document = juce::JSON::parse (text);
    EXPECT_EQ (document["format"].toString(), "tovrelfo-user-preset");
    EXPECT_EQ (static_cast<int> (document["version"]), 1);
    EXPECT_EQ (document["name"].toString(), "My Wave");
    EXPECT_EQ (document["description"].toString(), "line one line two");
    EXPECT_EQ (document["shape"]["mode"].toString(), "waveform");

    const auto plain = juce::JSON::parse (UserPresets::toJson ("Plain", "   ", TovrelMode::tovrel, gestureDrawing()));
    // A description of only spaces is left out of the document, not stored as empty text.
    EXPECT_FALSE (plain.hasProperty ("description"));
}

TEST_F (UserPresetsFolder, ReadsGoodFilesSortedNaturallyAndSkipsTheRest)
{
    save ("b.json", "Pump 10", TovrelMode::lfo, "A wave");
    save ("a.json", "Pump 2");
    save ("c.json", "  Pump   2 ");
    save ("tide.json", "Tide");
    save ("not-json.txt", "Never Listed");
    // Depends on the exact spacing the JSON writer uses, and on the preset's own version coming
    // before that of the shape. If the text did not match, the file would stay valid and the count
    // below would be 5.
    write ("version2.json", UserPresets::toJson ("Too New", {}, TovrelMode::lfo, waveDrawing()).replaceFirstOccurrenceOf ("\"version\": 1", "\"version\": 2"));
    write ("bare-shape.json", PresetJson::shapeToJson (TovrelMode::lfo, waveDrawing()));
    write ("spaces.json", R"({"format": "tovrelfo-user-preset", "version": 1, "name": "   ", "shape": {}})");
    write ("bad-shape.json", R"({"format": "tovrelfo-user-preset", "version": 1, "name": "Bad", "shape": {"format": "plemet-lfo-shape", "version": 1, "mode": "wave"}})");
    write ("no-shape.json", R"({"format": "tovrelfo-user-preset", "version": 1, "name": "None"})");
    write ("broken.json", R"({"format": "tovrelfo-user-preset", "version": 1, "name": )");
    // Brackets nested 100000 deep must be refused, not followed down by recursion until the stack
    // runs out.
    write ("deep.json", juce::String::repeatedString ("[", 100000));
    // Holds a valid preset, so its absence from the list shows that subfolders are not searched.
    folder.getChildFile ("sub").createDirectory();
    folder.getChildFile ("sub").getChildFile ("d.json").replaceWithText (UserPresets::toJson ("Nested", {}, TovrelMode::lfo, waveDrawing()));

    const auto entries = UserPresets::read (folder);
    ASSERT_EQ (entries.size(), 4u);

    // Equal names keep no particular order between themselves.
    EXPECT_EQ (entries[0].name, "Pump 2");
    EXPECT_EQ (entries[1].name, "Pump 2");
    // Numbers within names are compared by value; plain text order would put Pump 10 before Pump
    // 2.
    EXPECT_EQ (entries[2].name, "Pump 10");
    EXPECT_EQ (entries[3].name, "Tide");

    const auto& wave = entries[2];
    EXPECT_EQ (wave.section, "LFOs");
    EXPECT_EQ (wave.category, "User");
    EXPECT_EQ (wave.hint, "A wave");
    EXPECT_EQ (wave.mode, TovrelMode::lfo);

    TovrelDrawing drawing;
    auto mode = TovrelMode::tovrel;
    // The entry carries its shape as JSON text, which must read back to the drawing that was
    // saved.
    ASSERT_TRUE (PresetJson::shapeFromJson (wave.shape, drawing, mode).wasOk());
    EXPECT_EQ (drawing.wave, waveDrawing().wave);
    EXPECT_FALSE (wave.shape.containsChar ('\n'));

    EXPECT_EQ (entries[0].section, "Tovrels");
    EXPECT_EQ (entries[0].hint, "");
}

TEST_F (UserPresetsFolder, SkipsFilesLargerThanAPresetWithoutReadingThem)
{
    save ("small.json", "Small");
    save ("large.json", "Large");

    // A valid document followed by zeros: read whole, the text would end at the first zero and
    // parse, so only the file's size can have kept it out.
    const auto large = folder.getChildFile ("large.json");
    // Growing the file fills it with zeros, here to one byte over the limit.
    std::filesystem::resize_file (large.getFullPathName().toStdString(),
                                  static_cast<std::uintmax_t> (SafeJson::documentLimits.maxBytes) + 1);

    EXPECT_EQ (names(), juce::StringArray ("Small"));
}

TEST (UserPresets, MissingFolderGivesNothing)
{
    // The folder is only named, not created; reading it must give an empty list, as before a first
    // preset is saved.
    const auto missing = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("no-such-presets", "");
    EXPECT_TRUE (UserPresets::read (missing).empty());
}
