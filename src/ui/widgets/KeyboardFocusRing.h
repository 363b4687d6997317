#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The accent ring that follows keyboard focus while the user moves through the controls with Tab.
// Tab turns keyboard mode on and any mouse-button press in the root turns it off, so mouse users
// never see the ring. The editor owns one and adds it, hidden, as a child of the component it draws in,
// above the controls. Message thread.
class KeyboardFocusRing final : public juce::Component
{
public:
    // Listens for Tab and mouse presses on the root and its parts, for focus changes on the whole
    // desktop, and for moves, resizes, visibility changes and deletion of the control it surrounds.
    class Watcher final : public juce::FocusChangeListener,
                          public juce::KeyListener,
                          public juce::MouseListener,
                          public juce::ComponentListener
    {
    public:
        explicit Watcher (KeyboardFocusRing& ringToDrive)
            : ring (ringToDrive)
        {
        }

        void globalFocusChanged (juce::Component* focused) override;
        // Never consumes the key, so Tab still moves the focus; the root's key listeners run
        // first, so that focus change already finds keyboard mode on.
        bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
        void mouseDown (const juce::MouseEvent& event) override;
        void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
        void componentVisibilityChanged (juce::Component& component) override;
        void componentBeingDeleted (juce::Component& component) override;

    private:
        KeyboardFocusRing& ring;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Watcher)
    };

    // root is the area inside which focus is followed (the editor); it must outlive the ring.
    explicit KeyboardFocusRing (juce::Component& root);
    ~KeyboardFocusRing() override;

    // Surrounds the watched control 3.5 px outside, rounded outwards to whole pixels, and brings
    // the ring to the front; hides it when nothing is watched, the control or one of its
    // ancestors below the root is hidden, or the ring has no parent.
    void updateBounds();

    void paint (juce::Graphics& g) override;

    bool isInKeyboardMode() const noexcept { return keyboardMode; }
    juce::Component* getWatchedComponent() const noexcept { return watched.getComponent(); }

    // The listener the ring registers; exposed so that code without a window can drive it.
    Watcher& getWatcher() noexcept { return *watcher; }

private:
    void watch (juce::Component* component);

    juce::Component& root;
    std::unique_ptr<Watcher> watcher;
    juce::Component::SafePointer<juce::Component> watched;
    bool keyboardMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardFocusRing)
};
