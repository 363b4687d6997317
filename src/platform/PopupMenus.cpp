#include "PopupMenus.h"

#include "FloatingWindows.h"

#include <memory>
#include <utility>

namespace PopupMenus
{
namespace
{
Presenter& testPresenter()
{
    static Presenter presenter;
    return presenter;
}

#if JUCE_LINUX
// On X11 a menu item picked with the mouse leaves the keyboard focus outside the window the menu
// came from: the server's focus changes for the closing menu arrive after the menu's result has
// run, some only after half a second or more, and each hands the focus back to what the window
// held when the menu opened. That takes it from a floating window, or from what the result has
// just focused (the tour). Made before the menu opens and asked again once its result has run;
// for a while after that it gives the focus back whenever those changes took it, and makes it
// what the window restores on a focus-in, until the user presses a mouse button or a key.
// Deletes itself; message thread.
class FocusAfterMenu final : private juce::Timer
    , private juce::KeyListener
{
public:
    explicit FocusAfterMenu (juce::Component* target)
        : focusedBefore (juce::Component::getCurrentlyFocusedComponent())
        , floatingWindow (floatingWindowOf (target))
    {
    }

    ~FocusAfterMenu() override
    {
        if (wanted != nullptr)
            wanted->removeKeyListener (this);
    }

    // Runs after the result: watches what should have the focus now, if anything.
    static void settle (std::unique_ptr<FocusAfterMenu> self)
    {
        if (auto* wanted = self->wantedFocus())
        {
            self->wanted = wanted;
            wanted->addKeyListener (self.get());
            self->startTimer (tickMs);
            self.release();
        }
    }

private:
    static constexpr int tickMs = 25, ticks = 80;

    static juce::Component* floatingWindowOf (juce::Component* target)
    {
        if (target == nullptr)
            return nullptr;

        auto* window = target->getTopLevelComponent();
        return FloatingWindows::isFloating (*window) ? window : nullptr;
    }

    juce::Component* wantedFocus() const
    {
        auto* now = juce::Component::getCurrentlyFocusedComponent();

        // The result focused something itself.
        if (now != nullptr && now != focusedBefore.getComponent())
            return now;

        if (floatingWindow == nullptr)
            return nullptr;

        if (auto* before = focusedBefore.getComponent(); before != nullptr && floatingWindow->isParentOf (before))
            return before;

        return floatingWindow.getComponent();
    }

    bool keyPressed (const juce::KeyPress&, juce::Component*) override
    {
        userActed = true;
        return false;
    }

    void timerCallback() override
    {
        if (userActed || wanted == nullptr || ! wanted->isShowing() || ++ticksDone > ticks
            || juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown()
            || wanted->isCurrentlyBlockedByAnotherModalComponent())
        {
            stopTimer();
            delete this;
            return;
        }

        if (! wanted->hasKeyboardFocus (true))
            wanted->grabKeyboardFocus();

        // A late focus-in gives the focus to what the window last held when it lost it, which
        // was from before the menu: it is made the focus now, with no server round trip.
        if (auto* peer = wanted->getPeer(); peer != nullptr && wanted->hasKeyboardFocus (true)
                                            && peer->getLastFocusedSubcomponent() != juce::Component::getCurrentlyFocusedComponent())
        {
            peer->handleFocusLoss();
            peer->handleFocusGain();
        }
    }

    juce::Component::SafePointer<juce::Component> focusedBefore, floatingWindow, wanted;
    int ticksDone = 0;
    bool userActed = false;
};
#endif
} // namespace

void showAsync (juce::PopupMenu menu, const juce::PopupMenu::Options& options, ResultCallback onResult)
{
    if (const auto& presenter = testPresenter())
    {
        presenter (std::move (menu), options, std::move (onResult));
        return;
    }

#if JUCE_LINUX
    menu.showMenuAsync (options, [callback = std::move (onResult),
                                  focus = std::make_shared<std::unique_ptr<FocusAfterMenu>> (
                                      std::make_unique<FocusAfterMenu> (options.getTargetComponent()))] (int result)
                        {
                            if (callback)
                                callback (result);

                            FocusAfterMenu::settle (std::move (*focus));
                        });
#else
    menu.showMenuAsync (options, [callback = std::move (onResult)] (int result)
                        {
                            if (callback)
                                callback (result);
                        });
#endif
}

void setPresenterForTests (Presenter presenter) { testPresenter() = std::move (presenter); }
} // namespace PopupMenus
