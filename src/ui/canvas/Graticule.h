#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>
#include <vector>

// The measuring grid of both canvases: the plot inside a canvas, the value numbers, the dot
// lattice and the waveform editor's time grid, which follows the engine's loop (bars, beats and
// sixteenths when synced, quarter turns in degrees when free). Called while a canvas renders its
// ground layer; message thread. Stateless.
namespace Graticule
{
struct Label
{
    float fraction = 0.0f;
    juce::String text;

    bool operator== (const Label&) const = default;
};

// Fractions of the plot width. Not sorted or de-duplicated: a fraction twice only draws twice.
struct TimeGrid
{
    std::vector<float> minor;
    std::vector<float> major;
    std::vector<Label> labels; // in increasing fraction

    bool operator== (const TimeGrid&) const = default;
};

// A beat, a sixteenth, a thirty-second and a sixty-fourth note, in beats; the bar comes first.
inline constexpr std::array<double, 4> beatUnits { 1.0, 0.25, 0.125, 0.0625 };

using FractionTest = std::function<bool (float)>;

// 27 px on the left for the value numbers, 15 px below for the time labels, the inset above and
// on the right; never negative.
juce::Rectangle<float> plotWithin (juce::Rectangle<float> bounds, float inset);

// 1/n ... (n - 1)/n; empty below 2.
std::vector<float> divisions (int n);

bool onQuarter (float x);

// Dots at every (xs, ys) intersection, brighter where both predicates hold.
void paintLattice (juce::Graphics& g, juce::Rectangle<float> plot, const std::vector<float>& xs,
                   const std::vector<float>& ys, const FractionTest& isMajorX, const FractionTest& isMajorY);

// "127", "64" and "0" left of the plot: what a full-range lane sends at those heights.
void paintValueNumbers (juce::Graphics& g, juce::Rectangle<float> plot);

// Appends e / total for every multiple e of unit below total, except multiples of skip (> 0).
void addUnitLines (std::vector<float>& list, double total, double unit, double skip);

// The loop-length choice (index clamped) in beats; bar lengths use beatsPerBar.
double loopLengthInBeats (int loopLengthIndex, double beatsPerBar);

// A loop length or beats per bar that is not above 0 (or not finite) gives the degree grid, as
// does running free. gridDivisions is the drawing's X grid (0 or 1: none).
TimeGrid makeTimeGrid (bool synced, double loopBeats, double beatsPerBar, float plotWidth, int gridDivisions);

// Value divisions of 0 or less mean 8; 1 draws no lattice rows and no value rows.
void paintWave (juce::Graphics& g, juce::Rectangle<float> plot, const TimeGrid& grid, int valueDivisions);
} // namespace Graticule
