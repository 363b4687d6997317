#pragma once

#include "IDs.h"

#include <juce_core/juce_core.h>

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

// The compact saved state handed to Ableton Live or Max: "TVRZ", a format byte 1 and a zlib
// stream of the state element's XML with its drawing data packed into binary records, kept within
// 16000 bytes by thinning gestures, then dropping pages, then dropping the state. Pure functions
// on their arguments; called on the thread of the host's state calls.
namespace CompactState
{
inline constexpr size_t maxBlobBytes = 16000;
inline constexpr size_t maxInflatedBytes = 67108864; // 64 MiB

// What the blob in use gave up. All zero until something was encoded.
struct Report
{
    int maxSamples = 0;        // sample cap of the tier kept; INT_MAX when nothing was thinned
    int pagesDropped = 0;      // stored pages, other than the active one, left out
    bool stateDropped = false; // levels 3 and 4 left the state out
    float overallError = 0.0f; // RMS deviation from thinning over every gesture value together
    float thinningError = 0.0f; // the largest per-gesture RMS deviation; the save warning reads it

    bool operator== (const Report&) const = default;
};

struct Result
{
    juce::MemoryBlock blob;
    Report report;
};

// Both names are in use for what encode returns.
using Encoded = Result;

// Names the blob finds its way by, in the state element: the state tree's own, as text.
namespace Names
{
inline const juce::String gesture { IDs::gesture.toString() };
inline const juce::String wave { IDs::wave.toString() };
inline const juce::String point { IDs::point.toString() };
inline const juce::String presets { IDs::presets.toString() };
inline const juce::String slot { IDs::slot.toString() };
inline const juce::String index { IDs::index.toString() };
inline const juce::String activePage { IDs::activePage.toString() };
inline const std::array<juce::String, 3> gestureArrays { IDs::x.toString(), IDs::y.toString(), IDs::strokeStarts.toString() };
inline const std::array<juce::String, 3> pointFields { IDs::t.toString(), IDs::v.toString(), IDs::c.toString() };
} // namespace Names

// Never fails: what it cannot pack stays in the text.
Result encode (const juce::XmlElement& state);

// The rebuilt state element, or null when the data is not a blob this accepts as a whole.
std::unique_ptr<juce::XmlElement> decode (const void* data, size_t size);

// True when the data starts like a blob (at least 5 bytes and the magic).
bool looksLikeBlob (const void* data, size_t size) noexcept;

// Every element tagged "Gesture" or "Wave" (ignoring case), each before its children, children
// in order. Walks with its own stack, so deep trees cannot exhaust the thread's.
void collectDrawingElements (juce::XmlElement& element, std::vector<juce::XmlElement*>& out);

// 'A'..'Z' 0..25, 'a'..'z' 26..51, '0'..'9' 52..61, '+' 62, '/' 63, '=' 64, else -1.
const std::array<std::int8_t, 256>& base64Values();
} // namespace CompactState
