#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <functional>

// A transparent software image to paint one glyph into, with the pixel questions the glyph tests
// ask: how much ink is near a point, in what colour, and where the ink lies.
class GlyphCanvas
{
public:
    GlyphCanvas (int width, int height)
        : image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType())
    {
    }

    void paint (const std::function<void (juce::Graphics&)>& painter)
    {
        juce::Graphics g (image);
        painter (g);
    }

    int alphaAt (int x, int y) const { return image.getPixelAt (x, y).getAlpha(); }

    // The most opaque pixel whose centre lies within reach px (on each axis) of p, or transparent
    // black when p is off the image.
    juce::Colour strongestNear (juce::Point<float> p, float reach = 1.0f) const
    {
        juce::Colour best = juce::Colours::transparentBlack;
        const auto x0 = static_cast<int> (std::ceil (p.x - reach - 0.5f));
        const auto x1 = static_cast<int> (std::floor (p.x + reach - 0.5f));
        const auto y0 = static_cast<int> (std::ceil (p.y - reach - 0.5f));
        const auto y1 = static_cast<int> (std::floor (p.y + reach - 0.5f));
        for (int y = std::max (y0, 0); y <= std::min (y1, image.getHeight() - 1); ++y)
            for (int x = std::max (x0, 0); x <= std::min (x1, image.getWidth() - 1); ++x)
                if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                    best = image.getPixelAt (x, y);
        return best;
    }

    int alphaNear (juce::Point<float> p, float reach = 1.0f) const { return strongestNear (p, reach).getAlpha(); }

    // The smallest rectangle holding every pixel with any ink; empty when there is none.
    juce::Rectangle<int> inkBounds() const
    {
        int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (alphaAt (x, y) > 0)
                {
                    left = std::min (left, x);
                    top = std::min (top, y);
                    right = std::max (right, x);
                    bottom = std::max (bottom, y);
                }
        return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
    }

    int inkedPixels (juce::Rectangle<int> area) const
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += alphaAt (x, y) > 0 ? 1 : 0;
        return count;
    }

    int inkedPixels() const { return inkedPixels (image.getBounds()); }

    long totalAlpha() const
    {
        long sum = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                sum += alphaAt (x, y);
        return sum;
    }

    int inkedPixelsOutside (juce::Rectangle<int> area) const { return inkedPixels() - inkedPixels (area.getIntersection (image.getBounds())); }

    bool isEmpty() const { return inkedPixels() == 0; }

    bool samePixels (const GlyphCanvas& other) const
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != other.image.getPixelAt (x, y))
                    return false;
        return true;
    }

    juce::Image image;
};

// A colour the glyph tests paint in: opaque, and far from black so that ink is plain to see.
inline const juce::Colour glyphInk { 0xFF3FA0E0 };

// True when a pixel shows the ink's colour: the same hue to within rounding of its coverage.
// The default minimum is what a 1.2 px line centred on a pixel edge leaves on either side (0.6).
inline bool showsInk (juce::Colour pixel, juce::Colour ink = glyphInk, int minimumAlpha = 140)
{
    auto near = [] (int a, int b)
    { return std::abs (a - b) <= 4; };
    return pixel.getAlpha() >= minimumAlpha && near (pixel.getRed(), ink.getRed()) && near (pixel.getGreen(), ink.getGreen())
           && near (pixel.getBlue(), ink.getBlue());
}

// Grid point (a, b) of the 16-unit icon grid of an area: 16 units span 72 % of the smaller side,
// centred.
inline juce::Point<float> iconGridPoint (juce::Rectangle<float> area, float a, float b)
{
    const auto u = 0.72f * std::min (area.getWidth(), area.getHeight()) / 16.0f;
    return { area.getCentreX() + (a - 8.0f) * u, area.getCentreY() + (b - 8.0f) * u };
}
