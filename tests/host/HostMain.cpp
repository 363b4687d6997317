#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <stdlib.h>

// The VST3 hosting code needs the message manager, as in a host. The plug-in reads the user's
// settings file when it loads: a private home folder keeps it from reading or moving the user's
// own.
int main (int argc, char** argv)
{
    char homeTemplate[] = "/tmp/tovrel_host_tests_home_XXXXXX";
    const char* home = mkdtemp (homeTemplate);

    if (home == nullptr || setenv ("HOME", home, 1) != 0)
    {
        std::fprintf (stderr, "cannot make a private home folder for the host tests\n");
        return 1;
    }

    unsetenv ("XDG_CONFIG_HOME");

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    juce::File (home).deleteRecursively();
    return result;
}
