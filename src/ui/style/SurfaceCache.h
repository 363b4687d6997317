#pragma once

#include "Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Keeps what a component paints that changes only with its size, the palette or a state its owner
// names (a fold, a layout, a caption) as an image in the screen's own pixels, and copies it on
// later paints instead of painting it again. The image lies on whole screen pixels with the scale
// and sub-pixel offset the painter would meet, so a fractional scale gives what painting directly
// gives; where the context cannot say where it draws (not the software renderer, or turned), it
// paints directly. Owned by the component; message thread.
class SurfaceCache final
{
public:
    SurfaceCache() = default;

    // Paints `painter`'s drawing of `area` into g, from the kept image while `state`, the palette,
    // the area and the placement on the screen stay the same. Only `opaque`, where the drawing
    // covers every pixel, comes from the image: elsewhere what lies beneath shows through, and the
    // blend over it rounds as it does only when painted there, so the painter paints it directly
    // (when a repaint reaches it at all).
    //
    // `hidden` is where something painted later covers every pixel (a child's opaque body): the
    // copy leaves it out, as nothing of it would show.
    void paint (juce::Graphics& g, juce::Rectangle<int> area, const juce::RectangleList<int>& opaque,
                const juce::String& state, const std::function<void (juce::Graphics&)>& painter,
                const juce::RectangleList<int>& hidden = {});

    // The body of a card of that size with rounded corners of that radius: all but the pixels by
    // the corners that its rounded edge may shade.
    static juce::RectangleList<int> roundedBody (juce::Rectangle<int> bounds, int cornerRadius);

    // Drops the image; the next paint draws afresh.
    void clear() { image = {}; }

    bool isKept() const noexcept { return image.isValid(); }

private:
    juce::Image image;
    juce::String keptState;
    Theme::Palette keptPalette;
    juce::Rectangle<int> keptArea;
    juce::AffineTransform keptPlacement; // scale and sub-pixel offset the image was drawn with

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SurfaceCache)
};
