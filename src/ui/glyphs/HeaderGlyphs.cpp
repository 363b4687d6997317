/*
 * Paints the header's button pictures with one shared line width, mostly by placing points on the
 * 16-unit icon grid and stroking them. The usable test comes before any grid drawing; the folder
 * uses fractions of its own square with a size limit, and the dice are left to DiceIcon. The badge
 * and the copied-page frame work in plain pixels instead, from a point or slot the caller gives.
 */
#include "HeaderGlyphs.h"

#include "DiceIcon.h"
#include "GlyphGeometry.h"

namespace HeaderGlyphs
{
namespace
{
using GlyphGeometry::IconGrid;

// In pixels, not grid units, so it does not scale with the icon.
constexpr auto lineWidth = 1.2f;

// Both tests are needed: an infinite area still gives a unit above zero, and the unit says nothing
// about the area's position.
bool usable (const IconGrid& grid, juce::Rectangle<float> area)
{
    return grid.drawable() && GlyphGeometry::isFinite (area);
}

// a and b are the top-left corner in grid coordinates, while the size is a plain length and is
// only scaled.
juce::Rectangle<float> gridBox (const IconGrid& grid, float a, float b, float widthUnits, float heightUnits)
{
    const auto topLeft = grid (a, b);
    return { topLeft.x, topLeft.y, widthUnits * grid.unit, heightUnits * grid.unit };
}
} // namespace

void drawStepGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float direction)
{
    const IconGrid grid (area);

    if (! usable (grid, area) || ! std::isfinite (direction))
        return;

    g.setColour (colour);

    juce::Path chevron;
    // The sign of direction mirrors the chevron about x = 8: +1 puts the ends at 6 and the tip at
    // 10.5, -1 puts them at 10 and 5.5.
    chevron.startNewSubPath (grid (8.0f - 2.0f * direction, 3.5f));
    chevron.lineTo (grid (8.0f + 2.5f * direction, 8.0f));
    chevron.lineTo (grid (8.0f - 2.0f * direction, 12.5f));
    g.strokePath (chevron, GlyphGeometry::roundedStroke (lineWidth));
}

void drawBackGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    drawStepGlyph (g, area, colour, -1.0f);
}

void drawNextGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    drawStepGlyph (g, area, colour, 1.0f);
}

void drawRandomGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto side = 0.72f * GlyphGeometry::smallerSide (area);
    // DiceIcon makes the size and finite checks. It needs 6 px, so the dice appear once the area's
    // smaller side is about 8.4 px.
    DiceIcon::draw (g, juce::Rectangle<float> (side, side).withCentre (area.getCentre()), colour, 0, lineWidth);
}

void drawSaveGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const IconGrid grid (area);

    if (! usable (grid, area))
        return;

    g.setColour (colour);

    juce::Path disk;
    disk.startNewSubPath (grid (1.5f, 1.5f)); // body with the cut corner
    disk.lineTo (grid (11.5f, 1.5f));
    disk.lineTo (grid (14.5f, 4.5f));
    disk.lineTo (grid (14.5f, 14.5f));
    disk.lineTo (grid (1.5f, 14.5f));
    disk.closeSubPath();

    // Shutter and label are left open where they meet the body, whose outline supplies the missing
    // edge.
    disk.startNewSubPath (grid (5.0f, 1.5f)); // shutter
    disk.lineTo (grid (5.0f, 5.5f));
    disk.lineTo (grid (10.0f, 5.5f));
    disk.lineTo (grid (10.0f, 1.5f));

    disk.startNewSubPath (grid (4.5f, 14.5f)); // label
    disk.lineTo (grid (4.5f, 9.5f));
    disk.lineTo (grid (11.5f, 9.5f));
    disk.lineTo (grid (11.5f, 14.5f));

    g.strokePath (disk, GlyphGeometry::roundedStroke (lineWidth));
}

void drawFilesGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto side = 0.72f * GlyphGeometry::smallerSide (area);

    if (! (side >= 8.0f) || ! GlyphGeometry::isFinite (area))
        return;

    // The inset is a full line width and the stroke reaches out by only half of one, so the
    // outline stays inside the square.
    const auto folder = juce::Rectangle<float> (side, side).withCentre (area.getCentre()).reduced (lineWidth);
    auto p = [folder] (float a, float b)
    { return GlyphGeometry::at (folder, a, b); };

    g.setColour (colour);

    juce::Path outline;
    outline.startNewSubPath (p (0.0f, 0.0f));
    outline.lineTo (p (0.36f, 0.0f));
    outline.lineTo (p (0.52f, 0.16f));
    outline.lineTo (p (1.0f, 0.16f));
    outline.lineTo (p (1.0f, 1.0f));
    outline.lineTo (p (0.0f, 1.0f));
    outline.closeSubPath();
    g.strokePath (outline, GlyphGeometry::roundedStroke (lineWidth));

    juce::Path fold;
    fold.startNewSubPath (p (0.0f, 0.48f));
    fold.lineTo (p (1.0f, 0.48f));
    g.strokePath (fold, GlyphGeometry::roundedStroke (lineWidth));
}

void drawCopyGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const IconGrid grid (area);

    if (! usable (grid, area))
        return;

    g.setColour (colour);
    // The two sheets are 4 units apart both ways. Together they span 1.5 to 14.5 across and 0.5 to
    // 15.5 down, which centres the pair on (8, 8).
    g.drawRoundedRectangle (gridBox (grid, 1.5f, 4.5f, 9.0f, 11.0f), 1.5f, lineWidth);
    g.drawRoundedRectangle (gridBox (grid, 5.5f, 0.5f, 9.0f, 11.0f), 1.5f, lineWidth);
}

void drawPasteGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const IconGrid grid (area);

    if (! usable (grid, area))
        return;

    g.setColour (colour);
    g.drawRoundedRectangle (gridBox (grid, 2.5f, 2.0f, 11.0f, 14.0f), 1.5f, lineWidth); // board
    // The clip ends at y = 3, one unit below the board's top edge, so the two overlap.
    g.drawRoundedRectangle (gridBox (grid, 5.5f, 0.0f, 5.0f, 3.0f), 1.0f, lineWidth); // clip
}
void drawWarningBadge (juce::Graphics& g, juce::Point<float> at, juce::Colour ring, juce::Colour disc, juce::Colour mark)
{
    g.setColour (ring);
    // The ring is a full disc, 12 + 2 * 1.5 = 15 px wide. It has to be painted first, so that the
    // inner disc leaves only its rim showing.
    g.fillEllipse (at.x - 1.5f, at.y - 1.5f, 15.0f, 15.0f);
    g.setColour (disc);
    g.fillEllipse (at.x, at.y, 12.0f, 12.0f);
    g.setColour (mark);
    g.drawLine (at.x + 6.0f, at.y + 2.6f, at.x + 6.0f, at.y + 7.2f, 1.6f);
    g.fillEllipse (at.x + 5.1f, at.y + 8.3f, 1.8f, 1.8f);
}

void drawCopiedPageFrame (juce::Graphics& g, juce::Rectangle<float> slot, juce::Colour colour)
{
    juce::Path frame;
    // A slot narrower or lower than 2 px gives a zero size here, not a negative one.
    frame.addRoundedRectangle (slot.getX() + 1.0f, slot.getY() + 1.0f, juce::jmax (slot.getWidth() - 2.0f, 0.0f),
                               juce::jmax (slot.getHeight() - 2.0f, 0.0f), 2.0f);

    juce::Path dashed;
    const float dashes[] { 3.0f, 2.5f };
    // Dashes of 3 px alternate with gaps of 2.5 px. The result is already the outline of the
    // dashes, so it is filled below, not stroked again.
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createDashedStroke (dashed, frame, dashes, 2);

    g.setColour (colour);
    g.fillPath (dashed);
}
} // namespace HeaderGlyphs
