#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Drawing a kept image back onto the screen. The software renderer builds its coverage for the
// whole of an image it blits, whatever the clip: a large kept image blitted under a small repaint
// costs as much as a full one. Message thread.
namespace ImageBlit
{
// Where the context draws user space on its pixels: the software renderer's whole transform,
// or nothing for any other renderer.
std::optional<juce::AffineTransform> deviceTransform (juce::LowLevelGraphicsContext& context);

// As g.drawImageTransformed (image, transform), with the current fill's opacity. Where the image
// lands on whole screen pixels unscaled, only the part the clip reaches is handed on; those
// pixels come out exactly as a blit of the whole image gives them.
void draw (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& transform);
} // namespace ImageBlit
