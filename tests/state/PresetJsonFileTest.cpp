/*
 * Feeds preset files, built here as text or written by PresetJson, to the reader and checks the
 * resulting pages or the exact error. Small helpers assemble the JSON from the inside out:
 * drawings go into lanes, lanes into a page, and pages into a page file or a bank file. The
 * fixture's read parses against a test processor's parameters and leaves its result in a shared
 * member, which the tests then inspect. Covered are refusals, round trips of the current version
 * 12, defaults for omitted fields, and the repairs and slot folding applied to older versions.
 */
#include "params/ParamTestProcessor.h"

#include "params/ParamIDs.h"
#include "state/ParamValueIO.h"
#include "state/PresetJson.h"
#include "state/SafeJson.h"
#include "state/StateTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using ParamMap = std::map<juce::String, float>;

const juce::String emptyDrawing (R"({"gesture": {"x": [], "y": [], "strokeStarts": []}, "wave": []})");
// Entry 0 is a full drawing and each 0 after it refers back to that entry, so all four engines get
// the same empty drawing. It is built from the string above, which must therefore stay declared
// first.
const juce::String emptyLanes ("[" + emptyDrawing + ", 0, 0, 0]");

juce::String pageFile (int version, const juce::String& page)
{
    // The page text is pasted in unquoted and unchecked, so a test can pass null or 5 to get a
    // file whose page has the wrong type.
    return R"({"format": "tovrelfo-page", "version": )" + juce::String (version) + R"(, "page": )" + page + "}";
}

juce::String bankFile (int version, const juce::StringArray& slots)
{
    // Slots are raw JSON too, and their number is up to the caller: the reader expects 12 for
    // version 2, 10 for versions 4, 7 and 10, and 8 for versions 11 and 12.
    return R"({"format": "plemet-lfo-presets", "version": )" + juce::String (version) + R"(, "slots": [)"
         + slots.joinIntoString (", ") + "]}";
}

// A current-layout page with the given parameters and empty drawings.
juce::String page (const juce::String& params, const juce::String& lanes = emptyLanes)
{
    return R"({"lanes": )" + lanes + R"(, "params": {)" + params + "}}";
}

juce::StringArray nullSlots (int count)
{
    juce::StringArray slots;

    for (int i = 0; i < count; ++i)
        slots.add ("null");

    return slots;
}

// What every page read gains: a trigger note per engine and the lane timing.
ParamMap everyPageGains()
{
    ParamMap map;

    for (int i = 0; i < 4; ++i)
    {
        // Lane numbers passed here start at 0 while the parameter names start at 1: lane 1 here is
        // the lane2_ group. Five keys for four lanes make the 20 entries counted in the blank-page
        // test.
        map[ParamIDs::lane (i, "trigNote")] = -1.0f;
        map[ParamIDs::lane (i, "clock")] = 3.0f;
        map[ParamIDs::lane (i, "phase")] = 0.0f;
        map[ParamIDs::lane (i, "quantise")] = 0.0f;
        map[ParamIDs::lane (i, "direction")] = 0.0f;
    }

    return map;
}

GestureData strokeOf (int samples, float y)
{
    GestureData gesture;

    for (int i = 0; i < samples; ++i)
        gesture.append (static_cast<float> (i) / static_cast<float> (samples), y, i == 0);

    return gesture;
}

class PresetJsonFileTest : public ::testing::Test
{
protected:
    juce::Result read (const juce::String& text)
    {
        // The result lands in the fixture's member, which outlives the call. A test that reads
        // twice sees the second file there, so values needed from the first must be checked or
        // copied before.
        return PresetJson::fileFromJson (text, processor.parameters, imported);
    }

    Preset readPage (const juce::String& text)
    {
        const auto result = read (text);
        // A failed read is reported with the reader's message but does not stop the test; the page
        // returned then is whatever the member held before.
        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
        return imported.page;
    }

