// The editor on a real processor: its window and card stack for every fold and width, the folds
// and width it keeps in the saved state, the poll, drops, tooltips, the first-run tour and the
// skin switch seen by two open editors.
#include "plugin/PluginProcessor.h"
#include "state/ScopedSettingsFile.h"
#include "state/UserSettings.h"
#include "ui/support/RepaintWindow.h"
#include "ui/support/ScopedWrapperType.h"
#include "ui/support/UiTestSupport.h"
#include "ui/editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

using namespace UiTest;

namespace
{
// A true flag means the card is folded, the reverse of isOpen, so tests compare the two with a
// negation. A default Folds leaves the three cards open.
struct Folds
{
    bool engine = false, play = false, lanes = false;
};

// Both the skin and the settings file outlive a single editor, so each test starts and ends by
// resetting the skin and holds its own settings scope. The first-run tests depend on that: a
// tooltip or tour flag stored by an earlier test would change what they see.
class PluginEditorTest : public ::testing::Test
{
protected:
    void SetUp() override { SkinSwitch::resetForTests(); }
    void TearDown() override { SkinSwitch::resetForTests(); }

    // A ValueTree is a handle to shared data, so the copy returned here still reads and writes the
    // processor's own state.
    juce::ValueTree tree (TovrelLfoProcessor& p) { return p.getParameterTree().state; }

    // Puts a width and folds into the state before an editor exists, the way a loaded session
    // would. Call it before open, since the tests expect the editor to take these values as it
    // opens.
    void save (TovrelLfoProcessor& p, const juce::var& width, Folds folds)
    {
        auto t = tree (p);

        // A void width leaves the property unset, which is how the nothingSaved row gets the 900
        // opening width. The folds below are written in either case, even when false.
        if (! width.isVoid())
            t.setProperty (PluginEditor::editorWidthProperty, width, nullptr);

        t.setProperty (PluginEditor::tovrelFoldedProperty, folds.engine, nullptr);
        t.setProperty (PluginEditor::playFoldedProperty, folds.play, nullptr);
        t.setProperty (PluginEditor::lanesFoldedProperty, folds.lanes, nullptr);
    }

    // The editor refers to the processor it is given, so declare the processor first in a test;
    // locals are destroyed in reverse order and the editor then goes before it.
    std::unique_ptr<PluginEditor> open (TovrelLfoProcessor& p) { return std::make_unique<PluginEditor> (p, p); }

    // The pointer moved as the system moves it, to a point of the window (outside it, it leaves).
    static void movePointer (RepaintWindow& window, juce::Point<float> at)
    {
        // Goes through the peer with no buttons down, so the framework itself works out which
        // component is entered or left. The position is in window coordinates, and negative ones
        // lie outside.
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                            juce::Time::currentTimeMillis());
    }

    // The chevron's toggle is on while the card is open.
    static bool isOpen (const FoldableCard& fold) { return fold.disclosure.getToggleState(); }

    // A click on a card's fold chevron, as the framework delivers it.
    static void clickFold (FoldableCard& fold) { fold.disclosure.setToggleState (! isOpen (fold), juce::sendNotification); }

    ScopedSettingsFile settings;
};

// One saved state and the geometry it must open with. The canvas height is in canvas units, 900
// across, while the width and height are the window's own after the saved width has been limited
// to 630 to 1800.
struct GeometryCase
{
    const char* name;
    // A var rather than an int, so that a row can hold nothing, text, a NaN or an infinity, as a
    // damaged state might. Text and NaN are expected to open at the minimum of 630, infinity at
    // the maximum of 1800.
    juce::var savedWidth;
    Folds folds;
    // With all cards open this is 10 + 44 + 8 + 467 + 8 + 95 + 8 + 170 + 10 = 820. Folding the
    // engine card replaces its 467 by 26, giving 379; folding the lanes as well takes off another
    // 144, giving 235.
    int canvasHeight;
    int width, height;
    // The heights at widths 630 and 1800. For a canvas of 235 the lower one is 630 x 235 / 900 =
    // 164.5, which rounds to the even 164, and the upper one is 470.
    int minHeight, maxHeight;
};

