#include "ImageBlit.h"

#include <cmath>
#include <cstring>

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

// Where the image can be copied onto the screen by hand: full opacity, both images 32-bit ARGB,
// every part inside the screen's image. Returns the screen's image, or nothing.
juce::Image* copyTarget (juce::LowLevelGraphicsContext& context, const juce::Image& image, const juce::RectangleList<int>& parts)
{
    auto* state = const_cast<juce::RenderingHelpers::SoftwareRendererSavedState*> (RendererState::of (context));

    if (state == nullptr || ! state->fillType.isColour() || state->fillType.colour.getAlpha() != 0xff)
        return nullptr;

    auto& target = state->image;

    if (image.getFormat() != juce::Image::ARGB || target.getFormat() != juce::Image::ARGB || ! target.getBounds().contains (parts.getBounds()))
        return nullptr;

    return &target;
}

// The software renderer's blend of a premultiplied pixel over another, on the packed values: an
// opaque one replaces what lies under it. Written on plain integers so that a row of them is
// blended several pixels at a time.
inline juce::uint32 blendOver (juce::uint32 under, juce::uint32 over) noexcept
{
    const auto halves = [] (juce::uint32 x) noexcept { return (x >> 8) & 0x00ff00ffu; };
    const auto clamped = [&halves] (juce::uint32 x) noexcept { return (x | (0x01000100u - halves (x))) & 0x00ff00ffu; };

    auto rb = over & 0x00ff00ffu;
    auto ag = (over >> 8) & 0x00ff00ffu;
    const auto alpha = 0x100u - (ag >> 16);
    rb += halves ((under & 0x00ff00ffu) * alpha);
    ag += halves (((under >> 8) & 0x00ff00ffu) * alpha);
    return clamped (rb) | (clamped (ag) << 8);
}

// One part of the image onto whole screen pixels inside the clip: each pixel blends over the
// screen's as a blit with full coverage blends it, a row of opaque ones is simply copied. The
// renderer would first build and walk an edge table of the part, which costs more than the
// blending.
void copyPart (juce::Image& target, const juce::Image& image, juce::Rectangle<int> part, juce::Point<int> at)
{
    const auto onScreen = part + at;
    const juce::Image::BitmapData from (image, part.getX(), part.getY(), part.getWidth(), part.getHeight());
    juce::Image::BitmapData to (target, onScreen.getX(), onScreen.getY(), part.getWidth(), part.getHeight(), juce::Image::BitmapData::readWrite);
    const auto width = (size_t) part.getWidth();

    for (int y = 0; y < part.getHeight(); ++y)
    {
        const auto* source = reinterpret_cast<const juce::uint32*> (from.getLinePointer (y));
        auto* dest = reinterpret_cast<juce::uint32*> (to.getLinePointer (y));
        juce::uint32 all = 0xffffffffu;

        for (size_t x = 0; x < width; ++x)
            all &= source[x];

        if ((all >> 24) == 0xffu)
        {
            std::memcpy (dest, source, width * sizeof (juce::uint32));
            continue;
        }

        for (size_t x = 0; x < width; ++x)
            dest[x] = blendOver (dest[x], source[x]);
    }
}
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
            const auto rectangles = clipRectangles (g.getInternalContext());
            const bool exactClip = rectangles.has_value() && rectangles->getNumRectangles() <= 32;

            if (exactClip)
                parts = *rectangles;
            else
                parts.add ((g.getClipBounds().toFloat().transformedBy (*device)).getSmallestIntegerContainer().expanded (1));

            parts.clipTo (placed);

            if (parts.isEmpty())
                return;

            // Inside the clip's own rectangles every pixel is covered whole.
            if (auto* target = exactClip ? copyTarget (g.getInternalContext(), image, parts) : nullptr)
            {
                for (const auto& r : parts)
                    copyPart (*target, image, r - at, at);

                return;
            }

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
