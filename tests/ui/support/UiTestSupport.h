#pragma once

// The one pixel-test support of the editor's tests: skins and clocks installed for one test,
// painting into images, one set of colour helpers (blending, closeness, ink), positions on the
// icon grid, a canvas for glyphs, and synthetic input delivered straight to components (no
// display, no message loop), message boxes caught and a desktop window without a display.
// Everything is in namespace UiTest; a test says
// `using namespace UiTest;` once.
#include "platform/MessageBoxes.h"
#include "platform/PopupMenus.h"
#include "platform/SystemMotion.h"
#include "ui/laf/PellixLookAndFeel.h"
#include "ui/style/Motion.h"
#include "ui/style/SkinSwitch.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ClickModifiers.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace juce::detail
{
// The framework's own step of its message loop: runs one posted call when there is one.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace UiTest
{
//==============================================================================
// Skins and clocks

// Installs a palette for one test and puts the start-up skin (Graphite) back afterwards.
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

// The skins every paint check runs in.
inline const Theme::Skin bothSkins[] = { Theme::Skin::Graphite, Theme::Skin::Studio };

inline const char* skinName (Theme::Skin skin) { return skin == Theme::Skin::Studio ? "Studio" : "Graphite"; }

// The same, as parameters of a TEST_P: ::testing::ValuesIn (skinCases), skinCaseName.
struct SkinCase
{
    const char* name;
    Theme::Skin skin;
};

inline const SkinCase skinCases[] = { { "Graphite", Theme::Skin::Graphite }, { "Studio", Theme::Skin::Studio } };

inline std::string skinCaseName (const ::testing::TestParamInfo<SkinCase>& info) { return info.param.name; }

// Graphite with colours of distinct hues where a test must tell inks apart.
inline Theme::Palette huedPalette (Theme::Skin skin)
{
    auto p = Theme::paletteFor (skin);
    p.text = juce::Colour (0xFF00FF00);
    p.textDim = juce::Colour (0xFF0000FF);
    p.neutral = juce::Colour (0xFFFF00FF);
    return p;
}

//==============================================================================
// Painting

// A software image cleared to ground.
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

// An image of w x h over an opaque ground, painted by painter.
inline juce::Image paintInto (int w, int h, juce::Colour ground, const std::function<void (juce::Graphics&)>& painter)
{
    auto result = image (w, h, ground);
    paint (result, painter);
    return result;
}

// The component and its children painted over an opaque ground.
inline juce::Image paintOf (juce::Component& c, juce::Colour ground)
{
    auto result = image (juce::jmax (c.getWidth(), 1), juce::jmax (c.getHeight(), 1), ground);
    juce::Graphics g (result);
    c.paintEntireComponent (g, true);
    return result;
}

// The component and its children painted offscreen at a display scale (1 or 2): an ARGB image of
// its size times the scale, as a screen of that density would show it.
inline juce::Image paintAtScale (juce::Component& c, float scale, juce::Colour ground = juce::Colours::transparentBlack)
{
    auto result = image (juce::jmax (juce::roundToInt (static_cast<float> (c.getWidth()) * scale), 1),
                         juce::jmax (juce::roundToInt (static_cast<float> (c.getHeight()) * scale), 1), ground);
    juce::Graphics g (result);
    g.addTransform (juce::AffineTransform::scale (scale));
    c.paintEntireComponent (g, true);
    return result;
}

//==============================================================================
// Colours

// `top` at its alpha over an opaque `below`, as the framework composites it.
inline juce::Colour over (juce::Colour below, juce::Colour top) { return below.overlaidWith (top); }

// a moved towards b by proportion e, as the renderer's gradients and the framework's own
// interpolation round it.
inline juce::Colour mixed (juce::Colour a, juce::Colour b, float e) { return a.interpolatedWith (b, e); }

// Each channel, alpha included, within tolerance. The renderer's blending rounds differently
// from the rules, most where several layers meet: blended expectations allow 2 or 3.
inline ::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance = 1)
{
    const bool ok = std::abs (actual.getRed() - expected.getRed()) <= tolerance
                 && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
                 && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance
                 && std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance;

    if (ok)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << expected.toDisplayString (true)
                                         << " (+-" << tolerance << ")";
}

// How far two colours lie apart: the sum of the red, green and blue differences.
inline int difference (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

// Pixels of `image` inside `area` within tolerance of `colour`.
inline int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 2)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (near (image.getPixelAt (x, y), colour, tolerance))
                ++n;

    return n;
}

