#pragma once

// What the widget tests share: synthetic mouse gestures delivered straight to a component (no
// display needed), a clock moved by hand, a repaint counter, posted calls run on demand, and
// painting a component into an image in either skin.
#include "platform/PopupMenus.h"
#include "platform/SystemMotion.h"
#include "ui/theme/ClickModifiers.h"
#include "ui/theme/Motion.h"
#include "ui/theme/Theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace juce::detail
{
// The framework's own step of its message loop: runs one posted call when there is one.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace WidgetTest
{
inline void runPostedCalls()
{
    while (juce::detail::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

// Modifier sets as the widgets read them (the macOS keys, whatever system runs the tests).
inline juce::ModifierKeys mods (int flags) { return juce::ModifierKeys (flags); }
inline constexpr int left = juce::ModifierKeys::leftButtonModifier;
inline constexpr int right = juce::ModifierKeys::rightButtonModifier;
inline constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
inline constexpr int alt = juce::ModifierKeys::altModifier;
inline constexpr int shift = juce::ModifierKeys::shiftModifier;
inline constexpr int cmd = ClickModifiers::cmdFlag;

// One press on a component, delivered as the framework would: the buttons held are in the
// modifiers of the press, its drags and its release; the release says whether the mouse moved.
class Mouse
{
public:
    explicit Mouse (juce::Component& c) : target (c) {}

    juce::MouseEvent event (juce::Point<float> at, int flags, int clicks = 1) const
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods (flags),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target,
                                 juce::Time(), downAt, juce::Time(), clicks, moved);
    }

    void down (juce::Point<float> at, int flags = left, int clicks = 1)
    {
        downAt = at;
        moved = false;
        target.mouseDown (event (at, flags, clicks));
    }

    void drag (juce::Point<float> at, int flags = left, int clicks = 1)
    {
        moved = moved || at != downAt;
        target.mouseDrag (event (at, flags, clicks));
    }

    void up (juce::Point<float> at, int flags = left, int clicks = 1) { target.mouseUp (event (at, flags, clicks)); }

    void click (juce::Point<float> at, int flags = left, int clicks = 1)
    {
        down (at, flags, clicks);
        up (at, flags, clicks);
    }

    // Two clicks, then the double-click the framework sends after the second release.
    void doubleClick (juce::Point<float> at, int flags = left)
    {
        click (at, flags, 1);
        click (at, flags, 2);
        target.mouseDoubleClick (event (at, flags, 2));
    }

    void enter (juce::Point<float> at = {}) { target.mouseEnter (event (at, 0)); }
    void exit (juce::Point<float> at = {}) { target.mouseExit (event (at, 0)); }

private:
    juce::Component& target;
    juce::Point<float> downAt;
    bool moved = false;
};

// Counts the repaints a component asks for while it lives; the component must be visible and not
// empty. The component paints nothing meanwhile (its cache stands in for it).
class RepaintCount
{
public:
    explicit RepaintCount (juce::Component& c) : component (c)
    {
        component.setCachedComponentImage (new Spy (count));
        count = 0; // installing the spy repaints once
    }
    ~RepaintCount() { component.setCachedComponentImage (nullptr); }

    int get() const noexcept { return count; }

private:
    struct Spy final : juce::CachedComponentImage
    {
        explicit Spy (int& n) : repaints (n) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return ++repaints > 0; }
        bool invalidate (const juce::Rectangle<int>&) override { return ++repaints > 0; }
        void releaseResources() override {}
        int& repaints;
    };

    juce::Component& component;
    int count = 0;
};

// A clock the test moves by hand, motion not reduced, menus caught instead of shown, and the
// active palette put back to Graphite afterwards.
class WidgetFixture : public ::testing::Test
{
protected:
    WidgetFixture()
    {
        Motion::setClockForTests ([this] { return now; });
        SystemMotion::forceForTests (false);
        PopupMenus::setPresenterForTests ([this] (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                                  PopupMenus::ResultCallback onResult)
                                          { menus.push_back ({ std::move (menu), options.getTargetComponent(), std::move (onResult) }); });
    }

    ~WidgetFixture() override
    {
        runPostedCalls();
        Motion::setClockForTests ({});
        SystemMotion::forceForTests (std::nullopt);
        PopupMenus::setPresenterForTests ({});
        Theme::skinPalette = Theme::paletteFor (Theme::Skin::Graphite);
        Theme::activeSkin = 0;
    }

    static void useSkin (Theme::Skin skin)
    {
        Theme::skinPalette = Theme::paletteFor (skin);
        Theme::activeSkin = static_cast<int> (skin);
    }

    struct ShownMenu
    {
        juce::PopupMenu menu;
        juce::Component* target = nullptr;
        PopupMenus::ResultCallback onResult;
    };

    double now = 10000.0;
    std::vector<ShownMenu> menus;
};

// The skins every paint check runs in.
inline const Theme::Skin bothSkins[] = { Theme::Skin::Graphite, Theme::Skin::Studio };

inline const char* skinName (Theme::Skin skin) { return skin == Theme::Skin::Studio ? "Studio" : "Graphite"; }

// The component and its children painted over an opaque ground.
inline juce::Image paintOf (juce::Component& c, juce::Colour ground)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (c.getWidth(), 1), juce::jmax (c.getHeight(), 1), true);
    image.clear (image.getBounds(), ground);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

// `top` at its alpha over an opaque `below`, in 8-bit channels.
inline juce::Colour over (juce::Colour below, juce::Colour top)
{
    const float a = top.getFloatAlpha();
    auto mix = [a] (juce::uint8 b, juce::uint8 t) { return static_cast<juce::uint8> (std::lround (t * a + b * (1.0f - a))); };
    return juce::Colour (mix (below.getRed(), top.getRed()), mix (below.getGreen(), top.getGreen()),
                         mix (below.getBlue(), top.getBlue()));
}

inline bool closeTo (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

// How far two colours lie apart: the sum of the red, green and blue differences.
inline int difference (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
           + std::abs (a.getBlue() - b.getBlue());
}

// Pixels of `image` inside `area` close to `colour`.
inline int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 2)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (closeTo (image.getPixelAt (x, y), colour, tolerance))
                ++n;

    return n;
}

// Pixels that differ from the ground colour.
inline int countInked (const juce::Image& image, juce::Rectangle<int> area, juce::Colour ground)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! closeTo (image.getPixelAt (x, y), ground, 3))
                ++n;

    return n;
}
} // namespace WidgetTest
