#include "FrameClock.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace FrameClock
{
namespace
{
class Clock final : private juce::Timer
{
public:
    void add (Subscription* s)
    {
        subscriptions.push_back (s);

        if (! isTimerRunning())
            startTimer (periodMs);
    }

    // The last one gone, the clock stops; it is made anew with the next.
    bool remove (Subscription* s)
    {
        subscriptions.erase (std::remove (subscriptions.begin(), subscriptions.end(), s), subscriptions.end());

        if (! subscriptions.empty())
            return false;

        stopTimer();
        return true;
    }

    void restart()
    {
        if (isTimerRunning())
            startTimer (periodMs);
    }

    bool ticking() const { return isTimerRunning(); }

    void timerCallback() override
    {
        // A frame may end subscriptions, its own included, and make new ones: only those that
        // still exist are called, each once.
        const auto due = subscriptions;

        for (auto* s : due)
            if (std::find (subscriptions.begin(), subscriptions.end(), s) != subscriptions.end())
                s->frame();
    }

private:
    std::vector<Subscription*> subscriptions;
};

std::unique_ptr<Clock>& clock()
{
    static std::unique_ptr<Clock> instance;
    return instance;
}
} // namespace

Subscription::Subscription (std::function<void()> callback) : onFrame (std::move (callback))
{
    auto& c = clock();

    if (c == nullptr)
        c = std::make_unique<Clock>();

    c->add (this);
}

Subscription::~Subscription()
{
    if (auto& c = clock(); c != nullptr && c->remove (this))
        c.reset();
}

void Subscription::frame()
{
    if (running && onFrame)
        onFrame();
}

void restartInStep()
{
    if (auto& c = clock(); c != nullptr)
        c->restart();
}

bool isTicking() { return clock() != nullptr && clock()->ticking(); }

void tickForTests()
{
    if (auto& c = clock(); c != nullptr)
        c->timerCallback();
}
} // namespace FrameClock
