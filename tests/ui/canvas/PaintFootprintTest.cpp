/*
 * Draws the same shapes directly and through a PaintFootprint and compares the results pixel by
 * pixel. The first test uses a footprint with no target and takes its summary as a set of boxes,
 * which must hold the ink without filling the gaps between pieces. The second gives the footprint
 * a real context to pass the drawing on to, and demands identical pixels. The shared paths have
 * pieces that lie far apart, so one box around a whole path would be mostly empty.
 */
#include "ui/canvas/PaintFootprint.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A trail of short pieces across the canvas, drawn as one path as the phosphor bloom draws it.
juce::Path trail()
{
    juce::Path joined;
    // Each piece is a sub-path of its own, though it starts where the previous one ended. Together
    // they run diagonally from (30, 40) to (354, 256), so their common bounds are mostly bare.
    for (int k = 0; k < 18; ++k)
    {
        const auto a = juce::Point<float> (30.0f + 18.0f * (float) k, 40.0f + 12.0f * (float) k);
        joined.startNewSubPath (a);
        joined.lineTo (a + juce::Point<float> (18.0f, 12.0f));
    }
    return joined;
}

// The playhead's marks at two edges of a pad, filled as one path.
juce::Path edgeMarks()
{
    juce::Path marks;
    // The two triangles are small, but one box around both would measure 293 by 229 px.
    marks.addTriangle (300.0f, 281.0f, 297.0f, 286.0f, 303.0f, 286.0f);
    marks.addTriangle (10.0f, 60.0f, 22.5f, 57.0f, 22.5f, 63.0f);
    return marks;
}

struct FootprintCase
{
    const char* name;
    // Takes any graphics context, so the very same calls can go to the image and to the footprint.
    std::function<void (juce::Graphics&)> draw;
};

