#include "SurfaceCache.h"

#include "ImageBlit.h"

#include <cmath>
#include <optional>

juce::RectangleList<int> SurfaceCache::roundedBody (juce::Rectangle<int> bounds, int cornerRadius)
{
    // Most of each corner's square lies inside the arc too: a small repaint there (a readout's
    // edge by a card's corner, every frame) would otherwise draw the whole card again. A pixel
    // this far in along both edges lies wholly inside the arc, two pixels clear of its shaded
    // edge. Made of bands that do not overlap, so that the clips built from it stay few boxes.
    const auto r = (double) cornerRadius;
    const auto inset = (int) std::ceil (r - (r - 2.0) / std::sqrt (2.0));
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    juce::RectangleList<int> body;

    if (inset <= 0 || inset >= cornerRadius || 2 * cornerRadius > juce::jmin (w, h))
    {
        body.add (bounds.reduced (cornerRadius, 0));
        body.add (bounds.reduced (0, cornerRadius));
        return body;
    }

    body.addWithoutMerging ({ x + cornerRadius, y, w - 2 * cornerRadius, inset });
    body.addWithoutMerging ({ x + inset, y + inset, w - 2 * inset, cornerRadius - inset });
    body.addWithoutMerging ({ x, y + cornerRadius, w, h - 2 * cornerRadius });
    body.addWithoutMerging ({ x + inset, y + h - cornerRadius, w - 2 * inset, cornerRadius - inset });
    body.addWithoutMerging ({ x + cornerRadius, y + h - inset, w - 2 * cornerRadius, inset });
    return body;
}

void SurfaceCache::paint (juce::Graphics& g, juce::Rectangle<int> area, const juce::RectangleList<int>& opaque,
                          const juce::String& state, const std::function<void (juce::Graphics&)>& painter,
                          const juce::RectangleList<int>& hidden)
{
    const auto t = ImageBlit::deviceTransform (g.getInternalContext());

    if (! t.has_value() || ! juce::exactlyEqual (t->mat01, 0.0f) || ! juce::exactlyEqual (t->mat10, 0.0f)
        || ! (t->mat00 > 0.0f) || ! (t->mat11 > 0.0f) || area.isEmpty())
    {
        painter (g);
        return;
    }

    // The area's corners on the screen. Where an edge falls inside a pixel, the component's clip
    // covers that pixel in part, and each layer painted there is blended with that part on its
    // own: only an area on whole pixels can be copied from an image.
    const auto x0 = t->mat00 * (float) area.getX() + t->mat02, y0 = t->mat11 * (float) area.getY() + t->mat12;
    const auto x1 = t->mat00 * (float) area.getRight() + t->mat02, y1 = t->mat11 * (float) area.getBottom() + t->mat12;
    const auto left = std::round (x0), top = std::round (y0), right = std::round (x1), bottom = std::round (y1);
    const auto onWholePixels = [] (float v, float whole) { return std::abs (v - whole) < 1.0e-3f; };

    if (! (onWholePixels (x0, left) && onWholePixels (y0, top) && onWholePixels (x1, right) && onWholePixels (y1, bottom)))
    {
        painter (g);
        return;
    }

    const auto width = (int) right - (int) left, height = (int) bottom - (int) top;

    if (width <= 0 || height <= 0)
        return;

    // The same scale, and the offset within the first pixel, as the screen.
    const juce::AffineTransform placement (t->mat00, 0.0f, t->mat02 - left, 0.0f, t->mat11, t->mat12 - top);

    if (! image.isValid() || image.getWidth() != width || image.getHeight() != height || keptState != state
        || ! (keptPalette == Theme::skinPalette) || keptArea != area || ! (keptPlacement == placement))
    {
        image = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        {
            juce::Graphics cg (image);
            cg.addTransform (placement);
            painter (cg);
        }
        keptState = state;
        keptPalette = Theme::skinPalette;
        keptArea = area;
        keptPlacement = placement;
    }

    {
        juce::Graphics::ScopedSaveState saved (g);

        // Excluding keeps only the whole pixels inside each area out, so a pixel the child covers
        // only in part is still copied.
        for (const auto& r : hidden)
            g.excludeClipRegion (r);

        if (! g.isClipEmpty() && g.reduceClipRegion (opaque))
        {
            // Back to screen pixels, the image's corner on a whole one.
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            g.setColour (juce::Colours::black);
            ImageBlit::draw (g, image, juce::AffineTransform::translation (left, top).followedBy (t->inverted()));
        }
    }

    juce::Graphics::ScopedSaveState saved (g);

    for (const auto& r : opaque)
        g.excludeClipRegion (r);

    if (! g.isClipEmpty())
        painter (g);
}
