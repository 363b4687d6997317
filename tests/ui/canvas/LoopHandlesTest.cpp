/*
 * Drives a loop's start and end handles with made-up mouse events and checks the loopStart and
 * loopEnd parameters that result. The fixture feeds the handles their hit areas, the pointer's
 * fraction and the snap points through callbacks that read its own fields, so a test changes a
 * field and the next call sees it. A drag runs as mouseDown, then placeGrabbed for a move, then
 * mouseUp. In between, grabbed is 0 for the start or 1 for the end, and -1 means that nothing is
 * held. Pointer positions are fractions of the cycle, while the parameters are read back in
 * percent.
 */
#include "ui/canvas/LoopHandles.h"

#include "ui/canvas/LoopOverlay.h"

#include "params/ParamIDs.h"
#include "ui/support/FakeEditorServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
constexpr int left = juce::ModifierKeys::leftButtonModifier;
constexpr int right = juce::ModifierKeys::rightButtonModifier;
constexpr int alt = juce::ModifierKeys::altModifier;
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;

// Handles on a canvas whose ends are drawn where the test says, with a pointer that means whatever
// fraction the test sets; the ends' hit areas overlap between x 20 and x 25.
class LoopHandlesTest : public ::testing::Test
{
protected:
    using EndSpot = LoopOverlay::EndSpot;

    // The point serves as both the current and the mouse-down position and the event is not marked
    // as dragged, so it reads as a plain press; clicks is 2 for a double click.
    juce::MouseEvent event (juce::Point<float> at, int flags, int clicks = 1)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (flags),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &canvas, &canvas,
                                 juce::Time(), at, juce::Time(), clicks, false);
    }

    float percent (int engine, const char* name)
    {
        return processor.getParameterTree().getRawParameterValue (ParamIDs::lane (engine, name))->load();
    }

    void setPercent (int engine, const char* name, float value)
    {
        // The host-facing setter takes a normalised value, so the percentage is converted through
        // the parameter's own range first.
        auto* parameter = processor.getParameterTree().getParameter (ParamIDs::lane (engine, name));
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    FakeEditorServices processor;
    juce::Component canvas;
    // Index 0 is the start and 1 the end. Each has a tall marker area and then a tag area below
    // it, and either one can be pressed. Resetting the optional stands for a canvas that shows no
    // ends.
    std::optional<std::array<EndSpot, 2>> spots = std::array<EndSpot, 2> {
        EndSpot { { 10.0f, 0.0f, 15.0f, 50.0f }, { 0.0f, 60.0f, 20.0f, 12.0f } },
        EndSpot { { 20.0f, 0.0f, 10.0f, 50.0f }, { 40.0f, 60.0f, 20.0f, 12.0f } },
    };
    double fraction = 0.5;
    std::vector<double> snaps;
    // Declared after the fields its callbacks read, so those exist by the time it is built. The
    // empty fourth argument means no veto, and the third callback ignores the point it is given.
    LoopHandles handles { processor, [this] { return spots; }, [this] (juce::Point<float>, double) { return fraction; },
                          {}, [this] { return snaps; } };
};

TEST_F (LoopHandlesTest, APressTakesTheEndUnderItAndTheStartWhereBothLie)
{
    struct Row
    {
        const char* name;
        juce::Point<float> at;
        int end;
    };
    // At x 22 both markers contain the point and the start wins. Rectangles leave out their right
    // edge, so x 30 misses an end marker that spans 20 to 30.
    for (const auto& row : { Row { "start marker", { 12.0f, 10.0f }, 0 }, Row { "start tag", { 5.0f, 65.0f }, 0 },
                             Row { "overlap", { 22.0f, 10.0f }, 0 }, Row { "end marker", { 27.0f, 10.0f }, 1 },
                             Row { "end tag", { 45.0f, 65.0f }, 1 }, Row { "right edge is outside", { 30.0f, 10.0f }, -1 },
                             Row { "nowhere", { 80.0f, 10.0f }, -1 } })
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (handles.endAt (row.at), row.end);
    }

    spots.reset();
    EXPECT_EQ (handles.endAt ({ 12.0f, 10.0f }), -1) << "a canvas that shows no ends";
}

TEST_F (LoopHandlesTest, AVetoKeepsThePointForTheCanvas)
{
    // Both probes lie on the start marker, which spans 10 to 25, so the veto below x 15 is what
    // tells them apart.
    LoopHandles vetoed { processor, [this] { return spots; }, [] (juce::Point<float>, double) { return 0.0; },
                         [] (juce::Point<float> p) { return p.x < 15.0f; } };
    EXPECT_EQ (vetoed.endAt ({ 12.0f, 10.0f }), -1);
    EXPECT_EQ (vetoed.endAt ({ 17.0f, 10.0f }), 0);
    EXPECT_FALSE (vetoed.mouseDown (event ({ 12.0f, 10.0f }, left)));
}

TEST_F (LoopHandlesTest, PopupPressesAreNotTaken)
{
    // The point lies on the end marker alone, so the flags are the sole reason for refusing. Since
    // nothing was grabbed, the mouseUp that follows must report false as well.
    for (const auto flags : { right, left | ctrl })
    {
        EXPECT_FALSE (handles.mouseDown (event ({ 27.0f, 10.0f }, flags)));
        EXPECT_EQ (handles.grabbed, -1);
    }
    EXPECT_FALSE (handles.mouseUp());
}