    Preset sampleSetup()
    {
        Preset p;
        p.drawings[0].gesture = strokeOf (50, 0.25f);
        p.drawings[0].gridX = 16;
        p.drawings[1].wave.setPoints ({ { 0.0f, 0.0f, 0.3f }, { 0.5f, 1.0f, -0.7f }, { 1.0f, 0.0f, 0.0f } });
        p.drawings[1].gridX = 0;
        p.drawings[1].gridY = 12;
        // Engine 2 repeats engine 0 exactly, to exercise writing by reference. Engine 3 below
        // shares only its wave with engine 1, so it must still be written in full.
        p.drawings[2] = p.drawings[0];
        p.drawings[3].gesture = strokeOf (7, 0.9f);
        p.drawings[3].wave = p.drawings[1].wave;
        p.drawings[3].gridX = 64;

        // Every lane starts from the default sequence, and the lines after change a different set
        // of fields per lane, leaving lane 0 at its defaults.
        for (auto& s : p.sequences)
            s = LaneSequence::makeDefault();

        p.sequences[1].steps = 5;
        // Position 12 lies beyond the 5 steps in use. The round trip must keep it, so the writer
        // cannot cut the list at the step count.
        p.sequences[1].positions[12] = 0.3f;
        p.sequences[1].order = 4;
        p.sequences[2].quantise = 32;
        p.sequences[2].glide = 0.35f;
        p.sequences[3].clock = 6;
        p.sequences[3].trigQuantise = 2;

        // These values are already on the 0 to 1 scale. They must be set before the capture below,
        // or the sample would hold the parameters as they stood before.
        processor.parameters.getParameter ("lane2_cc")->setValueNotifyingHost (0.5f);
        processor.parameters.getParameter ("rate")->setValueNotifyingHost (0.3f);
        p.params = ParamValueIO::capture (processor.parameters);
        return p;
    }

    ParamTestProcessor processor;
    PresetJson::ImportedFile imported;
};

struct BadFile
{
    const char* name;
    juce::String text;
    juce::String message;
};
} // namespace

