#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Fills ribbons of thousands of round, tapering pieces fast enough to redraw every frame: the
// union of a disc of diameter width + extra at every point and the band tangent to each pair of
// neighbouring discs, for several extras at once. A path of that many discs costs the framework's
// rasteriser far more than the pixels it covers, since every disc's edges crowd the scan lines it
// crosses; here each pixel takes its distance to the nearest piece once, every layer's coverage
// follows from that one distance, and the result is blended through one image. Edges are
// anti-aliased over a pixel, as a filled path's are. Called by the speed ink painters; message
// thread, from paint.
namespace RibbonRaster
{
struct Layer
{
    float extra = 0.0f; // px added to every width, at least 0
    juce::Colour colour;

    bool operator== (const Layer&) const = default;
};

// Paints the layers in order, as filling each layer's outline in its colour would. `widths` holds
// the diameter in px at each of `points` (component coordinates); a single point paints a disc.
// Points or widths that are not finite leave their pieces out.
void paint (juce::Graphics& g, const std::vector<juce::Point<float>>& points, const std::vector<float>& widths,
            const std::vector<Layer>& layers);
} // namespace RibbonRaster