// Window sizes follow from the canvas's height and the width: height = width x height / 900,
// rounded to the nearest integer with halves to even.
const GeometryCase geometryCases[] = {
    { "nothingSaved", {}, {}, 820, 900, 820, 574, 1640 },
    { "narrowSavedWidth", 500, {}, 820, 630, 574, 574, 1640 },
    { "wideSavedWidth", 2000, {}, 820, 1800, 1640, 574, 1640 },
    { "engineFolded", 900, { true, false, false }, 379, 900, 379, 265, 758 },
    { "engineAndLanesFolded", 900, { true, false, true }, 235, 900, 235, 164, 470 },
    { "engineAndPlayFolded", 900, { true, true, false }, 310, 900, 310, 217, 620 },
    { "allFoldedAtMinimum", 630, { true, true, true }, 166, 630, 116, 116, 332 },
    { "playAndLanesFolded", 900, { false, true, true }, 820, 900, 820, 574, 1640 },
    { "textWidth", "wide", {}, 820, 630, 574, 574, 1640 },
    { "notANumber", std::numeric_limits<double>::quiet_NaN(), {}, 820, 630, 574, 574, 1640 },
    { "infiniteWidth", std::numeric_limits<double>::infinity(), {}, 820, 1800, 1640, 574, 1640 },
    { "hugeWidth", 1.0e300, {}, 820, 1800, 1640, 574, 1640 },
    { "hugeNegativeWidth", -1.0e300, {}, 820, 630, 574, 574, 1640 },
};
} // namespace

TEST_F (PluginEditorTest, OpensAtTheSavedWidthAndFoldsWithTheCanvasAspect)
{
    for (const auto& row : geometryCases)
    {
        SCOPED_TRACE (row.name);
        // A new processor for each row, so no width or fold carries over from the row before.
        TovrelLfoProcessor p;
        save (p, row.savedWidth, row.folds);
        auto editor = open (p);

        EXPECT_EQ (editor->canvasHeight(), row.canvasHeight);
        // getBounds leaves the transform out, so the canvas measures 900 across whatever the
        // window's width.
        EXPECT_EQ (editor->getCanvas().getBounds(), juce::Rectangle<int> (0, 0, 900, row.canvasHeight));
        EXPECT_EQ (editor->getWidth(), row.width);
        EXPECT_EQ (editor->getHeight(), row.height);

        auto* limits = editor->getConstrainer();
        ASSERT_NE (limits, nullptr);
        EXPECT_EQ (limits->getMinimumWidth(), 630);
        EXPECT_EQ (limits->getMaximumWidth(), 1800);
        EXPECT_EQ (limits->getMinimumHeight(), row.minHeight);
        EXPECT_EQ (limits->getMaximumHeight(), row.maxHeight);
        // The ratio follows the folds: a resize by the user must keep the shape of the cards as
        // they stand now, not that of the full stack.
        EXPECT_DOUBLE_EQ (limits->getFixedAspectRatio(), 900.0 / row.canvasHeight);

        // The canvas fills the window exactly at the window's scale.
        const auto drawn = editor->getCanvas().getBoundsInParent();
        // getBoundsInParent includes the transform and gives whole pixels that enclose the result.
        // A scaled height with a fraction can therefore come out one pixel larger than the rounded
        // window height, hence the tolerance below.
        EXPECT_EQ (drawn.getWidth(), row.width);
        EXPECT_NEAR (drawn.getHeight(), row.height, 1);

        EXPECT_EQ (! isOpen (editor->engineCard.fold), row.folds.engine);
        EXPECT_EQ (! isOpen (editor->playCard.fold), row.folds.play);
        EXPECT_EQ (! isOpen (editor->lanesCard.fold), row.folds.lanes);

        // Opening stores nothing new: the width stays what the state said until the window changes.
        EXPECT_EQ (static_cast<bool> (tree (p)[PluginEditor::tovrelFoldedProperty]), row.folds.engine);
    }
}

