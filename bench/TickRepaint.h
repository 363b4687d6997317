#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One timer tick of a canvas as a window shows it: what the tick asked to repaint, caught where
// the framework hands it on towards the screen, then painted clipped to those areas' display
// pixels. Counts the share of the canvas repainted.
class TickRepaint final : public juce::CachedComponentImage
{
public:
    // The canvas owns the returned object; the canvas is made visible so that it asks at all.
    static TickRepaint& attachTo (juce::Component& canvas)
    {
        canvas.setVisible (true);
        auto* tick = new TickRepaint (canvas);
        canvas.setCachedComponentImage (tick);
        return *tick;
    }

    // Paints what was asked for since the last call into frame (the canvas at `scale`).
    void paintAsked (juce::Image& frame, float scale)
    {
        juce::RectangleList<int> pixels;
        for (const auto& r : asked)
            pixels.add ((r.toFloat() * scale).getSmallestIntegerContainer().getIntersection (frame.getBounds()));
        asked.clear();
        if (pixels.isEmpty())
            return;

        rectangles += pixels.getNumRectangles();
        ++frames;

        for (const auto& r : pixels)
            paintedPixels += static_cast<double> (r.getWidth()) * static_cast<double> (r.getHeight());
        juce::Graphics g (frame);
        g.reduceClipRegion (pixels);
        g.addTransform (juce::AffineTransform::scale (scale));
        owner.paintEntireComponent (g, true);
    }

    double paintedPixels = 0.0;
    int rectangles = 0, frames = 0; // the areas painted, as the window's region holds them

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        asked.add (owner.getLocalBounds());
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        asked.add (area);
        return false;
    }
    void releaseResources() override {}

private:
    explicit TickRepaint (juce::Component& canvas) : owner (canvas) {}

    juce::Component& owner;
    juce::RectangleList<int> asked;
};
