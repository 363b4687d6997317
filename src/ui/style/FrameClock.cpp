#include "FrameClock.h"

#include "Motion.h"

#include <algorithm>
#include <vector>

namespace FrameClock
{
namespace
{
// A refresh this early still takes the frame: refreshes come a little before or after their
// nominal time, and at 60 Hz a frame is due on every second one.
constexpr double earlyMs = 4.0;

// While a display delivers the frames the timer only watches that it still does, this often; the
// display gone quiet this long, the timer delivers them again.
constexpr int watchMs = 500;
constexpr double quietMs = 200.0;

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
        if (isTimerRunning() && ! followingDisplay)
            startTimer (periodMs);
    }

    bool ticking() const { return isTimerRunning(); }
    bool followsDisplay() const { return followingDisplay; }
    juce::uint64 frames() const { return frameCount; }

    void refresh()
    {
        const auto now = Motion::nowMs();
        lastRefreshMs = now;

        // The frames go on in the timer's phase.
        if (! followingDisplay)
        {
            followingDisplay = true;
            dueMs = lastFrameMs + (double) periodMs;
            startTimer (watchMs);
        }

        if (now + earlyMs < dueMs)
            return;

        // Due times keep to the period rather than to the refreshes, so that frames come every
        // 33 ms on average whatever the display's rate; after a stall the next comes a period on.
        dueMs += (double) periodMs;

        if (dueMs <= now)
            dueMs = now + (double) periodMs;

        tick();
    }

    void tick()
    {
        ++frameCount;
        lastFrameMs = Motion::nowMs();

        // A frame may end subscriptions, its own included, and make new ones: only those that
        // still exist are called, each once.
        const auto due = subscriptions;

        for (auto* s : due)
            if (std::find (subscriptions.begin(), subscriptions.end(), s) != subscriptions.end())
                s->frame();
    }

    void timerCallback() override
    {
        if (followingDisplay)
        {
            if (Motion::nowMs() - lastRefreshMs < quietMs)
                return;

            followingDisplay = false;
            startTimer (periodMs);
        }

        tick();
    }

private:
    std::vector<Subscription*> subscriptions;
    juce::uint64 frameCount = 0;
    bool followingDisplay = false;
    double dueMs = 0.0, lastRefreshMs = 0.0, lastFrameMs = Motion::nowMs();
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

DisplayLink::DisplayLink (juce::Component& shown)
    : attachment (&shown, []
                  {
                      if (auto* c = Clock::instance)
                          c->refresh();
                  })
{
}

DisplayLink::~DisplayLink() = default;

juce::uint64 frameNumber() { return Clock::instance != nullptr ? Clock::instance->frames() : 0; }

void restartInStep()
{
    if (auto* c = Clock::instance)
        c->restart();
}

bool isTicking() { return Clock::instance != nullptr && Clock::instance->ticking(); }

bool followsDisplay() { return Clock::instance != nullptr && Clock::instance->followsDisplay(); }

void tickForTests()
{
    if (auto* c = Clock::instance)
        c->tick();
}
} // namespace FrameClock