// Checks the layout in canvas units at width 900. The gaps and margins are tested edge to edge, so
// a card that grows without moving the one below it fails here.
TEST_F (PluginEditorTest, StacksTheCardsInsideTheCanvasWithoutOverlap)
{
    struct Row
    {
        const char* name;
        Folds folds;
        // While open, the engine card takes up the room the other two give back: 467 + (95 - 26) +
        // (170 - 26) = 680. That is why the canvas stays 820 high with play and lanes folded.
        int engineHeight;
    };

    const Row rows[] = {
        { "allOpen", {}, 467 },
        { "playAndLanesFolded", { false, true, true }, 680 },
        { "engineFolded", { true, false, false }, 26 },
        { "allFolded", { true, true, true }, 26 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        TovrelLfoProcessor p;
        save (p, 900, row.folds);
        auto editor = open (p);

        const auto header = editor->header.getBounds();
        const auto engine = editor->engineCard.getBounds();
        const auto play = editor->playCard.getBounds();
        const auto lanes = editor->lanesCard.getBounds();

        EXPECT_EQ (engine.getHeight(), row.engineHeight);
        EXPECT_EQ (play.getHeight(), row.folds.play ? 26 : 95);
        EXPECT_EQ (lanes.getHeight(), row.folds.lanes ? 26 : 170);
        EXPECT_EQ (header.getHeight(), 44);

        // One column, top to bottom, the same margins on both sides and below.
        for (auto area : { header, engine, play, lanes })
        {
            EXPECT_EQ (area.getX(), 15);
            EXPECT_EQ (area.getRight(), 900 - 15);
        }

        EXPECT_EQ (header.getY(), 10);
        EXPECT_EQ (engine.getY() - header.getBottom(), 8);
        EXPECT_EQ (play.getY() - engine.getBottom(), 8);
        EXPECT_EQ (lanes.getY() - play.getBottom(), 8);
        EXPECT_EQ (editor->getCanvas().getHeight() - lanes.getBottom(), 10);

        // The overlays cover the canvas from the start but stay hidden, so each one only has to be
        // made visible to lie over the cards.
        for (auto* overlay : { static_cast<juce::Component*> (&editor->shortcutsPanel),
                               static_cast<juce::Component*> (&editor->creditsPanel),
                               static_cast<juce::Component*> (&editor->tour) })
        {
            EXPECT_EQ (overlay->getBounds(), editor->getCanvas().getLocalBounds());
            EXPECT_FALSE (overlay->isVisible());
        }
    }
}

TEST_F (PluginEditorTest, ScalesTheCanvasByTheWindowWidth)
{
    TovrelLfoProcessor p;
    auto editor = open (p);

    // The scale is the window width over 900. The row of 900 comes last on purpose: it leaves a
    // scale of 1 for the zero-size check after the loop.
    for (const auto& [width, scale] : { std::pair { 1800, 2.0f }, std::pair { 630, 0.7f }, std::pair { 900, 1.0f } })
    {
        SCOPED_TRACE (width);
        editor->setSize (width, juce::roundToInt (width * 820.0 / 900.0));
        EXPECT_FLOAT_EQ (editor->getCanvasScale(), scale);
        EXPECT_EQ (editor->getCanvas().getBounds().getWidth(), 900); // the canvas keeps its own size
        // The resize itself stores the width, with no need to close the editor or save the state.
        EXPECT_EQ (static_cast<int> (tree (p)[PluginEditor::editorWidthProperty]), width);
    }

    // A window without width keeps the last scale (a zero scale is no transform).
    editor->setSize (0, 0);
    // The last usable width was 900, so the scale must still be 1. Zero would make the transform
    // singular, with no inverse to map pointer positions back to the canvas.
    EXPECT_FLOAT_EQ (editor->getCanvasScale(), 1.0f);
    EXPECT_TRUE (editor->getCanvas().getTransform().isSingularity() == false);
}

// At a width of 1200 the open canvas gives 1200 x 820 / 900 = 1093 and the one with the engine
// folded 1200 x 379 / 900 = 505.
TEST_F (PluginEditorTest, FoldingKeepsTheWidthAndFitsTheHeight)
{
    TovrelLfoProcessor p;
    save (p, 1200, {});
    auto editor = open (p);
    ASSERT_EQ (editor->getWidth(), 1200);
    ASSERT_EQ (editor->getHeight(), 1093);

    clickFold (editor->engineCard.fold);
    EXPECT_EQ (editor->getWidth(), 1200);
    EXPECT_EQ (editor->getHeight(), 505);
    EXPECT_EQ (editor->canvasHeight(), 379);
    EXPECT_TRUE (static_cast<bool> (tree (p)[PluginEditor::tovrelFoldedProperty]));

    // Opening again must give exactly 1093. The height is worked out from the width each time;
    // scaling the rounded 505 back up could drift by a pixel with every fold.
    clickFold (editor->engineCard.fold);
    EXPECT_EQ (editor->getWidth(), 1200);
    EXPECT_EQ (editor->getHeight(), 1093);
    EXPECT_FALSE (static_cast<bool> (tree (p)[PluginEditor::tovrelFoldedProperty]));
    EXPECT_EQ (static_cast<int> (tree (p)[PluginEditor::editorWidthProperty]), 1200);
}

TEST_F (PluginEditorTest, ASavedFoldedCardOpensFoldedWithoutAnimation)
{
    TovrelLfoProcessor p;
    save (p, 900, { false, true, false });
    auto editor = open (p);

    // Checks that a fold read from the state is shown at once: the tween is idle and already at 0,
    // its closed end, rather than on its way there from open.
    auto& chevron = editor->playCard.fold.disclosure;
    EXPECT_FALSE (chevron.getToggleState());
    EXPECT_FALSE (chevron.getOpenTween().isRunning());
    EXPECT_FLOAT_EQ (chevron.getOpenTween().valueShown(), 0.0f);
    EXPECT_FALSE (editor->engineCard.fold.disclosure.getOpenTween().isRunning());
    // Setting the chevron during opening must not write an open fold back over the saved one.
    EXPECT_TRUE (static_cast<bool> (tree (p)[PluginEditor::playFoldedProperty]));
    EXPECT_EQ (editor->playCard.getHeight(), 26);
}

TEST_F (PluginEditorTest, WidthAndFoldsTravelWithTheSavedState)
{
    // The block outlives the first processor and its editor, so the second pair can only learn the
    // width and folds from the saved bytes.
    juce::MemoryBlock saved;
    {
        TovrelLfoProcessor p;
        auto editor = open (p);
        editor->setSize (1200, 1093);
        clickFold (editor->lanesCard.fold);
        clickFold (editor->engineCard.fold);
        // Taken while the editor is still open: the width and folds must be in the state already,
        // not written on closing.
        p.getStateInformation (saved);
    }

    TovrelLfoProcessor fresh;
    fresh.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    auto editor = open (fresh);

    EXPECT_TRUE (isOpen (editor->playCard.fold));
    EXPECT_FALSE (isOpen (editor->engineCard.fold));
    EXPECT_FALSE (isOpen (editor->lanesCard.fold));
    EXPECT_EQ (editor->getWidth(), 1200);
    // The height is not restored but derived: 1200 x 235 / 900 = 313.3, so 313, although the
    // window was 1093 high before the two folds.
    EXPECT_EQ (editor->getHeight(), juce::roundToInt (1200 * 235 / 900.0));
}

TEST_F (PluginEditorTest, PaintsTheBackgroundWithAFaintGlowAtTheTop)
{
    for (auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        ScopedPalette palette (Theme::paletteFor (skin));
        TovrelLfoProcessor p;
        auto editor = open (p);

        auto shot = image (editor->getWidth(), editor->getHeight(), juce::Colours::black);
        // Calls only the editor's own paint, without its children, so no card or header can cover
        // the pixels read below.
        paint (shot, [&] (juce::Graphics& g) { editor->paint (g); });

        const auto& pal = Theme::skinPalette;
        // Below the glow the background shows as it is; at the very top the highlight lies over it.
        EXPECT_TRUE (near (shot.getPixelAt (5, editor->getHeight() - 5), pal.background));
        // The expected colour is the highlight at 45 percent of its alpha laid over the
        // background. The tolerance of 2 leaves room for rounding in the blend.
        EXPECT_TRUE (near (shot.getPixelAt (5, 0), over (pal.background, pal.highlight.withMultipliedAlpha (0.45f)), 2));
        // The glow may only weaken downwards: a third of the way down the pixel must be no further
        // from the background than at the top edge.
        EXPECT_GE (difference (shot.getPixelAt (5, 0), pal.background), difference (shot.getPixelAt (5, editor->getHeight() / 3), pal.background));
    }
}

TEST_F (PluginEditorTest, ThePollRefreshesTheEngineCardAfterOutsideChanges)
{
    TovrelLfoProcessor p;
    auto editor = open (p);
    auto& controller = p.getController();
    const int active = controller.getState().index;
    // Takes whichever type the active engine does not have, so the switch is a real change
    // whatever the default is.
    const auto other = controller.getTovrelMode (active) == TovrelMode::lfo ? TovrelMode::tovrel : TovrelMode::lfo;

    controller.setTovrelMode (active, other);
    EXPECT_NE (editor->engineCard.mode, other); // nobody told the editor yet
    // The test calls the timer's callback directly, so the moment of the poll is known and the
    // card can be checked just before and after it.
    editor->timerCallback();
    EXPECT_EQ (editor->engineCard.mode, other);

    // A host state load goes through the controller's restore, which the next poll sees.
    juce::MemoryBlock saved;
    {
        TovrelLfoProcessor q;
        q.getStateInformation (saved);
    }
    // The count is read before the load because the poll compares it with the one it saw last. If
    // the load did not change it, the assertion below stops the test, as the poll would have
    // nothing to notice.
    const int restores = controller.getRestoreCount();
    p.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (controller.getRestoreCount(), restores);
    editor->timerCallback();
    EXPECT_EQ (editor->lastRestoreCount, controller.getRestoreCount());
    // Compared with the controller's state, not with a fixed type, since the loaded state decides
    // which engine is active and what type it has.
    EXPECT_EQ (editor->engineCard.mode, controller.getState().mode);
}

// The answer depends on the number of paths and the extension of the file name, in either case.
// The folder row fails a check that merely searches the path for the extension.
TEST_F (PluginEditorTest, TakesExactlyOneDroppedJsonFile)
{
    struct Row
    {
        const char* name;
        juce::StringArray paths;
        bool taken;
    };

    const Row rows[] = {
        { "json", { "/tmp/a.json" }, true },
        { "capitals", { "/tmp/B.JSON" }, true },
        { "twoFiles", { "/tmp/a.json", "/tmp/b.json" }, false },
        { "otherType", { "/tmp/a.txt" }, false },
        { "jsonInTheFolderName", { "/tmp/a.json/readme" }, false },
        { "nothing", {}, false },
    };

    TovrelLfoProcessor p;
    auto editor = open (p);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (editor->isInterestedInFileDrag (row.paths), row.taken);
    }
}

