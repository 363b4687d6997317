#include "ui/style/SurfaceCache.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The pixels of an image of `size` device pixels lying wholly inside a rectangle of user space
// scaled by `scale`.
template <typename Check>
void forEachPixelInside (juce::Rectangle<int> r, float scale, juce::Rectangle<int> size, Check&& check)
{
    const auto x0 = (int) std::ceil ((float) r.getX() * scale), y0 = (int) std::ceil ((float) r.getY() * scale);
    const auto x1 = (int) std::floor ((float) r.getRight() * scale), y1 = (int) std::floor ((float) r.getBottom() * scale);

    for (int y = std::max (y0, 0); y < std::min (y1, size.getHeight()); ++y)
        for (int x = std::max (x0, 0); x < std::min (x1, size.getWidth()); ++x)
            check (x, y);
}
} // namespace

// A card's body is copied from its kept image, which is only right where the card's rounded fill
// covers every pixel whole, whatever lies under it (what the card paints over its fill blends
// alike on the screen and in the image). Checked at the radii the cards and canvases use, on
// screens of fractional scale.
TEST (SurfaceCache, ARoundedBodyIsWhereARoundedFillCoversEveryPixel)
{
    const juce::Rectangle<int> card (3, 2, 70, 44);

    for (const int radius : { 3, 6, 8, 10, 12 })
        for (const float scale : { 1.0f, 1.25f, 1.5f, 2.0f })
        {
            const juce::Rectangle<int> device (0, 0, (int) std::ceil (80.0f * scale), (int) std::ceil (50.0f * scale));
            juce::Image filled (juce::Image::ARGB, device.getWidth(), device.getHeight(), true, juce::SoftwareImageType());
            {
                juce::Graphics g (filled);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.setColour (juce::Colours::darkgrey);
                g.fillRoundedRectangle (card.toFloat(), (float) radius);
            }

            for (const auto& r : SurfaceCache::roundedBody (card, radius))
                forEachPixelInside (r, scale, device, [&] (int x, int y)
                                    {
                                        ASSERT_EQ (filled.getPixelAt (x, y).getAlpha(), 255)
                                            << "radius " << radius << " scale " << scale << " at " << x << "," << y;
                                    });
        }
}

// A small repaint by a card's corner but well inside its arc, as a readout's edge by the engine
// card's corner on every frame, lies in the body and is copied, not drawn anew.
TEST (SurfaceCache, ARepaintInsideTheArcOfACornerLiesInTheBody)
{
    const juce::Rectangle<int> card (0, 0, 870, 467);
    const auto body = SurfaceCache::roundedBody (card, 10);

    EXPECT_TRUE (body.containsRectangle ({ 860, 457, 2, 2 }));
    EXPECT_TRUE (body.containsRectangle ({ 5, 5, 5, 5 }));
    EXPECT_FALSE (body.intersectsRectangle ({ 0, 0, 3, 3 }));
    EXPECT_FALSE (body.intersectsRectangle ({ 867, 464, 3, 3 }));
}
