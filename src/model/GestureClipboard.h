#pragma once

#include "GestureData.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// The number lists of a copied gesture selection: the pad writes the x, y and stroke-start arrays
// of its clipboard document with numberList and reads them back with readCoordinates. The text
// comes from the system clipboard, so reading trusts nothing in it. Pure functions; message thread.
namespace GestureClipboard
{
// The most values one list may hold: a gesture's sample limit.
inline constexpr int maxValues = GestureData::maxSamples;

// "[", the values with exactly five decimals in fixed notation joined by ",", "]"; "[]" when
// empty. A value that is not finite is written as 0, so the text always parses as JSON.
juce::String numberList (const std::vector<float>& values);

// The values of a JSON array of finite numbers (integers or doubles), each clamped to 0..1. Absent
// when the value is not an array, an element is anything else, or the array holds more than
// maxValues elements. An empty array gives an empty list.
std::optional<std::vector<float>> readCoordinates (const juce::var& value);
} // namespace GestureClipboard
