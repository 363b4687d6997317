/*
 * Presses and drags the eraser over a level line of 81 samples and checks which samples are gone,
 * where the strokes are cut and when an undo step appears. A press opens an erase and takes out
 * samples at once, each drag or sweep widens it, and the release turns it into one step. Sample i
 * lies at x = 0.1 + 0.01 i, so the expected counts can be worked out from the brush's reach of
 * 0.02.
 */
#include "ui/pad/GestureEraseTool.h"
#include "PadToolFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace PadTest;

// The fixture's plot is 400 x 200 px: the Medium brush is 8 px, 0.02 across and 0.04 up in units.
class GestureEraseToolTest : public PadToolFixture
{
protected:
    GestureEraseToolTest()
    {
        GestureData g;
        addLine (g, { 0.1f, 0.5f }, { 0.9f, 0.5f }, 81); // a sample every 0.01 (4 px)
        load (g);
    }

    GestureEraseTool eraser { controller };
};

TEST_F (GestureEraseToolTest, TheBrushIsACircleOnScreenSizedByThePlotsSmallerSide)
{
    // The radius is 4% of the smaller side, here 200 px, for Medium, with half and double that for
    // Small and Large.
    EXPECT_FLOAT_EQ (GestureEraseTool::radiusFor (GestureEraseTool::medium, area), 8.0f);
    EXPECT_FLOAT_EQ (GestureEraseTool::radiusFor (GestureEraseTool::small, area), 4.0f);
    EXPECT_FLOAT_EQ (GestureEraseTool::radiusFor (GestureEraseTool::large, area), 16.0f);
    EXPECT_FLOAT_EQ (GestureEraseTool::radiusFor (7, area), 8.0f) << "an unknown size is Medium";

    // 7 px from the press reaches a sample whichever way it lies; 9 px does not.
    struct Row
    {
        const char* name;
        juce::Point<float> offsetPx;
        bool hit;
    };
    // In plot units 7 px is 0.0175 across but 0.035 up, so a brush that was round in units instead
    // of pixels would fail one of these rows.
    const Row rows[] = {
        { "7 px to the right", { 7.0f, 0.0f }, true },
        { "7 px below", { 0.0f, 7.0f }, true },
        { "9 px to the right", { 9.0f, 0.0f }, false },
        { "9 px below", { 0.0f, 9.0f }, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        GestureData one;
        one.append (0.5f, 0.5f, true);
        // Loaded anew for each row, since a hit in the row before has emptied the gesture.
        load (one);

        const auto press = unit (screen (0.5f, 0.5f) + row.offsetPx);
        eraser.begin (screen (press), area);
        EXPECT_EQ (gesture().size(), row.hit ? 0 : 1);
        eraser.end();
    }
}

TEST_F (GestureEraseToolTest, AClickErasesUnderTheBrushAndCutsTheStrokeInTwo)
{
    const auto undoBefore = controller.undoCount();

    // The press lies midway between two samples, so none sits exactly on the brush's edge, where
    // rounding would decide. It reaches from 0.485 to 0.525, which takes samples 39 to 42.
    eraser.begin (screen (0.505f, 0.5f), area);

    // x 0.49 .. 0.52 lie within 8 px; the rest stay, heard at once.
    ASSERT_EQ (gesture().size(), 81 - 4);
    EXPECT_EQ (gesture().strokeStartIndices(), (std::vector<int> { 0, 39 }));
    EXPECT_NEAR (gesture().x[38], 0.48f, 1.0e-5f);
    EXPECT_NEAR (gesture().x[39], 0.53f, 1.0e-5f);
    EXPECT_EQ (controller.undoCount(), undoBefore) << "nothing is a step until the release";

    eraser.end();
    EXPECT_EQ (controller.undoCount(), undoBefore + 1);
    EXPECT_EQ (newestUndoLabel(), "Erase");
    EXPECT_FALSE (eraser.isActive());
}

TEST_F (GestureEraseToolTest, ErasingTheFirstSampleLetsTheNextStartTheStroke)
{
    eraser.begin (screen (0.095f, 0.5f), area);
    eraser.end();

    ASSERT_EQ (gesture().size(), 81 - 2);
    EXPECT_NEAR (gesture().x[0], 0.12f, 1.0e-5f);
    EXPECT_EQ (gesture().strokeStartIndices(), std::vector<int> { 0 });
}

TEST_F (GestureEraseToolTest, AFastDragErasesTheWholeBandBetweenTwoMouseEvents)
{
    eraser.begin (screen (0.205f, 0.5f), area);
    EXPECT_TRUE (eraser.drag (screen (0.795f, 0.5f), area)); // one event, 236 px on
    eraser.end();

    // The band reaches the brush's radius, 0.02, beyond both ends.
    const auto& g = gesture();
    // The cleared band runs from 0.185 to 0.815. That leaves 0.10 to 0.18 on the left and 0.82 to
    // 0.90 on the right, nine samples each.
    for (int i = 0; i < g.size(); ++i)
        EXPECT_TRUE (g.x[(size_t) i] < 0.185f || g.x[(size_t) i] > 0.815f) << g.x[(size_t) i];
    EXPECT_EQ (g.size(), 9 + 9);
    EXPECT_EQ (g.strokeStartIndices(), (std::vector<int> { 0, 9 }));
}

TEST_F (GestureEraseToolTest, PassingOverErasedSamplesAgainPreviewsNothing)
{
    eraser.begin (screen (0.505f, 0.5f), area);
    const auto revision = controller.getRevision();

    // The pointer moves only 2 px up, so the brush still covers no sample but the four already
    // taken.
    EXPECT_FALSE (eraser.drag (screen (0.505f, 0.51f), area));
    EXPECT_FALSE (eraser.sweep ({ 0.505f, 0.5f }, { 0.505f, 0.49f }, area));
    EXPECT_EQ (controller.getRevision(), revision) << "no new preview";

    EXPECT_TRUE (eraser.sweep ({ 0.505f, 0.5f }, { 0.555f, 0.5f }, area)) << "new samples ahead";
    EXPECT_EQ (gesture().size(), 81 - 9);
    // The indices count in the gesture as it was at the press, not in the shortened one: the brush
    // now reaches 0.575, so 0.49 to 0.57 are gone.
    EXPECT_EQ (eraser.erasedIndices(), (std::vector<int> { 39, 40, 41, 42, 43, 44, 45, 46, 47 }));
}

TEST_F (GestureEraseToolTest, ReleasingWithoutErasingAddsNoStepAndADragNeedsAPress)
{
    const auto undoBefore = controller.undoCount();

    EXPECT_FALSE (eraser.drag (screen (0.5f, 0.5f), area)) << "no erase is open";
    EXPECT_EQ (gesture().size(), 81);

    // 0.4 above the line is 80 px, ten times the brush's radius.
    eraser.begin (screen (0.5f, 0.9f), area); // over empty pad
    EXPECT_FALSE (eraser.drag (screen (0.6f, 0.9f), area));
    eraser.end();
    EXPECT_EQ (controller.undoCount(), undoBefore);
    EXPECT_EQ (gesture().size(), 81);
}

TEST_F (GestureEraseToolTest, ANewPressCommitsAnEraseLeftOpen)
{
    const auto undoBefore = controller.undoCount();

    eraser.begin (screen (0.305f, 0.5f), area); // its release never came
    eraser.begin (screen (0.705f, 0.5f), area);
    EXPECT_EQ (controller.undoCount(), undoBefore + 1);
    EXPECT_EQ (gesture().size(), 81 - 8) << "the second erase starts from what the first left";

    eraser.end();
    EXPECT_EQ (controller.undoCount(), undoBefore + 2);
}

TEST_F (GestureEraseToolTest, AnEmptyPlotErasesNothing)
{
    eraser.begin ({ 30.0f, 10.0f }, { 27.0f, 7.5f, 0.0f, 0.0f });
    // The sweep crosses the line in units, but a plot without width or height gives no pixels to
    // measure the brush in.
    EXPECT_FALSE (eraser.sweep ({ 0.0f, 0.0f }, { 1.0f, 1.0f }, { 27.0f, 7.5f, 0.0f, 0.0f }));
    eraser.end();
    EXPECT_EQ (gesture().size(), 81);
}
} // namespace