// Follows the setting through one editor, the settings file and editors opened later. The tooltip
// window must exist only while tips are on and the pointer is over the editor, so both conditions
// are varied in turn.
TEST_F (PluginEditorTest, TheQuestionButtonTogglesTooltipsForEveryLaterEditor)
{
    TovrelLfoProcessor p;
    auto editor = open (p);
    RepaintWindow window (*editor);
    const juce::Point<float> overHeader { 200.0f, 20.0f }, outside { -40.0f, -40.0f };

    // First run: tooltips on, the button lit; their window only while the pointer is over the
    // editor, on top of it and letting clicks through.
    EXPECT_TRUE (editor->tooltipsShown());
    EXPECT_TRUE (editor->header.questionButton.alternate);
    EXPECT_EQ (editor->getTooltipWindow(), nullptr) << "the pointer is elsewhere";

    movePointer (window, overHeader);
    ASSERT_NE (editor->getTooltipWindow(), nullptr);
    EXPECT_EQ (editor->getTooltipWindow()->getParentComponent(), editor.get());
    // Both start as true, so the checks pass only if the call really sets them to false.
    bool self = true, children = true;
    editor->getTooltipWindow()->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    movePointer (window, { 450.0f, 500.0f }); // from the header to the lanes: still over the editor
    EXPECT_NE (editor->getTooltipWindow(), nullptr);
    movePointer (window, outside);
    EXPECT_EQ (editor->getTooltipWindow(), nullptr);

    movePointer (window, overHeader);
    Mouse (editor->header.questionButton).click ({ 4.0f, 4.0f });
    EXPECT_FALSE (editor->tooltipsShown());
    EXPECT_EQ (editor->getTooltipWindow(), nullptr) << "off, though the pointer is over the editor";
    EXPECT_FALSE (editor->header.questionButton.alternate);
    // The fallback is the opposite of the expected value, here and in the read after the second
    // click, so a missing setting cannot pass for a stored one.
    EXPECT_FALSE (UserSettings::readBool (UserSettings::tooltipsShownKey, true));
    // Leaving and entering again is what creates the window while tips are on; with tips off the
    // same moves must bring none.
    movePointer (window, outside);
    movePointer (window, overHeader);
    EXPECT_EQ (editor->getTooltipWindow(), nullptr);

    {
        TovrelLfoProcessor q;
        // Another processor as well as another editor, so the choice can only have come from the
        // shared settings, not from the plug-in's state.
        auto later = open (q);
        EXPECT_FALSE (later->tooltipsShown());
        EXPECT_FALSE (later->header.questionButton.alternate);
    }

    Mouse (editor->header.questionButton).click ({ 4.0f, 4.0f });
    EXPECT_TRUE (editor->tooltipsShown());
    EXPECT_NE (editor->getTooltipWindow(), nullptr) << "on again under the pointer";
    EXPECT_TRUE (UserSettings::readBool (UserSettings::tooltipsShownKey, false));

    TovrelLfoProcessor r;
    auto later = open (r);
    EXPECT_TRUE (later->tooltipsShown());
    EXPECT_TRUE (later->header.questionButton.alternate);
}

