// One message manager for the whole core test binary, made on the thread that runs the tests, so
// code built on asynchronous updates and timers can be driven from a test. Tests deliver a pending
// update themselves (AsyncUpdater::handleUpdateNowIfNeeded) instead of running a dispatch loop.
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
class MessageManagerEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { juce.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new MessageManagerEnvironment());
} // namespace
