/*
 * Checks ParamChanges, a flag that listens to the parameter tree and is cleared when read. A test
 * sets parameters through the host path and then calls take(), which answers whether something
 * changed since the last call. It starts out true, so tests that look for a later change first
 * call take() once to clear it.
 */
#include "params/ParamChanges.h"

#include "ParamTestProcessor.h"
#include "params/ParamIDs.h"

#include <gtest/gtest.h>

namespace
{
class ParamChangesTest : public ::testing::Test
{
public:
    // Public because Reading calls it through a plain ParamChangesTest reference, which protected
    // access would not allow. The ID must exist, since the pointer is used unchecked.
    float raw (const juce::String& id) { return processor.parameters.getRawParameterValue (id)->load(); }

protected:
    void set (const juce::String& id, float plainValue)
    {
        // The host path takes a normalised value, hence the conversion. A failed assertion leaves
        // just this helper, not the test that called it.
        auto* param = processor.parameters.getParameter (id);
        ASSERT_NE (param, nullptr) << id;
        param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
    }

    ParamTestProcessor processor;
};
} // namespace

TEST_F (ParamChangesTest, StartsChangedAndReportsEachChangeOnce)
{
    ParamChanges changes (processor.parameters);
    EXPECT_TRUE (changes.take());
    EXPECT_FALSE (changes.take());

    set (ParamIDs::lane (2, "smooth"), 120.0f);
    EXPECT_TRUE (changes.take());
    EXPECT_FALSE (changes.take());

    set (ParamIDs::drift, 40.0f);
    set (ParamIDs::lane (0, "cc"), 33.0f);
    // Two changes between calls collapse into one true; the flag does not count them or say which
    // parameters moved.
    EXPECT_TRUE (changes.take());
    EXPECT_FALSE (changes.take());
}

TEST_F (ParamChangesTest, TheValueReadAfterAChangeIsTheNewOne)
{
    // The tree calls its listeners only after it stored the raw value, so a reader that takes
    // the change and then reads never sees the old value.
    struct Reading final : juce::AudioProcessorValueTreeState::Listener
    {
        explicit Reading (ParamChangesTest& t) : test (t) {}
        void parameterChanged (const juce::String& id, float) override { seen = test.raw (id); }
        ParamChangesTest& test;
        float seen = -1.0f;
    };

    ParamChanges changes (processor.parameters);
    changes.take();
    // Its start value of -1 lies outside the range 0..127, so a callback that never came would
    // show.
    Reading reading (*this);
    processor.parameters.addParameterListener (ParamIDs::lane (1, "max"), &reading);

    set (ParamIDs::lane (1, "max"), 90.0f);
    EXPECT_TRUE (changes.take());
    EXPECT_FLOAT_EQ (raw (ParamIDs::lane (1, "max")), 90.0f);
    EXPECT_FLOAT_EQ (reading.seen, 90.0f);
    // The tree belongs to the fixture and outlives reading, so the listener must be removed before
    // reading goes out of scope.
    processor.parameters.removeParameterListener (ParamIDs::lane (1, "max"), &reading);
}

TEST_F (ParamChangesTest, SettingTheSameValueIsNoChange)
{
    // Set before the listener exists, so the second set below finds the value already at 3.
    set (ParamIDs::rate, 3.0f);
    ParamChanges changes (processor.parameters);
    changes.take();

    set (ParamIDs::rate, 3.0f);
    EXPECT_FALSE (changes.take());
}

TEST_F (ParamChangesTest, StopsListeningWhenGone)
{
    {
        ParamChanges changes (processor.parameters);
        changes.take();
    }

    // A listener left behind would be called here on a destroyed object.
    set (ParamIDs::swingAmount, 25.0f);
    ParamChanges changes (processor.parameters);
    changes.take();
    set (ParamIDs::swingAmount, 35.0f);
    EXPECT_TRUE (changes.take());
}
