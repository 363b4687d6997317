/*
 * Lays out two dice as fixed records in a 100 x 100 design space and maps them into the centred
 * square of the caller's area. draw turns away unusable areas, cuts the front die's grown outline
 * out of the clip and paints the back die through what is left. It then drops that clip and paints
 * the front die whole, in the same colour.
 */
#include "DiceIcon.h"

#include "GlyphGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace DiceIcon
{
namespace
{
// Position, side and turn (degrees, clockwise on screen) in a 100 x 100 design space.
struct Die
{
    float x;
    float y;
    float side;
    float degrees;
    int pips;
};

constexpr Die backDie { 45.0f, 9.0f, 46.0f, 12.0f, 2 };
constexpr Die frontDie { 8.0f, 38.0f, 52.0f, -10.0f, 5 };

// Design space to the area: the die's own turn about its centre, then the design square's fit.
juce::AffineTransform placement (const Die& die, juce::Point<float> origin, float scale)
{
    const auto half = die.side / 2.0f;
    return juce::AffineTransform::rotation (juce::degreesToRadians (die.degrees), die.x + half, die.y + half)
        .scaled (scale)
        .translated (origin);
}

// grow is in design units and is added to the corner radius as well as to each side, so the grown
// shape keeps the same distance from the die around its corners.
juce::Path outline (const Die& die, float grow, const juce::AffineTransform& toArea)
{
    juce::Path path;
    path.addRoundedRectangle (die.x - grow, die.y - grow, die.side + 2.0f * grow, die.side + 2.0f * grow,
                              0.2f * die.side + grow);
    path.applyTransform (toArea);
    return path;
}

// In a 20 px square the scale is 0.2 and one pixel is 5 units. That is more than 0.09 of either
// side (4.68 and 4.14), so both dice get pips of 1 px radius.
void drawDie (juce::Graphics& g, const Die& die, juce::Point<float> origin, float scale, float strokeWidth)
{
    const auto toArea = placement (die, origin, scale);
    g.strokePath (outline (die, 0.0f, toArea), GlyphGeometry::sharpStroke (strokeWidth));

    using Pip = std::array<float, 2>;
    static constexpr std::array<Pip, 4> corners { { { 0.28f, 0.28f }, { 0.72f, 0.28f }, { 0.28f, 0.72f }, { 0.72f, 0.72f } } };
    static constexpr Pip middle { 0.5f, 0.5f };

    std::array<Pip, 6> pips {};
    std::size_t count = 0;
    auto add = [&] (Pip pip)
    { pips[count++] = pip; };

    switch (std::clamp (die.pips, 1, 6))
    {
        case 1:
            add (middle);
            break;
        case 2:
            add (corners[0]);
            add (corners[3]);
            break;
        case 3:
            add (corners[0]);
            add (middle);
            add (corners[3]);
            break;
        case 4:
            for (auto pip : corners)
                add (pip);
            break;
        case 5:
            for (auto pip : corners)
                add (pip);
            add (middle);
            break;
        default:
            for (auto pip : corners)
                add (pip);
            add ({ 0.28f, 0.5f });
            add ({ 0.72f, 0.5f });
            break;
    }

    // Never below one pixel, so small dice still show their pips.
    const auto radius = std::max (0.09f * die.side, 1.0f / scale);

    juce::Path dots;
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto cx = die.x + pips[i][0] * die.side;
        const auto cy = die.y + pips[i][1] * die.side;
        dots.addEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
    }
    dots.applyTransform (toArea);
    g.fillPath (dots);
}
} // namespace

void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, int, float strokeWidth)
{
    const auto side = GlyphGeometry::smallerSide (area);

    // The negated test also turns away a NaN side.
    if (! (side >= 6.0f) || ! GlyphGeometry::isFinite (area))
        return;

    strokeWidth = std::isfinite (strokeWidth) ? std::max (strokeWidth, 0.0f) : 0.0f;

    const auto scale = side / 100.0f;
    const auto origin = GlyphGeometry::centredSquare (area).getTopLeft();

    g.setColour (colour);

    // The gap is half the stroke plus three design units, so a thicker outline keeps the same
    // clear band between the two dice.
    const auto gap = strokeWidth / 2.0f / scale + 3.0f;
    // With a 20 px square and a 1.5 px stroke the gap is 0.75 / 0.2 + 3 = 6.75 units, or 1.35 px.
    // The front stroke covers 0.75 px of it, which leaves 0.6 px clear.
    auto clip = outline (frontDie, gap, placement (frontDie, origin, scale));
    clip.addRectangle (area.expanded (strokeWidth));
    // Even-odd filling makes the front outline a hole in the rectangle, so the back die cannot
    // paint there.
    clip.setUsingNonZeroWinding (false);

    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (clip);
        drawDie (g, backDie, origin, scale, strokeWidth);
    }

    drawDie (g, frontDie, origin, scale, strokeWidth);
}
} // namespace DiceIcon
