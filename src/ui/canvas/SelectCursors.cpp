/*
 * Draws both cursors as vector paths into 24 x 24 images. Each picture takes two passes over the
 * same shapes, black first and then a thinner white, so the black that is left forms a rim round
 * the white. The hotspots are given in the pixels of these images, so moving a shape means moving
 * its hotspot too.
 */
#include "SelectCursors.h"

#include <cmath>

namespace SelectCursors
{
namespace
{
constexpr int cursorSize = 24;

juce::Image blankCursor() { return { juce::Image::ARGB, cursorSize, cursorSize, true }; }

// The arc from 0.4 rad clockwise from the top round to 2π - 0.4, leaving the gap at the top where
// the arrow head sits.
juce::Path rotateArc()
{
    constexpr auto radius = 7.0f;
    constexpr auto centre = 12.0f;
    constexpr auto start = 0.4f;
    const auto end = juce::MathConstants<float>::twoPi - 0.4f;
    // Angles run clockwise from the top because y grows downwards: 0 gives (12, 5) and a quarter
    // turn gives (19, 12).
    const auto pointAt = [&] (float a) { return juce::Point<float> { centre + radius * std::sin (a), centre - radius * std::cos (a) }; };

    juce::Path arc;
    arc.startNewSubPath (pointAt (start));

    for (auto a = start + 0.05f; a < end; a += 0.05f)
        arc.lineTo (pointAt (a));

    // The steps of 0.05 rad need not land on the end angle, so the exact end is added last.
    arc.lineTo (pointAt (end));
    return arc;
}

juce::Path rotateArrowHead()
{
    juce::Path head;
    // The triangle's bounds are centred on the arc's end, x = 12 - 7 sin 0.4 = 9.27 and y = 12 - 7
    // cos 0.4 = 5.55, and its tip points right, the clockwise direction. A change of radius or gap
    // must move it as well.
    head.addTriangle (5.7740717f, 2.5525732f, 12.774072f, 5.552573f, 5.7740717f, 8.552573f);
    return head;
}
} // namespace

juce::Image marqueeCursorImage()
{
    auto image = blankCursor();
    juce::Graphics g (image);

    juce::Path cross;
    // Centred on 7.5, the middle of pixel 7, so the 1 px white line fills that column and row
    // without blurring.
    cross.startNewSubPath (7.5f, 1.0f);
    cross.lineTo (7.5f, 14.0f);
    cross.startNewSubPath (1.0f, 7.5f);
    cross.lineTo (14.0f, 7.5f);

    juce::Path square;
    square.addRectangle (juce::Rectangle<float>::leftTopRightBottom (12.5f, 12.5f, 21.5f, 21.5f));

    g.setColour (juce::Colours::black);
    g.strokePath (cross, juce::PathStrokeType (3.0f));
    g.strokePath (square, juce::PathStrokeType (3.0f));

    g.setColour (juce::Colours::white);
    g.strokePath (cross, juce::PathStrokeType (1.0f));

    juce::Path dashed;
    const float dashes[] { 2.0f, 2.0f };
    // Only the white is dashed; the black square beneath shows through the gaps.
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, square, dashes, 2);
    g.fillPath (dashed);

    return image;
}

juce::Image rotateCursorImage()
{
    auto image = blankCursor();
    juce::Graphics g (image);
    const auto arc = rotateArc();
    const auto head = rotateArrowHead();

    g.setColour (juce::Colours::black);
    g.strokePath (arc, juce::PathStrokeType (3.5f));
    g.fillPath (head);
    g.strokePath (head, juce::PathStrokeType (1.5f));

    g.setColour (juce::Colours::white);
    g.strokePath (arc, juce::PathStrokeType (1.5f));
    g.fillPath (head);

    return image;
}

juce::MouseCursor makeMarqueeCursor() { return { marqueeCursorImage(), 7, 7 }; }

juce::MouseCursor makeRotateCursor() { return { rotateCursorImage(), 12, 12 }; }
} // namespace SelectCursors
