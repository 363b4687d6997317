/*
 * Checks that an engine in lfo mode offers the positions of its wave points as snap points, and
 * that one in tovrel mode offers none.
 */
#include "ui/canvas/LoopSnap.h"

#include "ui/support/FakeEditorServices.h"

#include <gtest/gtest.h>

namespace
{
TEST (LoopSnap, AnLfoSnapsToItsPointsAndATovrelToNone)
{
    FakeEditorServices services;
    auto& controller = services.getController();
    controller.setTovrelMode (2, TovrelMode::lfo);
    controller.setActiveTovrel (2);
    controller.setWavePoints ({ { 0.0f, 0.2f, 0.0f }, { 0.33f, 0.9f, 0.5f }, { 0.75f, 0.1f, 0.0f } }, "Test");

    // The points are stored as floats, so the expected value widens 0.33f; the double 0.33 would
    // not compare equal.
    EXPECT_EQ (LoopSnap::pointsOf (controller, 2), (std::vector<double> { 0.0, static_cast<double> (0.33f), 0.75 }));

    controller.setTovrelMode (3, TovrelMode::tovrel);
    EXPECT_TRUE (LoopSnap::pointsOf (controller, 3).empty());
    EXPECT_EQ (LoopSnap::pointsOf (controller, 9), LoopSnap::pointsOf (controller, 3)) << "clamped to engine 4";

    controller.setTovrelMode (2, TovrelMode::tovrel);
    EXPECT_TRUE (LoopSnap::pointsOf (controller, 2).empty()) << "the wave is kept but not played";
}
} // namespace
