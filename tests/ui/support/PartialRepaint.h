#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace UiTest
{
// What a component asks to repaint, caught where the framework hands it on towards the screen.
// attachTo gives the component one (the component owns it); take() returns the areas asked for
// since the last take, in the component's coordinates (its whole bounds after a plain repaint()).
class RepaintLog final : public juce::CachedComponentImage
{
public:
    static RepaintLog& attachTo (juce::Component& c)
    {
        auto* log = new RepaintLog (c);
        c.setCachedComponentImage (log);
        return *log;
    }

    juce::RectangleList<int> take() { return std::exchange (requested, {}); }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        requested.add (owner.getLocalBounds());
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        requested.add (area.getIntersection (owner.getLocalBounds()));
        return false;
    }
    void releaseResources() override {}

private:
    explicit RepaintLog (juce::Component& c) : owner (c) {}

    juce::Component& owner;
    juce::RectangleList<int> requested;
};

// A component's picture kept up to date from the areas it asked to repaint, at a display scale,
// over `ground` (what the parent paints below a component that is not opaque). Each area covers
// the whole display pixels it touches. A window paints the areas clipped (Clipped); the
// framework's software renderer then shades anti-aliased edges that cross the clip's rows or
// last column up to 1/256 differently, so Copied paints the component whole and takes only the
// areas, which shows exactly whether the areas covered everything that changed.
class PersistentPicture final
{
public:
    enum class Mode
    {
        clipped,
        copied
    };

    PersistentPicture (juce::Component& c, float displayScale, juce::Colour groundColour, Mode howToRepaint)
        : component (c)
        , scale (displayScale)
        , ground (groundColour)
        , mode (howToRepaint)
        , picture (juce::Image::ARGB, juce::jmax (juce::roundToInt (static_cast<float> (c.getWidth()) * displayScale), 1),
                   juce::jmax (juce::roundToInt (static_cast<float> (c.getHeight()) * displayScale), 1), true,
                   juce::SoftwareImageType())
    {
        repaint (c.getLocalBounds());
    }

    void repaint (const juce::RectangleList<int>& areas)
    {
        juce::RectangleList<int> pixels;
        for (const auto& r : areas)
            pixels.add ((r.toFloat() * scale).getSmallestIntegerContainer().getIntersection (picture.getBounds()));
        if (pixels.isEmpty())
            return;

        if (mode == Mode::copied)
        {
            const auto whole = paintedWhole();
            juce::Graphics g (picture);
            for (const auto& r : pixels)
            {
                picture.clear (r, juce::Colours::transparentBlack);
                g.drawImage (whole, r.getX(), r.getY(), r.getWidth(), r.getHeight(), r.getX(), r.getY(), r.getWidth(), r.getHeight());
            }
            return;
        }

        juce::Graphics g (picture);
        g.reduceClipRegion (pixels);
        for (const auto& r : pixels)
            picture.clear (r, ground);
        g.addTransform (juce::AffineTransform::scale (scale));
        component.paintEntireComponent (g, true);
    }

    const juce::Image& image() const noexcept { return picture; }

private:
    juce::Image paintedWhole() const
    {
        juce::Image whole (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true, juce::SoftwareImageType());
        whole.clear (whole.getBounds(), ground);
        juce::Graphics g (whole);
        g.addTransform (juce::AffineTransform::scale (scale));
        component.paintEntireComponent (g, true);
        return whole;
    }

    juce::Component& component;
    float scale;
    juce::Colour ground;
    Mode mode;
    juce::Image picture;
};

// Every channel of every pixel of a within `tolerance` of b's; else the first that differs, where
// the differing ones lie and how many there are.
inline ::testing::AssertionResult samePixels (const juce::Image& a, const juce::Image& b, int tolerance = 0)
{
    if (a.getBounds() != b.getBounds())
        return ::testing::AssertionFailure() << "sizes differ";

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    int differing = 0;
    juce::Point<int> first;
    juce::Rectangle<int> box;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (const auto pa = da.getPixelColour (x, y), pb = db.getPixelColour (x, y);
                std::abs (pa.getAlpha() - pb.getAlpha()) > tolerance || std::abs (pa.getRed() - pb.getRed()) > tolerance
                || std::abs (pa.getGreen() - pb.getGreen()) > tolerance || std::abs (pa.getBlue() - pb.getBlue()) > tolerance)
            {
                box = differing == 0 ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });
                if (differing++ == 0)
                    first = { x, y };
            }

    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ within " << box.toString() << ", the first at (" << first.x << ", " << first.y
                                         << "): " << da.getPixelColour (first.x, first.y).toDisplayString (true) << " vs "
                                         << db.getPixelColour (first.x, first.y).toDisplayString (true);
}
} // namespace UiTest