// Pixels that differ from the ground colour by more than rounding.
inline int countInked (const juce::Image& image, juce::Rectangle<int> area, juce::Colour ground)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! near (image.getPixelAt (x, y), ground, 3))
                ++n;

    return n;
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

// How far each pixel of b lies from the same pixel of a (channel differences summed), for two
// shots of one size.
inline int pixelChange (const juce::Image& a, const juce::Image& b, int x, int y)
{
    return difference (a.getPixelAt (x, y), b.getPixelAt (x, y));
}

// Separate marks in an area: groups of pixels, touching sideways or diagonally, for which `marked`
// holds. Dots, beads and line crossings are counted this way; groups under `minimumPixels` (stray
// anti-aliased pixels at a mark's rim) are not counted when asked.
inline int countBlobs (juce::Rectangle<int> area, const std::function<bool (int, int)>& marked, int minimumPixels = 1)
{
    std::vector<bool> seen (static_cast<size_t> (area.getWidth() * area.getHeight()), false);
    const auto index = [&area] (int x, int y) { return static_cast<size_t> ((y - area.getY()) * area.getWidth() + x - area.getX()); };
    int blobs = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            if (seen[index (x, y)] || ! marked (x, y))
                continue;

            int pixels = 0;
            std::vector<juce::Point<int>> open { { x, y } };
            seen[index (x, y)] = true;
            while (! open.empty())
            {
                const auto p = open.back();
                open.pop_back();
                ++pixels;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        const juce::Point<int> q { p.x + dx, p.y + dy };
                        if (! area.contains (q) || seen[index (q.x, q.y)] || ! marked (q.x, q.y))
                            continue;
                        seen[index (q.x, q.y)] = true;
                        open.push_back (q);
                    }
            }
            if (pixels >= minimumPixels)
                ++blobs;
        }
    return blobs;
}

//==============================================================================
// Glyphs and positions

// A transparent software image to paint one glyph into, with the pixel questions the glyph tests
// ask: how much ink is near a point, in what colour, and where the ink lies.
class GlyphCanvas
{
public:
    GlyphCanvas (int width, int height)
        : image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType())
    {
    }

    void paint (const std::function<void (juce::Graphics&)>& painter)
    {
        juce::Graphics g (image);
        painter (g);
    }

    int alphaAt (int x, int y) const { return image.getPixelAt (x, y).getAlpha(); }

    // The most opaque pixel whose centre lies within reach px (on each axis) of p, or transparent
    // black when p is off the image.
    juce::Colour strongestNear (juce::Point<float> p, float reach = 1.0f) const
    {
        juce::Colour best = juce::Colours::transparentBlack;
        const auto x0 = static_cast<int> (std::ceil (p.x - reach - 0.5f));
        const auto x1 = static_cast<int> (std::floor (p.x + reach - 0.5f));
        const auto y0 = static_cast<int> (std::ceil (p.y - reach - 0.5f));
        const auto y1 = static_cast<int> (std::floor (p.y + reach - 0.5f));
        for (int y = std::max (y0, 0); y <= std::min (y1, image.getHeight() - 1); ++y)
            for (int x = std::max (x0, 0); x <= std::min (x1, image.getWidth() - 1); ++x)
                if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                    best = image.getPixelAt (x, y);
        return best;
    }

    int alphaNear (juce::Point<float> p, float reach = 1.0f) const { return strongestNear (p, reach).getAlpha(); }

    // The smallest rectangle holding every pixel with any ink; empty when there is none.
    juce::Rectangle<int> inkBounds() const
    {
        int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (alphaAt (x, y) > 0)
                {
                    left = std::min (left, x);
                    top = std::min (top, y);
                    right = std::max (right, x);
                    bottom = std::max (bottom, y);
                }
        return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
    }

    int inkedPixels (juce::Rectangle<int> area) const
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += alphaAt (x, y) > 0 ? 1 : 0;
        return count;
    }

    int inkedPixels() const { return inkedPixels (image.getBounds()); }

    long totalAlpha() const
    {
        long sum = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                sum += alphaAt (x, y);
        return sum;
    }

    int inkedPixelsOutside (juce::Rectangle<int> area) const { return inkedPixels() - inkedPixels (area.getIntersection (image.getBounds())); }

    bool isEmpty() const { return inkedPixels() == 0; }

    bool samePixels (const GlyphCanvas& other) const
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != other.image.getPixelAt (x, y))
                    return false;
        return true;
    }

    juce::Image image;
};

