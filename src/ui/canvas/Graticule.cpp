/*
 * Works out where a canvas's grid lines and labels fall, then draws them. Positions are kept as
 * fractions of the plot, so they become pixels only at painting, and values count upwards from the
 * bottom edge. For a wave, makeTimeGrid picks the time lines and labels from the loop length and
 * plot width, and paintWave draws that grid with its value rows, using the same dot lattice that
 * other callers can paint directly. Comparisons of beats carry a small tolerance, because
 * positions such as thirds of a beat are not exact in floating point.
 */
#include "Graticule.h"

#include "ScopeSurface.h"
#include "params/ParamChoices.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <cmath>

namespace Graticule
{
namespace
{
juce::Colour ink (juce::uint8 alpha) { return Theme::skinPalette.ink.withAlpha (alpha); }

bool isWholeNumber (double x) { return std::abs (x - std::round (x)) < 1.0e-6; }

juce::String degrees (int value) { return juce::String (value) + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0")); }

// Counts from 1 and goes only as deep as the unit needs. With 4 beats per bar, x 5.5 reads "2" for
// a unit of a bar, "2.2" for a beat and "2.2.3" for a sixteenth. The tolerance keeps a position a
// hair below a whole beat from being named after the one before.
juce::String labelText (double x, double unit, double beatsPerBar)
{
    const auto bar = std::floor (x / beatsPerBar + 1.0e-6);
    const auto barText = juce::String (static_cast<int> (bar) + 1);
    if (unit >= beatsPerBar - 1.0e-6)
        return barText;

    const auto beat = std::floor (x - bar * beatsPerBar + 1.0e-6);
    const auto beatText = barText + "." + juce::String (static_cast<int> (beat) + 1);
    if (unit >= 0.999999)
        return beatText;

    const auto sixteenth = std::floor ((x - bar * beatsPerBar - beat) * 4.0 + 1.0e-6);
    return beatText + "." + juce::String (static_cast<int> (sixteenth) + 1);
}

void addSyncedLines (TimeGrid& grid, double loopBeats, double beatsPerBar, float plotWidth)
{
    const std::array<double, 5> units { beatsPerBar, beatUnits[0], beatUnits[1], beatUnits[2], beatUnits[3] };
    size_t k = units.size() - 1;
    // Takes the first unit, from the bar downwards, that fits at least twice, so there is at least
    // one major line inside the loop; if none does, the last unit stays. A loop of 8 beats in 4/4
    // takes the bar, with one major line at 0.5 and labels "1" and "2".
    for (size_t i = 0; i < units.size(); ++i)
    {
        if (loopBeats / units[i] >= 1.999999)
        {
            k = i;
            break;
        }
    }
    const auto unit = units[k];

    addUnitLines (grid.major, loopBeats, unit, 0.0);

    if (k + 1 < units.size())
    {
        const auto finer = units[k + 1];
        // The next finer unit is drawn only while its lines stand at least 7 px apart. Passing the
        // major unit as the skip keeps positions already in the major list out of the minor one.
        if (plotWidth / std::max (1.0, loopBeats / finer) >= 7.0)
            addUnitLines (grid.minor, loopBeats, finer, unit);
    }

    for (double x = 0.0; x < loopBeats - 1.0e-6; x += unit)
    {
        grid.labels.push_back ({ static_cast<float> (x / loopBeats), labelText (x, unit, beatsPerBar) });
        // Labels resolve no finer than a sixteenth, so below that neighbouring lines would repeat
        // the same text; the label at the start is enough.
        if (unit < 0.249999)
            break;
    }
}
} // namespace

juce::Rectangle<float> plotWithin (juce::Rectangle<float> b, float inset)
{
    // Leaves 27 px on the left for the value numbers and 15 px below for the time labels; the
    // inset applies to the top and right. Bounds of 327 x 115 at the origin with inset 5 give x
    // 27, y 5, width 295 and height 95. Sizes stop at 0 when the bounds are too small.
    return { b.getX() + 27.0f, b.getY() + inset, std::max (0.0f, std::max (0.0f, b.getWidth() - 27.0f) - inset),
             std::max (0.0f, std::max (0.0f, b.getHeight() - 15.0f) - inset) };
}

std::vector<float> divisions (int n)
{
    std::vector<float> result;
    for (int i = 1; i < n; ++i)
        result.push_back (static_cast<float> (i) / static_cast<float> (n));
    return result;
}

bool onQuarter (float x)
{
    // std::round takes halves away from zero.
    return std::abs (4.0f * x - std::round (4.0f * x)) < 0.0001f;
}

void paintLattice (juce::Graphics& g, juce::Rectangle<float> plot, const std::vector<float>& xs,
                   const std::vector<float>& ys, const FractionTest& isMajorX, const FractionTest& isMajorY)
{
    if (xs.empty() || ys.empty() || g.isClipEmpty())
        return;

    const juce::Graphics::ScopedSaveState save (g);
    for (const auto fx : xs)
    {
        const auto majorX = isMajorX && isMajorX (fx);
        // Flooring and adding a half puts the dot's centre in the middle of a pixel, so dots look
        // alike across the lattice.
        const auto cx = std::floor (plot.getX() + fx * plot.getWidth()) + 0.5f;
        for (const auto fy : ys)
        {
            // A dot is strong only where both axes are major; an empty test counts as not major.
            const auto major = majorX && isMajorY && isMajorY (fy);
            const auto cy = std::floor (plot.getBottom() - fy * plot.getHeight()) + 0.5f;
            g.setColour (ink (major ? 0x52 : 0x33));
            g.fillEllipse (juce::Rectangle<float> (1.5f, 1.5f).withCentre ({ cx, cy }));
        }
    }
}

void paintValueNumbers (juce::Graphics& g, juce::Rectangle<float> plot)
{
    const auto x = plot.getX() - 53.0f;
    const auto right = juce::Justification::centredRight;
    ScopeSurface::caption (g, "127", { x, plot.getY() - 1.5f, 44.0f, 10.0f }, right);
    ScopeSurface::caption (g, "64", { x, plot.getCentreY() - 5.0f, 44.0f, 10.0f }, right);
    ScopeSurface::caption (g, "0", { x, plot.getBottom() - 8.5f, 44.0f, 10.0f }, right);
}

void addUnitLines (std::vector<float>& list, double total, double unit, double skip)
{
    // Written as a negated comparison so that a NaN unit is turned away too. A finite total and a
    // positive unit are what let the open-ended loop below finish.
    if (! (unit > 0.0) || ! std::isfinite (total) || unit >= total - 1.0e-6)
        return;

    for (int m = 1;; ++m)
    {
        // Multiplying rather than adding up keeps rounding errors from growing along the loop.
        // Both ends are left out: total 4, unit 1 and skip 2 give 0.25 and 0.75.
        const auto e = unit * m;
        if (e >= total - 1.0e-6)
            break;

        if (skip > 0.0 && isWholeNumber (e / skip))
            continue;

        list.push_back (static_cast<float> (e / total));
    }
}

double loopLengthInBeats (int loopLengthIndex, double beatsPerBar)
{
    const auto& choice = loopLengthChoices[static_cast<size_t> (
        std::clamp (loopLengthIndex, 0, static_cast<int> (loopLengthChoices.size()) - 1))];
    return choice.inBars ? choice.length * beatsPerBar : choice.length;
}

TimeGrid makeTimeGrid (bool synced, double loopBeats, double beatsPerBar, float plotWidth, int gridDivisions)
{
    TimeGrid grid;
    // A loop or bar length that is zero, negative or not finite falls back to the degree grid, as
    // an unsynced loop does.
    const auto usable = std::isfinite (loopBeats) && std::isfinite (beatsPerBar) && loopBeats > 0.0
                        && beatsPerBar > 0.0;
    if (synced && usable)
    {
        addSyncedLines (grid, loopBeats, beatsPerBar, plotWidth);
    }
    else
    {
        grid.major = { 0.25f, 0.5f, 0.75f };
        grid.minor = { 0.125f, 0.375f, 0.625f, 0.875f };
        grid.labels = { { 0.0f, degrees (0) }, { 0.25f, degrees (90) }, { 0.5f, degrees (180) },
                        { 0.75f, degrees (270) } };
    }

    if (gridDivisions > 1)
    {
        const auto n = gridDivisions;
        for (int i = 1; i < n; ++i)
        {
            const auto fraction = static_cast<float> (i) / static_cast<float> (n);
            // The user's divisions join the lines above; those on a quarter are major whatever the
            // width. With n 8, i of 2, 4 and 6 are major and the rest need cells of 7 px.
            if ((4 * i) % n == 0)
                grid.major.push_back (fraction);
            else if (plotWidth / static_cast<float> (n) >= 7.0f)
                grid.minor.push_back (fraction);
        }
    }

    std::vector<Label> kept;
    // Keeps a label when it starts at least 30 px after the last one kept, which relies on
    // ascending fractions. At 100 px wide, the degree labels at 0, 25, 50 and 75 px thin out to 0
    // and 180 degrees.
    for (auto& label : grid.labels)
        if (kept.empty() || plotWidth * label.fraction >= plotWidth * kept.back().fraction + 30.0f)
            kept.push_back (std::move (label));
    grid.labels = std::move (kept);

    return grid;
}

void paintWave (juce::Graphics& g, juce::Rectangle<float> plot, const TimeGrid& grid, int valueDivisions)
{
    if (g.isClipEmpty())
        return;

    const juce::Graphics::ScopedSaveState save (g);
    const auto width = std::round (plot.getRight()) - plot.getX();
    const auto bottom = plot.getBottom();

    g.setColour (ink (0x13));
    for (const auto f : grid.major)
    {
        const auto x = std::floor (plot.getX() + f * plot.getWidth());
        g.fillRect (juce::Rectangle<float> (x, plot.getY(), 1.0f, std::round (bottom) - plot.getY()));
    }

    const auto n = valueDivisions > 0 ? valueDivisions : 8;
    std::vector<float> ys;
    if (n >= 2)
    {
        // Rows closer than 5.6 px are thinned to the quarters: 32 divisions over 160 px are 5 px
        // apart, so just rows 8, 16 and 24 remain.
        const auto dense = plot.getHeight() / static_cast<float> (n) >= 5.6f;
        for (int i = 1; i < n; ++i)
            if (dense || (4 * i) % n == 0)
                ys.push_back (static_cast<float> (i) / static_cast<float> (n));
    }

    auto xs = grid.minor;
    xs.insert (xs.end(), grid.major.begin(), grid.major.end());
    const auto isMajorX = [&grid] (float fx)
    {
        return std::any_of (grid.major.begin(), grid.major.end(),
                            [fx] (float m) { return std::abs (m - fx) <= 0.0001f; });
    };
    paintLattice (g, plot, xs, ys, isMajorX, onQuarter);

    g.setColour (ink (0x13));
    for (int i = 1; i < n; ++i)
    {
        // Lines go on the quarter rows, but the middle is left to the stronger line drawn below.
        // With n 8 that means rows 2 and 6; with n 6 there are none.
        if ((4 * i) % n != 0 || 2 * i == n)
            continue;

        const auto y = std::floor (bottom - (static_cast<float> (i) / static_cast<float> (n)) * plot.getHeight());
        g.fillRect (juce::Rectangle<float> (plot.getX(), y, width, 1.0f));
    }

    g.setColour (ink (0x09));
    g.fillRect (juce::Rectangle<float> (plot.getX(), plot.getY(), width, 1.0f));
    g.fillRect (juce::Rectangle<float> (plot.getX(), std::floor (bottom), width, 1.0f));

    g.setColour (ink (0x26));
    g.fillRect (juce::Rectangle<float> (plot.getX(), std::floor (plot.getY() + plot.getHeight() / 2.0f), width, 1.0f));

    const auto font = Theme::monoAtPoint (8.0f, false);
    for (const auto& label : grid.labels)
    {
        const auto x = plot.getX() + label.fraction * plot.getWidth() + 2.0f;
        const auto textWidth = TextWidth::of (font, label.text) + 1.0f;
        // A label that would run more than a pixel past the plot's right edge is dropped whole
        // rather than cut.
        if (x + textWidth <= plot.getRight() + 1.0f)
            ScopeSurface::caption (g, label.text, { x, bottom + 4.0f, textWidth, 10.0f },
                                   juce::Justification::centredLeft);
    }

    paintValueNumbers (g, plot);
}
} // namespace Graticule
