#include "ui/style/ImageBlit.h"

#include <gtest/gtest.h>

namespace
{
// An image of every kind of pixel: opaque, translucent and clear, in no order.
juce::Image speckled (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Random random (7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()).withAlpha ((juce::uint8) (random.nextInt (4) * 85)));
    return image;
}

struct Placement
{
    const char* name;
    float contextScale;      // of the screen the image is drawn on
    juce::AffineTransform transform; // of the image in user space
};

struct Clip
{
    const char* name;
    juce::RectangleList<int> rectangles; // in user space
};

// What the renderer shows of an image blitted in part under a clip of rectangles is what it shows
// of the whole image under that clip, pixel for pixel, at any opacity, over an opaque screen or
// one of translucent and clear pixels, straight or inside a transparency layer: where the image
// lands unscaled on whole pixels, and where it does not (then it is drawn as a whole).
TEST (ImageBlit, AnImageBlittedWhereTheClipReachesShowsWhatTheWholeImageShows)
{
    const auto source = speckled (90, 60);
    const auto doubled = speckled (180, 120);

    juce::RectangleList<int> pieces;
    for (const auto& r : { juce::Rectangle<int> (3, 2, 10, 9), juce::Rectangle<int> (40, 5, 1, 40), juce::Rectangle<int> (60, 50, 30, 30),
                           juce::Rectangle<int> (20, 30, 12, 3) })
        pieces.addWithoutMerging (r);

    const Clip clips[] {
        { "everything", juce::RectangleList<int> (juce::Rectangle<int> (0, 0, 200, 150)) },
        { "one small rectangle", juce::RectangleList<int> (juce::Rectangle<int> (31, 17, 9, 6)) },
        { "scattered pieces, some beyond the image", pieces },
        { "beside the image", juce::RectangleList<int> (juce::Rectangle<int> (150, 100, 20, 20)) },
    };
    const Placement placements[] {
        { "at the origin", 1.0f, {} },
        { "moved by whole pixels", 1.0f, juce::AffineTransform::translation (13.0f, 7.0f) },
        { "a layer kept at twice the size on a doubled screen", 2.0f, juce::AffineTransform::scale (0.5f) },
        { "moved by part of a pixel", 1.0f, juce::AffineTransform::translation (4.5f, 2.25f) },
        { "scaled", 1.25f, {} },
    };

    const auto translucentScreen = speckled (260, 200);

    for (const auto& placement : placements)
        for (const auto& clip : clips)
            for (const auto opacity : { 1.0f, 0.6f })
                for (const bool speckledScreen : { false, true })
                    for (const bool inLayer : { false, true })
            {
                SCOPED_TRACE (juce::String (placement.name) + ", " + clip.name + ", opacity " + juce::String (opacity)
                              + (speckledScreen ? ", over translucent pixels" : "") + (inLayer ? ", in a layer" : ""));
                const auto& image = juce::exactlyEqual (placement.contextScale, 2.0f) ? doubled : source;

                const auto paint = [&] (bool inPart)
                {
                    auto screen = speckledScreen ? translucentScreen.createCopy() : juce::Image (juce::Image::ARGB, 260, 200, true, juce::SoftwareImageType());
                    if (! speckledScreen)
                        screen.clear (screen.getBounds(), juce::Colour (0xff203040));
                    juce::Graphics g (screen);
                    g.addTransform (juce::AffineTransform::scale (placement.contextScale));
                    g.reduceClipRegion (clip.rectangles);
                    if (inLayer)
                        g.beginTransparencyLayer (0.8f);
                    g.setOpacity (opacity);
                    if (inPart)
                        ImageBlit::draw (g, image, placement.transform);
                    else
                        g.drawImageTransformed (image, placement.transform);
                    if (inLayer)
                        g.endTransparencyLayer();
                    return screen;
                };

                const auto whole = paint (false), part = paint (true);
                const juce::Image::BitmapData a (whole, juce::Image::BitmapData::readOnly), b (part, juce::Image::BitmapData::readOnly);
                int differing = 0;
                for (int y = 0; y < whole.getHeight(); ++y)
                    for (int x = 0; x < whole.getWidth(); ++x)
                        differing += a.getPixelColour (x, y) != b.getPixelColour (x, y) ? 1 : 0;
                EXPECT_EQ (differing, 0);
            }
}

TEST (ImageBlit, TheSoftwareRendererSaysWhereItDraws)
{
    juce::Image screen (juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType());
    juce::Graphics g (screen);
    g.addTransform (juce::AffineTransform::scale (1.5f).translated (3.0f, 4.0f));
    const auto t = ImageBlit::deviceTransform (g.getInternalContext());
    ASSERT_TRUE (t.has_value());
    EXPECT_FLOAT_EQ (t->mat00, 1.5f);
    EXPECT_FLOAT_EQ (t->mat02, 3.0f);
    EXPECT_FLOAT_EQ (t->mat12, 4.0f);
}
} // namespace
