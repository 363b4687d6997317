/*
 * Checks the built-in preset list and the reader that turns factory JSON into entries. Two tests
 * walk FactoryLibrary::presets(), one against the table of names below and one for repeated hints;
 * the other two pass small documents, put together by entry() and factory(), to
 * FactoryLibrary::read(). The order of the table is part of the check, since a preset's place in
 * the menu is its array index. Each shipped shape is also parsed through PresetJson, so a list
 * with the right names still fails on a drawing that cannot load.
 */
#include "state/FactoryLibrary.h"
#include "state/PresetJson.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// One row stands for eight consecutive presets: the preset at position n belongs to row n / 8 and
// is name n % 8 there. Moving or inserting a row shifts the positions after it, which matters to
// the fixed indices used in the hint test.
struct Category
{
    const char* section;
    const char* category;
    std::array<const char*, 8> names;
};

// The shipped list: twelve categories of eight, in menu order.
const Category shipped[] {
    { "Tovrels", "Orbits", { "Halo", "Lissajous 3:2", "Figure Eight Glide", "Comet", "Moon Phase", "Weave", "Epicycle", "Precession" } },
    { "Tovrels", "Pulses", { "Heartbeat", "Gallop", "Stutter Box", "Bounce", "Skip", "Ping Pong", "Clave", "Ratchet" } },
    { "Tovrels", "Drifts", { "Tide", "Breath", "Firefly", "Ink Drop", "Smoke", "Jellyfish", "Fog", "Lava Lamp" } },
    { "Tovrels", "Builds", { "Spiral Out", "Climb", "Swell & Release", "Lift-off", "Spiral In", "Zoom", "Descent", "Tension" } },
    { "Tovrels", "Hand-drawn", { "Signature", "Ribbon", "Calligraphy", "Scribble", "Wave Goodbye", "Doodle Star", "Loop-de-loop", "Underline" } },
    { "Tovrels", "Sequences", { "Triangle 3", "Square 4", "Star 5", "Hexagon 6", "Octagon 8", "Cross 4", "Bounce Box", "Square Spiral" } },
    { "LFOs", "Smooth", { "Round Square", "Soft Triangle", "Leaning Saw", "Breathing Sine", "Rounded Saw Down", "Sine & Rest", "Skew Sine", "Half Sine Arcs" } },
    { "LFOs", "Rhythmic", { "Trance Gate 16", "Dotted Gate", "Shuffle Bounce", "3 over 4", "Offbeat Chop", "Gate 8", "Tresillo", "Syncopated 16" } },
    { "LFOs", "Pumps", { "Soft Pump", "Hard Duck", "Double Pump", "Breathing Pump", "Sixteenth Pump", "Swing Pump", "Shallow Pump", "Kick & Snare Duck" } },
    { "LFOs", "Envelopes", { "Pluck", "Swell", "Reverse Swell", "Attack-Hold-Release", "Double Pluck", "Slow Attack", "Gate Fade", "Bounce Decay" } },
    { "LFOs", "Steps", { "Minor Triad", "Octave Jump", "Stair Eight", "Arp Bounce", "Major Arp", "Pentatonic Walk", "Fifths", "Random Steps" } },
    { "LFOs", "Wobbles", { "Dubstep Wobble", "Tremble", "Overshoot Ramp", "Vibrato", "Wub Triplets", "Wobble Slowdown", "Wah Sweep", "Ripple" } },
};

// The strings go in unescaped, so a quote or backslash in a name would break the document. The
// shape is inserted as raw JSON rather than as a quoted string, which lets a caller pass an object
// or the bare word null.
juce::String entry (const juce::String& name, const juce::String& shape)
{
    return R"({"name": ")" + name + R"(", "section": "LFOs", "category": "Smooth", "hint": "h", "shape": )" + shape + "}";
}

// Takes entries already joined by commas. The version is inserted without quotes and so reads as a
// number. The defaults form a document that read() accepts; a test changes one of them to see the
// whole document refused.
juce::String factory (const juce::String& entries, const juce::String& format = "tovrelfo-factory", const juce::String& version = "1")
{
    return R"({"format": ")" + format + R"(", "version": )" + version + R"(, "presets": [)" + entries + "]}";
}

// A single wave point is enough for read(), although the shipped waves are held to at least three.
const juce::String goodShape (R"({"format": "plemet-lfo-shape", "version": 1, "mode": "waveform", "wave": [{"t": 0, "v": 1, "c": 0}], "gridX": 4})");
} // namespace

