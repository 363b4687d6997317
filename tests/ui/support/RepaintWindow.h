#pragma once

// A desktop window without a display that does what a real window does with repaints: it gathers
// the areas its components ask to repaint and, when told a frame is due, paints just those areas
// into the one image it keeps, the way the system's window keeps its pixels between frames. It
// also delivers the display's refresh to the components' display links and runs the timers of
// the components it holds on a clock the test moves, so that a series of frames comes out the
// same on every run. Message thread.
#include "UiTestSupport.h"
#include "ui/style/FrameClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

namespace UiTest
{
class RepaintWindow final : public juce::Component
{
public:
    explicit RepaintWindow (juce::Component& content)
    {
        setBounds (0, 0, juce::jmax (1, content.getWidth()), juce::jmax (1, content.getHeight()));
        addAndMakeVisible (content);
        setVisible (true);
        addToDesktop (0);
        shown = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true, juce::SoftwareImageType());
    }

    ~RepaintWindow() override
    {
        removeFromDesktop();
        removeAllChildren();
    }

    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override
    {
        auto* peer = new HeadlessPeer (*this, styleFlags);
        peer->onRepaint = [this] (juce::Rectangle<int> area) { asked.add (area); };
        return peer;
    }

    // The areas asked for since the last frame, in window pixels.
    const juce::RectangleList<int>& pendingAreas() const noexcept { return asked; }

    // Paints the areas asked for into the kept image, each cleared first, as the window would at
    // its next frame; returns how many pixels were painted.
    long paintFrame()
    {
        auto areas = asked;
        asked.clear();
        areas.clipTo (shown.getBounds());
        long pixels = 0;

        for (const auto& r : areas)
        {
            shown.clear (r);
            pixels += (long) r.getWidth() * r.getHeight();
        }

        if (! areas.isEmpty())
        {
            juce::LowLevelGraphicsSoftwareRenderer context (shown, {}, areas);
            getPeer()->handlePaint (context);
        }

        return pixels;
    }

    // Everything painted afresh, as a window shows after it opens.
    juce::Image paintWhole()
    {
        juce::Image whole (juce::Image::ARGB, getWidth(), getHeight(), true, juce::SoftwareImageType());
        juce::LowLevelGraphicsSoftwareRenderer context (whole, {}, juce::RectangleList<int> (whole.getBounds()));
        getPeer()->handlePaint (context);
        return whole;
    }

    const juce::Image& shownImage() const noexcept { return shown; }

    // One refresh of the display: the components' display links tick.
    void refreshDisplay (double seconds) { static_cast<HeadlessPeer*> (getPeer())->refreshDisplay (seconds); }

    // Moves the timers of every component in the window on by ms and calls those that came due,
    // each at most once; timers whose callback the component keeps to itself are not reached. The
    // editor's frame clock ticks on the same count, unless the window's refreshes deliver its frames.
    void runTimers (double ms)
    {
        frameClockElapsed += ms;

        // Once the window's refreshes deliver the clock's frames, the timer count does not.
        if (! FrameClock::followsDisplay() && frameClockElapsed + 1.0e-6 >= (double) FrameClock::periodMs)
        {
            frameClockElapsed = juce::jmin (frameClockElapsed - (double) FrameClock::periodMs, (double) FrameClock::periodMs);
            FrameClock::tickForTests();
        }

        std::vector<juce::Timer*> timers;
        collectTimers (*this, timers);

        for (auto* t : timers)
        {
            if (! t->isTimerRunning())
            {
                elapsed.erase (t);
                continue;
            }

            auto& e = elapsed[t];
            e += ms;

            if (e + 1.0e-6 >= (double) t->getTimerInterval())
            {
                e -= (double) t->getTimerInterval();
                e = juce::jmin (e, (double) t->getTimerInterval());
                t->timerCallback();
            }
        }
    }

private:
    static void collectTimers (juce::Component& c, std::vector<juce::Timer*>& into)
    {
        if (auto* t = dynamic_cast<juce::Timer*> (&c))
            into.push_back (t);

        for (auto* child : c.getChildren())
            collectTimers (*child, into);
    }

    juce::RectangleList<int> asked;
    juce::Image shown;
    std::map<juce::Timer*, double> elapsed;
    double frameClockElapsed = 0.0;
};
} // namespace UiTest