TEST (PaintFootprint, APathsBoxesHoldEveryPixelItPaintsAndLittleOfTheSpaceBetweenItsPieces)
{
    const FootprintCase cases[] = {
        { "a trail stroked wide with round ends", [] (juce::Graphics& g)
          { g.strokePath (trail(), juce::PathStrokeType (14.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)); } },
        { "a trail stroked with mitred joints", [] (juce::Graphics& g)
          { g.strokePath (trail(), juce::PathStrokeType (5.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square)); } },
        { "marks at two edges", [] (juce::Graphics& g) { g.fillPath (edgeMarks()); } },
        { "a trail under a rotation and a scale", [] (juce::Graphics& g)
          {
              // The boxes are compared with image pixels, so the footprint has to apply this
              // transform and not record the path's own coordinates.
              g.addTransform (juce::AffineTransform::rotation (0.4f, 200.0f, 150.0f).scaled (1.25f, 1.25f, 200.0f, 150.0f));
              g.strokePath (trail(), juce::PathStrokeType (7.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts fully transparent, so any alpha above 0 marks a painted pixel, faint antialiased
        // edges included.
        juce::Image painted (juce::Image::ARGB, 420, 320, true, juce::SoftwareImageType());
        {
            juce::Graphics g (painted);
            g.setColour (juce::Colours::white);
            c.draw (g);
        }

        PaintFootprint footprint;
        {
            juce::Graphics g (footprint);
            g.setColour (juce::Colours::white);
            c.draw (g);
        }
        const auto area = footprint.summary().area;

        int outside = 0;
        juce::Rectangle<int> inked;
        for (int y = 0; y < painted.getHeight(); ++y)
            for (int x = 0; x < painted.getWidth(); ++x)
                if (painted.getPixelAt (x, y).getAlpha() > 0)
                {
                    // Grows the bounds of the ink pixel by pixel and counts the painted pixels
                    // that no box holds.
                    inked = inked.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : inked.getUnion ({ x, y, 1, 1 });
                    outside += area.containsPoint ({ x, y }) ? 0 : 1;
                }

        // With nothing painted, the count of missed pixels would be 0 and the next check would
        // pass without proving anything.
        ASSERT_FALSE (inked.isEmpty());
        EXPECT_EQ (outside, 0) << "every painted pixel lies in the footprint";

        // The footprint covers far less than the bounds of all that was painted.
        juce::RectangleList<int> covered;
        // RectangleList::add removes overlaps, so a pixel that lies in two boxes is counted once
        // in the sum.
        for (const auto& r : area)
            covered.add (r);
        long long coveredPixels = 0;
        for (const auto& r : covered)
            coveredPixels += (long long) r.getWidth() * r.getHeight();
        // If the ink's bounds were 300 by 200, for example, the boxes would have to cover fewer
        // than 36000 pixels. A single box around everything fails this.
        EXPECT_LT ((double) coveredPixels, 0.6 * (double) inked.getWidth() * (double) inked.getHeight());
    }
}

// The canvases paint their overlays through a footprint into a clip of a few boxes spread over
// them; what reaches the screen must be exactly what painting directly gives, whatever the scale,
// and wherever a shape lies across, inside or outside the boxes.
TEST (PaintFootprint, PaintingThroughItGivesThePixelsOfPaintingDirectlyIntoAClipOfSeveralBoxes)
{
    const auto shapes = [] (juce::Graphics& g)
    {
        // The colour is translucent on purpose: a spot painted twice, say where two boxes meet,
        // would come out stronger and show up as a difference.
        g.setColour (juce::Colours::orange.withAlpha (0.7f));
        g.strokePath (trail(), juce::PathStrokeType (14.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (juce::Colours::white);
        g.strokePath (trail(), juce::PathStrokeType (2.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
        g.fillPath (edgeMarks());
        g.fillEllipse (juce::Rectangle<float> (22.0f, 22.0f).withCentre ({ 151.3f, 118.6f }));
        g.drawEllipse ({ 330.2f, 40.7f, 15.0f, 15.0f }, 1.5f); // outside every box
        g.fillRoundedRectangle ({ 250.5f, 200.25f, 40.0f, 12.0f }, 4.0f);
        g.drawRoundedRectangle ({ 40.0f, 250.0f, 60.0f, 20.0f }, 5.0f, 2.0f);
    };

    juce::RectangleList<int> boxes;
    boxes.add ({ 60, 50, 70, 40 });   // cuts through the trail
    boxes.add ({ 140, 105, 30, 30 }); // holds the dot whole
    boxes.add ({ 245, 190, 60, 40 });
    boxes.add ({ 0, 245, 120, 40 });
    boxes.add ({ 290, 270, 20, 20 });

    const std::pair<const char*, juce::AffineTransform> transforms[] = {
        { "unscaled", {} },
        { "scaled up at a fraction of a pixel", juce::AffineTransform::scale (1.25f).translated (0.4f, 0.7f) },
        { "scaled down", juce::AffineTransform::scale (0.6f) },
        { "rotated", juce::AffineTransform::rotation (0.3f, 200.0f, 150.0f) },
    };

    for (const auto& [name, transform] : transforms)
    {
        SCOPED_TRACE (name);
        const auto paint = [&] (bool traced)
        {
            juce::Image image (juce::Image::ARGB, 420, 320, true, juce::SoftwareImageType());
            juce::Graphics g (image);
            // The clip is set before the transform, so the boxes stay put in image pixels while
            // each transform moves the shapes across them.
            g.reduceClipRegion (boxes);
            g.addTransform (transform);
            if (traced)
            {
                // Draws on into g's own context, which already carries the clip and the transform.
                // The inner scope ends both helpers before the image is returned.
                PaintFootprint footprint (&g.getInternalContext());
                juce::Graphics through (footprint);
                shapes (through);
            }
            else
            {
                shapes (g);
            }
            return image;
        };

        const auto direct = paint (false), through = paint (true);
        int differing = 0, inked = 0;
        for (int y = 0; y < direct.getHeight(); ++y)
            for (int x = 0; x < direct.getWidth(); ++x)
            {
                inked += direct.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
                differing += direct.getPixelAt (x, y) == through.getPixelAt (x, y) ? 0 : 1;
            }
        // Guards against two blank images counting as equal. The comparison after it allows no
        // tolerance at all.
        EXPECT_GT (inked, 1000);
        EXPECT_EQ (differing, 0);
    }
}
} // namespace
