/*
 * Turns a Reading into four text runs, lays them out against the right edge and draws them in a
 * mono font. Texts are padded to a minimum number of characters, so with equal glyph widths the
 * runs keep their places from one reading to the next, and show can then repaint just those whose
 * text or colour changed. Layout goes through one cache shared by show and paint, so a reading
 * placed for the comparison is not placed again when it is drawn.
 */
#include "CanvasReadout.h"

#include "ui/style/KeptText.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"

#include <algorithm>

namespace
{
constexpr float fontPoints = 9.5f;

juce::String padLeft (const juce::String& text, int width)
{
    return juce::String::repeatedString (" ", std::max (0, width - text.length())) + text;
}

juce::String padRight (const juce::String& text, int width)
{
    return text + juce::String::repeatedString (" ", std::max (0, width - text.length()));
}

juce::String positionOf (const CanvasReadout::Reading& r)
{
    // Degrees win over bar and beat. With degrees at -1, bar 3, beat 2 and sixteenth 4 give
    // "3.2.4", while sixteenth 0 gives "3.2".
    if (r.degrees >= 0)
        return juce::String (r.degrees) + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0"));

    auto text = juce::String (r.bar) + "." + juce::String (r.beat);
    if (r.sixteenth >= 1)
        text << "." << juce::String (r.sixteenth);
    return text;
}
} // namespace

CanvasReadout::Reading CanvasReadout::Reading::fresh (int kind, int engine)
{
    Reading r;
    r.kind = kind;
    r.colour = Theme::engineColour (std::clamp (engine, 0, 3));
    return r;
}

CanvasReadout::CanvasReadout()
{
    setInterceptsMouseClicks (false, false);
}

CanvasReadout::~CanvasReadout() = default;

std::array<CanvasReadout::Run, 4> CanvasReadout::runsOf (const Reading& r)
{
    const auto number = [&r] (int n) { return r.valid ? juce::String (n) : juce::String ("-"); };

    if (r.kind == 1)
        return { { { "Pos ", false },
                   { padRight (r.valid ? positionOf (r) : juce::String ("-"), 6), true },
                   { "  Value ", false },
                   { padLeft (number (r.value), 4), true } } };

    return { { { "X ", false }, { padLeft (number (r.x), 4), true }, { "  Y ", false }, { padLeft (number (r.y), 4), true } } };
}

std::array<CanvasReadout::Placed, 4> CanvasReadout::placedRuns (const Reading& r) const
{
    const auto runs = runsOf (r);
    const auto labelFont = Theme::monoAtPoint (fontPoints, false);
    const auto valueFont = Theme::monoAtPoint (fontPoints, true);

    std::array<float, 4> widths {};
    float total = 0.0f;
    for (size_t k = 0; k < runs.size(); ++k)
    {
        widths[k] = TextWidth::of (runs[k].isValue ? valueFont : labelFont, runs[k].text);
        total += widths[k];
    }

    std::array<Placed, 4> placed;
    // Runs go left to right so that the last one ends on the right edge: each area is a pixel
    // wider than its text, and the 1 taken off here makes room for the last one's extra pixel.
    auto x = static_cast<float> (getWidth()) - total - 1.0f;
    for (size_t k = 0; k < runs.size(); ++k)
    {
        placed[k].run = runs[k];
        placed[k].area = { x, 0.0f, widths[k] + 1.0f, static_cast<float> (getHeight()) };
        placed[k].colour = runs[k].isValue && r.valid ? r.colour : Theme::skinPalette.textDim;
        x += widths[k];
    }
    return placed;
}

const std::array<CanvasReadout::Placed, 4>& CanvasReadout::placedShown() const
{
    const auto dim = Theme::skinPalette.textDim;

    // Reading equality covers its colour, so a change of engine colour also misses the cache. The
    // dim colour is part of the key because labels and invalid values take it from the skin, not
    // from the reading.
    if (! placedKey.known || ! (placedKey.reading == reading) || placedKey.width != getWidth() || placedKey.height != getHeight()
        || placedKey.dim != dim)
    {
        placedNow = placedRuns (reading);
        placedKey = { true, reading, getWidth(), getHeight(), dim };
    }

    return placedNow;
}

juce::Rectangle<int> CanvasReadout::inkArea (const Placed& p) const
{
    // A glyph may reach a little past its advance.
    return p.area.expanded (2.0f, 0.0f).getSmallestIntegerContainer().getIntersection (getLocalBounds());
}

bool CanvasReadout::show (const Reading& newReading)
{
    if (newReading == reading)
        return false;

    // This has to be a copy: placedShown returns a reference to placedNow, which the second call
    // overwrites once the reading has changed.
    const auto before = placedShown();
    reading = newReading;
    const auto& after = placedShown();

    // While every run keeps its place, only the runs that read or colour differently change.
    juce::RectangleList<int> changed;
    for (size_t k = 0; k < after.size(); ++k)
    {
        // A text longer than its padding, such as 7 characters in the 6 of the position, shifts
        // its neighbours, so the whole component is repainted.
        if (before[k].area != after[k].area)
        {
            repaint();
            return true;
        }
        if (! (before[k].run == after[k].run) || before[k].colour != after[k].colour)
            changed.add (inkArea (after[k]));
    }

    for (const auto& r : changed)
        repaint (r);
    return true;
}

void CanvasReadout::paint (juce::Graphics& g)
{
    const auto labelFont = Theme::monoAtPoint (fontPoints, false);
    const auto valueFont = Theme::monoAtPoint (fontPoints, true);

    for (const auto& p : placedShown())
    {
        if (! g.clipRegionIntersects (inkArea (p)))
            continue;

        g.setFont (p.run.isValue ? valueFont : labelFont);
        g.setColour (p.colour);
        KeptText::draw (g, p.run.text, p.area, juce::Justification::centredLeft, false);
    }
}
