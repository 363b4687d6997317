/*
 * Checks how PresetJson turns one drawing into a JSON document and reads it back. Small helpers
 * assemble document text by hand, so a test can break one member and leave the rest valid. The
 * tests then go two ways: hand-made text through shapeFromJson, or a drawing through shapeToJson
 * and back. A document carries one half of a drawing, the gesture or the wave with its grids, and
 * the mode names which. Reading fills that half of the target, sets the mode and leaves the other
 * half alone; a refused document leaves both arguments as they were.
 */
#include "state/PresetJson.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
// Splices raw member text behind a valid format and version, so whatever a row gets wrong lies in
// the members. The text must not be empty, because a comma already stands before it.
juce::String shapeDoc (const juce::String& members)
{
    return R"({"format": "plemet-lfo-shape", "version": 1, )" + members + "}";
}

// Repeats any JSON text, not just numbers: rows pass "true", "null" and, through points, whole
// objects. A count of 0 gives "[]".
juce::String numbers (int count, const juce::String& value)
{
    juce::StringArray items;

    for (int i = 0; i < count; ++i)
        items.add (value);

    return "[" + items.joinIntoString (",") + "]";
}

// The gesture text goes in unquoted and unchecked, which lets a row put an array where the object
// belongs.
juce::String gestureDoc (const juce::String& gesture)
{
    return shapeDoc (R"("mode": "gesture", "gesture": )" + gesture);
}

// Takes whole members rather than a value, so that grid members can follow the wave in the same
// text.
juce::String waveDoc (const juce::String& rest)
{
    return shapeDoc (R"("mode": "waveform", )" + rest);
}

// Builds points the reader accepts. Rows cut off the closing bracket and append a bad one: after
// points (4) the bad point has index 4, which is the index the message must name.
juce::String points (int count)
{
    return numbers (count, R"({"t": 0.5, "v": 0.5, "c": 0})");
}

// Fills both halves and both grids, so a test can see which part a read touched. The flag marks
// the first sample of a stroke, here samples 0 and 2. Values such as 0.3333333f and 0.7f have no
// exact binary form, so the exact comparisons after a round trip also show that enough digits are
// written. Each call builds a new drawing, which serves as the untouched copy to compare with.
TovrelDrawing sampleDrawing()
{
    TovrelDrawing d;
    d.gesture.append (0.0f, 1.0f, true);
    d.gesture.append (0.25f, 0.125f, false);
    d.gesture.append (0.3333333f, 0.7f, true);
    d.gesture.append (1.0f, 0.0f, false);
    d.wave.setPoints ({ { 0.0f, 0.2f, 0.5f }, { 0.4f, 0.9f, -1.0f }, { 1.0f, 0.1f, 0.0f } });
    d.gridX = 8;
    d.gridY = 4;
    return d;
}

// One refused document: name labels the failure output, and message is compared as a whole, not as
// a part.
struct BadShape
{
    const char* name;
    juce::String text;
    juce::String message;
};
} // namespace

