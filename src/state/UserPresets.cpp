/*
 * A name passes from cleanName through legalStem to fileFor, which gives no file when hasFileName
 * rejects the stem. toJson stores the cleaned name inside the document, and read takes the name
 * from there, not from the file name. It cleans both texts again, since a file in the folder may
 * hold any text.
 */
#include "UserPresets.h"

#include "PresetJson.h"
#include "SafeJson.h"

#include <algorithm>

namespace UserPresets
{
namespace
{
// Only the space character is closed up; tabs and line breaks inside stay.
juce::String closeUpSpaces (const juce::String& text)
{
    auto result = text.trim();

    // One pass only about halves a run, so it repeats: five spaces become three, then two, then
    // one.
    while (result.contains ("  "))
        result = result.replace ("  ", " ");

    return result;
}

juce::String legalStem (const juce::String& name)
{
    // Different names can share a file: "A/B" and "AB" both give the stem "AB".
    return juce::File::createLegalFileName (cleanName (name));
}
} // namespace

juce::String cleanName (const juce::String& text)
{
    // The cut can land just after a space, hence the second trim.
    return closeUpSpaces (text).substring (0, maxNameLength).trim();
}

juce::String cleanDescription (const juce::String& text)
{
    // Characters are matched by position, so the second text needs one space for each character in
    // the first. This comes before closing up, so a CR LF pair ends as a single space.
    const auto oneLine = text.replaceCharacters ("\r\n\t", "   ");
    return closeUpSpaces (oneLine).substring (0, maxDescriptionLength).trim();
}

bool hasFileName (const juce::String& name)
{
    const auto stem = legalStem (name);
    return stem.trim().isNotEmpty() && ! stem.startsWithChar ('.');
}

juce::File fileFor (const juce::File& folder, const juce::String& name)
{
    // A stem of nothing would make the file ".json", hidden like any name starting with a dot, and
    // one of spaces a file that looks nameless.
    if (! hasFileName (name))
        return {};

    return folder.getChildFile (legalStem (name) + ".json");
}

juce::String toJson (const juce::String& name, const juce::String& description, TovrelMode mode,
                     const TovrelDrawing& drawing)
{
    auto* object = new juce::DynamicObject();
    // The var holds the reference-counted object from here on, so it is released with document.
    const juce::var document (object);
    object->setProperty ("format", format);
    object->setProperty ("version", version);
    object->setProperty ("name", cleanName (name));

    if (const auto cleaned = cleanDescription (description); cleaned.isNotEmpty())
        object->setProperty ("description", cleaned);

    object->setProperty ("shape", PresetJson::shapeToVar (mode, drawing));
    return juce::JSON::toString (document, true);
}

std::vector<FactoryLibrary::Preset> read (const juce::File& folder)
{
    std::vector<FactoryLibrary::Preset> entries;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.json"))
    {
        // A preset document is one shape and two short texts: anything larger is not one.
        if (file.getSize() > static_cast<juce::int64> (SafeJson::documentLimits.maxBytes))
            continue;

        juce::var document;

        if (SafeJson::parse (file.loadFileAsString(), SafeJson::documentLimits, document).failed())
            continue;

        // The version must match exactly; newer documents are skipped as well as older ones.
        if (document["format"].toString() != format || SafeJson::toInt (document["version"]) != version)
            continue;

        FactoryLibrary::Preset entry;
        entry.name = cleanName (document["name"].toString());

        if (entry.name.isEmpty())
            continue;

        entry.hint = cleanDescription (document["description"].toString());
        entry.shape = juce::JSON::toString (document["shape"], true);

        // The shape is parsed only to check it and to learn its mode. The drawing is dropped, and
        // the entry keeps the JSON text.
        TovrelDrawing scratch;

        if (PresetJson::shapeFromJson (entry.shape, scratch, entry.mode).failed())
            continue;

        entry.section = entry.mode == TovrelMode::tovrel ? "Tovrels" : "LFOs";
        entry.category = "User";
        entries.push_back (std::move (entry));
    }

    std::sort (entries.begin(), entries.end(), [] (const auto& a, const auto& b)
    {
        // Natural order puts "Wave 2" before "Wave 10". Entries with equal names have no fixed
        // order among themselves.
        return a.name.compareNatural (b.name) < 0;
    });

    return entries;
}
} // namespace UserPresets