TEST_F (PresetJsonFileTest, EveryReaderMessageIsExact)
{
    const auto unterminated = juce::String ("{\"format\": ");
    juce::var ignored;
    // The parser's own wording is fetched at run time, so the first row tests the prefix added in
    // front of it and not the text of the JUCE parser.
    const auto parserMessage = juce::JSON::parse (unterminated, ignored).getErrorMessage();
    const auto v12Page = [] (const juce::String& body) { return pageFile (12, body); };
    // A valid sequence with no positions, placed ahead of a faulty one so that the message has to
    // name index 1 and not simply the first entry.
    const auto shortSequence = juce::String (R"({"steps": 4, "positions": []})");

    // Several rows break more than one rule, and their messages fix the order of checks: format
    // before version, then sequences, then params, then lanes. An empty page object, for example,
    // complains about params although lanes are missing as well. Limits are passed by the least
    // possible: 33 brackets against 32 levels, 19 digits against 18, 17 positions against 16, 257
    // wave points against 256. Slots are counted from 1 in messages, so index 2 reads as slot 3,
    // while array indices inside a page start at 0.
    const std::vector<BadFile> rows {
        { "not JSON", unterminated, "Not valid JSON: " + parserMessage },
        { "nested too deep", juce::String::repeatedString ("[", 33), "Not valid JSON: the text nests deeper than 32 levels" },
        { "a number too long", "[1234567890123456789]", "Not valid JSON: a number has more than 18 digits before its decimal point" },
        { "top-level array", "[]", "The file must be an object" },
        { "unknown format", R"({"format": "tovrelfo-user-preset", "version": 99})",
          R"(Not a tovreLFO preset file (format must be "plemet-lfo-presets" or "tovrelfo-page"))" },
        { "version as text", R"({"format": "tovrelfo-page", "version": "12"})", "version must be a number" },
        { "version missing", R"({"format": "plemet-lfo-presets"})", "version must be a number" },
        { "version 13", pageFile (13, "null"), "Unsupported preset file version 13 (this build reads versions 1 to 12)" },
        { "version 12.5", R"({"format": "tovrelfo-page", "version": 12.5})", "Unsupported preset file version 12.5 (this build reads versions 1 to 12)" },
        { "version 0", pageFile (0, "null"), "Unsupported preset file version 0 (this build reads versions 1 to 12)" },
        { "page null", pageFile (12, "null"), "page must be an object" },
        { "page missing", R"({"format": "tovrelfo-page", "version": 12})", "page must be an object" },
        { "page not an object", pageFile (12, "5"), "page must be an object" },
        { "slots not an array", R"({"format": "plemet-lfo-presets", "version": 12, "slots": {}})", "slots must be an array" },
        { "ten slots in a version 12 bank", bankFile (12, nullSlots (10)), "slots must have exactly 8 entries (found 10)" },
        { "eight slots in a version 10 bank", bankFile (10, nullSlots (8)), "slots must have exactly 10 entries (found 8)" },
        { "slot not an object", bankFile (12, [] { auto s = nullSlots (8); s.set (2, "[]"); return s; }()), "slot 3 must be an object" },
        { "three sequences", v12Page (R"({"sequences": [{}, {}, {}], "params": {}})"), "page.sequences must have 4 lanes" },
        { "sequences not an array", v12Page (R"({"sequences": {}, "params": {}})"), "page.sequences must be an array" },
        { "sequence without steps", v12Page (R"({"sequences": [{"positions": []}, {}, {}, {}]})"), "page.sequences[0].steps must be a number" },
        { "seventeen positions", v12Page (R"({"sequences": [)" + shortSequence + R"(, {"steps": 4, "positions": [)"
                                          + juce::String::repeatedString ("0, ", 16) + R"(0]}, {}, {}]})"),
          "page.sequences[1].positions has more than 16 steps" },
        { "position out of range", v12Page (R"({"sequences": [{"steps": 4, "positions": [0, 1.5]}, {}, {}, {}]})"),
          "page.sequences[0].positions[1] is out of range (1.5, allowed 0 to 1)" },
        { "order out of range", v12Page (R"({"sequences": [{"steps": 4, "positions": [], "order": 6}, {}, {}, {}]})"),
          "page.sequences[0].order is out of range (6, allowed 0 to 5)" },
        { "empty page object", v12Page ("{}"), "page.params must be an object" },
        { "parameter as text", v12Page (page (R"("lane1_cc": "74")")), "page.params.lane1_cc must be a number" },
        { "parameter out of range", bankFile (12, [] { auto s = nullSlots (8); s.set (0, page (R"("lane1_cc": 200)")); return s; }()),
          R"(slot 1.params: parameter "lane1_cc" is out of range (200))" },
        { "unknown parameter", v12Page (page (R"("nosuch": 1)")), R"(page.params: unknown parameter "nosuch")" },
        { "parameter not in presets", v12Page (page (R"("lane1_mapRequest": 0)")), R"(page.params: parameter "lane1_mapRequest" isn't stored in presets)" },
        { "legacy parameter not finite", v12Page (page (R"("speed": 1e999)")), R"(page.params: parameter "speed" isn't finite)" },
        { "source 4 in a version 12 page", v12Page (page (R"("lane2_source": 4)")), R"(page.params: parameter "lane2_source" is out of range (4))" },
        { "source 5 in a version 11 page", pageFile (11, page (R"("lane2_source": 5)")), R"(page.params: parameter "lane2_source" is out of range (5))" },
        { "old loop length 9", pageFile (2, R"({"mode": "gesture", "params": {"loopLength": 9}})"),
          "page.params.loopLength is out of range for a version 2 file (9)" },
        { "lanes missing", v12Page (R"({"params": {}})"), "page.lanes must be an array" },
        { "three lanes", v12Page (page ("", "[" + emptyDrawing + ", 0, 0]")), "page.lanes must have 4 entries" },
        { "reference in entry 0", v12Page (page ("", "[0, 0, 0, 0]")), "page.lanes[0] is out of range (0, allowed 0 to -1)" },
        { "reference to itself", v12Page (page ("", "[" + emptyDrawing + ", 1, 0, 0]")), "page.lanes[1] is out of range (1, allowed 0 to 0)" },
        { "reference forward", v12Page (page ("", "[" + emptyDrawing + ", 0, 3, 0]")), "page.lanes[2] is out of range (3, allowed 0 to 1)" },
        { "decimal reference", v12Page (page ("", "[" + emptyDrawing + ", 0.0, 0, 0]")), "page.lanes[1] must be an object" },
        { "drawing without gesture", v12Page (page ("", R"([{"wave": []}, 0, 0, 0])")), "page.lanes[0].gesture must be an object" },
        { "drawing sample out of range", v12Page (page ("", R"([{"gesture": {"x": [2], "y": [0], "strokeStarts": []}, "wave": []}, 0, 0, 0])")),
          "page.lanes[0].gesture.x[0] is out of range (2, allowed 0 to 1)" },
        { "drawing wave too long", v12Page (page ("", R"([{"gesture": {"x": [], "y": [], "strokeStarts": []}, "wave": [)"
                                                          + juce::String::repeatedString ("null, ", 256) + "null]}, 0, 0, 0]")),
          "page.lanes[0].wave has more than 256 points" },
        { "drawing grid of one", v12Page (page ("", R"([{"gesture": {"x": [], "y": [], "strokeStarts": []}, "wave": [], "gridY": 1}, 0, 0, 0])")),
          "page.lanes[0].gridY must be 0 (Off) or 2 to 64" },
        { "old page without mode", pageFile (4, R"({"params": {}})"), "page.mode must be \"gesture\" or \"waveform\"" },
        { "old page without gesture", pageFile (4, R"({"mode": "waveform", "params": {}})"), "page.gesture must be an object" },
    };

    // A result that differs from a fresh one in its flag and in one parameter, so a reader that
    // clears or partly fills its output before failing is noticed.
    const auto untouched = [&]
    {
        PresetJson::ImportedFile marker;
        marker.singlePage = true;
        marker.page.params["rate"] = 7.0f;
        return marker;
    }();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Set again for every row, so a row that does alter the result cannot make later rows fail
        // with it.
        imported = untouched;

        const auto result = read (row.text);

        EXPECT_TRUE (result.failed());
        EXPECT_EQ (result.getErrorMessage(), row.message);
        EXPECT_EQ (imported, untouched);
    }
}