TEST_F (PluginEditorTest, APointerRestingWithNoTipLetsTheTooltipWindowGo)
{
    TovrelLfoProcessor p;
    auto editor = open (p);
    RepaintWindow window (*editor);
    juce::uint32 now = 5000;
    // Replaces the editor's clock by a variable, so the test can step to either side of the rest
    // time without waiting.
    editor->millisecondCounter = [&now] { return now; };
    const auto rest = PluginEditor::tooltipRestMs;

    movePointer (window, { 200.0f, 20.0f });
    ASSERT_NE (editor->getTooltipWindow(), nullptr);
    now += rest / 2;
    movePointer (window, { 210.0f, 22.0f }); // a move restarts the rest
    // The first move is now about one and a half rest times ago, but the second only one
    // millisecond short of a full one. The window survives only if the second move restarted the
    // count.
    now += rest - 1;
    editor->releaseTooltipWindowAtRest();
    EXPECT_NE (editor->getTooltipWindow(), nullptr) << "not yet rested";
    // Now exactly one rest time has passed since the last move, and that is already enough.
    now += 1;
    editor->releaseTooltipWindowAtRest();
    EXPECT_EQ (editor->getTooltipWindow(), nullptr) << "rested with no tip";

    // Stirring again brings a window back; one showing a tip stays however long the pointer rests.
    movePointer (window, { 214.0f, 24.0f });
    ASSERT_NE (editor->getTooltipWindow(), nullptr);
    editor->getTooltipWindow()->displayTip (editor->localPointToGlobal (juce::Point<int> { 214, 24 }), "a tip");
    ASSERT_TRUE (editor->getTooltipWindow()->isVisible());
    // Far beyond the rest time, so only the visible tip can be what keeps the window.
    now += 10 * rest;
    editor->releaseTooltipWindowAtRest();
    ASSERT_NE (editor->getTooltipWindow(), nullptr);
    EXPECT_TRUE (editor->getTooltipWindow()->isVisible());

    // Once the tip has gone, the next look lets the window go.
    editor->getTooltipWindow()->hideTip();
    // The clock is not moved on here: the pointer has rested long enough already, and the tip was
    // the one thing holding the window.
    editor->releaseTooltipWindowAtRest();
    EXPECT_EQ (editor->getTooltipWindow(), nullptr);

    // Tips switched off: no window comes with a stir.
    Mouse (editor->header.questionButton).click ({ 4.0f, 4.0f });
    movePointer (window, { 220.0f, 26.0f });
    EXPECT_EQ (editor->getTooltipWindow(), nullptr);
}

