/*
 * Draws small line pictures by building a path inside a given rectangle and stroking it in a given
 * colour. The public functions inset the area first, so that the line's width has room inside it,
 * and then build or fetch an outline. All but the dashed select mode glyph pass that outline to
 * strokeRound, which sets the colour and line width. Nothing is stored between calls, so the
 * functions can be called in any order.
 */
#include "CardGlyphs.h"

#include "ui/glyphs/ShapeGlyphs.h"

namespace CardGlyphs
{
namespace
{
// dx and dy move the top left corner, while dw and dh are the total cut in size, so a centred
// inset passes twice the offset. An area smaller than the cut ends at size 0 and not at a negative
// one.
juce::Rectangle<float> shrunk (juce::Rectangle<float> area, float dx, float dy, float dw, float dh)
{
    return { area.getX() + dx, area.getY() + dy, juce::jmax (0.0f, area.getWidth() - dw),
             juce::jmax (0.0f, area.getHeight() - dh) };
}

// The line ends are rounded whatever the joint; callers pick the joint to suit a bent or an
// angular path.
void strokeRound (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width,
                  juce::PathStrokeType::JointStyle joint)
{
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (width, joint, juce::PathStrokeType::rounded));
}
} // namespace

void drawSelectModeGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, SelectMode mode)
{
    const auto r = shrunk (area, 0.5f, 1.5f, 1.0f, 3.0f);
    juce::Path outline;

    if (mode == SelectMode::rectangular)
    {
        outline.startNewSubPath (r.getBottomLeft());
        outline.lineTo (r.getTopLeft());
        outline.lineTo (r.getTopRight());
        outline.lineTo (r.getBottomRight());
        outline.closeSubPath();
    }
    else
    {
        outline.addEllipse (r);
    }

    const float dashes[] { 2.0f, 1.5f };
    juce::Path dashed;
    // Dashes are 2 long with gaps of 1.5. The result is the outline of the dashes themselves,
    // which is why it is filled below and not stroked.
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (colour);
    g.fillPath (dashed);
}

void drawStampOutline (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, GestureShapePreset preset)
{
    strokeRound (g, ShapeGlyphs::gestureOutline (preset, shrunk (area, 0.625f, 0.625f, 1.25f, 1.25f)), colour, 1.25f,
                 juce::PathStrokeType::curved);
}

void drawTemplatesSine (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const float h = area.getHeight();
    strokeRound (g, ShapeGlyphs::waveformCurve (ShapePreset::sine, shrunk (area, 0.625f, 0.12f * h, 1.25f, 0.24f * h)),
                 colour, 1.25f, juce::PathStrokeType::curved);
}

void drawDiceStyle (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, DiceStyle style, bool lfo)
{
    const auto box = area.reduced (2.0f);
    // The picture sits in a centred square, inset by 0.6, half the 1.2 line width. A 16 by 16 area
    // at the origin gives side 12, s 10.8 and x0 2.6, so at (1, 1) lands on 13.4 and the line
    // reaches 14, the edge of the box.
    const float side = juce::jmin (box.getWidth(), box.getHeight());
    const float s = juce::jmax (0.0f, side - 1.2f);
    const float x0 = box.getCentreX() - side * 0.5f + 0.6f, y0 = box.getCentreY() - side * 0.5f + 0.6f;
    const auto at = [&] (float u, float v) { return juce::Point<float> (x0 + u * s, y0 + v * s); };

    juce::Path p;
    auto joint = juce::PathStrokeType::mitered;
    const auto lines = [&] (std::initializer_list<std::pair<float, float>> points)
    {
        // Continues the current sub-path, so each style starts one before calling this.
        for (auto [u, v] : points)
            p.lineTo (at (u, v));
    };

    switch (style)
    {
        case DiceStyle::stepped:
            p.startNewSubPath (at (0.0f, 1.0f));
            // v grows downwards, so falling values draw a rising staircase.
            lines ({ { 0.0f, 0.7f }, { 0.33f, 0.7f }, { 0.33f, 0.4f }, { 0.66f, 0.4f }, { 0.66f, 0.1f }, { 1.0f, 0.1f } });
            break;
        case DiceStyle::line:
            if (lfo)
            {
                p.startNewSubPath (at (0.0f, 0.8f));
                lines ({ { 0.28f, 0.15f }, { 0.5f, 0.7f }, { 0.74f, 0.3f }, { 1.0f, 0.55f } });
            }
            else
            {
                joint = juce::PathStrokeType::curved;
                p.startNewSubPath (at (0.0f, 0.85f));
                p.cubicTo (at (0.1f, 0.05f), at (0.45f, 0.05f), at (0.58f, 0.5f));
                p.cubicTo (at (0.7f, 0.9f), at (0.92f, 0.75f), at (1.0f, 0.2f));
            }
            break;
        case DiceStyle::polygon:
            p.startNewSubPath (at (0.45f, 0.0f));
            lines ({ { 1.0f, 0.3f }, { 0.82f, 0.95f }, { 0.2f, 1.0f }, { 0.0f, 0.42f } });
            p.closeSubPath();
            break;
        case DiceStyle::curves:
            joint = juce::PathStrokeType::curved;
            p.startNewSubPath (at (0.0f, 0.5f));
            // The control points lie outside the unit square but the curve stays within it: its
            // top is at v = 0.035 and the next one's bottom at 0.965.
            p.cubicTo (at (0.14f, -0.12f), at (0.36f, -0.12f), at (0.5f, 0.5f));
            p.cubicTo (at (0.64f, 1.12f), at (0.86f, 1.12f), at (1.0f, 0.5f));
            break;
        case DiceStyle::mix:
        default:
            joint = juce::PathStrokeType::curved;
            p.startNewSubPath (at (0.0f, 0.85f));
            p.quadraticTo (at (0.22f, 0.0f), at (0.5f, 0.45f));
            lines ({ { 0.72f, 0.45f }, { 0.72f, 0.15f }, { 1.0f, 0.15f } });
            break;
    }

    strokeRound (g, p, colour, 1.2f, joint);
}
} // namespace CardGlyphs