TEST_F (PresetJsonFileTest, PageFileRoundTrips)
{
    const auto setup = sampleSetup();
    const auto text = PresetJson::pageFileToJson (setup);

    ASSERT_TRUE (read (text).wasOk());
    EXPECT_TRUE (imported.singlePage);
    // Reading adds trigger notes and lane timing to a page. Full equality therefore needs the
    // captured parameters to hold those keys already, and the float values to survive being
    // written as text.
    EXPECT_EQ (imported.page, setup);

    for (const auto& p : imported.pages)
        EXPECT_FALSE (p.has_value());

    // Engine 2 equals engine 0, so it is written as a reference; the others as objects.
    const auto lanes = juce::JSON::parse (text)["page"]["lanes"];
    ASSERT_EQ (lanes.size(), 4);
    EXPECT_TRUE (lanes[0].isObject());
    EXPECT_TRUE (lanes[1].isObject());
    // The type matters as well as the value: the reader takes a whole-number 0 as a reference but
    // refuses 0.0, as the decimal reference row shows.
    EXPECT_TRUE (lanes[2].isInt());
    EXPECT_EQ (static_cast<int> (lanes[2]), 0);
    EXPECT_TRUE (lanes[3].isObject());

    const auto parsed = juce::JSON::parse (text);
    EXPECT_EQ (parsed["format"].toString(), "tovrelfo-page");
    EXPECT_EQ (static_cast<int> (parsed["version"]), 12);
    // All 16 positions are written, although this sequence uses only 5 steps.
    EXPECT_EQ (parsed["page"]["sequences"][1]["positions"].size(), 16);
}

TEST_F (PresetJsonFileTest, FourEqualDrawingsAreWrittenOnceAndReadFourTimes)
{
    Preset setup;
    setup.drawings.fill ({});
    setup.drawings[0].gesture = strokeOf (3, 0.5f);
    setup.drawings.fill (setup.drawings[0]);
    // The sequences are filled with defaults while the parameters stay empty. Reading would add
    // parameters, so only the drawings are compared at the end.
    setup.sequences.fill (LaneSequence::makeDefault());

    const auto text = PresetJson::pageFileToJson (setup);
    // The last entry names entry 0, the first equal drawing, and not its neighbour 2, which is
    // itself a reference.
    EXPECT_EQ (juce::JSON::toString (juce::JSON::parse (text)["page"]["lanes"][3]), "0");

    const auto read = readPage (text);
    EXPECT_EQ (read.drawings, setup.drawings);
}

