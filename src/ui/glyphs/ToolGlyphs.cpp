/*
 * Draws the tool pictures with fills and strokes straight onto the graphics context. Most of them
 * take a centred square from squareOf, give up if it returns nothing, and place their corners as
 * fractions of that square, so they scale with the button. The step pictures go through drawBars
 * instead, which works in whole pixels at a fixed size. Nothing is kept between calls.
 */
#include "ToolGlyphs.h"

#include "GlyphGeometry.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <utility>

namespace ToolGlyphs
{
namespace
{
using GlyphGeometry::at;
using Point = juce::Point<float>;

constexpr auto lineWidth = 1.2f;

// The square the glyph is laid out in, or nothing to draw for an area with a NaN or infinite edge.
std::optional<juce::Rectangle<float>> squareOf (juce::Rectangle<float> area, float inset = 0.0f)
{
    if (! GlyphGeometry::isFinite (area))
        return std::nullopt;

    // The inset comes off after centring: an area of 24 by 16 gives a square of 16, and an inset
    // of 2 leaves 12.
    return GlyphGeometry::centredSquare (area).reduced (inset);
}

// A closed polygon through fractions of the square.
juce::Path polygon (juce::Rectangle<float> square, std::initializer_list<Point> corners)
{
    juce::Path path;
    auto first = true;
    for (auto corner : corners)
    {
        const auto p = at (square, corner.x, corner.y);
        if (first)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
        first = false;
    }
    path.closeSubPath();
    return path;
}

void fillDot (juce::Graphics& g, Point centre, float radius)
{
    g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
}

// Columns of 2 px bars on whole pixels, 14 px across whatever the area, so they stay crisp.
void drawBars (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, int pitch, std::initializer_list<int> heights)
{
    if (! GlyphGeometry::isFinite (area))
        return;

    const auto c = area.getCentre();
    // Rounding happens once for the whole row, so the gaps stay equal. A centre of x = 12.3 puts
    // the first bar at 5 and the others at whole steps from there.
    const auto x0 = juce::roundToInt (c.x - 7.0f);
    const auto base = juce::roundToInt (c.y + 7.0f);

    g.setColour (colour);
    auto column = 0;
    for (auto height : heights)
        g.fillRect (x0 + pitch * column++, base - height, 2, height);
}

// The pencil of both canvases: an outlined body with a filled tip at the lower left.
void drawPencilShape (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto square = squareOf (area);
    if (! square)
        return;

    g.setColour (colour);
    g.strokePath (polygon (*square, { { 0.28f, 1.0f }, { 1.0f, 0.28f }, { 0.72f, 0.0f }, { 0.0f, 0.72f } }),
                  GlyphGeometry::miteredStroke (lineWidth));
    // The tip shares the corners (0, 0.72) and (0.28, 1) with the body, so the two must be moved
    // together.
    g.fillPath (polygon (*square, { { 0.0f, 0.72f }, { 0.28f, 1.0f }, { 0.0f, 1.0f } }));
}
} // namespace

void drawPencil (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    drawPencilShape (g, area, colour);
}

void drawWavePencil (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    drawPencilShape (g, area, colour);
}

void drawCursor (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto square = squareOf (area);
    if (! square)
        return;

    g.setColour (colour);
    g.fillPath (polygon (*square, { { 0.15f, 0.0f }, { 0.15f, 0.85f }, { 0.38f, 0.64f }, { 0.52f, 1.0f }, { 0.66f, 0.94f }, { 0.52f, 0.6f }, { 0.85f, 0.6f } }));
}

void drawEraser (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto square = squareOf (area);
    if (! square)
        return;

    const auto stroke = GlyphGeometry::miteredStroke (lineWidth);

    g.setColour (colour);
    g.strokePath (polygon (*square, { { 0.02f, 0.6f }, { 0.52f, 0.1f }, { 0.92f, 0.5f }, { 0.42f, 1.0f } }), stroke);
    // Fills the lower left half of the body: (0.27, 0.35) and (0.67, 0.75) are the midpoints of
    // its two long sides.
    g.fillPath (polygon (*square, { { 0.02f, 0.6f }, { 0.27f, 0.35f }, { 0.67f, 0.75f }, { 0.42f, 1.0f } }));

    juce::Path floor;
    // Starts to the right of the body's lowest corner, which is at 0.42, so a gap stays between
    // the eraser and the line.
    floor.startNewSubPath (at (*square, 0.58f, 1.0f));
    floor.lineTo (at (*square, 1.0f, 1.0f));
    g.strokePath (floor, stroke);
}

void drawGrid (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    // 0.6 is half the line width: the frame is stroked along the edge of the square, and its outer
    // half needs that room.
    const auto square = squareOf (area, 0.6f);
    if (! square)
        return;

    // Frame and inner lines go into one path and one stroke. Stroked separately at 0.6 alpha, they
    // would be painted twice where they cross and show darker there.
    juce::Path lines;
    lines.addRectangle (*square);
    for (const auto f : { 1.0f / 3.0f, 2.0f / 3.0f })
    {
        lines.startNewSubPath (at (*square, f, 0.0f));
        lines.lineTo (at (*square, f, 1.0f));
        lines.startNewSubPath (at (*square, 0.0f, f));
        lines.lineTo (at (*square, 1.0f, f));
    }

    g.setColour (colour.withMultipliedAlpha (0.6f));
    g.strokePath (lines, GlyphGeometry::miteredStroke (lineWidth));

    g.setColour (colour);
    fillDot (g, at (*square, 2.0f / 3.0f, 1.0f / 3.0f), 2.0f);
}

void drawWavePoints (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    // The first and last points lie on the square's sides, so the inset of 2 makes room for dots
    // of radius 1.7.
    const auto square = squareOf (area, 2.0f);
    if (! square)
        return;

    const std::array<Point, 4> points { at (*square, 0.0f, 0.8f), at (*square, 0.33f, 0.15f),
                                        at (*square, 0.67f, 0.85f), at (*square, 1.0f, 0.2f) };

    juce::Path line;
    line.startNewSubPath (points[0]);
    for (std::size_t i = 1; i < points.size(); ++i)
        line.lineTo (points[i]);

    g.setColour (colour);
    g.strokePath (line, GlyphGeometry::miteredStroke (lineWidth));
    for (auto p : points)
        fillDot (g, p, 1.7f);
}

void drawWaveStep (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    drawStepShape (g, area, colour, WaveSteps::Shape::Paint);
}

void drawShuffle (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto square = squareOf (area, 1.0f);
    if (! square)
        return;

    auto p = [s = *square] (float a, float b)
    { return at (s, a, b); };

    juce::Path path;
    // Two crossing strands, each from one side to the other with its own head.
    for (const auto& [from, to] : { std::pair { 0.22f, 0.78f }, std::pair { 0.78f, 0.22f } })
    {
        path.startNewSubPath (p (0.0f, from));
        path.lineTo (p (0.22f, from));
        // Each control point is level with its own end of the curve, so the bend leaves and meets
        // the flat pieces without a kink.
        path.cubicTo (p (0.5f, from), p (0.5f, to), p (0.78f, to));
        path.lineTo (p (1.0f, to));

        // The head's barbs sit 0.14 above and below the strand: 0.92 and 0.64 for the lower end,
        // 0.08 and 0.36 for the upper. The sign only decides that the outer barb is drawn first,
        // making the two heads mirror images.
        const auto flare = to > 0.5f ? 0.14f : -0.14f;
        path.startNewSubPath (p (0.84f, to + flare));
        path.lineTo (p (1.0f, to));
        path.lineTo (p (0.84f, to - flare));
    }

    g.setColour (colour);
    g.strokePath (path, GlyphGeometry::roundedStroke (lineWidth));
}

// The tallest bar is 12 px. The default keeps a value outside the enum from drawing anything, and
// a new shape needs its own case here to get a picture.
void drawStepShape (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, WaveSteps::Shape shape)
{
    using Shape = WaveSteps::Shape;

    switch (shape)
    {
        case Shape::Paint:
            drawBars (g, area, colour, 4, { 6, 12, 4, 9 });
            break;
        case Shape::Ramp:
            drawBars (g, area, colour, 3, { 2, 5, 7, 10, 12 });
            break;
        case Shape::Triangle:
            drawBars (g, area, colour, 3, { 2, 7, 12, 7, 2 });
            break;
        case Shape::Sine:
            drawBars (g, area, colour, 3, { 7, 12, 10, 4, 2 });
            break;
        case Shape::Alternate:
            drawBars (g, area, colour, 3, { 2, 12, 2, 12, 2 });
            break;
        case Shape::Random:
            drawBars (g, area, colour, 3, { 7, 2, 10, 6, 11 });
            break;
        default:
            break;
    }
}

void drawMirror (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, MirrorAxis axis)
{
    const auto square = squareOf (area, 0.6f);
    // Relies on the order of the enum, with off as its first value and both as its last. A mode
    // declared after both would be turned away here before it reached the switch.
    if (! square || axis < MirrorAxis::off || axis > MirrorAxis::both)
        return;

    const auto s = *square;
    // True for off as well: that mode still shows the upright axis, with a single triangle on its
    // left.
    const auto vertical = axis != MirrorAxis::topBottom;
    const auto horizontal = axis == MirrorAxis::topBottom || axis == MirrorAxis::both;

    // Each axis is dashed on its own: dashing one path of both lines would join the end of the
    // first to the start of the second with a stray diagonal dash.
    static constexpr float dashes[] { 1.5f, 1.5f };
    auto dashedLine = [] (juce::Point<float> from, juce::Point<float> to)
    {
        juce::Path line, dashed;
        line.startNewSubPath (from);
        line.lineTo (to);
        // The 2 is the number of entries in dashes and has to follow that array. The result is
        // already the outline of the dashes, which is why the axes are filled below rather than
        // stroked.
        GlyphGeometry::sharpStroke (1.0f).createDashedStroke (dashed, line, dashes, 2);
        return dashed;
    };

    juce::Path axes;
    if (vertical)
        axes.addPath (dashedLine (at (s, 0.5f, 0.0f), at (s, 0.5f, 1.0f)));
    if (horizontal)
        axes.addPath (dashedLine (at (s, 0.0f, 0.5f), at (s, 1.0f, 0.5f)));

    g.setColour (colour);
    g.fillPath (axes);

    juce::Path triangles;
    auto add = [&] (std::initializer_list<Point> corners)
    { triangles.addPath (polygon (s, corners)); };

    switch (axis)
    {
        case MirrorAxis::off:
            add ({ { 0.38f, 0.12f }, { 0.38f, 0.88f }, { 0.0f, 0.5f } });
            break;
        case MirrorAxis::leftRight:
            add ({ { 0.38f, 0.12f }, { 0.38f, 0.88f }, { 0.0f, 0.5f } });
            add ({ { 0.62f, 0.12f }, { 0.62f, 0.88f }, { 1.0f, 0.5f } });
            break;
        case MirrorAxis::topBottom:
            add ({ { 0.12f, 0.38f }, { 0.88f, 0.38f }, { 0.5f, 0.0f } });
            add ({ { 0.12f, 0.62f }, { 0.88f, 0.62f }, { 0.5f, 1.0f } });
            break;
        case MirrorAxis::both:
            // With both axes on, the triangles move into the four corners, their legs 0.4 long,
            // and so keep clear of the lines that cross in the middle.
            add ({ { 0.0f, 0.0f }, { 0.4f, 0.0f }, { 0.0f, 0.4f } });
            add ({ { 1.0f, 0.0f }, { 0.6f, 0.0f }, { 1.0f, 0.4f } });
            add ({ { 0.0f, 1.0f }, { 0.4f, 1.0f }, { 0.0f, 0.6f } });
            add ({ { 1.0f, 1.0f }, { 0.6f, 1.0f }, { 1.0f, 0.6f } });
            break;
        default:
            break;
    }

    g.fillPath (triangles);
}
} // namespace ToolGlyphs