// One document per message form; each message exact, and a failed read changes nothing.
TEST (PresetJsonShape, EveryReaderMessageIsExact)
{
    const juce::String noShape ("The clipboard holds no tovreLFO shape");

    // The rows also fix the order of the checks. The 60001 samples are "true" and the 257 points
    // are "null", yet the message is about the count, so length is tested before any element. A
    // grid of 64.4 is out of range although it would round to 64, so range comes before rounding;
    // 1.4 is in range, rounds to 1 and fails there. The index 2.0 is refused for its decimal form,
    // though three samples make 2 a valid index. With no samples the highest index is 0 - 1, hence
    // "0 to -1".
    const std::vector<BadShape> rows {
        { "not JSON", "{\"format\": ", noShape },
        { "empty text", "", noShape },
        { "format in capitals", R"({"format": "PLEMET-LFO-SHAPE", "version": 1})", noShape },
        { "format missing", R"({"version": 1, "mode": "gesture"})", noShape },
        { "nested deeper than any shape", juce::String::repeatedString ("[", 40) + juce::String::repeatedString ("]", 40), noShape },
        { "a lone minus sign", "[-", noShape },
        { "top-level array", R"([{"format": "plemet-lfo-shape"}])", "The shape must be an object" },
        { "version 2", R"({"format": "plemet-lfo-shape", "version": 2})", "Unsupported shape version 2" },
        { "version missing", R"({"format": "plemet-lfo-shape"})", "Unsupported shape version " },
        { "mode missing", shapeDoc (R"("gesture": {})"), "mode must be \"gesture\" or \"waveform\"" },
        { "mode misspelt", shapeDoc (R"("mode": "Gesture")"), "mode must be \"gesture\" or \"waveform\"" },
        { "gesture not an object", gestureDoc ("[]"), "gesture must be an object" },
        { "gesture.x missing", gestureDoc (R"({"y": []})"), "gesture.x must be an array" },
        { "too many samples", gestureDoc (R"({"x": )" + numbers (60001, "true") + "}"), "gesture.x has more than 60000 samples" },
        { "sample out of range", gestureDoc (R"({"x": )" + numbers (18, "0.5") + R"(, "y": )" + numbers (17, "0.5").dropLastCharacters (1) + ", 1.2]}"),
          "gesture.y[17] is out of range (1.2, allowed 0 to 1)" },
        { "sample not a number", gestureDoc (R"({"x": ["0.5"]})"), "gesture.x[0] must be a number" },
        { "lengths differ", gestureDoc (R"({"x": [0.5, 0.5], "y": [0.5], "strokeStarts": []})"), "gesture.x and gesture.y must be the same length" },
        { "strokeStarts missing", gestureDoc (R"({"x": [0.5], "y": [0.5]})"), "gesture.strokeStarts must be an array" },
        { "strokeStarts decimal", gestureDoc (R"({"x": [0, 0, 0], "y": [0, 0, 0], "strokeStarts": [0, 1, 2.0]})"), "gesture.strokeStarts[2] must be an integer" },
        { "strokeStarts repeated", gestureDoc (R"({"x": [0, 0], "y": [0, 0], "strokeStarts": [0, 0]})"), "gesture.strokeStarts must be strictly ascending" },
        { "strokeStarts falling", gestureDoc (R"({"x": [0, 0, 0, 0, 0, 0], "y": [0, 0, 0, 0, 0, 0], "strokeStarts": [5, 3]})"), "gesture.strokeStarts must be strictly ascending" },
        { "strokeStarts into nothing", gestureDoc (R"({"x": [], "y": [], "strokeStarts": [0]})"), "gesture.strokeStarts[0] is out of range (0, allowed 0 to -1)" },
        { "wave not an array", waveDoc (R"("wave": {})"), "wave must be an array" },
        { "too many points", waveDoc (R"("wave": )" + numbers (257, "null")), "wave has more than 256 points" },
        { "point not an object", waveDoc (R"("wave": )" + points (4).dropLastCharacters (1) + ", [0.5]]"), "wave[4] must be an object" },
        { "curve missing", waveDoc (R"("wave": )" + points (4).dropLastCharacters (1) + R"(, {"t": 0.5, "v": 0.5}])"), "wave[4].c must be a number" },
        { "boolean time", waveDoc (R"("wave": [{"t": true, "v": 0, "c": 0}])"), "wave[0].t must be a number" },
        { "grid of one", waveDoc (R"("wave": [], "gridY": 1)"), "shape.gridY must be 0 (Off) or 2 to 64" },
        { "grid rounding to one", waveDoc (R"("wave": [], "gridX": 1.4)"), "shape.gridX must be 0 (Off) or 2 to 64" },
        { "grid above 64", waveDoc (R"("wave": [], "gridX": 64.4)"), "shape.gridX is out of range (64.4, allowed 0 to 64)" },
        { "grid not a number", waveDoc (R"("wave": [], "gridX": "8")"), "shape.gridX must be a number" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto drawing = sampleDrawing();
        // Gesture rows would turn this into tovrel, so finding lfo afterwards shows the mode is
        // not set before the gesture has passed.
        auto mode = TovrelMode::lfo;

        const auto result = PresetJson::shapeFromJson (row.text, drawing, mode);

        EXPECT_TRUE (result.failed());
        EXPECT_EQ (result.getErrorMessage(), row.message);
        EXPECT_EQ (drawing, sampleDrawing());
        EXPECT_EQ (mode, TovrelMode::lfo);
    }
}

TEST (PresetJsonShape, GestureDocumentRoundTripsAndKeepsTheWaveHalf)
{
    const auto source = sampleDrawing();
    const auto text = PresetJson::shapeToJson (TovrelMode::tovrel, source);

    // The wave and grids differ from the source's 8 and 4, so a read that copied them over would
    // show. The mode likewise starts as the one the document does not name.
    TovrelDrawing target;
    target.wave.setPoints ({ { 0.5f, 0.5f, 0.0f } });
    target.gridX = 32;
    target.gridY = 6;
    const auto before = target;
    auto mode = TovrelMode::lfo;

    ASSERT_TRUE (PresetJson::shapeFromJson (text, target, mode).wasOk());
    EXPECT_EQ (mode, TovrelMode::tovrel);
    EXPECT_EQ (target.gesture, source.gesture);
    EXPECT_EQ (target.wave, before.wave);
    EXPECT_EQ (target.gridX, 32);
    EXPECT_EQ (target.gridY, 6);

    // A gesture document carries no wave and no grid, and the flags travel as indices.
    const auto parsed = juce::JSON::parse (text);
    EXPECT_FALSE (parsed.hasProperty ("wave"));
    EXPECT_FALSE (parsed.hasProperty ("gridX"));
    // The source flags samples 0 and 2 of its four as stroke starts; the document lists those
    // positions instead of four booleans.
    EXPECT_EQ (juce::JSON::toString (parsed["gesture"]["strokeStarts"], true), "[0, 2]");
    EXPECT_TRUE (text.containsChar ('\n'));
}

TEST (PresetJsonShape, WaveDocumentRoundTripsAndKeepsTheGestureHalf)
{
    const auto source = sampleDrawing();
    const auto text = PresetJson::shapeToJson (TovrelMode::lfo, source);

    TovrelDrawing target;
    // A single sample, unlike the source's four, tells a kept gesture from an overwritten one.
    target.gesture.append (0.5f, 0.5f, true);
    const auto before = target;
    auto mode = TovrelMode::tovrel;

    ASSERT_TRUE (PresetJson::shapeFromJson (text, target, mode).wasOk());
    EXPECT_EQ (mode, TovrelMode::lfo);
    EXPECT_EQ (target.wave, source.wave);
    EXPECT_EQ (target.gridX, 8);
    EXPECT_EQ (target.gridY, 4);
    EXPECT_EQ (target.gesture, before.gesture);
    EXPECT_FALSE (juce::JSON::parse (text).hasProperty ("gesture"));
}

TEST (PresetJsonShape, ActiveEngineViewWritesItsOwnHalf)
{
    auto state = TovrelState::makeDefault();
    state.drawings[2] = sampleDrawing();
    const auto& d = state.drawings[2];
    // The view names index 2 and is built from the same drawing, so the overload taking a view
    // must give exactly the text of the one taking a mode and a drawing.
    const ActiveTovrelView view { 2, TovrelMode::lfo, d, d.gesture, d.wave, state.sequences };

    EXPECT_EQ (PresetJson::shapeToJson (view), PresetJson::shapeToJson (TovrelMode::lfo, d));
}

TEST (PresetJsonShape, EmptyGestureWritesEmptyArraysAndReadsBackEmpty)
{
    // The empty arrays have to be written out: the reader refuses a gesture without them, for
    // example with "gesture.x must be an array".
    const auto text = PresetJson::shapeToJson (TovrelMode::tovrel, TovrelDrawing {});
    const auto gesture = juce::JSON::parse (text)["gesture"];

    for (const auto* key : { "x", "y", "strokeStarts" })
    {
        SCOPED_TRACE (key);
        // getArray returns null for a value that is not an array, so this must stop the test
        // before the next line follows the pointer.
        ASSERT_NE (gesture[key].getArray(), nullptr);
        EXPECT_TRUE (gesture[key].getArray()->isEmpty());
    }

    // Starts with four samples and two strokes, so ending up empty proves the read replaced them.
    auto target = sampleDrawing();
    auto mode = TovrelMode::lfo;
    ASSERT_TRUE (PresetJson::shapeFromJson (text, target, mode).wasOk());
    EXPECT_TRUE (target.gesture.empty());
    EXPECT_EQ (target.gesture.strokeStarts.size(), 0u);
}

TEST (PresetJsonShape, GridsRoundHalvesToEvenAndFallBackWhenMissing)
{
    struct Row
    {
        const char* name;
        // Text spliced in after the wave member, so it brings its own leading comma; empty means
        // no gridX at all.
        const char* grid;
        int expected;
    };

    // Rounding halves upwards would turn 0.5 into 1, which is refused, and 2.5 into 3. The 3.5
    // row, expecting 4, rules out plain truncation.
    const Row rows[] {
        { "missing keeps the drawing's", "", 12 },
        { "half rounds down to Off", R"(, "gridX": 0.5)", 0 },
        { "two and a half rounds to two", R"(, "gridX": 2.5)", 2 },
        { "three and a half rounds to four", R"(, "gridX": 3.5)", 4 },
        { "sixty-four", R"(, "gridX": 64)", 64 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        TovrelDrawing drawing;
        // No other row expects 12, so finding it means the drawing's own value was kept.
        drawing.gridX = 12;
        auto mode = TovrelMode::tovrel;

        ASSERT_TRUE (PresetJson::shapeFromJson (waveDoc (R"("wave": [])" + juce::String (row.grid)), drawing, mode).wasOk());
        EXPECT_EQ (drawing.gridX, row.expected);
    }
}

TEST (PresetJsonShape, VersionIsReadAsAnInteger)
{
    // Truncation makes 1.9 a 1, where rounding would give 2, an unsupported version. The quoted
    // form is read as a number too.
    for (const auto* version : { "1", "1.0", "1.9", "\"1\"" })
    {
        SCOPED_TRACE (version);
        TovrelDrawing drawing;
        auto mode = TovrelMode::tovrel;
        const auto text = juce::String (R"({"format": "plemet-lfo-shape", "version": )") + version + R"(, "mode": "waveform", "wave": []})";

        EXPECT_TRUE (PresetJson::shapeFromJson (text, drawing, mode).wasOk());
    }

    // A decimal far beyond int's range is a version like any other, not undefined behaviour.
    TovrelDrawing drawing;
    auto mode = TovrelMode::tovrel;
    // Only the start of the message is compared, which leaves open how the number is printed. The
    // missing mode does not matter, since the version is refused first.
    const auto huge = PresetJson::shapeFromJson (R"({"format": "plemet-lfo-shape", "version": 1e300})", drawing, mode);
    EXPECT_TRUE (huge.getErrorMessage().startsWith ("Unsupported shape version "));
}

TEST (PresetJsonShape, WavePointsReadBackSortedByTime)
{
    TovrelDrawing drawing;
    auto mode = TovrelMode::tovrel;
    // Two points share the time 0.25, with 0.2 written before 0.3. They must come back in that
    // order, so sorting may not swap points of equal time.
    const auto text = waveDoc (R"("wave": [{"t": 0.75, "v": 0.1, "c": 0}, {"t": 0.25, "v": 0.2, "c": 0}, {"t": 0.25, "v": 0.3, "c": 0}])");

    ASSERT_TRUE (PresetJson::shapeFromJson (text, drawing, mode).wasOk());
    ASSERT_EQ (drawing.wave.size(), 3);
    EXPECT_EQ (drawing.wave.points()[0].v, 0.2f);
    EXPECT_EQ (drawing.wave.points()[1].v, 0.3f);
    EXPECT_EQ (drawing.wave.points()[2].t, 0.75f);
}

TEST (PresetJsonShape, SixtyThousandSamplesReadAndTheirFlagsComeBack)
{
    TovrelDrawing source;
    // Fills the gesture to its limit, which must still be read; the table above refuses one sample
    // more. Both coordinates cover 0 to 1, and a stroke starts at every 5000th sample, giving 12
    // starts from 0 to 55000.
    for (int i = 0; i < GestureData::maxSamples; ++i)
        source.gesture.append (static_cast<float> (i % 1000) / 999.0f, static_cast<float> (i % 7) / 6.0f, i % 5000 == 0);

    const auto text = PresetJson::shapeToJson (TovrelMode::tovrel, source);
    TovrelDrawing target;
    auto mode = TovrelMode::lfo;

    ASSERT_TRUE (PresetJson::shapeFromJson (text, target, mode).wasOk());
    EXPECT_EQ (target.gesture, source.gesture);
}

TEST (PresetJsonShape, ValuesOutsideTheModelAreWrittenSoTheyReadBack)
{
    // The model keeps values in range; one that slipped out must not make a document that its
    // own reader refuses.
    TovrelDrawing source;
    // Written straight into the vectors and grids to get values in that the reader refuses,
    // including stroke starts in falling order.
    source.gesture.x = { std::numeric_limits<float>::quiet_NaN(), 1.5f };
    source.gesture.y = { -0.5f, 0.5f };
    source.gesture.strokeStarts = { 1, 0 };
    source.gridX = 1;
    source.gridY = 99;

    TovrelDrawing target;
    auto mode = TovrelMode::lfo;
    ASSERT_TRUE (PresetJson::shapeFromJson (PresetJson::shapeToJson (TovrelMode::tovrel, source), target, mode).wasOk());
    // Not-a-number is written as the middle value 0.5, while 1.5 and -0.5 go to the nearest end of
    // the range.
    EXPECT_EQ (target.gesture.x, (std::vector<float> { 0.5f, 1.0f }));
    EXPECT_EQ (target.gesture.y, (std::vector<float> { 0.0f, 0.5f }));

    ASSERT_TRUE (PresetJson::shapeFromJson (PresetJson::shapeToJson (TovrelMode::lfo, source), target, mode).wasOk());
    // A grid that is not allowed becomes Off rather than the nearest size: 99 gives 0, not 64.
    EXPECT_EQ (target.gridX, 0);
    EXPECT_EQ (target.gridY, 0);
}
