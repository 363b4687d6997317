#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the editor draws its canvas in a window of a given size. While the window keeps the
// canvas's aspect ratio, to within the pixel its height was rounded to, the canvas is scaled to the
// window's width. A window given another shape from outside (a window manager, a tiling desktop,
// a host) gets the largest scale at which the whole canvas fits, centred, as HostViewFit sizes
// the editor into a host view. Message thread.
namespace CanvasFit
{
struct Placement
{
    float scale = 1.0f;
    // Top left of the scaled canvas in the window, in window pixels.
    juce::Point<float> offset;

    bool operator== (const Placement&) const = default;
};

// Without a positive window width or canvas size there is nothing to place: scale 1 at the origin.
Placement place (juce::Point<int> window, juce::Point<int> canvas);

// The transform that draws the canvas as placed.
juce::AffineTransform transformFor (const Placement& placement);
} // namespace CanvasFit
