/*
 * Writes chosen samples of a gesture as JSON text and reads such text back. A copy goes through
 * fragmentOf and then textOf; a paste starts with read, and pasteOffset tells how far to shift the
 * result. The form between them is a GestureData with its own stroke starts, and read gives
 * nothing at all rather than part of a selection.
 */
#include "SelectionClipboard.h"

#include "model/GestureClipboard.h"
#include "model/GestureSelection.h"
#include "state/SafeJson.h"

#include <algorithm>
#include <numeric>

namespace SelectionClipboard
{
GestureData fragmentOf (const GestureData& gesture, std::vector<int> indices)
{
    std::sort (indices.begin(), indices.end());
    indices.erase (std::unique (indices.begin(), indices.end()), indices.end());

    const auto n = std::min ({ gesture.size(), static_cast<int> (gesture.y.size()), static_cast<int> (gesture.strokeStarts.size()) });
    GestureData fragment;
    // Not -1, which would make index 0 look like a follower. Copying 3, 4 and 7 starts strokes at
    // 3 and 7, so no line bridges the gap.
    auto previous = -2;

    for (const auto i : indices)
    {
        if (i < 0 || i >= n)
            continue;

        const auto k = static_cast<size_t> (i);
        fragment.append (gesture.x[k], gesture.y[k], gesture.strokeStarts[k] != 0 || i != previous + 1);
        previous = i;
    }

    return fragment;
}

juce::String textOf (const GestureData& fragment)
{
    juce::MemoryOutputStream out;
    // About 18 characters a sample: two numbers like 0.12345 and a flag, each with its comma; the
    // 80 hold the text around the lists.
    out.preallocate (static_cast<size_t> (fragment.size()) * 20 + 80);

    out << "{\"tovrelLFO\":\"selection\",\"version\":" << version << ",\"x\":" << GestureClipboard::numberList (fragment.x)
        << ",\"y\":" << GestureClipboard::numberList (fragment.y) << ",\"start\":[";

    for (size_t i = 0; i < fragment.strokeStarts.size(); ++i)
        out << (i > 0 ? "," : "") << (fragment.strokeStarts[i] != 0 ? "1" : "0");

    out << "]}";
    return out.toString();
}

std::optional<GestureData> read (const juce::String& text)
{
    // Two cheap looks spare ordinary clipboard text the parse.
    if (! text.containsChar ('{') || ! text.contains ("tovrelLFO"))
        return std::nullopt;

    // The largest fragment the pad writes, 60000 samples, is about 1.1 MB and 180000 numbers.
    juce::var document;
    if (SafeJson::parse (text, SafeJson::documentLimits, document).failed())
        return std::nullopt;

    const auto* object = document.getDynamicObject();
    if (object == nullptr)
        return std::nullopt;

    const auto& tag = object->getProperty ("tovrelLFO");
    if (! tag.isString() || tag.toString() != "selection" || ! object->hasProperty ("version")
        || SafeJson::toInt (object->getProperty ("version")) != version)
        return std::nullopt;

    const auto x = GestureClipboard::readCoordinates (object->getProperty ("x"));
    const auto y = GestureClipboard::readCoordinates (object->getProperty ("y"));
    const auto start = GestureClipboard::readCoordinates (object->getProperty ("start"));

    // One length for all three, since the loop below indexes every list by the size of x.
    if (! x || ! y || ! start || x->empty() || y->size() != x->size() || start->size() != x->size()
        || x->size() > static_cast<size_t> (GestureData::maxSamples))
        return std::nullopt;

    GestureData fragment;
    fragment.x = *x;
    fragment.y = *y;
    fragment.strokeStarts.resize (x->size());
    // The flags arrive as floats, so 0.5 parts 0 from 1.
    for (size_t i = 0; i < x->size(); ++i)
        fragment.strokeStarts[i] = (*start)[i] > 0.5f || i == 0 ? 1 : 0;

    return fragment;
}

juce::Point<float> pasteOffset (const GestureData& fragment, int xDivisions, int yDivisions)
{
    std::vector<int> all (static_cast<size_t> (fragment.size()));
    std::iota (all.begin(), all.end(), 0);
    const auto bounds = GestureSelection::bounds (fragment, all);

    const auto offsetOf = [] (float low, float size, int divisions)
    {
        const auto step = divisions > 0 ? 1.0f / static_cast<float> (divisions) : 0.05f;
        // With 8 divisions the step is 0.125: a fragment from 0.7 to 0.9 would end at 1.025, so it
        // moves back to 0.575; one from 0.05 to 0.95 fits neither way and stays.
        if (low + size + step <= 1.0f)
            return step;
        if (low - step >= 0.0f)
            return -step;
        return 0.0f;
    };
    return { offsetOf (bounds.getX(), bounds.getWidth(), xDivisions), offsetOf (bounds.getY(), bounds.getHeight(), yDivisions) };
}
} // namespace SelectionClipboard
