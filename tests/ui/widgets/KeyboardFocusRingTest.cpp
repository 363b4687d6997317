#include "ui/widgets/KeyboardFocusRing.h"

#include "ui/style/Theme.h"
#include "ui/support/RepaintWindow.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

using namespace UiTest;

namespace
{
// An editor-like root holding a card with a button in it, the ring drawn over both. There is no
// window here, so the test calls the watcher where the framework would: the root's key and mouse
// listeners, the desktop's focus-change listeners.
class KeyboardFocusRingTest : public ::testing::Test
{
protected:
    KeyboardFocusRingTest()
    {
        root.setBounds (0, 0, 400, 300);
        root.addAndMakeVisible (card);
        card.setBounds (20, 30, 300, 200);
        card.addAndMakeVisible (button);
        button.setBounds (50, 60, 100, 30);
        root.addChildComponent (*ring);
    }

    ~KeyboardFocusRingTest() override { Theme::skinPalette = Theme::paletteFor (Theme::Skin::Graphite); }

    KeyboardFocusRing::Watcher& watcher() { return ring->getWatcher(); }

    void pressTab()
    {
        EXPECT_FALSE (watcher().keyPressed (juce::KeyPress (juce::KeyPress::tabKey), &root)) << "Tab must reach the focus traversal";
    }

    void focus (juce::Component* component) { watcher().globalFocusChanged (component); }

    void pressMouse (juce::Component& on)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier,
                                      juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                      juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                      juce::MouseInputSource::defaultTiltY, &on, &on, now, { 5.0f, 5.0f }, now, 1, false);
        watcher().mouseDown (event);
    }

    // The button at (70, 90, 100, 30) in the root, 3.5 px outside and rounded outwards.
    const juce::Rectangle<int> ringAroundButton { 66, 86, 108, 38 };

    juce::Component root, card, other;
    juce::TextButton button { "Button" };
    std::unique_ptr<KeyboardFocusRing> ring = std::make_unique<KeyboardFocusRing> (root);
};

TEST_F (KeyboardFocusRingTest, StartsHiddenOutOfKeyboardModeAndInvisibleToMouseAndAccessibility)
{
    EXPECT_FALSE (ring->isVisible());
    EXPECT_FALSE (ring->isInKeyboardMode());
    EXPECT_EQ (ring->getWatchedComponent(), nullptr);

    bool self = true, children = true;
    ring->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_FALSE (ring->isAccessible());
}

TEST_F (KeyboardFocusRingTest, TabThenFocusSurroundsTheControlThreeAndAHalfPixelsOutside)
{
    pressTab();
    EXPECT_TRUE (ring->isInKeyboardMode());
    EXPECT_FALSE (ring->isVisible()) << "armed, but nothing has focus yet";

    focus (&button);
    EXPECT_TRUE (ring->isVisible());
    EXPECT_EQ (ring->getWatchedComponent(), &button);
    EXPECT_EQ (ring->getBounds(), ringAroundButton);
    EXPECT_EQ (root.getIndexOfChildComponent (ring.get()), root.getNumChildComponents() - 1) << "drawn above the controls";
}

TEST_F (KeyboardFocusRingTest, FractionalPlacesRoundOutwardsToWholePixels)
{
    // A scaled card puts the button at (20 + 1.25 * 50, 30 + 1.25 * 60) = (82.5, 105), 125 x 37.5.
    card.setTransform (juce::AffineTransform::scale (1.25f).translated (-0.25f * 20.0f, -0.25f * 30.0f));
    pressTab();
    focus (&button);

    // (79, 101.5) to (211, 146): left and top down, right and bottom up.
    EXPECT_EQ (ring->getBounds(), juce::Rectangle<int>::leftTopRightBottom (79, 101, 211, 146));
}

TEST_F (KeyboardFocusRingTest, PaintsAnAccentLineAlongItsEdgesInTheActiveSkin)
{
    for (const auto skin : { Theme::Skin::Graphite, Theme::Skin::Studio })
    {
        SCOPED_TRACE (static_cast<int> (skin));
        Theme::skinPalette = Theme::paletteFor (skin);
        pressTab();
        focus (&button);

        GlyphCanvas canvas (ring->getWidth(), ring->getHeight());
        canvas.paint ([&] (juce::Graphics& g)
                      { ring->paint (g); });

        // The line is centred on an outline 0.75 px inside the ring's edges, so it covers the
        // outermost pixel row fully (to within the rasteriser's rounding) and the next one half;
        // inside, where the control is, is clear.
        const auto accent = Theme::skinPalette.accent;
        EXPECT_TRUE (showsInk (canvas.image.getPixelAt (54, 0), accent, 250));
        EXPECT_TRUE (showsInk (canvas.image.getPixelAt (0, 19), accent, 250));
        EXPECT_TRUE (showsInk (canvas.image.getPixelAt (107, 19), accent, 250));
        EXPECT_TRUE (showsInk (canvas.image.getPixelAt (54, 37), accent, 250));
        EXPECT_NEAR (canvas.alphaAt (54, 1), 128, 2);
        EXPECT_EQ (canvas.alphaAt (54, 2), 0);
        EXPECT_EQ (canvas.alphaAt (54, 19), 0);
        // The corners are rounded with radius 8: the corner pixel stays clear.
        EXPECT_EQ (canvas.alphaAt (0, 0), 0);
    }
}

