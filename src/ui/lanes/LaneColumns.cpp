/*
 * Lays out a lane row from left to right. A table gives each column its width per mode; compute
 * keeps the columns of the current mode, compares their total with the row to settle the gaps or
 * shrink the map column, then places them one after another. Table order is screen order, and
 * nothing is kept between calls.
 */
#include "LaneColumns.h"

#include <utility>
#include <vector>

namespace LaneColumns
{
namespace
{
constexpr int columnGap = 4;
constexpr int mostExtraGap = 8;
// How much of its width the Live map column gives back to a narrow row.
constexpr int mapColumnGiveBack = 38;

struct ColumnSpec
{
    juce::Rectangle<int> Columns::*field;
    int midiCcWidth;
    int liveWidth;
};

// Left to right; a width of 0 is a column the mode does not show. -1 stands for the pill width.
constexpr int pill = -1;
const ColumnSpec columnSpecs[] = {
    { &Columns::power, 26, 26 },
    { &Columns::engine, 28, 28 },
    { &Columns::source, 57, 57 },
    { &Columns::channel, 32, 0 },
    { &Columns::cc, 36, 0 },
    { &Columns::split, 38, 0 },
    { &Columns::map, 0, 118 },
    { &Columns::multimap, 0, 20 },
    { &Columns::unmap, 0, 18 },
    { &Columns::min, 36, 34 },
    { &Columns::max, 36, 34 },
    { &Columns::amount, 48, 48 },
    { &Columns::polarity, pill, pill },
    { &Columns::invert, pill, pill },
    { &Columns::clock, 44, 40 },
    { &Columns::phase, 42, 38 },
    { &Columns::direction, 70, 62 },
    { &Columns::quantise, 46, 46 },
    { &Columns::delay, 48, 44 },
    { &Columns::smooth, 50, 48 },
};
} // namespace

int pillWidth (bool liveMapping) { return liveMapping ? 34 : 38; }

Columns compute (juce::Rectangle<int> area, bool live)
{
    const int pills = pillWidth (live);
    std::vector<std::pair<const ColumnSpec*, int>> shown;
    int sum = 0;

    for (const auto& spec : columnSpecs)
    {
        int width = live ? spec.liveWidth : spec.midiCcWidth;
        width = width == pill ? pills : width;

        if (width > 0)
        {
            shown.emplace_back (&spec, width);
            sum += width;
        }
    }

    const int gaps = (int) shown.size() - 1;
    const int spare = area.getWidth() - sum - columnGap * gaps;
    // In MIDI-CC mode the widths add up to 713 with 16 gaps, so a row 857 wide has 80 to spare and
    // the gaps grow by 5 to 9.
    const int extra = gaps > 0 ? juce::jlimit (0, mostExtraGap, spare / gaps) : 0;
    const int standardGap = columnGap + extra;

    // At a spare of -20 the map column drops from 118 to 98; at -60 it stops at 80 and the right
    // end of the row loses the rest.
    if (live && spare < 0)
        for (auto& [spec, width] : shown)
            if (spec->field == &Columns::map)
                width += juce::jmax (spare, -mapColumnGiveBack);

    Columns columns;
    int x = area.getX();
    int remaining = area.getWidth();

    for (const auto& [spec, width] : shown)
    {
        // Cut to what is left, so late columns shrink, down to zero, rather than leave the row.
        const int w = juce::jlimit (0, juce::jmax (remaining, 0), width);
        columns.*(spec->field) = { x, area.getY(), w, area.getHeight() };

        const bool tight = spec->field == &Columns::map || spec->field == &Columns::multimap;
        const int gap = juce::jmax (0, juce::jmin (tight ? columnGap : standardGap, remaining - w));
        x += w + gap;
        remaining -= w + gap;
    }

    return columns;
}
} // namespace LaneColumns
