#pragma once

// Shared by the look-and-feel's tests: a palette installed for one test, a clock the test moves,
// a look-and-feel whose pointer and focus the test decides, and pixel helpers.
#include "ui/theme/Motion.h"
#include "ui/theme/PellixLookAndFeel.h"
#include "ui/theme/SkinSwitch.h"
#include "ui/theme/Theme.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace LookAndFeelTest
{
// Installs a palette for one test and puts the start-up state back afterwards.
class ScopedPalette final
{
public:
    explicit ScopedPalette (const Theme::Palette& palette)
    {
        Theme::skinPalette = palette;
        Theme::activeSkin = palette.skin == 1 ? 1 : 0;
    }

    ~ScopedPalette() { SkinSwitch::resetForTests(); }

    ScopedPalette (const ScopedPalette&) = delete;
    ScopedPalette& operator= (const ScopedPalette&) = delete;
};

// Replaces the animation clock for one test.
class ScopedClock final
{
public:
    ScopedClock() { Motion::setClockForTests ([this] { return now; }); }
    ~ScopedClock() { Motion::setClockForTests ({}); }

    ScopedClock (const ScopedClock&) = delete;
    ScopedClock& operator= (const ScopedClock&) = delete;

    double now = 1000.0;
};

// A look-and-feel whose pointer and keyboard focus the test sets, as no mouse exists here.
class PointerLookAndFeel final : public PellixLookAndFeel
{
public:
    bool over = false;
    bool down = false;
    bool focused = false;

protected:
    bool isPointerOver (const juce::Component&, bool) const override { return over; }
    bool isPointerOverOrDragging (const juce::Component&) const override { return over || down; }
    bool isPointerButtonDown (const juce::Component&) const override { return down; }
    bool hasFocusWithin (const juce::Component&) const override { return focused; }
};

inline juce::Image paintInto (int w, int h, juce::Colour ground, const std::function<void (juce::Graphics&)>& painter)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), ground);
    juce::Graphics g (image);
    painter (g);
    return image;
}

// top at its alpha over an opaque below, in 8-bit channels.
inline juce::Colour over (juce::Colour below, juce::Colour top)
{
    const float a = top.getFloatAlpha();
    auto mix = [a] (juce::uint8 b, juce::uint8 t) { return static_cast<juce::uint8> (std::lround (t * a + b * (1.0f - a))); };
    return juce::Colour (mix (below.getRed(), top.getRed()), mix (below.getGreen(), top.getGreen()),
                         mix (below.getBlue(), top.getBlue()));
}

// a moved towards b by proportion e, channel by channel.
inline juce::Colour mixed (juce::Colour a, juce::Colour b, float e)
{
    auto mix = [e] (juce::uint8 x, juce::uint8 y) { return static_cast<juce::uint8> (std::lround (x + (y - x) * e)); };
    return juce::Colour (mix (a.getRed(), b.getRed()), mix (a.getGreen(), b.getGreen()),
                         mix (a.getBlue(), b.getBlue()), mix (a.getAlpha(), b.getAlpha()));
}

inline ::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance = 1)
{
    const bool ok = std::abs (actual.getRed() - expected.getRed()) <= tolerance
                 && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
                 && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance
                 && std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance;

    if (ok)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual.toString() << " is not " << expected.toString() << " (+-" << tolerance << ")";
}

inline int difference (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

// The pixel of area that differs most from ground: the core of a stroke or a glyph.
inline juce::Colour strongestInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour ground)
{
    juce::Colour best = ground;
    int bestDiff = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const int d = difference (c, ground);

            if (d > bestDiff)
            {
                bestDiff = d;
                best = c;
            }
        }
    }

    return best;
}

// Whether any pixel of area differs from ground.
inline bool hasInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour ground)
{
    return difference (strongestInk (image, area.getIntersection (image.getBounds()), ground), ground) > 0;
}

// How much a painting differs from ground over area, summed.
inline long inkAmount (const juce::Image& image, juce::Rectangle<int> area, juce::Colour ground)
{
    long total = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            total += difference (image.getPixelAt (x, y), ground);

    return total;
}

// Graphite with colours of distinct hues where a test must tell inks apart.
inline Theme::Palette huedPalette (Theme::Skin skin)
{
    auto p = Theme::paletteFor (skin);
    p.text = juce::Colour (0xFF00FF00);
    p.textDim = juce::Colour (0xFF0000FF);
    p.neutral = juce::Colour (0xFFFF00FF);
    return p;
}
} // namespace LookAndFeelTest