TEST_F (PresetJsonFileTest, BankFileRoundTripsWithEmptyPages)
{
    PresetSlots pages;
    pages[0] = sampleSetup();
    pages[3] = sampleSetup();
    // Page 3 now differs from pages 0 and 7 in one drawing, so a reader that mixed up the filled
    // slots would be caught.
    pages[3]->drawings[1].gesture = strokeOf (11, 0.1f);
    pages[7] = sampleSetup();

    ASSERT_TRUE (read (PresetJson::bankFileToJson (pages)).wasOk());
    EXPECT_FALSE (imported.singlePage);
    EXPECT_EQ (imported.pages, pages);

    // A bank file gives no single page, so that field must hold a blank page: blank drawings and
    // sequences, and no parameters at all, not even the ones a page read adds.
    Preset blank;
    const auto blankState = StateTree::blankPageState();
    blank.drawings = blankState.drawings;
    blank.sequences = blankState.sequences;
    EXPECT_EQ (imported.page, blank);
}

TEST_F (PresetJsonFileTest, SmallestCurrentPageReadsAsABlankPage)
{
    // All four drawings are spelled out instead of referred to, so the defaults for a missing grid
    // are applied to each entry in its own right.
    const auto read = readPage (pageFile (12, page ("", "[" + emptyDrawing + ", " + emptyDrawing + ", " + emptyDrawing + ", " + emptyDrawing + "]")));

    for (const auto& d : read.drawings)
    {
        EXPECT_TRUE (d.gesture.empty());
        EXPECT_TRUE (d.wave.empty());
        EXPECT_EQ (d.gridX, 16);
        EXPECT_EQ (d.gridY, 0);
    }

    for (const auto& s : read.sequences)
        EXPECT_EQ (s, LaneSequence::makeDefault());

    EXPECT_EQ (read.params, everyPageGains());
    // The comparison above uses a map built by the helper. The count also shows that its 20 names
    // are distinct, since two equal names would have merged into one entry.
    EXPECT_EQ (read.params.size(), 20u);
}

TEST_F (PresetJsonFileTest, SequencesFillWhatTheyGiveAndKeepDefaultsElsewhere)
{
    // Leaving sequences out and giving null must mean the same: four default lanes, not an error.
    const auto without = readPage (pageFile (12, page ("")));
    const auto withNull = readPage (pageFile (12, R"({"sequences": null, "lanes": )" + emptyLanes + R"(, "params": {}})"));

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (without.sequences[(size_t) i], LaneSequence::makeDefault());
        EXPECT_EQ (withNull.sequences[(size_t) i], LaneSequence::makeDefault());
    }

    // The two halves tell the roundings apart: 2.5 steps become 2, which rounding up would make 3,
    // and a clock of 1.5 becomes 2, which cutting off would make 1.
    const auto some = R"({"steps": 2.5, "positions": [0.9, 0.8, 0.7, 0.6, 0.5], "glide": 0.25, "clock": 1.5})";
    const auto plain = R"({"steps": 8, "positions": []})";
    const auto read = readPage (pageFile (12, R"({"sequences": [)" + juce::String (some) + ", " + plain + ", " + plain + ", " + plain
                                                  + R"(], "lanes": )" + emptyLanes + R"(, "params": {}})"));

    // Positions 5 to 15 and the fields not named in the file keep their defaults. The five given
    // positions are all kept, although only 2 steps remain after rounding.
    auto expected = LaneSequence::makeDefault();
    expected.steps = 2; // halves to even
    expected.positions[0] = 0.9f;
    expected.positions[1] = 0.8f;
    expected.positions[2] = 0.7f;
    expected.positions[3] = 0.6f;
    expected.positions[4] = 0.5f;
    expected.glide = 0.25f;
    expected.clock = 2;
    EXPECT_EQ (read.sequences[0], expected);
}

TEST_F (PresetJsonFileTest, CurrentPagesDropRetiredAndLegacyParametersAndKeepGridDefaults)
{
    // Only gridY is given. Engine 3 is a reference to entry 0, so it must receive both the given 6
    // and the default gridX of 16.
    const auto lanes = R"([{"gesture": {"x": [0.5], "y": [0.5], "strokeStarts": [0]}, "wave": [], "gridY": 6}, 0, 0, 0])";
    // morphA is dropped before its value is looked at, so text there is no error. speed and
    // lane1_stepped are dropped too, and lane3_cc is the one given parameter that remains.
    const auto read = readPage (pageFile (12, page (R"("morphA": "not even a number", "speed": 3, "lane1_stepped": 1, "lane3_cc": 9)", lanes)));

    auto expected = everyPageGains();
    expected["lane3_cc"] = 9.0f;
    EXPECT_EQ (read.params, expected);
    EXPECT_EQ (read.drawings[3].gridX, 16);
    EXPECT_EQ (read.drawings[3].gridY, 6);
    EXPECT_EQ (read.drawings[3].gesture.size(), 1);
}

