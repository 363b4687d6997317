/*
 * Writes float lists as JSON array text and turns parsed JSON arrays back into coordinate lists,
 * with no state in between. The writer replaces a value JSON cannot hold, while the reader gives
 * up the whole list at the first bad element, so its caller gets a complete list or none.
 */
#include "GestureClipboard.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace GestureClipboard
{
juce::String numberList (const std::vector<float>& values)
{
    juce::MemoryOutputStream out;
    out.preallocate (values.size() * 9 + 2); // "0.12345," per value is typical

    out << "[";

    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
            out << ",";

        const auto v = std::isfinite (values[i]) ? static_cast<double> (values[i]) : 0.0;
        out << juce::String (v, 5, false);
    }

    out << "]";
    return out.toString();
}

std::optional<std::vector<float>> readCoordinates (const juce::var& value)
{
    const auto* array = value.getArray();

    // Tested ahead of the reserve, so an oversized list costs no allocation here.
    if (array == nullptr || array->size() > maxValues)
        return std::nullopt;

    std::vector<float> result;
    result.reserve (static_cast<std::size_t> (array->size()));

    for (const auto& element : *array)
    {
        double number = 0.0;

        if (element.isInt() || element.isInt64())
            number = static_cast<double> (static_cast<juce::int64> (element));
        else if (element.isDouble())
            number = static_cast<double> (element);
        else
            return std::nullopt;

        // Must come before the clamp, which would turn an infinity into 0 or 1 and let a NaN
        // through.
        if (! std::isfinite (number))
            return std::nullopt;

        result.push_back (static_cast<float> (std::clamp (number, 0.0, 1.0)));
    }

    return result;
}
} // namespace GestureClipboard