TEST_F (PluginEditorTest, OffersTheTourOnceAsTheVst3PlugIn)
{
    {
        // Elsewhere (the Standalone app, the tests) the tour is never offered.
        TovrelLfoProcessor p;
        auto editor = open (p);
        runPostedCalls();
        EXPECT_FALSE (editor->tour.isVisible());
        // The flag must stay unset here, or the offer would be used up before the VST3 part of the
        // test begins.
        EXPECT_FALSE (UserSettings::readBool (UserSettings::tourOfferedKey, false));
    }

    // Declared ahead of the processor and the editors, so the wrapper type holds while they are
    // built and until they are gone.
    ScopedWrapperType vst3 (juce::AudioProcessor::wrapperType_VST3);
    TovrelLfoProcessor p;
    auto first = open (p);
    // The flag is stored while the editor is being built, but the tour shows only when the posted
    // call runs. An editor opened in between therefore finds the offer already made.
    EXPECT_TRUE (UserSettings::readBool (UserSettings::tourOfferedKey, false)); // before the call runs
    EXPECT_FALSE (first->tour.isVisible());
    runPostedCalls();
    EXPECT_TRUE (first->tour.isVisible());

    auto second = open (p);
    runPostedCalls();
    EXPECT_FALSE (second->tour.isVisible());
}

