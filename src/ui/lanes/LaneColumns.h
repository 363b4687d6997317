#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the controls of a lanes card row go: the columns left to right for MIDI-CC mode or for
// Live's mapping buttons, each at its width, the gaps between them widened into spare room, and
// the map column giving some of its width back to a narrow row. Pure; message thread.
namespace LaneColumns
{
// One row's columns, left to right; a column the mode does not show is empty.
struct Columns
{
    juce::Rectangle<int> power, engine, source, channel, cc, split, min, max, amount, polarity, invert, clock, phase,
        direction, quantise, delay, smooth, map, multimap, unmap;

    bool operator== (const Columns&) const = default;
};

// The width of the Uni and Inv pills.
int pillWidth (bool liveMapping);

Columns compute (juce::Rectangle<int> area, bool liveMapping);
} // namespace LaneColumns