TEST_F (KeyboardFocusRingTest, AMousePressHidesTheRingUntilTheNextTabAndFocusChange)
{
    pressTab();
    focus (&button);
    ASSERT_TRUE (ring->isVisible());

    pressMouse (card);
    EXPECT_FALSE (ring->isVisible());
    EXPECT_FALSE (ring->isInKeyboardMode());
    EXPECT_EQ (ring->getWatchedComponent(), nullptr);

    // Moving the control it surrounded brings nothing back: it is no longer watched.
    button.setTopLeftPosition (10, 10);
    EXPECT_FALSE (ring->isVisible());

    focus (&button);
    EXPECT_FALSE (ring->isVisible()) << "focus alone, without Tab";

    pressTab();
    EXPECT_FALSE (ring->isVisible()) << "Tab alone, without a focus change";
    focus (&button);
    EXPECT_TRUE (ring->isVisible());
}

TEST_F (KeyboardFocusRingTest, APressOnAnyPartOfTheRootInItsWindowEndsKeyboardMode)
{
    RepaintWindow window (root);
    pressTab();
    focus (&button);
    ASSERT_TRUE (ring->isInKeyboardMode());

    // The press as the system delivers it, on the button inside the card.
    const auto at = button.getScreenBounds().getCentre().toFloat() - window.getScreenPosition().toFloat();
    const auto t = juce::Time::currentTimeMillis();
    auto* peer = window.getPeer();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, t);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, t + 1);

    EXPECT_FALSE (ring->isInKeyboardMode());
    EXPECT_FALSE (ring->isVisible());
}

TEST_F (KeyboardFocusRingTest, FocusGivenByAClickNeverShowsTheRing)
{
    // A click first presses the mouse, then moves the focus.
    pressTab();
    pressMouse (button);
    focus (&button);
    EXPECT_FALSE (ring->isVisible());
}

TEST_F (KeyboardFocusRingTest, OnlyTabArmsKeyboardMode)
{
    for (const auto& key : { juce::KeyPress ('a'), juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::spaceKey) })
    {
        EXPECT_FALSE (watcher().keyPressed (key, &root));
        EXPECT_FALSE (ring->isInKeyboardMode());
    }

    // Shift-Tab walks backwards, and counts as Tab.
    EXPECT_FALSE (watcher().keyPressed (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0), &root));
    EXPECT_TRUE (ring->isInKeyboardMode());
}

TEST_F (KeyboardFocusRingTest, FocusOnTheRootOutsideItOrNowhereHidesTheRingButKeepsKeyboardMode)
{
    for (auto* target : { &root, &other, static_cast<juce::Component*> (nullptr) })
    {
        pressTab();
        focus (&button);
        ASSERT_TRUE (ring->isVisible());

        focus (target);
        EXPECT_FALSE (ring->isVisible());
        EXPECT_EQ (ring->getWatchedComponent(), nullptr);
        EXPECT_TRUE (ring->isInKeyboardMode());

        // Back into the root: no new Tab needed.
        focus (&button);
        EXPECT_TRUE (ring->isVisible());
    }
}

TEST_F (KeyboardFocusRingTest, FollowsTheControlAsItMovesHidesAndShows)
{
    pressTab();
    focus (&button);

    button.setBounds (10, 20, 40, 20);
    EXPECT_EQ (ring->getBounds(), juce::Rectangle<int> (26, 46, 48, 28));

    button.setVisible (false);
    EXPECT_FALSE (ring->isVisible());

    button.setVisible (true);
    EXPECT_TRUE (ring->isVisible()) << "shown again without another Tab";
    EXPECT_EQ (ring->getBounds(), juce::Rectangle<int> (26, 46, 48, 28));

    button.setVisible (false);
    button.setBounds (50, 60, 100, 30);
    EXPECT_FALSE (ring->isVisible()) << "a hidden control moved is still hidden";
    button.setVisible (true);
    EXPECT_EQ (ring->getBounds(), ringAroundButton);
}

TEST_F (KeyboardFocusRingTest, AHiddenAncestorHidesTheRingAtTheControlsNextChange)
{
    pressTab();
    focus (&button);

    // The card's visibility is not the button's event: the ring learns of it when the button
    // next moves, resizes or changes visibility.
    card.setVisible (false);
    button.setSize (90, 30);
    EXPECT_FALSE (ring->isVisible());

    card.setVisible (true);
    button.setSize (100, 30);
    EXPECT_TRUE (ring->isVisible());
    EXPECT_EQ (ring->getBounds(), ringAroundButton);
}

TEST_F (KeyboardFocusRingTest, ADeletedControlIsDroppedAtOnce)
{
    auto doomed = std::make_unique<juce::TextButton> ("Doomed");
    card.addAndMakeVisible (*doomed);
    doomed->setBounds (0, 0, 20, 20);

    pressTab();
    focus (doomed.get());
    ASSERT_TRUE (ring->isVisible());

    doomed.reset();
    EXPECT_FALSE (ring->isVisible());
    EXPECT_EQ (ring->getWatchedComponent(), nullptr);

    ring->updateBounds();
    EXPECT_FALSE (ring->isVisible());
}

TEST_F (KeyboardFocusRingTest, WithoutAParentTheRingStaysHidden)
{
    root.removeChildComponent (ring.get());
    pressTab();
    focus (&button);
    EXPECT_FALSE (ring->isVisible());
    EXPECT_EQ (ring->getWatchedComponent(), &button);
}

TEST_F (KeyboardFocusRingTest, ARingDestroyedWhileWatchingLeavesNoListenerBehind)
{
    pressTab();
    focus (&button);
    ring.reset();

    // Under the sanitizers a listener left on the button or the desktop would be a use after free.
    button.setBounds (1, 2, 3, 4);
    button.setVisible (false);
    juce::Desktop::getInstance().getMainMouseSource();
    SUCCEED();
}
} // namespace
