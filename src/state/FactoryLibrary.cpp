/*
 * Turns factory JSON text into a preset list, checking the document's header first and then each
 * element on its own, so one bad element costs only itself. The embedded text takes this same path
 * on first use.
 */
#include "FactoryLibrary.h"

#include "PresetJson.h"
#include "SafeJson.h"

#include "model/TovrelDrawing.h"

#include <FactoryData.h>

namespace FactoryLibrary
{
std::vector<Preset> read (const juce::String& text)
{
    std::vector<Preset> entries;
    juce::var document;

    if (SafeJson::parse (text, SafeJson::fileLimits, document).failed())
        return entries;

    // A root that is not an object yields void values here, so it fails the format test.
    if (document["format"].toString() != format || SafeJson::toInt (document["version"]) != version)
        return entries;

    const auto* list = document["presets"].getArray();

    if (list == nullptr)
        return entries;

    // An upper bound: rejected elements leave the list shorter.
    entries.reserve (static_cast<std::size_t> (list->size()));

    for (const auto& element : *list)
    {
        Preset entry;
        entry.name = element["name"].toString();
        entry.section = element["section"].toString();
        entry.category = element["category"].toString();
        entry.hint = element["hint"].toString();
        entry.shape = juce::JSON::toString (element["shape"], true);

        // Only the verdict and the mode are wanted; the parsed drawing is discarded, and the entry
        // keeps the text.
        TovrelDrawing scratch;

        // Reading the shape also fills entry.mode, so it must come before the move.
        if (entry.name.isNotEmpty() && PresetJson::shapeFromJson (entry.shape, scratch, entry.mode).wasOk())
            entries.push_back (std::move (entry));
    }

    return entries;
}

const std::vector<Preset>& presets()
{
    // A function-local static: built once, even when two first calls race.
    static const std::vector<Preset> list = read (juce::String::fromUTF8 (TovrelLfoFactory::factorypresets_json,
                                                                          TovrelLfoFactory::factorypresets_jsonSize));
    return list;
}
} // namespace FactoryLibrary
