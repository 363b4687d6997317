#include "Motion.h"

#include "platform/SystemMotion.h"

#include <utility>

namespace Motion
{
namespace
{
constexpr int hiddenTickMs = 33;

std::function<double()>& testClock()
{
    static std::function<double()> clock;
    return clock;
}

float clamp01 (float x) { return juce::jlimit (0.0f, 1.0f, x); }
} // namespace

float easeOut (float x)
{
    const float u = 1.0f - clamp01 (x);
    return 1.0f - u * u * u;
}

float easeIn (float x)
{
    const float c = clamp01 (x);
    return c * c * c;
}

float easeInOut (float x)
{
    const float c = clamp01 (x);

    if (c < 0.5f)
        return 4.0f * c * c * c;

    const float u = 1.0f - c;
    return 1.0f - 4.0f * u * u * u;
}

bool reduceMotionEnabled() { return SystemMotion::reduceMotionEnabled(); }

bool inShownWindow (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;

    return component.getPeer() != nullptr;
}

double nowMs()
{
    if (const auto& clock = testClock())
        return clock();

    return juce::Time::getMillisecondCounterHiRes();
}

void setClockForTests (std::function<double()> clock) { testClock() = std::move (clock); }

//==============================================================================
Ticker::Ticker (juce::Component& ownerToAnimate, std::function<void()> onTickToCall)
    : owner (&ownerToAnimate)
    , onTick (std::move (onTickToCall))
    , alive (std::make_shared<bool> (true))
{
}

Ticker::~Ticker()
{
    // Posted releases still in the queue find this false and leave the memory alone.
    *alive = false;
    vblank.reset();
    watchOwner (false);
    owner = nullptr;
    onTick = nullptr;
    stopTimer();
}

void Ticker::start()
{
    if (running)
        return;

    running = true;
    attachToDisplay();
}

void Ticker::attachToDisplay()
{
    if (owner == nullptr)
    {
        running = false;
        return;
    }

    if (vblank == nullptr)
    {
        vblank = std::make_unique<juce::VBlankAttachment> (owner.getComponent(), [this] { tick(); });
        watchOwner (true);
    }

    if (owner->isShowing())
        return;

    // The display link is silent while the owner is off screen; the timer keeps the animation going.
    startTimer (hiddenTickMs);
}

void Ticker::stop()
{
    if (! running)
        return;

    running = false;
    stopTimer();

    if (inTick)
    {
        // The link's own callback may be the one running: it must not be destroyed beneath it.
        if (! releasePending)
        {
            releasePending = true;

            if (! juce::MessageManager::callAsync ([this, keep = alive] { scheduleRelease (this, keep); }))
                releasePending = false; // the message loop is closing: the link goes with the ticker
        }

        return;
    }

    vblank.reset();
    watchOwner (false);
}

void Ticker::scheduleRelease (Ticker* ticker, const std::shared_ptr<bool>& keep)
{
    // The ticker may be gone: only the flag it shared may be looked at before this test.
    if (keep == nullptr || ! *keep)
        return;

    ticker->releasePending = false;

    // Started again meanwhile: the link is still needed.
    if (! ticker->running)
    {
        ticker->vblank.reset();
        ticker->watchOwner (false);
    }
}

void Ticker::timerCallback()
{
    if (owner != nullptr && owner->isShowing())
    {
        stopTimer();
        return;
    }

    tick();
}

void Ticker::tick()
{
    if (! running || inTick)
        return;

    if (isTimerRunning() && owner != nullptr && owner->isShowing())
        stopTimer();

    // onTick may delete the component that owns this ticker, and with it the ticker itself.
    const auto keep = alive;
    const bool wasInTick = std::exchange (inTick, true);

    if (onTick)
        onTick();

    if (*keep)
        inTick = wasInTick;
}

void Ticker::watchOwner (bool watch)
{
    if (watch == watching)
        return;

    watching = watch;

    if (owner == nullptr)
        return;

    if (watch)
        owner->addComponentListener (&ownerWatch);
    else
        owner->removeComponentListener (&ownerWatch);
}

void Ticker::OwnerWatch::componentBeingDeleted (juce::Component&)
{
    // The link listens to the owner and would reach into it after it is gone.
    ticker.vblank.reset();
    ticker.watchOwner (false);
}

//==============================================================================
Tween::Tween (juce::Component& owner)
    : ticker (owner, [this] { advance(); })
{
}

void Tween::start (float newFrom, float newTo, int ms, float (*newEasing) (float))
{
    from = newFrom;
    to = newTo;
    durationMs = (reduceMotionEnabled() || ms < 1) ? 0 : ms;
    easing = newEasing != nullptr ? newEasing : easeOut;
    startMs = nowMs();

    if (juce::approximatelyEqual (from, to) || durationMs == 0)
    {
        from = to;
        ticker.stop();

        if (onValue)
            onValue (to);

        if (onDone)
            onDone();

        return;
    }

    ticker.start();

    if (onValue)
        onValue (from);
}

void Tween::start (float newTo, int ms, float (*newEasing) (float))
{
    if (ticker.isRunning() && juce::approximatelyEqual (newTo, to))
        return;

    start (valueShown(), newTo, ms, newEasing);
}

float Tween::valueShown() const { return from + (to - from) * easing (progress (nowMs())); }

float Tween::progress (double now) const
{
    if (durationMs < 1)
        return 1.0f;

    return clamp01 (static_cast<float> ((now - startMs) / durationMs));
}

void Tween::advance()
{
    const float t = progress (nowMs());

    if (onValue)
        onValue (from + (to - from) * easing (t));

    if (t >= 1.0f)
    {
        from = to;
        ticker.stop();

        if (onDone)
            onDone();
    }
}
} // namespace Motion
