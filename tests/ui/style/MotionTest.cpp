#include "ui/style/Motion.h"

#include "platform/SystemMotion.h"
#include "ui/style/LevelFade.h"
#include "ui/style/StateFade.h"

#include <gtest/gtest.h>
#include <vector>

namespace juce::detail
{
// The framework's own step of its message loop; the tests call it to run posted calls at a moment
// of their choosing instead of waiting for a loop to run them.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace
{
void runPostedCalls()
{
    while (juce::detail::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

float linear (float x) { return x; }

// A clock the test moves by hand, a component that is not on screen, and motion not reduced.
class MotionTest : public ::testing::Test
{
protected:
    MotionTest()
    {
        Motion::setClockForTests ([this] { return now; });
        SystemMotion::forceForTests (false);
    }

    ~MotionTest() override
    {
        Motion::setClockForTests ({});
        SystemMotion::forceForTests (std::nullopt);
    }

    double now = 1000.0;
    juce::Component owner;
};

// A tween that records what it reports.
struct RecordedTween
{
    explicit RecordedTween (juce::Component& owner) : tween (owner)
    {
        tween.onValue = [this] (float v) { values.push_back (v); };
        tween.onDone = [this] { ++doneCount; };
    }

    // One 33 ms timer tick, as the owner is off screen.
    void tick() { tween.getTicker().timerCallback(); }

    Motion::Tween tween;
    std::vector<float> values;
    int doneCount = 0;
};
} // namespace

TEST (MotionEasing, CubicCurvesClampTheirInput)
{
    struct Row
    {
        const char* name;
        float (*curve) (float);
        float x;
        float expected;
    };

    const Row rows[] = {
        { "out below", Motion::easeOut, -1.0f, 0.0f },
        { "out above", Motion::easeOut, 2.0f, 1.0f },
        { "out middle", Motion::easeOut, 0.5f, 0.875f },
        { "in middle", Motion::easeIn, 0.5f, 0.125f },
        { "in below", Motion::easeIn, -3.0f, 0.0f },
        { "in above", Motion::easeIn, 1.5f, 1.0f },
        { "in-out middle", Motion::easeInOut, 0.5f, 0.5f },
        { "in-out first quarter", Motion::easeInOut, 0.25f, 0.0625f },
        { "in-out third quarter", Motion::easeInOut, 0.75f, 0.9375f },
        { "in-out ends", Motion::easeInOut, 1.0f, 1.0f },
        { "in-out below", Motion::easeInOut, -0.5f, 0.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_FLOAT_EQ (row.curve (row.x), row.expected);
    }
}

TEST_F (MotionTest, ReducedMotionIsOffOnThisSystemAndCanBeForced)
{
    SystemMotion::forceForTests (std::nullopt);
    EXPECT_FALSE (Motion::reduceMotionEnabled());

    SystemMotion::forceForTests (true);
    EXPECT_TRUE (Motion::reduceMotionEnabled());

    SystemMotion::forceForTests (false);
    EXPECT_FALSE (Motion::reduceMotionEnabled());
}

TEST_F (MotionTest, TweenEasesToItsTargetAndStopsTicking)
{
    RecordedTween t (owner);
    t.tween.start (0.0f, 2.0f, 100, Motion::easeIn);

    EXPECT_EQ (t.values, std::vector<float> { 0.0f });
    EXPECT_TRUE (t.tween.isRunning());
    // Off screen the 33 ms timer carries the animation; the display link waits for the owner to show.
    EXPECT_TRUE (t.tween.getTicker().isTimerRunning());
    EXPECT_TRUE (t.tween.getTicker().hasDisplayLink());

    now += 50.0;
    t.tick();
    ASSERT_EQ (t.values.size(), 2u);
    EXPECT_FLOAT_EQ (t.values.back(), 2.0f * Motion::easeIn (0.5f));
    EXPECT_EQ (t.doneCount, 0);

    now += 60.0; // past the end: progress is clamped to 1
    t.tick();
    EXPECT_FLOAT_EQ (t.values.back(), 2.0f);
    EXPECT_EQ (t.doneCount, 1);
    EXPECT_FALSE (t.tween.isRunning());
    EXPECT_FALSE (t.tween.getTicker().isTimerRunning());

    // A stopped ticker delivers nothing more.
    now += 50.0;
    t.tick();
    EXPECT_EQ (t.values.size(), 3u);
    EXPECT_EQ (t.doneCount, 1);
}

TEST_F (MotionTest, TweenJumpsWhenThereIsNothingToAnimate)
{
    struct Row
    {
        const char* name;
        bool reduced;
        float from;
        float to;
        int ms;
    };

    const Row rows[] = {
        { "reduced motion", true, 0.0f, 1.0f, 140 },
        { "equal values", false, 0.3f, 0.3f, 140 },
        { "no duration", false, 0.0f, 1.0f, 0 },
        { "negative duration", false, 0.0f, 1.0f, -5 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        SystemMotion::forceForTests (row.reduced);

        RecordedTween t (owner);
        std::vector<const char*> order;
        t.tween.onValue = [&] (float v) { t.values.push_back (v); order.push_back ("value"); };
        t.tween.onDone = [&] { order.push_back ("done"); };

        t.tween.start (row.from, row.to, row.ms, Motion::easeOut);

        EXPECT_EQ (t.values, std::vector<float> { row.to });
        EXPECT_EQ (order, (std::vector<const char*> { "value", "done" }));
        EXPECT_FALSE (t.tween.isRunning());
        EXPECT_FALSE (t.tween.getTicker().isTimerRunning());
        EXPECT_FALSE (t.tween.getTicker().hasDisplayLink());
    }
}

TEST_F (MotionTest, RetargetKeepsTheFlightOrContinuesFromTheValueShown)
{
    RecordedTween t (owner);
    t.tween.start (0.0f, 1.0f, 100, linear);
    now += 40.0;

    // Same target: the animation in flight keeps its duration and easing.
    t.tween.start (1.0f, 1000, Motion::easeIn);
    EXPECT_EQ (t.values.size(), 1u);
    now += 60.0;
    t.tick();
    EXPECT_FLOAT_EQ (t.values.back(), 1.0f);
    EXPECT_EQ (t.doneCount, 1);

    // Elsewhere: it starts from what is shown at that moment, without a jump.
    t.tween.start (0.0f, 1.0f, 100, linear);
    now += 25.0;
    t.tween.start (-1.0f, 200, linear);
    EXPECT_FLOAT_EQ (t.values.back(), 0.25f);
    EXPECT_FLOAT_EQ (t.tween.getTarget(), -1.0f);

    now += 100.0;
    t.tick();
    EXPECT_FLOAT_EQ (t.values.back(), 0.25f + (-1.0f - 0.25f) * 0.5f);

    // An idle tween retargets from where it rests.
    now += 100.0;
    t.tick();
    ASSERT_FALSE (t.tween.isRunning());
    t.tween.start (0.5f, 100, linear);
    EXPECT_FLOAT_EQ (t.values.back(), -1.0f);
}

TEST_F (MotionTest, StopInsideATickDefersTheLinkRelease)
{
    RecordedTween t (owner);
    auto& ticker = t.tween.getTicker();

    // Stopping from onDone runs inside the tick; a second stop there posts nothing more.
    t.tween.onDone = [&] { ticker.stop(); };
    t.tween.start (0.0f, 1.0f, 50, linear);
    now += 50.0;
    t.tick();

    EXPECT_FALSE (ticker.isRunning());
    EXPECT_TRUE (ticker.hasDisplayLink()) << "the link whose callback runs is kept";
    EXPECT_TRUE (ticker.isReleasePending());

    runPostedCalls();
    EXPECT_FALSE (ticker.isReleasePending());
    EXPECT_FALSE (ticker.hasDisplayLink());

    // Outside a tick the link goes at once.
    ticker.start();
    EXPECT_TRUE (ticker.hasDisplayLink());
    ticker.stop();
    EXPECT_FALSE (ticker.hasDisplayLink());
    EXPECT_FALSE (ticker.isReleasePending());
}

TEST_F (MotionTest, RestartBeforeTheDeferredReleaseKeepsTheLink)
{
    int ticks = 0;
    Motion::Ticker* self = nullptr;
    Motion::Ticker ticker (owner, [&]
                           {
                               ++ticks;
                               self->stop();
                               self->start();
                           });
    self = &ticker;

    ticker.start();
    ticker.timerCallback();
    EXPECT_EQ (ticks, 1);
    EXPECT_TRUE (ticker.isRunning());
    EXPECT_TRUE (ticker.isReleasePending());

    runPostedCalls();
    EXPECT_TRUE (ticker.hasDisplayLink());
    EXPECT_TRUE (ticker.isRunning());

    // A tick is not re-entered by a tick of the same ticker.
    int nested = 0;
    Motion::Ticker* reentrant = nullptr;
    Motion::Ticker outer (owner, [&]
                          {
                              ++nested;
                              reentrant->timerCallback();
                          });
    reentrant = &outer;
    outer.start();
    outer.timerCallback();
    EXPECT_EQ (nested, 1);
}

TEST_F (MotionTest, DeadTickersAndOwnersLeaveNothingBehind)
{
    // A release posted by a ticker that dies before it runs does nothing (checked under ASan).
    {
        std::unique_ptr<Motion::Ticker> ticker;
        ticker = std::make_unique<Motion::Ticker> (owner, [&] { ticker->stop(); });
        ticker->start();
        ticker->timerCallback();
        ASSERT_TRUE (ticker->isReleasePending());
        ticker.reset();
        runPostedCalls();
    }

    // A ticker that outlives its owner lets go of the display link when the owner dies, and an
    // owner already gone lets nothing start.
    auto doomed = std::make_unique<juce::Component>();
    Motion::Ticker orphan (*doomed, [] {});
    orphan.start();
    ASSERT_TRUE (orphan.hasDisplayLink());
    doomed.reset();
    EXPECT_FALSE (orphan.hasDisplayLink());

    orphan.stop();
    orphan.start();
    EXPECT_FALSE (orphan.isRunning());
    EXPECT_FALSE (orphan.hasDisplayLink());
}

TEST_F (MotionTest, LevelFadeFollowsNewTargetsOver90Ms)
{
    LevelFade fade (owner);

    EXPECT_FLOAT_EQ (fade.advance (1.0f, false), 1.0f) << "a fresh fade starts settled";
    EXPECT_FALSE (fade.isFading());

    now += 10.0;
    EXPECT_FLOAT_EQ (fade.advance (0.0f, false), 1.0f);
    EXPECT_TRUE (fade.isFading());

    now += 45.0;
    EXPECT_FLOAT_EQ (fade.advance (0.0f, false), 1.0f - Motion::easeOut (0.5f));

    // Retargeting mid-fade starts from the level shown.
    const float shown = 1.0f - Motion::easeOut (0.5f);
    EXPECT_FLOAT_EQ (fade.advance (1.0f, false), shown);
    now += 30.0;
    EXPECT_FLOAT_EQ (fade.advance (1.0f, false), shown + (1.0f - shown) * Motion::easeOut (30.0f / 90.0f));
    EXPECT_TRUE (fade.isFading());

    // The tick keeps repaints coming until the fade is over.
    now += 59.0;
    fade.getTicker().timerCallback();
    EXPECT_TRUE (fade.isFading());
    now += 1.0;
    fade.getTicker().timerCallback();
    EXPECT_FALSE (fade.isFading());
    EXPECT_FLOAT_EQ (fade.advance (1.0f, false), 1.0f);

    // A snap jumps and stops the ticker.
    now += 5.0;
    fade.advance (0.0f, false);
    ASSERT_TRUE (fade.isFading());
    EXPECT_FLOAT_EQ (fade.advance (0.25f, true), 0.25f);
    EXPECT_FALSE (fade.isFading());
}

TEST_F (MotionTest, LevelFadeStopsOnceSettledAndIgnoresReducedMotion)
{
    SystemMotion::forceForTests (true);
    LevelFade fade (owner);
    fade.advance (0.0f, false);

    now += 1.0;
    fade.advance (1.0f, false);
    EXPECT_TRUE (fade.isFading());

    now += 90.0;
    EXPECT_FLOAT_EQ (fade.advance (1.0f, false), 1.0f);
    EXPECT_FALSE (fade.isFading()) << "asking again after 90 ms stops the ticker";
}

TEST_F (MotionTest, StateFadeCrossFadesFillAndAccent)
{
    const juce::Colour black (0xFF000000), white (0xFFFFFFFF), red (0xFFFF0000), blue (0xFF0000FF);
    StateFade fade (owner);

    EXPECT_EQ (fade.advance (black, red, false), (StateFade::Colours { black, red }));
    EXPECT_FALSE (fade.isFading());

    now += 20.0;
    EXPECT_EQ (fade.advance (white, red, false), (StateFade::Colours { black, red }));
    EXPECT_TRUE (fade.isFading());

    now += 45.0;
    const float e = Motion::easeOut (0.5f);
    const StateFade::Colours halfway { black.interpolatedWith (white, e), red };
    EXPECT_EQ (fade.advance (white, red, false), halfway);

    // A new accent in mid-fade starts both from what is shown.
    EXPECT_EQ (fade.advance (white, blue, false), halfway);
    now += 90.0;
    EXPECT_EQ (fade.advance (white, blue, false), (StateFade::Colours { white, blue }));
    EXPECT_FALSE (fade.isFading());

    now += 1.0;
    fade.advance (black, blue, false);
    ASSERT_TRUE (fade.isFading());
    now += 90.0;
    fade.getTicker().timerCallback();
    EXPECT_FALSE (fade.isFading()) << "the tick stops once 90 ms have passed";

    EXPECT_EQ (fade.advance (red, white, true), (StateFade::Colours { red, white }));
    EXPECT_FALSE (fade.isFading());
}
