#pragma once

#include "GestureStrokes.h"
#include "model/GestureData.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>

#include <vector>

// Paints a gesture so that its drawing speed shows: slow pen, thick ink; fast pen, thin ink. The
// building blocks are public because the pad also inks the stroke still being drawn with them.
// Called by the gesture pad's painting into its cached stroke layer; message thread, from paint.
namespace SpeedInk
{
constexpr float defaultWidth = 2.4f; // px, also the width at the gesture's mean speed
constexpr float minWidth = 1.2f;
constexpr float maxWidth = 9.0f;

// One stroke in unit coordinates; sample k was taken at k ms.
struct TimedStroke
{
    std::vector<juce::Point<float>> points;
    std::vector<double> times; // ms

    bool operator== (const TimedStroke&) const = default;
};

// The centre line of a stroke on screen with the ink width at each point, both in px.
struct Spine
{
    std::vector<juce::Point<float>> points;
    std::vector<float> widths;

    bool operator== (const Spine&) const = default;
};

// Samples first .. end - 1, timed 0, 1, 2, ... ms.
TimedStroke timedStroke (const GestureData& gesture, int first, int end);

// Unit lengths per ms at each point, averaged over +/- 20 ms but always over the neighbours.
std::vector<float> speedsOf (const TimedStroke& stroke);

// The distance between two points. Tens of thousands are summed per paint; the framework's
// overflow-safe hypot is several times slower and unneeded for on-screen and unit coordinates.
inline float distance (juce::Point<float> a, juce::Point<float> b)
{
    const auto dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt (dx * dx + dy * dy);
}

// The length of the stroke's path, in its own units.
double lengthOf (const TimedStroke& stroke);

// The ink width for a sample at `speed` in a gesture whose mean speed is `meanSpeed` (> 0):
// default at the mean, thicker when slower, within minWidth..maxWidth; default when not a number.
float widthFor (float meanSpeed, float speed);

// One width per gesture sample. Relative to the gesture's own mean speed, so a drawing made slowly
// throughout is no thicker than the same one made quickly; samples in no stroke keep the default.
std::vector<float> widthsOf (const GestureData& gesture);

// Merges points under 1.5 px apart, then limits and smooths the widths so the ink never steps.
// `widths` holds one value per point.
Spine spineOf (const std::vector<juce::Point<float>>& points, const float* widths);

// The union of a disc of diameter width + extra at every point and the band between each pair of
// neighbouring discs, wound alike so that the filled union has no holes.
juce::Path ribbon (const Spine& spine, float extra);

// The core in colour, under a soft edge whose strength glow (0..1) sets.
void paintSpine (juce::Graphics& g, const Spine& spine, juce::Colour colour, float glow);

// Where the pad draws unit point (x, y) when it is width x height px: its plot area is inset 27 px
// on the left, 15 px at the bottom and 7.5 px at the top and on the right.
juce::Point<float> padPoint (float width, float height, float x, float y);

// Every stroke of at least two samples, in speed ink. Samples whose screen point is not finite are
// left out of the ink rather than poisoning the path.
void paint (juce::Graphics& g, const GestureData& gesture, const GestureStrokes::ToScreen& toScreen,
            juce::Colour colour, float glow);
} // namespace SpeedInk