// A colour the glyph tests paint in: opaque, and far from black so that ink is plain to see.
inline const juce::Colour glyphInk { 0xFF3FA0E0 };

// True when a pixel shows the ink's colour: the same hue to within rounding of its coverage.
// The default minimum is what a 1.2 px line centred on a pixel edge leaves on either side (0.6).
inline bool showsInk (juce::Colour pixel, juce::Colour ink = glyphInk, int minimumAlpha = 140)
{
    auto near = [] (int a, int b)
    { return std::abs (a - b) <= 4; };
    return pixel.getAlpha() >= minimumAlpha && near (pixel.getRed(), ink.getRed()) && near (pixel.getGreen(), ink.getGreen())
           && near (pixel.getBlue(), ink.getBlue());
}

// Grid point (a, b) of the 16-unit icon grid of an area: 16 units span 72 % of the smaller side,
// centred.
inline juce::Point<float> iconGridPoint (juce::Rectangle<float> area, float a, float b)
{
    const auto u = 0.72f * std::min (area.getWidth(), area.getHeight()) / 16.0f;
    return { area.getCentreX() + (a - 8.0f) * u, area.getCentreY() + (b - 8.0f) * u };
}

//==============================================================================
// Input

inline void runPostedCalls()
{
    while (juce::detail::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

// The item with this id anywhere in the menu or its submenus; null when there is none.
inline const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, int id)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID == id && it.getItem().subMenu == nullptr)
            return &it.getItem();
    return nullptr;
}

// The item (or submenu) with this text anywhere in the menu; null when there is none.
inline const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

// The item reached through submenus by their texts, e.g. {"Grid X", "Off"}; null when missing.
inline const juce::PopupMenu::Item* findItemAt (const juce::PopupMenu& menu, std::initializer_list<juce::String> path)
{
    const juce::PopupMenu* level = &menu;
    const juce::PopupMenu::Item* found = nullptr;

    for (const auto& text : path)
    {
        if (level == nullptr)
            return nullptr;

        found = nullptr;
        for (juce::PopupMenu::MenuItemIterator it (*level); it.next() && found == nullptr;)
            if (it.getItem().text == text)
                found = &it.getItem();

        if (found == nullptr)
            return nullptr;
        level = found->subMenu.get();
    }
    return found;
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

    // A hover with no button down, the keys in flags held.
    void move (juce::Point<float> at, int flags = 0) { target.mouseMove (event (at, flags)); }

    void enter (juce::Point<float> at = {}) { target.mouseEnter (event (at, 0)); }
    void exit (juce::Point<float> at = {}) { target.mouseExit (event (at, 0)); }

private:
    juce::Component& target;
    juce::Point<float> downAt;
    bool moved = false;
};

// A key as the framework delivers it to a component that has the focus: the character (its key
// code too) with the modifiers held. True when the component used it.
inline juce::KeyPress key (juce::juce_wchar character, int flags = 0)
{
    return juce::KeyPress (static_cast<int> (character), mods (flags), character);
}

inline bool pressKey (juce::Component& c, const juce::KeyPress& keyPress) { return c.keyPressed (keyPress); }

// Modifier keys pressed or released without a mouse event, as the framework reports them to the
// component under the mouse.
inline void changeModifiers (juce::Component& c, int flags) { c.modifierKeysChanged (mods (flags)); }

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
                                          { menus.push_back ({ std::move (menu), options.getTargetComponent(), std::move (onResult), options }); });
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
        juce::PopupMenu::Options options;

        // The user picks item `id` (0 dismisses): its own action runs, then the menu's callback.
        void choose (int id) const
        {
            if (const auto* item = findItem (menu, id); item != nullptr && item->action)
                item->action();
            if (onResult)
                onResult (id);
        }
    };

    double now = 10000.0;
    std::vector<ShownMenu> menus;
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

