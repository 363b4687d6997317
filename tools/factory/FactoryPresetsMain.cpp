// Writes the factory preset list, resources/factorypresets.json, which the build embeds. Run by
// hand after changing a preset, from the top of the source tree:
//
//     build/tools/tovrel_factory_presets resources/factorypresets.json [PREVIEW.png]
//
// The optional second argument draws every preset into one contact sheet, to look them over.
// Every drawing comes from fixed seeds and formulas, so a run with unchanged code writes the same
// bytes again.
#include "FactoryGestures.h"
#include "FactoryWaves.h"

#include "state/FactoryLibrary.h"
#include "state/PresetJson.h"

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

namespace
{
// Builds one line of the list. The shape goes through PresetJson::shapeToVar, so mode and drawing
// are stored together under one key.
juce::String entryLine (const FactoryEntry& entry)
{
    // The var on the next line takes a counted reference to this new object and frees it at the
    // end. The raw pointer is only good for filling in properties while that var lives.
    auto* object = new juce::DynamicObject();
    const juce::var line (object);
    object->setProperty ("name", entry.name);
    object->setProperty ("section", entry.section);
    object->setProperty ("category", entry.category);
    object->setProperty ("hint", entry.hint);
    object->setProperty ("shape", PresetJson::shapeToVar (entry.mode, entry.drawing));

    // No spacing means no line breaks inside an entry, which document() relies on to keep one
    // entry a line. The cap on decimals keeps the text short and steady.
    return juce::JSON::toString (line, juce::JSON::FormatOptions {}
                                           .withSpacing (juce::JSON::Spacing::none)
                                           .withMaxDecimalPlaces (factoryDecimals));
}

// One entry a line, so a change to a preset shows as a change to its line.
juce::String document (const std::vector<FactoryEntry>& entries)
{
    // Entries are joined with a comma and a line break, so the last one has no trailing comma,
    // which JSON would not allow.
    juce::StringArray lines;

    for (const auto& entry : entries)
        lines.add (entryLine (entry));

    return juce::String ("{\"format\": \"") + FactoryLibrary::format + "\", \"version\": " + juce::String (FactoryLibrary::version)
         + ", \"presets\": [\n" + lines.joinIntoString (",\n") + "\n]}\n";
}

// Draws each entry into its own cell, eight to a row, with the name beneath. Gestures are traced
// sample by sample, while waves are evaluated at even steps.
void drawPreview (const std::vector<FactoryEntry>& entries, const juce::File& file)
{
    constexpr int cell = 160, columns = 8, label = 18;
    // Rounds up, so a part-filled last row still gets space: 9 entries give (9 + 7) / 8 = 2 rows.
    const auto rows = (static_cast<int> (entries.size()) + columns - 1) / columns;
    juce::Image image (juce::Image::RGB, columns * cell, rows * (cell + label), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff16181c));

    for (int i = 0; i < static_cast<int> (entries.size()); ++i)
    {
        const auto& entry = entries[static_cast<std::size_t> (i)];
        // Entry 9 sits in column 1 of row 1, so its cell starts at x 160, y 178. The 8 pixel
        // margin leaves a square of 144.
        const auto area = juce::Rectangle<float> (static_cast<float> ((i % columns) * cell), static_cast<float> ((i / columns) * (cell + label)),
                                                  static_cast<float> (cell), static_cast<float> (cell)).reduced (8.0f);
        g.setColour (juce::Colour (0xff2a2e35));
        g.drawRect (area);

        juce::Path path;

        if (entry.mode == TovrelMode::tovrel)
        {
            const auto& gesture = entry.drawing.gesture;

            for (int s = 0; s < gesture.size(); ++s)
            {
                // Image y grows downwards and gesture y upwards, so the height is taken off the
                // bottom edge.
                const auto p = juce::Point<float> (area.getX() + gesture.x[static_cast<std::size_t> (s)] * area.getWidth(),
                                                   area.getBottom() - gesture.y[static_cast<std::size_t> (s)] * area.getHeight());

                // A new sub-path at each stroke start keeps separate strokes from being joined by
                // a line. Sample 0 always opens one, whatever its flag says.
                if (s == 0 || gesture.strokeStarts[static_cast<std::size_t> (s)] != 0)
                    path.startNewSubPath (p);
                else
                    path.lineTo (p);
            }
        }
        else
        {
            // 401 points across 144 pixels are 0.36 pixels apart, so a vertical jump in the wave
            // still looks upright.
            for (int s = 0; s <= 400; ++s)
            {
                const auto x = static_cast<float> (s) / 400.0f;
                const auto p = juce::Point<float> (area.getX() + x * area.getWidth(),
                                                   area.getBottom() - entry.drawing.wave.evaluate (x) * area.getHeight());
                s == 0 ? path.startNewSubPath (p) : path.lineTo (p);
            }
        }

        g.setColour (entry.mode == TovrelMode::tovrel ? juce::Colour (0xff6fd3ff) : juce::Colour (0xffffb86b));
        g.strokePath (path, juce::PathStrokeType (1.2f));
        g.setColour (juce::Colours::white);
        g.setFont (juce::FontOptions (12.0f));
        g.drawText (entry.name, area.withY (area.getBottom() + 4.0f).withHeight (static_cast<float> (label)), juce::Justification::centredLeft);
    }

    // An existing file is opened with the position at its end, so the stream is rewound and cut to
    // nothing first. Without that the new PNG would follow the old one's bytes.
    if (auto stream = file.createOutputStream(); stream != nullptr && stream->setPosition (0) && stream->truncate().wasOk())
        juce::PNGImageFormat().writeImageToStream (image, *stream);
}
} // namespace

// Returns 2 for a missing argument, 1 when the list does not read back whole or cannot be written,
// and 0 otherwise.
int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s OUTPUT.json [PREVIEW.png]\n", argv[0]);
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;

    // Gestures come first and waves after them, and the file and the contact sheet both keep this
    // order.
    auto entries = FactoryGestures::all();
    const auto waves = FactoryWaves::all();
    entries.insert (entries.end(), waves.begin(), waves.end());

    const auto text = document (entries);

    // What the plug-in will read back must be the whole list.
    const auto readBack = FactoryLibrary::read (text);
    // Only the counts are compared. The test runs before the output is touched, so a failed run
    // leaves the previous list in place.
    if (readBack.size() != entries.size())
    {
        std::fprintf (stderr, "only %d of %d entries read back\n", static_cast<int> (readBack.size()), static_cast<int> (entries.size()));
        return 1;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // A relative argument is taken from the working directory, while an absolute path is used as
    // it is.
    const auto output = cwd.getChildFile (juce::String (argv[1]));

    // The fixed line ending makes the bytes the same on every platform, and the two false flags
    // keep the text as UTF-8 with no byte order mark.
    if (! output.replaceWithText (text, false, false, "\n"))
    {
        std::fprintf (stderr, "cannot write %s\n", output.getFullPathName().toRawUTF8());
        return 1;
    }

    if (argc > 2)
        drawPreview (entries, cwd.getChildFile (juce::String (argv[2])));

    std::printf ("wrote %d presets to %s\n", static_cast<int> (entries.size()), output.getFullPathName().toRawUTF8());
    return 0;
}