// A version-1 page: one shared drawing and mode, polarity forced, the nine old loop lengths, and
// every parameter repair from toTovrels on.
TEST_F (PresetJsonFileTest, VersionOnePageGetsEveryRepair)
{
    juce::StringArray x, y;
    for (int i = 0; i < 1000; ++i)
    {
        // A thousand samples evenly spaced from 0 to 0.999. The count is part of the test, as the
        // rate expected below is worked out from it.
        x.add (juce::String (static_cast<double> (i) / 1000.0));
        y.add ("0.5");
    }

    // Here lanes holds text, which a current page would refuse. An old page takes its drawing from
    // gesture and wave instead, so the field must not be looked at.
    const auto old = R"({"mode": "gesture", "gesture": {"x": [)" + x.joinIntoString (",") + R"(], "y": [)" + y.joinIntoString (",")
                   + R"(], "strokeStarts": [0]}, "wave": [{"t": 0, "v": 1, "c": 0}], "lanes": "ignored", )"
                   + R"("params": {"timing": 0, "speed": 1, "loopStart": 0, "loopEnd": 50, "loopLength": 8, )"
                   + R"("lane1_polarity": 0, "lane1_enable": 1, "lane1_source": 0, "lane2_invert": 1}})";

    const auto read = readPage (pageFile (1, old));

    auto expected = everyPageGains();
    // The file's timing, enable and source values come through unchanged. No source is expected
    // for the other lanes, because a gesture page does not fill it in.
    expected["timing"] = 0.0f;
    expected["rate"] = 2.0f;       // speed 1 over a 50 % window of 1000 samples
    expected["loopLength"] = 25.0f; // the ninth old length, 16 bars
    expected["lane1_enable"] = 1.0f;
    expected["lane1_source"] = 0.0f;

    for (int i = 0; i < 4; ++i)
    {
        // Polarity becomes 1 on every lane, even on the first, where the file says 0. Invert is
        // filled in as 0 except on the second lane, where the given 1 is kept.
        expected[ParamIDs::lane (i, "polarity")] = 1.0f;
        expected[ParamIDs::lane (i, "invert")] = i == 1 ? 1.0f : 0.0f;
        expected[ParamIDs::lane (i, "smooth")] = 0.0f;
        expected[ParamIDs::lane (i, "mode")] = 0.0f;
        expected[ParamIDs::lane (i, "tovrel")] = static_cast<float> (i);
        // The page's single loop window of 0 to 50 is copied to every lane, and the old shared
        // keys are absent from the expected map.
        expected[ParamIDs::lane (i, "loopStart")] = 0.0f;
        expected[ParamIDs::lane (i, "loopEnd")] = 50.0f;
        expected[ParamIDs::lane (i, "splitCc")] = -1.0f;
    }

    EXPECT_EQ (read.params, expected);

    for (const auto& d : read.drawings)
    {
        EXPECT_EQ (d, read.drawings[0]);
        EXPECT_EQ (d.gridX, 16);
        EXPECT_EQ (d.gridY, 0);
    }

    EXPECT_EQ (read.drawings[0].gesture.size(), 1000);
    // The wave point is kept although the page is in gesture mode; the mode chooses what plays and
    // does not discard the other drawing.
    EXPECT_EQ (read.drawings[0].wave.size(), 1);
}

