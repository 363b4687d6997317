#pragma once

#include "DiceFigures.h"
#include "DiceStyle.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <vector>

// Rolls the composition of a gesture dice: one random element (or a closed figure), sometimes a
// second element, and an orientation, all from one seeded generator drawn in a fixed order, so a
// seed always gives the same roll. Called by the dice gesture generator's cache and the
// controller's selection dice; message thread, pure functions.
namespace DiceComposer
{
using Point = juce::Point<float>;

// The values are positions in the roll's tables; they never change.
enum class ElementKind : int
{
    line = 0,
    zigZag = 1,
    scribble = 2,
    shape = 3,
    arc = 4,
    squiggle = 5,
    wave = 6,
    scribbleLoop = 7,
    spiral = 8,
    figureEight = 9,
    staircase = 10,
    squareWaveRun = 11,
    gridWalk = 12
};

struct Option
{
    ElementKind kind;
    const char* name;
    float steppedWeight;
    float lineWeight;
    float mixWeight;
};

inline constexpr int numOptions = 13;
extern const std::array<Option, numOptions> options;

// The row's weight in the style: polygon weighs only the shape row, curves weighs as mix.
float weightFor (int row, DiceStyle style);

// One element's baked parameters; a field that the kind does not use keeps its default.
struct ElementParams
{
    ElementKind kind = ElementKind::line;
    Point from; // baseline ends in a unit frame centred on the origin
    Point to;
    float phase = 0.0f;      // radians
    float spin = 1.0f;       // +1 or -1, spiral only
    float amplitude = 0.0f;  // offset amplitude, arc bulge, loop radius or height ratio by kind
    float repeats = 0.0f;    // cycles, loops or turns by kind
    float frequencyA = 0.0f; // squiggle only
    float frequencyB = 0.0f;
    float weightA = 0.0f;
    float weightB = 0.0f;
    std::vector<float> offsets; // jagged-line offsets or stepped-run levels

    bool operator== (const ElementParams&) const = default;
};

struct Composition
{
    ElementKind kind = ElementKind::line; // shape: the composition is the figure
    ElementParams main;
    bool hasSecond = false;
    ElementParams second;
    DiceFigures::Figure figure;
    std::array<float, 3> figureParams {}; // each in [0, 1), used only for a shape
    int quarterTurns = 0;                 // 0..3, counter-clockwise
    bool mirrored = false;                // x negated before the rotation

    bool operator== (const Composition&) const = default;
};

Composition compose (std::int64_t seed, DiceStyle style);

// Fills params for params.kind from rng, drawing in the fixed order of the kind.
void bakeElementParams (ElementParams& params, juce::Random& rng);

// The element drawn at morph position t (0..1, callers clamp): it grows from 35 % of its size at
// t = 0 to its full size at t = 1. The shape kind and unknown kinds draw nothing.
std::vector<Point> pathForElement (const ElementParams& params, float t);
} // namespace DiceComposer
