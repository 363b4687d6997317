/*
 * Paints single-button icons as stroked paths with a few filled dots. Positions scale with the
 * smaller side of the area, while stroke widths and dot sizes are fixed in pixels, so lines keep
 * their weight at every size. Each painter first turns away an unusable area, then sets the colour
 * and draws; redo does this through undo under a mirroring transform.
 */
#include "GridIcons.h"

#include "GlyphGeometry.h"

#include <algorithm>

namespace GridIcons
{
namespace
{
using Point = juce::Point<float>;

// Three cubic segments from (0, 0.5) through (0.3, 0.5) and (0.66, 0.5) to (1, 0.5); the control
// points are the only difference between the plain and the morphed wave.
juce::Path wave (juce::Rectangle<float> square, const Point (&controls)[6])
{
    auto p = [square] (Point q)
    { return GlyphGeometry::at (square, q.x, q.y); };

    juce::Path path;
    path.startNewSubPath (p ({ 0.0f, 0.5f }));
    path.cubicTo (p (controls[0]), p (controls[1]), p ({ 0.3f, 0.5f }));
    path.cubicTo (p (controls[2]), p (controls[3]), p ({ 0.66f, 0.5f }));
    path.cubicTo (p (controls[4]), p (controls[5]), p ({ 1.0f, 0.5f }));
    return path;
}
} // namespace

void drawUndo (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto radius = 0.32f * GlyphGeometry::smallerSide (area);

    if (! (radius > 0.0f) || ! GlyphGeometry::isFinite (area))
        return;

    g.setColour (colour);

    // The arrow head reaches 3/7 of the radius past the arc's left end, so the centre moves right
    // to balance the icon. The extents about the area's centre become about 1.28 radii to the left
    // and 1.15 to the right.
    const auto centre = area.getCentre().translated (0.15f * radius, 0.0f);
    const auto pi = juce::MathConstants<float>::pi;

    // From 9 o'clock over the top and down the right side to 6 o'clock.
    juce::Path path;
    path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, -pi / 2.0f, pi, true);

    const juce::Point<float> tip (centre.x - radius, centre.y);
    // The head is laid out in sevenths of the radius, so it scales with the arc. Both barbs rise
    // from the tip, which makes the arrow point down.
    const auto v = radius / 7.0f;
    path.startNewSubPath (tip.translated (-3.0f * v, -4.0f * v));
    path.lineTo (tip);
    path.lineTo (tip.translated (4.0f * v, -2.0f * v));

    g.strokePath (path, GlyphGeometry::roundedStroke (1.2f));
}

void drawRedo (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    // This comes before the transform, which is built from the area's centre; drawUndo's own test
    // would come too late for it.
    if (! GlyphGeometry::isFinite (area))
        return;

    // The mirror would otherwise stay on the context and flip whatever is painted next.
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (-1.0f, 1.0f, area.getCentreX(), 0.0f));
    drawUndo (g, area, colour);
}

void drawTrash (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const GlyphGeometry::IconGrid grid (area);

    // drawable() looks only at the unit, so an area with a good size but a NaN position needs the
    // second test.
    if (! grid.drawable() || ! GlyphGeometry::isFinite (area))
        return;

    g.setColour (colour);

    juce::Path path;
    path.startNewSubPath (grid (2.0f, 4.0f)); // lid
    path.lineTo (grid (14.0f, 4.0f));

    path.startNewSubPath (grid (6.0f, 4.0f)); // handle
    path.lineTo (grid (6.5f, 1.5f));
    path.lineTo (grid (9.5f, 1.5f));
    path.lineTo (grid (10.0f, 4.0f));

    // The can has no top line of its own: its sides start on the lid at y = 4 and lean in towards
    // the bottom.
    path.startNewSubPath (grid (3.5f, 4.0f)); // can
    path.lineTo (grid (4.5f, 15.0f));
    path.lineTo (grid (11.5f, 15.0f));
    path.lineTo (grid (12.5f, 4.0f));

    path.startNewSubPath (grid (6.75f, 7.0f)); // ribs
    path.lineTo (grid (7.0f, 12.5f));
    path.startNewSubPath (grid (9.25f, 7.0f));
    path.lineTo (grid (9.0f, 12.5f));

    g.strokePath (path, GlyphGeometry::roundedStroke (1.5f));
}

