#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

// Synthetic input and painting for the overlay panels' tests: no display, no message loop.
namespace PanelTestSupport
{
inline juce::MouseEvent pressAt (juce::Component& on, juce::Point<int> at)
{
    const auto now = juce::Time::getCurrentTime();
    const auto p = at.toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::leftButtonModifier,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &on, &on, now, p, now, 1, false);
}

// A button's click as its owner wired it (the framework delivers real clicks through the
// message loop, which these tests do not run).
inline void click (juce::Button& button)
{
    ASSERT_TRUE (button.onClick != nullptr);
    button.onClick();
}

inline juce::KeyPress escapeWith (juce::ModifierKeys mods)
{
    return juce::KeyPress (juce::KeyPress::escapeKey, mods, 0);
}

// The component and its children painted over an opaque ground.
inline juce::Image snapshot (juce::Component& component, juce::Colour ground)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());
    image.clear (image.getBounds(), ground);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

inline bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

inline int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int count = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += near (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
    return count;
}
} // namespace PanelTestSupport
