#include "ui/canvas/OverlayDamage.h"

#include <gtest/gtest.h>

namespace
{
// The footprint of a dot of radius 5 at x, as a tick or a paint takes it.
PaintFootprint::Summary dotAt (float x)
{
    PaintFootprint footprint;
    {
        juce::Graphics g (footprint);
        g.setColour (juce::Colours::red);
        g.fillEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre ({ x, 50.0f }));
    }
    return footprint.summary();
}

bool covers (const juce::RectangleList<int>& area, float x)
{
    return area.containsRectangle (juce::Rectangle<float> (10.0f, 10.0f).withCentre ({ x, 50.0f }).getSmallestIntegerContainer());
}

TEST (OverlayDamage, ATickRepaintsWhereTheOverlaysWereAndAreAndNothingWhileTheyStay)
{
    OverlayDamage damage;
    EXPECT_TRUE (covers (damage.tick (dotAt (20.0f)), 20.0f)) << "the first tick shows the dots";

    damage.notePainted (dotAt (20.0f));
    const auto moved = damage.tick (dotAt (60.0f));
    EXPECT_TRUE (covers (moved, 20.0f) && covers (moved, 60.0f));
    EXPECT_FALSE (moved.containsPoint ({ 40, 50 })) << "not the space between the dots";

    damage.notePainted (dotAt (60.0f));
    EXPECT_TRUE (damage.tick (dotAt (60.0f)).isEmpty());
}

TEST (OverlayDamage, APaintThatDrewTheOverlaysElsewhereIsMendedByTheNextTick)
{
    OverlayDamage damage;
    damage.tick (dotAt (20.0f));
    // The paint came a little later than the tick and read the playhead further on.
    damage.notePainted (dotAt (24.0f));
    EXPECT_TRUE (covers (damage.tick (dotAt (20.0f)), 24.0f));
}
} // namespace