TEST (FactoryLibrary, ShipsNinetySixValidEntriesInMenuOrder)
{
    // Kept as a reference, because the last check compares its address with that of a second call;
    // a copy would always differ.
    const auto& presets = FactoryLibrary::presets();
    // Stops the test on a wrong size, since the loop below indexes without a bounds check. Twelve
    // rows of eight names give 96.
    ASSERT_EQ (presets.size(), 96u);

    // Runs on across the rows and is not reset: Tide, the first name of the third row, is checked
    // against element 16.
    size_t index = 0;

    for (const auto& category : shipped)
    {
        for (const auto* name : category.names)
        {
            const auto& p = presets[index++];
            SCOPED_TRACE (p.name);

            EXPECT_EQ (p.name, name);
            EXPECT_EQ (p.section, category.section);
            EXPECT_EQ (p.category, category.category);

            // One short sentence.
            EXPECT_TRUE (p.hint.endsWithChar ('.'));
            // Together with the final full stop, these keep a hint to one line and one sentence: a
            // full stop followed by a space would mean that a second sentence had begun.
            EXPECT_FALSE (p.hint.containsAnyOf ("\r\n\t"));
            EXPECT_LE (p.hint.length(), 120);
            EXPECT_EQ (p.hint.indexOf (". "), -1);

            TovrelDrawing drawing;
            // Starts as lfo, so the check for tovrel further down passes only if the parser really
            // wrote the mode.
            auto mode = TovrelMode::lfo;
            const auto result = PresetJson::shapeFromJson (p.shape, drawing, mode);
            ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
            EXPECT_EQ (mode, p.mode);

            // Parsed again as plain JSON, because the grid check asks whether the stored text
            // itself names gridX.
            const auto document = juce::JSON::parse (p.shape);

            if (juce::String (category.section) == "Tovrels")
            {
                EXPECT_EQ (mode, TovrelMode::tovrel);
                const auto samples = drawing.gesture.size();
                EXPECT_TRUE (samples == 2048 || samples == 3072 || samples == 4096) << samples;
                // Must stop the test on an empty list, as front() on one is undefined.
                ASSERT_FALSE (drawing.gesture.strokeStartIndices().empty());
                EXPECT_EQ (drawing.gesture.strokeStartIndices().front(), 0);
            }
            else
            {
                EXPECT_EQ (mode, TovrelMode::lfo);
                EXPECT_GE (drawing.wave.size(), 3);
                EXPECT_LE (drawing.wave.size(), 97);

                // A shape without gridX, or with 0, is left unchecked here; with another stored
                // value the drawing must end up with 2 to 16.
                if (document.hasProperty ("gridX") && static_cast<int> (document["gridX"]) != 0)
                {
                    EXPECT_GE (drawing.gridX, 2);
                    EXPECT_LE (drawing.gridX, 16);
                }

                // Only the Steps shapes must carry a vertical grid as well.
                if (juce::String (category.category) == "Steps")
                {
                    EXPECT_GE (drawing.gridY, 2);
                    EXPECT_LE (drawing.gridY, 12);
                }
            }
        }
    }

    // Built once and kept.
    EXPECT_EQ (&FactoryLibrary::presets(), &presets);
}

TEST (FactoryLibrary, ShippedHintsAreTheirOwn)
{
    // A set drops repeats, so two presets sharing a hint would leave 95 here against 96 presets.
    std::set<juce::String> hints;

    for (const auto& p : FactoryLibrary::presets())
        hints.insert (p.hint);

    EXPECT_EQ (hints.size(), FactoryLibrary::presets().size());
    // Two spot checks tie a hint to its position: 0 is Halo, and 56 = 7 * 8 is Trance Gate 16, the
    // first name of the eighth row.
    EXPECT_EQ (FactoryLibrary::presets()[0].hint, "An even circle: X and Y a quarter apart, for a filter and a pan together.");
    EXPECT_EQ (FactoryLibrary::presets()[56].hint, "A 16-step gate: map it to a level for a chopped pad.");
}

TEST (FactoryLibrary, ReadSkipsBadElementsAndKeepsTheOrder)
{
    // Two good entries enclose four bad ones: an empty name, a wave without points, a null shape
    // and a string where an object belongs. Each bad one must drop out alone, without ending the
    // read or disturbing the order.
    const auto text = factory (entry ("First", goodShape) + ", "
                               + entry ("", goodShape) + ", "
                               + entry ("Bad Shape", R"({"format": "plemet-lfo-shape", "version": 1, "mode": "waveform", "wave": [], "gridX": 1})") + ", "
                               + entry ("No Shape", "null") + ", "
                               + R"("not an object", )"
                               + entry ("Last", goodShape));

    const auto entries = FactoryLibrary::read (text);
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries[0].name, "First");
    EXPECT_EQ (entries[1].name, "Last");
    EXPECT_EQ (entries[1].section, "LFOs");
    EXPECT_EQ (entries[1].category, "Smooth");
    EXPECT_EQ (entries[1].hint, "h");
    EXPECT_EQ (entries[1].mode, TovrelMode::lfo);
    EXPECT_FALSE (entries[1].shape.containsChar ('\n'));
}

TEST (FactoryLibrary, ReadRefusesWholeDocumentsOfAnotherKind)
{
    const auto one = entry ("Only", goodShape);

    // The control: this entry loads under the default format and version, so the two empty results
    // that follow come from the changed field and not from the entry.
    EXPECT_EQ (FactoryLibrary::read (factory (one)).size(), 1u);
    EXPECT_TRUE (FactoryLibrary::read (factory (one, "tovrelfo-user-preset")).empty());
    EXPECT_TRUE (FactoryLibrary::read (factory (one, "tovrelfo-factory", "2")).empty());
    EXPECT_TRUE (FactoryLibrary::read (R"({"format": "tovrelfo-factory", "presets": []})").empty());
    EXPECT_TRUE (FactoryLibrary::read (R"({"format": "tovrelfo-factory", "version": 1, "presets": {}})").empty());
    EXPECT_TRUE (FactoryLibrary::read ("{").empty());
    EXPECT_TRUE (FactoryLibrary::read ("").empty());
}
