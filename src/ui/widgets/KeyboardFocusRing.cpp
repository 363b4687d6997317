/*
 * Keeps a rounded outline around the focused control, using two pieces of state: keyboardMode and
 * the watched control. The Watcher's callbacks change the control through watch and then call
 * updateBounds, which places or hides the ring. Tab itself only sets the mode; the ring appears
 * with a focus change that finds the mode on.
 */
#include "KeyboardFocusRing.h"

#include "ui/style/Theme.h"

#include <algorithm>

namespace
{
// The ring's line sits this far outside the control.
constexpr float outset = 3.5f;
constexpr float lineWidth = 1.5f;
constexpr float cornerRadius = 8.0f;
} // namespace

void KeyboardFocusRing::Watcher::globalFocusChanged (juce::Component* focused)
{
    // Focus on the root itself, outside it or nowhere counts as nothing to follow. isParentOf
    // accepts descendants at any depth.
    const auto follows = focused != nullptr && focused != &ring.root && ring.root.isParentOf (focused) && ring.keyboardMode;
    ring.watch (follows ? focused : nullptr);
    ring.updateBounds();
}

bool KeyboardFocusRing::Watcher::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Only the key code is compared, so Shift-Tab counts as well.
    if (key.getKeyCode() == juce::KeyPress::tabKey)
        ring.keyboardMode = true;

    return false;
}

void KeyboardFocusRing::Watcher::mouseDown (const juce::MouseEvent&)
{
    ring.keyboardMode = false;
    // The control may keep the focus after the press, but it is dropped at once; the ring returns
    // only with a later focus change in keyboard mode.
    ring.watch (nullptr);
    ring.updateBounds();
}

void KeyboardFocusRing::Watcher::componentMovedOrResized (juce::Component&, bool, bool)
{
    ring.updateBounds();
}

void KeyboardFocusRing::Watcher::componentVisibilityChanged (juce::Component&)
{
    ring.updateBounds();
}

void KeyboardFocusRing::Watcher::componentBeingDeleted (juce::Component&)
{
    ring.watch (nullptr);
    ring.updateBounds();
}

KeyboardFocusRing::KeyboardFocusRing (juce::Component& rootToFollow)
    : root (rootToFollow)
    , watcher (std::make_unique<Watcher> (*this))
{
    // The ring lies in front of the controls, so clicks have to pass through it to reach them.
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
    setVisible (false);

    root.addKeyListener (watcher.get());
    // A press anywhere in the root reaches the watcher; a listener on the whole desktop would
    // have the framework poll the pointer's position ten times a second for as long as it exists.
    root.addMouseListener (watcher.get(), true);
    juce::Desktop::getInstance().addFocusChangeListener (watcher.get());
}

KeyboardFocusRing::~KeyboardFocusRing()
{
    // The control, the desktop and the root hold plain pointers to the watcher, so it leaves all
    // three before its owner frees it.
    watch (nullptr);

    juce::Desktop::getInstance().removeFocusChangeListener (watcher.get());
    root.removeMouseListener (watcher.get());
    root.removeKeyListener (watcher.get());
}

void KeyboardFocusRing::watch (juce::Component* component)
{
    // The old control is released before the pointer is overwritten, so the watcher listens to at
    // most one. The pointer is already null if that control has been deleted.
    if (auto* previous = watched.getComponent())
        previous->removeComponentListener (watcher.get());

    watched = component;

    if (component != nullptr)
        component->addComponentListener (watcher.get());
}

void KeyboardFocusRing::updateBounds()
{
    auto* target = watched.getComponent();
    auto* parent = getParentComponent();

    if (target == nullptr || parent == nullptr)
    {
        setVisible (false);
        return;
    }

    // A component's own visible flag stays true while an ancestor is hidden, so each level below
    // the root is asked.
    for (auto* c = target; c != nullptr && c != &root; c = c->getParentComponent())
    {
        if (! c->isVisible())
        {
            setVisible (false);
            return;
        }
    }

    // Bounds are relative to the parent, hence the conversion. A 30 x 16 control at (10, 20) there
    // gives a ring area of 37 x 23 at (6.5, 16.5), which widens to 38 x 24 at (6, 16).
    const auto area = parent->getLocalArea (target, target->getLocalBounds().toFloat());
    const juce::Rectangle<float> ringArea (area.getX() - outset, area.getY() - outset,
                                           std::max (area.getWidth() + 2.0f * outset, 0.0f),
                                           std::max (area.getHeight() + 2.0f * outset, 0.0f));

    setBounds (ringArea.getSmallestIntegerContainer());
    setVisible (true);
    // False brings the ring forward without taking the keyboard focus from the control.
    toFront (false);
    repaint();
}

void KeyboardFocusRing::paint (juce::Graphics& g)
{
    // A stroke is centred on its path, so moving the path in by half the line, 0.75 px, keeps the
    // whole line inside the bounds.
    const auto inset = lineWidth / 2.0f;
    const auto w = std::max (static_cast<float> (getWidth()) - lineWidth, 0.0f);
    const auto h = std::max (static_cast<float> (getHeight()) - lineWidth, 0.0f);

    g.setColour (Theme::skinPalette.accent);
    g.drawRoundedRectangle (inset, inset, w, h, cornerRadius, lineWidth);
}