// Records the host gestures of one parameter as "[" and "]".
struct GestureLog final : juce::AudioProcessorParameter::Listener
{
    // Listens from construction to destruction, so the parameter has to outlive the log.
    explicit GestureLog (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureLog() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { log += starting ? "[" : "]"; }

    juce::AudioProcessorParameter& parameter;
    std::string log;
};

TEST_F (LoopHandlesTest, ADragMovesTheGrabbedEndOnEveryCall)
{
    GestureLog gestures (*processor.getParameterTree().getParameter (ParamIDs::lane (0, "loopEnd")));
    ASSERT_TRUE (handles.mouseDown (event ({ 27.0f, 10.0f }, left)));
    EXPECT_EQ (gestures.log, "[");
    EXPECT_EQ (handles.grabbed, 1);
    EXPECT_FLOAT_EQ (percent (0, "loopEnd"), 100.0f) << "the press alone moves nothing";

    fraction = 0.4;
    // placeGrabbed takes only modifiers, so the point is stored beforehand. The value still comes
    // from fraction, as the fixture's callback ignores the point.
    handles.lastPoint = { 30.0f, 10.0f };
    handles.placeGrabbed (juce::ModifierKeys());
    EXPECT_NEAR (percent (0, "loopEnd"), 40.0f, 1.0e-4f);

    fraction = -0.2; // pointers outside the cycle stay on it
    handles.placeGrabbed (juce::ModifierKeys());
    EXPECT_FLOAT_EQ (percent (0, "loopEnd"), 0.0f);
    EXPECT_FLOAT_EQ (percent (0, "loopStart"), 0.0f) << "the end may meet the start";

    EXPECT_TRUE (handles.mouseUp());
    EXPECT_EQ (handles.grabbed, -1);
    EXPECT_EQ (gestures.log, "[]");
}

// Steps lie 5 % apart. The pointer at 0.335 is 0.015 from the step at 0.35 but 0.005 from the
// point 0.33, so it lands on 33; with no points it lands on 35. At 0.025 it is midway between 0
// and 5 and goes up to 5.
TEST_F (LoopHandlesTest, AltLandsOnTheNearestStepUnlessASnapPointIsStrictlyNearer)
{
    struct Row
    {
        const char* name;
        double pointer;
        std::vector<double> snaps;
        float expected;
    };
    // 0.5078125 and 0.515625 lie exactly 2^-7 either side of the 0.5 step.
    for (const auto& row : { Row { "a point nearer than the step", 0.335, { 0.1, 0.33 }, 33.0f },
                             Row { "no points", 0.335, {}, 35.0f },
                             Row { "a tie goes to the step", 0.5078125, { 0.515625 }, 50.0f },
                             Row { "half a step rounds up", 0.025, {}, 5.0f } })
    {
        SCOPED_TRACE (row.name);
        snaps = row.snaps;
        fraction = row.pointer;
        ASSERT_TRUE (handles.mouseDown (event ({ 27.0f, 10.0f }, left)));
        handles.placeGrabbed (juce::ModifierKeys (alt));
        EXPECT_NEAR (percent (0, "loopEnd"), row.expected, 1.0e-4f);
        // Lets go of the end so that the next row's press starts a new drag on the same fixture.
        handles.mouseUp();
    }
}

TEST_F (LoopHandlesTest, AnEngineSwitchMidDragKeepsTheGrabbedEngine)
{
    processor.getController().setActiveTovrel (1);
    // The press fixes the engine for the whole drag. If placeGrabbed asked for the active engine
    // again, the 25 % would go to engine 3.
    ASSERT_TRUE (handles.mouseDown (event ({ 12.0f, 10.0f }, left)));
    processor.getController().setActiveTovrel (3);

    fraction = 0.25;
    handles.placeGrabbed (juce::ModifierKeys());
    EXPECT_NEAR (percent (1, "loopStart"), 25.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (percent (3, "loopStart"), 0.0f);
    EXPECT_EQ (handles.engine, 1);
    EXPECT_TRUE (handles.mouseUp());
}

TEST_F (LoopHandlesTest, ADoubleClickResetsAnEndOfTheEngineActiveNow)
{
    // Both values differ from their defaults, so the checks can tell a reset of the clicked end
    // from a reset of both.
    setPercent (2, "loopStart", 30.0f);
    setPercent (2, "loopEnd", 60.0f);
    processor.getController().setActiveTovrel (2);

    EXPECT_TRUE (handles.mouseDoubleClick (event ({ 27.0f, 10.0f }, left | alt, 2))) << "modifiers do not matter";
    EXPECT_FLOAT_EQ (percent (2, "loopEnd"), 100.0f);
    EXPECT_FLOAT_EQ (percent (2, "loopStart"), 30.0f);
    EXPECT_TRUE (handles.mouseDoubleClick (event ({ 5.0f, 65.0f }, left, 2)));
    EXPECT_FLOAT_EQ (percent (2, "loopStart"), 0.0f);
    EXPECT_FALSE (handles.mouseDoubleClick (event ({ 80.0f, 10.0f }, left, 2)));
}
} // namespace
