// One message manager for the whole core test binary, made on the thread that runs the tests, so
// code built on asynchronous updates and timers can be driven from a test. Tests deliver a pending
// update themselves (AsyncUpdater::handleUpdateNowIfNeeded) instead of running a dispatch loop.
// ctest runs the tests as parallel processes, so each also gets a temporary folder of its own,
// which is also its home folder: nothing a test does (settings files, preset folders) can reach
// the user's own.
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdlib.h>

namespace
{
class MessageManagerEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        char folderTemplate[] = "/tmp/tovrel_core_tests_XXXXXX";

        if (const char* folder = mkdtemp (folderTemplate); folder != nullptr && setenv ("TMPDIR", folder, 1) == 0
                                                                && setenv ("HOME", folder, 1) == 0)
            privateTemp = folder;
        else
            std::abort(); // never run against the user's own home folder

        unsetenv ("XDG_CONFIG_HOME");

        juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        juce.reset();

        if (privateTemp.isNotEmpty())
            juce::File (privateTemp).deleteRecursively();
    }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    juce::String privateTemp;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new MessageManagerEnvironment());
} // namespace
