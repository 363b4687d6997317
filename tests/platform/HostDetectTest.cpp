/*
 * Checks how a host path is recognised as Max and how tests can override the combined Live-or-Max
 * answer.
 */
#include "platform/HostDetect.h"

#include <gtest/gtest.h>

TEST (HostDetect, MaxIsFoundByItsBundleInTheHostPath)
{
    // Case is ignored, but something must follow the bundle folder: a path ending in Max.app
    // fails.
    EXPECT_TRUE (HostDetect::isMaxPath ("/Applications/Max.app/Contents/MacOS/Max"));
    EXPECT_TRUE (HostDetect::isMaxPath ("/Applications/Ableton/MAX.APP/Contents/MacOS/Max"));
    EXPECT_TRUE (HostDetect::isMaxPath ("/x/max.app/y"));
    EXPECT_FALSE (HostDetect::isMaxPath ("/Applications/Max.app"));
    EXPECT_FALSE (HostDetect::isMaxPath ("/Applications/Maxi.app/Contents/MacOS/Maxi"));
    EXPECT_FALSE (HostDetect::isMaxPath ("/usr/bin/tovrel_core_tests"));
    EXPECT_FALSE (HostDetect::isMaxPath (""));
}

TEST (HostDetect, TestsCanForceTheAnswer)
{
    EXPECT_FALSE (HostDetect::isLiveOrMax()) << "this test binary is neither Live nor Max";

    HostDetect::forceForTests (true);
    EXPECT_TRUE (HostDetect::isLiveOrMax());
    HostDetect::forceForTests (false);
    EXPECT_FALSE (HostDetect::isLiveOrMax());
    // Clears the override, which later tests in this process would otherwise inherit.
    HostDetect::forceForTests (std::nullopt);
    EXPECT_FALSE (HostDetect::isLiveOrMax());
}