// A left press at a point of a component, as the overlay panels' outside-click checks get it.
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

// A click as the framework delivers it, toggling and radio groups included (a lit radio button
// stays lit and is clicked again).
inline void clickAsUser (juce::Button& button)
{
    button.triggerClick();
    runPostedCalls();
}

inline juce::KeyPress escapeWith (juce::ModifierKeys mods)
{
    return juce::KeyPress (juce::KeyPress::escapeKey, mods, 0);
}

//==============================================================================
// Message boxes and the screen

// The menu window open on the display, or null: the framework names its menu windows "menu".
inline juce::Component* shownMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
            return c;

    return nullptr;
}

// Catches the message boxes shown while it lives; the test reads them and presses their buttons.
class MessageBoxSink final
{
public:
    struct Box
    {
        juce::MessageBoxIconType icon;
        juce::String title, message;
        juce::StringArray buttons;
        MessageBoxes::ResultCallback onResult;
    };

    MessageBoxSink()
    {
        MessageBoxes::setPresenterForTests ([this] (const juce::MessageBoxOptions& options, MessageBoxes::ResultCallback onResult)
                                            {
                                                juce::StringArray buttons;
                                                for (int i = 0; i < options.getNumButtons(); ++i)
                                                    buttons.add (options.getButtonText (i));
                                                boxes.push_back ({ options.getIconType(), options.getTitle(), options.getMessage(), buttons, std::move (onResult) });
                                            });
    }

    ~MessageBoxSink() { MessageBoxes::setPresenterForTests ({}); }

    // Presses button `index` of the newest box (0 is the first button given) and closes it.
    void press (int index)
    {
        ASSERT_FALSE (boxes.empty()) << "no box to answer";
        auto callback = std::exchange (boxes.back().onResult, {});
        if (callback)
            callback (index);
    }

    std::vector<Box> boxes;

    MessageBoxSink (const MessageBoxSink&) = delete;
    MessageBoxSink& operator= (const MessageBoxSink&) = delete;
};

// A window's peer that needs no display: it answers what the framework asks, draws nothing, hands
// the areas asked to be repainted to onRepaint and delivers a display refresh when told.
class HeadlessPeer final : public juce::ComponentPeer
{
public:
    HeadlessPeer (juce::Component& c, int flags, bool isFocusedWindow = false)
        : juce::ComponentPeer (c, flags), bounds (c.getBounds()), focusedWindow (isFocusedWindow)
    {
    }

    std::function<void (juce::Rectangle<int>)> onRepaint;

    // One refresh of the display: the display links of the window's components tick.
    void refreshDisplay (double seconds) { callVBlankListeners (seconds); }

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& r, bool) override { bounds = r; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    bool isShowing() const override { return true; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return focusedWindow; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>& area) override
    {
        if (onRepaint)
            onRepaint (area);
    }
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::Rectangle<int> bounds;
    const bool focusedWindow;
};

// A window of the desktop that needs no display: what it holds counts as showing on screen, and
// its top-left corner sits at `origin` on the desktop. With `focused` the window is the active one,
// so its components can take the keyboard focus and keys() delivers keys as the system would.
class ScreenWindow final : public juce::Component
{
public:
    explicit ScreenWindow (juce::Component& content, juce::Point<int> origin = { 100, 50 }, bool focused = false)
        : windowFocused (focused)
    {
        setBounds (origin.x, origin.y, juce::jmax (1, content.getRight()), juce::jmax (1, content.getBottom()));
        addAndMakeVisible (content);
        setVisible (true);
        addToDesktop (0);
    }

    ~ScreenWindow() override
    {
        removeFromDesktop();
        removeAllChildren();
    }

    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override { return new HeadlessPeer (*this, styleFlags, windowFocused); }

    // A key pressed on the keyboard: offered to the focused component, then to its parents, until
    // one uses it. True when one did.
    bool keys (const juce::KeyPress& key) { return getPeer() != nullptr && getPeer()->handleKeyPress (key); }

private:
    const bool windowFocused;
};
} // namespace UiTest