void drawMorph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto side = GlyphGeometry::smallerSide (area);

    if (! (side >= 8.0f) || ! GlyphGeometry::isFinite (area))
        return;

    // A 1.5 px margin on every side keeps the strokes inside the area.
    const auto d = std::max (side - 3.0f, 0.0f);
    const auto square = juce::Rectangle<float> (d, d).withCentre (area.getCentre());

    static constexpr Point plain[6] { { 0.08f, 0.3f }, { 0.22f, 0.3f }, { 0.38f, 0.7f }, { 0.58f, 0.7f }, { 0.76f, 0.3f }, { 0.9f, 0.3f } };
    // The first two controls lie above the square, but the curve does not reach them: its first
    // hump peaks near 0.125 + 0.75 * -0.05 = 0.0875, still inside.
    static constexpr Point morphed[6] { { 0.08f, -0.05f }, { 0.22f, -0.05f }, { 0.38f, 0.45f }, { 0.58f, 0.45f }, { 0.76f, 0.75f }, { 0.9f, 0.75f } };

    // Multiplying keeps the alpha the colour came with, so the plain wave stays fainter than the
    // morphed one for a translucent colour too.
    g.setColour (colour.withMultipliedAlpha (0.4f));
    g.strokePath (wave (square, plain), GlyphGeometry::roundedStroke (1.2f));

    g.setColour (colour);
    g.strokePath (wave (square, morphed), GlyphGeometry::roundedStroke (1.5f));
}

void drawQuestion (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const GlyphGeometry::IconGrid grid (area);

    if (! grid.drawable() || ! GlyphGeometry::isFinite (area))
        return;

    g.setColour (colour);

    const auto c = grid.centre;
    const auto u = grid.unit;
    const auto pi = juce::MathConstants<float>::pi;

    juce::Path path;
    const auto ring = 7.25f * u;
    path.addCentredArc (c.x, c.y, ring, ring, 0.0f, 0.0f, 2.0f * pi, true);

    const auto hook = 2.4f * u;
    // Arc angles run clockwise from 12 o'clock, so the hook starts about 76 degrees left of the
    // top and ends at 99 degrees, just past 3 o'clock.
    path.addCentredArc (c.x, c.y - 1.9f * u, hook, hook, 0.0f, -0.42f * pi, 0.55f * pi, true);
    // The control point is straight above the end point, so the curve arrives vertically and runs
    // into the stem without a corner.
    path.quadraticTo (c.x, c.y - 0.4f * u, c.x, c.y + 0.6f * u);
    path.lineTo (c.x, c.y + 1.4f * u);

    g.strokePath (path, GlyphGeometry::roundedStroke (1.2f));

    // A fixed pixel size: the dot stays a dot at every scale.
    constexpr auto dot = 0.81f;
    g.fillEllipse (c.x - dot, c.y + 4.0f * u - dot, 2.0f * dot, 2.0f * dot);
}

void drawKeyboard (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const GlyphGeometry::IconGrid grid (area);

    if (! grid.drawable() || ! GlyphGeometry::isFinite (area))
        return;

    g.setColour (colour);

    const auto u = grid.unit;
    // The board is wider than the 16-unit grid but still fits: 18 units are 81 % of the smaller
    // side.
    const auto board = juce::Rectangle<float> (18.0f * u, 12.0f * u).withCentre (grid.centre);
    g.drawRoundedRectangle (board, 2.0f * u, 1.2f);

    constexpr auto key = 0.72f;
    for (int i = 1; i <= 4; ++i)
    {
        // 3.6 is a fifth of the 18-unit width, so the four columns are evenly spaced and the outer
        // ones are as far from the board's edges as from each other.
        const auto x = board.getX() + 3.6f * u * static_cast<float> (i);
        for (const auto row : { 3.4f, 6.2f })
            g.fillEllipse (x - key, board.getY() + row * u - key, 2.0f * key, 2.0f * key);
    }

    juce::Path space;
    space.startNewSubPath (board.getX() + 5.5f * u, board.getY() + 9.0f * u);
    space.lineTo (board.getX() + 12.5f * u, board.getY() + 9.0f * u);
    g.strokePath (space, GlyphGeometry::roundedStroke (1.2f));
}
} // namespace GridIcons
