#include "FrameClock.h"

#include <algorithm>
#include <vector>

namespace FrameClock
{
namespace
{
// Deleted with the framework at the latest, not after it: a subscription still alive then (a view
// the framework outlived) must not leave a timer to the end of the program.
class Clock final : private juce::Timer, private juce::DeletedAtShutdown
{
public:
    static Clock* instance;

    ~Clock() override { instance = nullptr; }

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

Clock* Clock::instance = nullptr;
} // namespace

Subscription::Subscription (std::function<void()> callback) : onFrame (std::move (callback))
{
    if (Clock::instance == nullptr)
        Clock::instance = new Clock();

    Clock::instance->add (this);
}

Subscription::~Subscription()
{
    if (auto* c = Clock::instance; c != nullptr && c->remove (this))
        delete c;
}

void Subscription::frame()
{
    if (running && onFrame)
        onFrame();
}

void restartInStep()
{
    if (auto* c = Clock::instance)
        c->restart();
}

bool isTicking() { return Clock::instance != nullptr && Clock::instance->ticking(); }

void tickForTests()
{
    if (auto* c = Clock::instance)
        c->timerCallback();
}
} // namespace FrameClock
