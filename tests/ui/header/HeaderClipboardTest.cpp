/*
 * Drives the header's copy and paste of a drawing over the in-memory pasteboard and reads the
 * outcome from the controller's engines, its undo history and the paste button. Two things on the
 * pasteboard count separately: the text decides whether a paste changes anything, the drawing
 * marker whether the button is enabled on screen. Copy and paste act on the active engine, so a
 * test picks that engine before each step.
 */
#include "HeaderFixture.h"

#include "state/PresetJson.h"

#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
class HeaderClipboardTest : public HeaderFixture
{
protected:
    const TovrelDrawing& drawingOf (int engine) { return controller().getDrawingState().drawings[(size_t) engine]; }

    // An LFO engine with a three-point wave and its own grids.
    void makeLfoOn (int engine)
    {
        // The engine must be active first: setWavePoints and setWaveGridX take no engine number
        // and would otherwise change another one.
        controller().setActiveTovrel (engine);
        controller().setTovrelMode (engine, TovrelMode::lfo);
        controller().setWavePoints ({ { 0.0f, 0.2f, 0.0f }, { 0.5f, 0.9f, 0.3f }, { 1.0f, 0.2f, 0.0f } }, "Points");
        controller().setWaveGridX (8);
    }
};
} // namespace

TEST_F (HeaderClipboardTest, CopyWritesTheShapeDocumentAndTheMarker)
{
    drawLine();
    header.copyShape();

    EXPECT_TRUE (Pasteboard::hasMarker (Pasteboard::drawingMarker));
    EXPECT_FALSE (Pasteboard::hasMarker (Pasteboard::selectionMarker));
    EXPECT_EQ (Pasteboard::readText(), PresetJson::shapeToJson (controller().getState()));
    EXPECT_EQ (controller().undoCount(), 1) << "copying is no edit";
}

TEST_F (HeaderClipboardTest, LfoPastedIntoATovrelEngineMakesItAnLfoAndKeepsItsGesture)
{
    makeLfoOn (0);
    header.copyShape();

    controller().setActiveTovrel (1);
    drawLine();
    // A copy, because drawingOf returns a reference into the controller's state, which the paste
    // is about to change.
    const auto gestureBefore = drawingOf (1).gesture;
    ASSERT_EQ (controller().getTovrelMode (1), TovrelMode::tovrel);
    const int undoBefore = controller().undoCount();

    std::vector<TovrelMode> told;
    // A list rather than a flag, so that a mode reported twice would fail too.
    header.onModeChanged = [&told] (TovrelMode m) { told.push_back (m); };
    header.pasteShape();

    EXPECT_EQ (controller().getTovrelMode (1), TovrelMode::lfo);
    EXPECT_EQ (drawingOf (1).wave, drawingOf (0).wave);
    EXPECT_EQ (drawingOf (1).gridX, 8);
    EXPECT_EQ (drawingOf (1).gesture, gestureBefore) << "the gesture stays for a switch back to Tovrel";
    EXPECT_EQ (controller().undoCount(), undoBefore + 1);
    EXPECT_EQ (controller().getHistory().undoEntries().back().label, "Paste Shape");
    EXPECT_EQ (header.undoButton.getTooltip(), "Undo Paste Shape") << "the header refreshed itself";
    EXPECT_EQ (told, std::vector<TovrelMode> { TovrelMode::lfo });

    controller().swapWithHistory (true);
    EXPECT_EQ (controller().getTovrelMode (1), TovrelMode::tovrel) << "one step undoes drawing and type";
}

TEST_F (HeaderClipboardTest, PasteIgnoresTextThatIsNoShape)
{
    drawLine();
    const auto before = drawingOf (0);

    // The last two texts parse as JSON, an object without a drawing and an array, so parsing alone
    // does not make a shape.
    for (const char* text : { "", "hello", "{\"format\":\"plemet-lfo-shape\",\"version\":2}", "[0.5,0.25]" })
    {
        SCOPED_TRACE (text);
        Pasteboard::writeForeignTextForTests (text);
        header.pasteShape();
        EXPECT_EQ (drawingOf (0), before);
        EXPECT_EQ (controller().undoCount(), 1);
        EXPECT_TRUE (boxes.boxes.empty()) << "silently";
    }
}

TEST_F (HeaderClipboardTest, PasteTakesAValidShapeWithoutTheMarker)
{
    makeLfoOn (2);
    // Made straight from the state, not by copyShape, so that no marker goes with the text.
    const auto document = PresetJson::shapeToJson (controller().getState());
    controller().setActiveTovrel (3);
    Pasteboard::writeForeignTextForTests (document);

    header.pasteShape();
    EXPECT_EQ (controller().getTovrelMode (3), TovrelMode::lfo);
    EXPECT_EQ (drawingOf (3).wave, drawingOf (2).wave);
}

TEST_F (HeaderClipboardTest, PasteButtonFollowsTheMarkerWhileOnScreen)
{
    const ScreenWindow window (header);

    header.refreshSlots();
    EXPECT_FALSE (header.pasteButton.isEnabled());
    EXPECT_EQ (header.pasteButton.getTooltip(), "Paste a copied drawing (Cmd+V): nothing to paste yet. Copy a tovreLFO drawing first");

    header.copyShape();
    EXPECT_TRUE (header.pasteButton.isEnabled()) << "at once, not at the next tick";
    EXPECT_EQ (header.pasteButton.getTooltip(), "Paste the copied drawing (Cmd+V)");

    // Another program copies a valid shape document as plain text: no marker, no paste button.
    Pasteboard::writeForeignTextForTests (Pasteboard::readText());
    // Stands in for the next tick: the header learns of another program's copy by polling.
    header.timerCallback();
    EXPECT_FALSE (header.pasteButton.isEnabled());
}

TEST_F (HeaderClipboardTest, PasteButtonIsLeftAloneWhileHidden)
{
    // The marker is now set, yet the tooltip below stays the general one, because refreshSlots
    // leaves the button alone off screen.
    header.copyShape();
    header.refreshSlots();
    EXPECT_EQ (header.pasteButton.getTooltip(), "Paste a copied drawing (Cmd+V)") << "no pasteboard query off screen";
    EXPECT_TRUE (header.pasteButton.isEnabled());

    // Called directly it does read the marker while hidden, so the on-screen condition lies with
    // its callers.
    header.refreshPasteButton();
    EXPECT_EQ (header.pasteButton.getTooltip(), "Paste the copied drawing (Cmd+V)");
}
