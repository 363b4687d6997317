#include "ImageBlit.h"

#include <cmath>

namespace
{
// The software renderer keeps its state (transform and clip) to itself; a class derived from it
// may name the member, and the pointer to it reads the state of any such renderer.
struct RendererState final : juce::LowLevelGraphicsSoftwareRenderer
{
    static const juce::RenderingHelpers::SoftwareRendererSavedState* of (juce::LowLevelGraphicsContext& context)
    {
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context);

        if (renderer == nullptr)
            return nullptr;

        constexpr auto stackMember = &RendererState::stack;
        return ((*renderer).*stackMember).operator->();
    }
};

// The clip's rectangles on the screen, while the clip is made of rectangles.
std::optional<juce::RectangleList<int>> clipRectangles (juce::LowLevelGraphicsContext& context)
{
    using Rectangles = juce::RenderingHelpers::ClipRegions::RectangleListRegion<juce::RenderingHelpers::SoftwareRendererSavedState>;

    if (const auto* state = RendererState::of (context))
        if (const auto* rectangles = dynamic_cast<const Rectangles*> (state->clip.get()))
            return rectangles->clip;

    return std::nullopt;
}

bool onWholePixel (float v) { return std::abs (v - std::round (v)) < 1.0e-3f; }
} // namespace

std::optional<juce::AffineTransform> ImageBlit::deviceTransform (juce::LowLevelGraphicsContext& context)
{
    if (const auto* state = RendererState::of (context))
        return state->transform.getTransform();

    return std::nullopt;
}

void ImageBlit::draw (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& transform)
{
    if (! image.isValid())
        return;

    const auto device = deviceTransform (g.getInternalContext());

    if (device.has_value())
    {
        const auto t = transform.followedBy (*device);

        // An image that lands unscaled on whole pixels is copied pixel for pixel: any part of
        // it, placed where it lies in the whole, gives the same pixels.
        if (std::abs (t.mat00 - 1.0f) < 1.0e-4f && std::abs (t.mat11 - 1.0f) < 1.0e-4f && juce::exactlyEqual (t.mat01, 0.0f)
            && juce::exactlyEqual (t.mat10, 0.0f) && onWholePixel (t.mat02) && onWholePixel (t.mat12))
        {
            const juce::Point<int> at (juce::roundToInt (t.mat02), juce::roundToInt (t.mat12));
            const auto placed = image.getBounds() + at;
            juce::RectangleList<int> parts;

            // The clip's own rectangles where it is made of a few, else its bounds.
            if (const auto rectangles = clipRectangles (g.getInternalContext()); rectangles.has_value() && rectangles->getNumRectangles() <= 32)
                parts = *rectangles;
            else
                parts.add ((g.getClipBounds().toFloat().transformedBy (*device)).getSmallestIntegerContainer().expanded (1));

            parts.clipTo (placed);

            if (parts.isEmpty())
                return;

            if (! parts.containsRectangle (placed))
            {
                for (const auto& r : parts)
                {
                    const auto part = r - at;
                    g.drawImageTransformed (image.getClippedImage (part),
                                            juce::AffineTransform::translation ((float) part.getX(), (float) part.getY()).followedBy (transform));
                }
                return;
            }
        }
    }

    g.drawImageTransformed (image, transform);
}
