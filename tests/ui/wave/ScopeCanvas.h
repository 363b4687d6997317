#pragma once

#include "ui/theme/Theme.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// What the scope painters' tests share: a skin installed for one test, an image to paint into,
// and the colour a pixel should have when one colour is laid over another.
namespace ScopeCanvas
{
// Installs a palette for one test and puts Graphite back afterwards.
class ScopedPalette final
{
public:
    explicit ScopedPalette (const Theme::Palette& palette) { Theme::skinPalette = palette; }
    ~ScopedPalette() { Theme::skinPalette = Theme::paletteFor (Theme::Skin::Graphite); }

    ScopedPalette (const ScopedPalette&) = delete;
    ScopedPalette& operator= (const ScopedPalette&) = delete;
};

inline juce::Image image (int w, int h, juce::Colour ground = juce::Colours::transparentBlack)
{
    juce::Image result (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    result.clear (result.getBounds(), ground);
    return result;
}

inline void paint (juce::Image& target, const std::function<void (juce::Graphics&)>& painter)
{
    juce::Graphics g (target);
    painter (g);
}

// src laid over an opaque dst.
inline juce::Colour over (juce::Colour dst, juce::Colour src) { return dst.overlaidWith (src); }

inline juce::Colour lerp (juce::Colour a, juce::Colour b, float t) { return a.interpolatedWith (b, t); }

// Each channel within tolerance: the renderer's blending rounds differently from the rules.
inline ::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    const auto close = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
    if (close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed())
        && close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "got " << actual.toDisplayString (true) << ", expected "
                                         << expected.toDisplayString (true);
}

struct SkinCase
{
    const char* name;
    Theme::Skin skin;
};

inline const SkinCase bothSkins[] = { { "Graphite", Theme::Skin::Graphite }, { "Studio", Theme::Skin::Studio } };

inline std::string skinName (const ::testing::TestParamInfo<SkinCase>& info) { return info.param.name; }
} // namespace ScopeCanvas
