/*
 * Draws three source cells side by side and turns a press into a parameter change. The press
 * position gives a cell, the cell gives a value, and the attachment sends it; the attachment's
 * callback maps the value back to a cell and repaints, so clicks and automation reach `selected`
 * the same way. Hover is separate state that feeds the tooltip and the fades. The order X&Y, X, Y
 * is repeated in the names, the value mapping and the paint table, and all must agree with
 * LaneSourceMenu::displayOrder.
 */
#include "SourceSelector.h"

#include "ui/style/Theme.h"

#include <cmath>

namespace
{
const char* const sourceNames[3] = {
    "Source: X&Y (the average of both axes)",
    "Source: X (left to right)",
    "Source: Y (bottom to top)",
};

constexpr float glyphBox = 11.0f;
constexpr float barb = 2.8f;
constexpr float selectedFillHeight = 20.0f;

// The inverse of displayOrder { 2, 0, 1 }: value 0 is cell 1, value 1 is cell 2, and anything
// else, 2 included, is cell 0.
int cellForValue (float value)
{
    const int v = juce::roundToInt (value);
    return v == 1 ? 2 : (v == 0 ? 1 : 0);
}

// A head at `tip` of a shaft that arrives from `from`: two barbs at 45 degrees, pointing back.
void addHead (juce::Path& path, juce::Point<float> from, juce::Point<float> tip)
{
    // Unit vector from the tip back along the shaft; the floor on the length avoids a division by
    // zero when both points coincide.
    const auto back = (from - tip) / juce::jmax (from.getDistanceFrom (tip), 1.0e-6f);
    const float c = std::cos (juce::MathConstants<float>::pi / 4.0f);
    // `back` turned by 45 degrees each way. For a tip at (11, 5.5) reached from (0, 5.5), `back`
    // is (-1, 0) and the barbs start about 2 pixels left of the tip, 2 above and 2 below it.
    const juce::Point<float> left (back.x * c - back.y * c, back.x * c + back.y * c);
    const juce::Point<float> right (back.x * c + back.y * c, -back.x * c + back.y * c);
    path.startNewSubPath (tip + left * barb);
    path.lineTo (tip);
    path.lineTo (tip + right * barb);
}
} // namespace

SourceSelector::SourceSelector (juce::RangedAudioParameter& sourceParameter, int lane)
    : colourIndex (juce::jlimit (0, 3, lane)),
      attachment (sourceParameter, [this] (float value)
                  {
                      selected = cellForValue (value);
                      repaint();
                  })
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    // Runs the callback once, so `selected` starts from the parameter and not from its default of
    // 0.
    attachment.sendInitialUpdate();
}

SourceSelector::~SourceSelector() = default;

int SourceSelector::cellAt (juce::Point<int> position) const
{
    const int c = getWidth() / 3;

    // Leaves before the division when the width is under 3. At width 70 a cell is 23 wide, so x =
    // 69 belongs to no cell.
    if (c <= 0 || position.y < 0 || position.y >= getHeight() || position.x < 0 || position.x >= 3 * c)
        return -1;

    return position.x / c;
}

void SourceSelector::setLaneOn (bool on)
{
    if (laneOn == on)
        return;

    laneOn = on;
    repaint();
}

void SourceSelector::setHover (int cell)
{
    if (hover == cell)
        return;

    hover = cell;
    repaint();
}

void SourceSelector::mouseMove (const juce::MouseEvent& e) { setHover (cellAt (e.getPosition())); }
void SourceSelector::mouseEnter (const juce::MouseEvent& e) { setHover (cellAt (e.getPosition())); }
void SourceSelector::mouseExit (const juce::MouseEvent&) { setHover (-1); }

void SourceSelector::mouseDown (const juce::MouseEvent& e)
{
    const int cell = cellAt (e.getPosition());

    // The cell already shown sends nothing, so no empty host gesture is recorded.
    if (cell < 0 || cell == selected)
        return;

    // `selected` is not set here; the attachment's callback does it once the parameter has
    // changed.
    attachment.setValueAsCompleteGesture ((float) LaneSourceMenu::displayOrder[(size_t) cell]);
}

juce::String SourceSelector::getTooltip() { return hover >= 0 && hover < 3 ? sourceNames[hover] : juce::String(); }

void SourceSelector::drawGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, LaneSource source)
{
    const float bx = area.getCentreX() - glyphBox / 2.0f;
    const float by = area.getCentreY() - glyphBox / 2.0f;
    juce::Point<float> from, to;

    switch (source)
    {
        case LaneSource::X:
            from = { bx, by + 5.5f };
            to = { bx + glyphBox, by + 5.5f };
            break;
        case LaneSource::Y:
            from = { bx + 5.5f, by + glyphBox };
            to = { bx + 5.5f, by };
            break;
        case LaneSource::XY:
        default:
            // y grows downwards, so this runs from bottom left to top right.
            from = { bx, by + glyphBox };
            to = { bx + glyphBox, by };
            break;
    }

    juce::Path path;
    path.startNewSubPath (from);
    path.lineTo (to);
    addHead (path, from, to);
    addHead (path, to, from);
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void SourceSelector::paint (juce::Graphics& g)
{
    const auto colour = Theme::engineColour (colourIndex);
    // 255 for a lane that is on, 89 for one that is off; the fill and the glyphs both scale from
    // it.
    const int baseAlpha = juce::jmin (juce::roundToInt (255.0f * (laneOn ? 1.0f : 0.35f)), 255);
    const int c = getWidth() / 3;
    const float h = (float) getHeight();
    static constexpr LaneSource cellSources[3] = { LaneSource::XY, LaneSource::X, LaneSource::Y };

    for (int k = 0; k < 3; ++k)
    {
        const juce::Rectangle<float> cell ((float) (k * c), 0.0f, (float) c, h);
        const float f = fades[k].advance (k == hover ? 1.0f : 0.0f, false);
        int glyphAlpha = baseAlpha;

        if (k == selected)
        {
            g.setColour (colour.withAlpha ((float) baseAlpha / 255.0f * 0.14f));
            g.fillRoundedRectangle (cell.withY ((h - selectedFillHeight) / 2.0f).withHeight (selectedFillHeight), 4.0f);
        }
        else
        {
            // With the lane on, an unselected glyph goes from alpha 102 at rest to 204 under full
            // hover.
            glyphAlpha = juce::jmin (juce::roundToInt ((0.4f + 0.4f * f) * (float) baseAlpha), 255);
        }

        drawGlyph (g, cell, colour.withAlpha ((juce::uint8) glyphAlpha), cellSources[k]);
    }
}