TEST_F (PluginEditorTest, AnEditorClosedBeforeTheOfferRunsOpensNothing)
{
    ScopedWrapperType vst3 (juce::AudioProcessor::wrapperType_VST3);
    TovrelLfoProcessor p;
    // Closes the editor while its posted call is still waiting. The call must notice that the
    // editor is gone, and the offer counts as made even though nobody saw it, so the later editor
    // shows no tour.
    open (p).reset();
    runPostedCalls(); // the posted call finds no editor

    auto later = open (p);
    runPostedCalls();
    EXPECT_FALSE (later->tour.isVisible());
}

TEST_F (PluginEditorTest, ASkinSwitchRecoloursEveryOpenEditor)
{
    TovrelLfoProcessor p, q;
    auto one = open (p);
    auto two = open (q);
    RepaintWindow oneWindow (*one), twoWindow (*two);
    // Only the first editor gets a tooltip window before the switch. That covers both ways a
    // window can meet the new colours: recoloured while open, or created afterwards.
    movePointer (oneWindow, { 200.0f, 20.0f });
    ASSERT_NE (one->getTooltipWindow(), nullptr);
    auto& shared = juce::LookAndFeel::getDefaultLookAndFeel();
    ASSERT_NE (dynamic_cast<PellixLookAndFeel*> (&shared), nullptr);

    SkinSwitch::choose (Theme::Skin::Studio);
    const auto studio = Theme::paletteFor (Theme::Skin::Studio);
    // If both skins had the same background, the pixel checks below would pass without any switch.
    ASSERT_NE (studio.background, Theme::paletteFor (Theme::Skin::Graphite).background);

    for (auto* editor : { one.get(), two.get() })
    {
        auto shot = paintOf (*editor, juce::Colours::black);
        EXPECT_TRUE (near (shot.getPixelAt (5, shot.getHeight() - 5), studio.background));
        EXPECT_EQ (editor->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId), studio.background);

        // The tooltip window open before the switch, and the one the pointer brings after it.
        if (editor == two.get())
            movePointer (twoWindow, { 200.0f, 20.0f });

        ASSERT_NE (editor->getTooltipWindow(), nullptr);
        EXPECT_EQ (editor->getTooltipWindow()->findColour (juce::TooltipWindow::backgroundColourId), studio.popup);

        // The cards' knobs take the new accent.
        int knobs = 0;
        // A std::function because the visitor calls itself for the children, which a plain lambda
        // held in an auto variable cannot do by name.
        std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
        {
            if (auto* slider = dynamic_cast<juce::Slider*> (&c); slider != nullptr && slider->isRotary())
            {
                ++knobs;
                EXPECT_EQ (slider->findColour (juce::Slider::rotarySliderFillColourId), studio.accent) << slider->getName();
            }

            for (auto* child : c.getChildren())
                visit (*child);
        };
        visit (editor->getCanvas());
        // Without a single rotary slider found, the accent check above would have passed without
        // testing anything.
        EXPECT_GT (knobs, 0);
    }

    EXPECT_EQ (shared.findColour (juce::ResizableWindow::backgroundColourId), studio.background);

    // The desktop keeps the shared look-and-feel while one editor stays open, and drops it with
    // the last.
    one.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &shared);
    two.reset();
    // Asks the current default for its type instead of comparing it with shared, since the object
    // behind that reference may be gone once the last editor has closed.
    EXPECT_EQ (dynamic_cast<PellixLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