TEST_F (PresetJsonFileTest, OldLoopLengthsMapOnlyBelowVersionThree)
{
    // The two files differ only in version. In version 2 the 8 is an index into the old lengths
    // and turns into 25; in version 3 it is already a current value and stays 8.
    const auto v2 = readPage (pageFile (2, R"({"mode": "waveform", "gesture": {"x": [], "y": [], "strokeStarts": []}, "wave": [], "params": {"loopLength": 8}})"));
    EXPECT_EQ (v2.params.at ("loopLength"), 25.0f);
    EXPECT_EQ (v2.params.at ("lane1_smooth"), 0.0f);

    const auto v3 = readPage (pageFile (3, R"({"mode": "waveform", "gesture": {"x": [], "y": [], "strokeStarts": []}, "wave": [], "params": {"loopLength": 8}})"));
    EXPECT_EQ (v3.params.at ("loopLength"), 8.0f);
    // The smooth parameter is filled in for version 2 but not for version 3, so this repair has
    // the same limit as the loop lengths.
    EXPECT_EQ (v3.params.count ("lane1_smooth"), 0u);
}

// A version-4 bank: ten slots, one shared drawing per page, waveform pages typed LFO on every
// engine, and slots 9 and 10 folded onto the first empty pages.
TEST_F (PresetJsonFileTest, VersionFourBankSharesDrawingsAndFoldsSlotsNineAndTen)
{
    const auto oldPage = [] (const char* mode, float v)
    {
        // Three plain numbers under lanes would be refused in a current page, which needs four
        // entries with a drawing first. The wave value serves as a tag that tells later which slot
        // a page came from.
        return R"({"mode": ")" + juce::String (mode) + R"(", "gesture": {"x": [0.1, 0.2], "y": [0.3, 0.4], "strokeStarts": [0]}, )"
             + R"("wave": [{"t": 0, "v": )" + juce::String (v) + R"(, "c": 0}], "lanes": [1, 2, 3], "params": {"lane1_stepped": 1}})";
    };

    auto slots = nullSlots (10);
    slots.set (0, oldPage ("waveform", 0.25f));
    slots.set (2, oldPage ("gesture", 0.5f));
    slots.set (8, oldPage ("waveform", 0.75f));
    slots.set (9, oldPage ("gesture", 1.0f));

    ASSERT_TRUE (read (bankFile (4, slots)).wasOk());

    // Slots 0 and 2 keep their places. Slot 8 takes page 1, the lowest empty one, and slot 9 then
    // takes page 3. The -1 entries mark pages that must stay empty.
    const std::array<float, 8> waveOnPage { 0.25f, 0.75f, 0.5f, 1.0f, -1, -1, -1, -1 };

    for (size_t p = 0; p < 8; ++p)
    {
        SCOPED_TRACE (p);
        ASSERT_EQ (imported.pages[p].has_value(), waveOnPage[p] >= 0.0f);

        if (! imported.pages[p].has_value())
            continue;

        const auto& page = *imported.pages[p];
        EXPECT_EQ (page.drawings[0].wave.points()[0].v, waveOnPage[p]);

        for (const auto& d : page.drawings)
            EXPECT_EQ (d, page.drawings[0]);

        // Page 1 counts as a waveform page because slot 8 landed there, so the mode must have
        // moved along with the drawing.
        const auto isWave = p == 0 || p == 1;

        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (page.params.at (ParamIDs::lane (i, "mode")), isWave ? 1.0f : 0.0f);
            EXPECT_EQ (page.params.count (ParamIDs::lane (i, "stepped")), 0u);
            EXPECT_EQ (page.params.at (ParamIDs::lane (i, "splitCc")), -1.0f);

            // Waveform engines read their wave; the sources of gesture engines stay unset.
            if (isWave)
                EXPECT_EQ (page.params.at (ParamIDs::lane (i, "source")), 2.0f);
            else
                EXPECT_EQ (page.params.count (ParamIDs::lane (i, "source")), 0u);
        }
    }
}

