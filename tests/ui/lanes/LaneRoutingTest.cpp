/*
 * Checks the helpers that tell a musician what a controller number means and which other lanes
 * already send it: the names of CC numbers, the warning texts, and the search for lanes on the
 * same channel and number.
 */
#include "ui/lanes/LaneRouting.h"

#include <gtest/gtest.h>

using namespace LaneRouting;

TEST (LaneRouting, NamesTheControllersMusiciansMeet)
{
    const std::pair<int, const char*> named[] = {
        { 0, "Bank Select" }, { 1, "Mod Wheel" }, { 7, "Volume" }, { 64, "Sustain" },
        { 74, "Cutoff / Brightness" }, { 93, "Chorus" }, { 120, "All Sound Off" }, { 127, "Poly On" },
    };

    for (const auto& [cc, name] : named)
        EXPECT_EQ (ccName (cc), name) << cc;

    int count = 0;

    // Walks past both ends of the range, so a name returned for an out-of-range number would also
    // raise the count.
    for (int cc = -5; cc < 140; ++cc)
        if (ccName (cc).isNotEmpty())
            ++count;

    EXPECT_EQ (count, 25) << "every other number, and any outside 0..127, has no name";
    EXPECT_TRUE (ccName (3).isEmpty());
    EXPECT_TRUE (ccName (128).isEmpty());
}

TEST (LaneRouting, ClashTextCountsItsLanes)
{
    EXPECT_EQ (clashText ({ "3" }, 7, 1), " Lane 3 already sends CC 7 on channel 1.");
    EXPECT_EQ (clashText ({ "2", "4" }, 7, 16), " Lanes 2, 4 already send CC 7 on channel 16.");
    EXPECT_EQ (channelModeText (123),
               juce::String (juce::CharPointer_UTF8 (" CC 120\xe2\x80\x93" "127 are channel mode messages: an instrument may take "
                                                     "them as commands (this one is All Notes Off), not modulation.")));
}

TEST (LaneRouting, ASplitCcCountsAsSendingOutsideLive)
{
    // Each route reads as on, channel, CC and split CC, where -1 means no split. The search takes
    // the asking lane counted from 0 and leaves it out of the answer, which counts lanes from 1.
    const Routes routes { { { true, 1, 21, 20 }, { true, 1, 20, -1 }, { false, 1, 20, -1 }, { true, 2, 20, -1 } } };

    EXPECT_EQ (otherLanesSending (routes, 1, 1, 20, false), juce::StringArray ("1"))
        << "lane 1's split; lane 3 is off and lane 4 on another channel";
    EXPECT_TRUE (otherLanesSending (routes, 1, 1, 20, true).isEmpty()) << "inside Live splits are off";
    EXPECT_EQ (otherLanesSending (routes, 3, 1, 20, false), juce::StringArray ("1", "2"));
    EXPECT_TRUE (otherLanesSending (routes, 0, 1, 99, false).isEmpty());
}