TEST_F (PresetJsonFileTest, VersionTenBankFoldsAndVersionsTenAndElevenTakeFiveSources)
{
    // Slots 0, 1, 8 and 9 are filled, so the last two must land side by side on pages 2 and 3 in
    // their old order.
    auto slots = nullSlots (10);
    slots.set (0, page (R"("lane2_source": 4, "lane1_cc": 1)"));
    slots.set (1, page (R"("lane1_cc": 2)"));
    slots.set (8, page (R"("lane1_cc": 9)"));
    slots.set (9, page (R"("lane1_cc": 10)"));

    ASSERT_TRUE (read (bankFile (10, slots)).wasOk());

    const std::array<float, 4> ccOnPage { 1.0f, 2.0f, 9.0f, 10.0f };
    for (size_t p = 0; p < 4; ++p)
    {
        ASSERT_TRUE (imported.pages[p].has_value());
        EXPECT_EQ (imported.pages[p]->params.at ("lane1_cc"), ccOnPage[p]);
        EXPECT_EQ (imported.pages[p]->params.count ("lane1_splitCc"), 0u); // split CCs came with version 10
    }

    for (size_t p = 4; p < 8; ++p)
        EXPECT_FALSE (imported.pages[p].has_value());

    // Source 4 is accepted in versions 10 and 11 and read as 2. The same number in a version 12
    // page is out of range, as the table of messages shows.
    EXPECT_EQ (imported.pages[0]->params.at ("lane2_source"), 2.0f);

    const auto v11 = readPage (pageFile (11, page (R"("lane2_source": 4)")));
    EXPECT_EQ (v11.params.at ("lane2_source"), 2.0f);

    // Version 11 already has eight slots, so nothing folds: the page in the last slot stays there
    // and does not move to the first empty one.
    auto v11Slots = nullSlots (8);
    v11Slots.set (7, page (R"("lane1_cc": 8)"));
    ASSERT_TRUE (read (bankFile (11, v11Slots)).wasOk());
    EXPECT_EQ (imported.pages[7]->params.at ("lane1_cc"), 8.0f);
}

TEST_F (PresetJsonFileTest, FullOldBankDropsSlotsNineAndTen)
{
    juce::StringArray slots;
    for (int i = 1; i <= 10; ++i)
        slots.add (page (R"("lane1_cc": )" + juce::String (i)));

    ASSERT_TRUE (read (bankFile (7, slots)).wasOk());

    for (size_t p = 0; p < 8; ++p)
        EXPECT_EQ (imported.pages[p]->params.at ("lane1_cc"), static_cast<float> (p + 1));
}

TEST_F (PresetJsonFileTest, VersionTwoBankNeverLooksAtSlotsElevenAndTwelve)
{
    auto slots = nullSlots (12);
    slots.set (0, R"({"mode": "gesture", "gesture": {"x": [], "y": [], "strokeStarts": []}, "wave": [], "params": {}})");
    // Text and an array would each fail as a page. The read succeeds because slots 10 and 11 of
    // this version are counted but not read.
    slots.set (10, R"("not a page")");
    slots.set (11, "[1, 2, 3]");

    ASSERT_TRUE (read (bankFile (2, slots)).wasOk());
    EXPECT_TRUE (imported.pages[0].has_value());

    // Although the last two slots are ignored, the list must still be twelve long; ten entries are
    // refused.
    EXPECT_EQ (read (bankFile (2, nullSlots (10))).getErrorMessage(), "slots must have exactly 12 entries (found 10)");
}

TEST_F (PresetJsonFileTest, VersionIsAcceptedAsAWholeDecimalAndFormatIsCheckedFirst)
{
    // 12.0 equals a whole number and passes as version 12, unlike the 12.5 refused in the table.
    EXPECT_TRUE (read (R"({"format": "plemet-lfo-presets", "version": 12.0, "slots": [null, null, null, null, null, null, null, null]})").wasOk());

    for (const auto& p : imported.pages)
        EXPECT_FALSE (p.has_value());

    // Both fields are wrong here; the format message must win, since a version means nothing in a
    // file of another kind.
    EXPECT_EQ (read (R"({"format": "other", "version": "bad"})").getErrorMessage(),
               R"(Not a tovreLFO preset file (format must be "plemet-lfo-presets" or "tovrelfo-page"))");
}

TEST (PresetJsonFileSize, AFileTooLargeToBeABankIsRefusedWithTheReadersMessage)
{
    const auto limit = static_cast<juce::int64> (SafeJson::fileLimits.maxBytes);
    EXPECT_TRUE (PresetJson::checkFileSize (0).wasOk());
    // The limit itself is still allowed and one byte more is refused. The check takes just a
    // number, so no huge file is needed. The megabytes in the message are spelled out, so changing
    // the limit means changing this text too.
    EXPECT_TRUE (PresetJson::checkFileSize (limit).wasOk());
    EXPECT_EQ (PresetJson::checkFileSize (limit + 1).getErrorMessage(), "Not valid JSON: the text is larger than 1024 MB");
}
