// The editor's own keys on a real processor, delivered as the keyboard delivers them: to the
// focused component first, then up to the editor. Also the page keys' digit table, the Space
// debounce on a stepped clock, and making an engine heard.
#include "params/ParamIDs.h"
#include "params/ParamTestProcessor.h"
#include "platform/DesktopMouse.h"
#include "platform/HostDetect.h"
#include "platform/Pasteboard.h"
#include "plugin/PluginProcessor.h"
#include "state/PresetJson.h"
#include "state/ScopedSettingsFile.h"
#include "ui/card/PresetsMenu.h"
#include "ui/editor/PluginEditor.h"
#include "ui/support/FakeEditorServices.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using namespace UiTest;

namespace
{
// The framework's command flag: Ctrl on Linux, Cmd on macOS.
constexpr int command = juce::ModifierKeys::commandModifier;
// The page key table below maps this code to page index 2, the same as '#', because Shift+3 types
// one or the other depending on the keyboard layout.
const juce::juce_wchar pound = 0x00a3;

// An editor of a fresh processor in an active window, its focus on the editor, the pointer away
// from every control, the pasteboard in memory and the host neither Live nor Max.
struct OpenEditor
{
    // The members are complete before this body runs, so the editor already sits in its window
    // when it asks for the focus. The constructor then hooks the header so that tests can count
    // refreshes.
    OpenEditor()
    {
        editor.grabKeyboardFocus();

        // The editor's own handler is moved out and called from the wrapper, so a page change or
        // paste still refreshes as usual and is merely counted on the way. The wrapper captures
        // this, so an OpenEditor has to stay where it was built.
        auto modeChanged = std::move (editor.header.onModeChanged);
        editor.header.onModeChanged = [this, modeChanged] (TovrelMode mode)
        {
            ++headerRefreshes;
            modeChanged (mode);
        };
    }

    TovrelController& controller() { return processor.getController(); }
    PresetBank& bank() { return processor.getPresetBank(); }
    // Dereferences the lookup without a check, so the id must be one the processor really has.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.getParameterTree().getParameter (id); }
    // Returns whether the key was used, which the rows compare with their own expectation.
    bool press (const juce::KeyPress& key) { return window.keys (key); }

    // The first control below `parent` that takes the keyboard focus, not an overlay.
    juce::Component* focusableControl (juce::Component& parent)
    {
        // A depth-first walk in child order: a child that takes the focus is returned before
        // anything inside it is looked at.
        for (auto* child : parent.getChildren())
        {
            // Skipping a child skips its whole subtree, so a control inside a hidden panel, the
            // tour or the shortcuts panel is never found.
            if (! child->isShowing() || child == &editor.tour || child == &editor.shortcutsPanel)
                continue;
            if (child->getWantsKeyboardFocus())
                return child;
            if (auto* inner = focusableControl (*child))
                return inner;
        }
        // Null sends the caller's loop on to the next sibling. At the top level it means there is
        // no such control, so callers must check.
        return nullptr;
    }

    // The order of these three matters: the editor refers to the processor and the window to the
    // editor, so they are built in this order and destroyed in reverse.
    TovrelLfoProcessor processor;
    PluginEditor editor { processor, processor };
    ScreenWindow window { editor, { 100, 50 }, true };
    int headerRefreshes = 0; // afterPageAction and paste end with the header's onModeChanged
    // Stays at zero unless openTourOverAnotherControl has wrapped the tour's close handler.
    int tourCloses = 0;
    // Lets a row's setUp hand a state to its effect. The rows' functions capture nothing, so this
    // object is all they share.
    TovrelState before;
};

// The overrides set here are static and outlive a single test, so each one made in SetUp is taken
// back in TearDown. Tests keep their OpenEditor as a local, which is therefore gone before
// TearDown runs.
class EditorKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SkinSwitch::resetForTests();
        Pasteboard::useMemoryForTests (true);
        HostDetect::forceForTests (false);
        // A fixed pointer matters because some keys act on what lies under it: 'c' over a page
        // slot copies that page instead of the drawing.
        DesktopMouse::forceForTests (juce::Point<float> (0.0f, 0.0f));
    }

    void TearDown() override
    {
        // An empty optional ends the forcing, whereas false or a point would merely force another
        // value.
        DesktopMouse::forceForTests (std::nullopt);
        HostDetect::forceForTests (std::nullopt);
        Pasteboard::useMemoryForTests (false);
        SkinSwitch::resetForTests();
    }

    ScopedSettingsFile settings;
    MessageBoxSink boxes;
};

// One key press: setUp prepares a fresh editor, the key is pressed, the result is compared with
// used, and then effect checks what happened.
struct KeyRow
{
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    juce::KeyPress key;
    std::function<void (OpenEditor&)> setUp;
    std::function<void (OpenEditor&)> effect;
    // Whether the press should be reported as used. A row with false also guards against the
    // editor swallowing a key that belongs to someone else.
    bool used;
};

// Rows call setUp and effect without checking them, and calling an empty std::function throws, so
// a row with nothing to do names this instead.
void nothing (OpenEditor&) {}

// Serves both the keys that are not used and Shift+1 on the page already active, which is used but
// must not cause a refresh either.
void stayOnFirstPage (OpenEditor& e)
{
    EXPECT_EQ (e.bank().activePage(), 0);
    EXPECT_EQ (e.headerRefreshes, 0);
}

void goesToThirdPage (OpenEditor& e)
{
    // Pages count from 0, so the third page is index 2.
    EXPECT_EQ (e.bank().activePage(), 2);
    EXPECT_EQ (e.headerRefreshes, 1) << "the header and card follow the new page at once";
    // The editor's count has caught up with the controller's by the time the key press returns, so
    // the page change is not left over as a restore still to be noticed.
    EXPECT_EQ (e.editor.lastRestoreCount, e.controller().getRestoreCount());
}

// Leaves the tour open with the focus elsewhere, so Escape starts at a control in the lanes card
// and has to reach the tour by way of the editor. A failed ASSERT here only leaves this function;
// the test body has to check for it.
void openTourOverAnotherControl (OpenEditor& e)
{
    e.editor.tour.openTour();
    ASSERT_TRUE (e.editor.tour.isVisible());
    ASSERT_TRUE (e.editor.tour.isTimerRunning());
    // As with the header's handler, the real one still runs after the count, because giving the
    // focus back to the editor is part of what the rows check.
    auto close = std::move (e.editor.tour.onClose);
    e.editor.tour.onClose = [&e, close]
    {
        ++e.tourCloses;
        close();
    };

    auto* control = e.focusableControl (e.editor.lanesCard);
    ASSERT_NE (control, nullptr);
    control->grabKeyboardFocus();
    // False asks about this very component, so focus on one of its children would not pass.
    ASSERT_TRUE (control->hasKeyboardFocus (false));
}

// Each row starts from a new editor: page index 0, engine 1 active as an LFO and engine 2 a
// Tovrel. Several rows rely on those types to see a change, so other defaults would break them.
const KeyRow keyRows[] = {
    { "cmdZWithNothingToUndo", key ('z', command),
      [] (OpenEditor& e) { e.before = e.controller().getDrawingState(); },
      [] (OpenEditor& e)
      {
          EXPECT_EQ (e.controller().getDrawingState(), e.before);
          // Neither count can be negative, so a sum of 0 means both are empty: the key must not
          // leave an entry of its own.
          EXPECT_EQ (e.controller().undoCount() + e.controller().redoCount(), 0);
      },
      true },
    { "cmdShiftZAfterAnUndo", key ('z', command | shift),
      [] (OpenEditor& e)
      {
          // Changed and taken back behind the editor's back: only the redo key tells it.
          e.controller().setTovrelMode (0, TovrelMode::tovrel);
          // True undoes here: engine 1 is an LFO again and the change waits to be redone.
          e.controller().swapWithHistory (true);
          // The card must still show the LFO, otherwise the check after the key could pass without
          // the key having refreshed anything.
          ASSERT_EQ (e.editor.engineCard.mode, TovrelMode::lfo);
      },
      [] (OpenEditor& e)
      {
          EXPECT_EQ (e.controller().getTovrelMode (0), TovrelMode::tovrel);
          EXPECT_EQ (e.editor.engineCard.mode, TovrelMode::tovrel) << "the engine card shows the Tovrel tools";
          EXPECT_TRUE (e.editor.engineCard.getGestureTools().drawButton.isVisible());
          // The redo moved the single entry back to the undo side, so undo becomes available with
          // that entry's label and redo runs out.
          EXPECT_TRUE (e.editor.header.undoButton.isEnabled());
          EXPECT_EQ (e.editor.header.undoButton.getTooltip(), "Undo Change Type");
          EXPECT_FALSE (e.editor.header.redoButton.isEnabled());
      },
      true },
    { "capitalZWithCmdUndoes", key ('Z', command),
      [] (OpenEditor& e) { e.controller().setTovrelMode (0, TovrelMode::tovrel); },
      [] (OpenEditor& e) { EXPECT_EQ (e.controller().getTovrelMode (0), TovrelMode::lfo); }, true },
    { "zWithTheWidgetsCmdFlagUndoes", key ('z', cmd),
      [] (OpenEditor& e) { e.controller().setTovrelMode (0, TovrelMode::tovrel); },
      [] (OpenEditor& e) { EXPECT_EQ (e.controller().getTovrelMode (0), TovrelMode::lfo); }, true },
    { "zWithCmdAndAltIsNoUndo", key ('z', command | alt),
      [] (OpenEditor& e) { e.controller().setTovrelMode (0, TovrelMode::tovrel); },
      [] (OpenEditor& e) { EXPECT_EQ (e.controller().getTovrelMode (0), TovrelMode::tovrel); }, false },
    { "cmdCWithoutASelectionCopiesTheDrawing", key ('c', command), nothing,
      [] (OpenEditor& e)
      {
          EXPECT_TRUE (Pasteboard::hasMarker (Pasteboard::drawingMarker));
          // The marker tells what kind of content was copied; the text must be the same JSON that
          // the controller's state gives directly.
          EXPECT_EQ (Pasteboard::readText(), PresetJson::shapeToJson (e.controller().getState()));
      },
      true },
    { "cmdCWithAPadSelectionCopiesTheSelection", key ('c', command),
      [] (OpenEditor& e)
      {
          // Engine 2 (a Tovrel), the Select tool, everything selected: all by keys.
          ASSERT_TRUE (e.press (key ('2')));
          // These presses depend on each other: engine 2 brings up the pad, the Select tool comes
          // next, and only then is there something for select-all to act on.
          ASSERT_TRUE (e.press (key ('m')));
          ASSERT_TRUE (e.press (key ('a', command)));
          ASSERT_TRUE (e.editor.engineCard.gesturePad.isVisible());
      },
      [] (OpenEditor&)
      {
          EXPECT_TRUE (Pasteboard::hasMarker (Pasteboard::selectionMarker));
          // The same key copies the whole drawing when nothing is selected, so the missing drawing
          // marker proves that the selection took precedence.
          EXPECT_FALSE (Pasteboard::hasMarker (Pasteboard::drawingMarker));
      },
      true },
    { "cmdVPastesTheDrawing", key ('v', command),
      [] (OpenEditor& e)
      {
          // Copied while engine 1 is active and pasted after switching to engine 2, so source and
          // target are different drawings.
          e.editor.header.copyShape();
          e.controller().setActiveTovrel (1);
      },
      [] (OpenEditor& e)
      {
          const auto& drawings = e.controller().getDrawingState().drawings;
          EXPECT_EQ (drawings[1].wave, drawings[0].wave);
          // Engine 2 started as a Tovrel, so this shows that pasting brings the type along with
          // the wave.
          EXPECT_EQ (e.controller().getTovrelMode (1), TovrelMode::lfo);
          EXPECT_EQ (e.controller().getHistory().undoEntries().back().label, "Paste Shape");
          EXPECT_EQ (e.editor.engineCard.mode, TovrelMode::lfo);
      },
      true },
    { "shiftHashOnAUsKeyboard", key ('#', shift), nothing, goesToThirdPage, true },
    { "shiftPoundOnAUkKeyboard", key (pound, shift), nothing, goesToThirdPage, true },
    { "shiftDigitCode", key ('3', shift), nothing, goesToThirdPage, true },
    { "shiftOpeningParenthesis", key ('(', shift), nothing, stayOnFirstPage, false },
    { "shiftClosingParenthesis", key (')', shift), nothing, stayOnFirstPage, false },
    { "shiftNine", key ('9', shift), nothing, stayOnFirstPage, false },
    { "shiftZero", key ('0', shift), nothing, stayOnFirstPage, false },
    { "shiftCmdOneIsNoPageKey", key ('1', shift | command), nothing, stayOnFirstPage, false },
    { "shiftOneOnTheActivePage", key ('1', shift), nothing, stayOnFirstPage, true },
    { "questionMarkTypedWithShiftTwice", key ('?', shift), nothing,
      [] (OpenEditor& e)
      {
          EXPECT_TRUE (e.editor.shortcutsPanel.isVisible());
          EXPECT_TRUE (e.editor.header.keyboardButton.alternate);
          // True also accepts focus on a child of the panel.
          EXPECT_TRUE (e.editor.shortcutsPanel.hasKeyboardFocus (true));

          // The second press is made here because a row presses its key once. The focus is now on
          // the panel, so this also shows that the key closes it from there.
          EXPECT_TRUE (e.press (key ('?', shift))) << "pressed again, with the focus on the panel";
          EXPECT_FALSE (e.editor.shortcutsPanel.isVisible());
          EXPECT_FALSE (e.editor.header.keyboardButton.alternate);
          EXPECT_TRUE (e.editor.hasKeyboardFocus (false));
      },
      true },
    { "questionMarkWithCmd", key ('?', shift | command), nothing,
      [] (OpenEditor& e) { EXPECT_FALSE (e.editor.shortcutsPanel.isVisible()); }, false },
    { "escapeWithTheTourOpenAndAnotherControlFocused", escapeWith (mods (0)), openTourOverAnotherControl,
      [] (OpenEditor& e)
      {
          EXPECT_FALSE (e.editor.tour.isVisible());
          EXPECT_FALSE (e.editor.tour.isTimerRunning());
          // Exactly once: a close handler run twice would still leave the tour hidden.
          EXPECT_EQ (e.tourCloses, 1);
          EXPECT_TRUE (e.editor.hasKeyboardFocus (false)) << "the editor takes the focus back";
      },
      true },
    { "escapeWithShiftLeavesTheTour", escapeWith (mods (shift)), openTourOverAnotherControl,
      [] (OpenEditor& e)
      {
          EXPECT_TRUE (e.editor.tour.isVisible());
          EXPECT_EQ (e.tourCloses, 0);
      },
      false },
    { "escapeWithTheTourHidden", escapeWith (mods (0)), nothing, nothing, false },
    { "cOverAPageSlot", key ('c'),
      [] (OpenEditor& e)
      {
          // The slot's position on screen is known only once the editor is open, so the pointer is
          // moved here, after SetUp has parked it.
          auto& slot = *e.editor.header.slotButtons[3];
          DesktopMouse::forceForTests (slot.getScreenBounds().getCentre().toFloat());
      },
      [] (OpenEditor& e) { EXPECT_EQ (e.editor.header.getCopiedPage(), 3); }, true },
    { "closingBracketLoadsTheNextPreset", key (']'), nothing,
      [] (OpenEditor& e)
      {
          // Nothing loaded yet on an LFO engine: the first of the factory's LFOs.
          const auto& first = *PresetsMenu::presetsOf ({}, "LFOs").front();
          // Loaded presets are kept by engine, and engine 1 is the active one.
          const auto& loaded = e.editor.header.loadedPresets[0];
          ASSERT_TRUE (loaded.has_value());
          EXPECT_EQ (loaded->key, PresetsMenu::keyOf (first));
          EXPECT_EQ (e.controller().getHistory().undoEntries().back().label, "Load " + first.name);
          EXPECT_EQ (e.headerRefreshes, 1);
      },
      true },
    { "closingBracketWithCmd", key (']', command), nothing,
      [] (OpenEditor& e) { EXPECT_FALSE (e.editor.header.loadedPresets[0].has_value()); }, false },
    { "toolLetter", key ('t'),
      [] (OpenEditor& e)
      {
          ASSERT_EQ (e.editor.engineCard.mode, TovrelMode::lfo);
          // The step button must start off, or finding it on afterwards would prove nothing.
          ASSERT_FALSE (e.editor.engineCard.getWaveTools().stepButton.getToggleState());
      },
      [] (OpenEditor& e)
      {
          EXPECT_TRUE (e.editor.engineCard.getWaveTools().stepButton.getToggleState());
          EXPECT_FALSE (e.editor.engineCard.getWaveTools().pencilButton.getToggleState());
      },
      true },
    { "engineDigit", key ('2'), nothing,
      [] (OpenEditor& e)
      {
          EXPECT_EQ (e.controller().getActiveIndex(), 1);
          EXPECT_EQ (e.editor.engineCard.mode, TovrelMode::tovrel);
      },
      true },
    { "spaceOutsideLiveAndMax", key (' '), nothing,
      [] (OpenEditor& e) { EXPECT_EQ (e.parameter (ParamIDs::transportRequest).getValue(), 0.0f); }, false },
    { "spaceInsideLive", key (' '),
      [] (OpenEditor& e)
      {
          HostDetect::forceForTests (true);
          // A fixed counter keeps the debounce independent of how long the machine has been
          // running.
          e.editor.millisecondCounter = [] { return juce::uint32 { 100000 }; };
      },
      [] (OpenEditor& e) { EXPECT_EQ (e.parameter (ParamIDs::transportRequest).getValue(), 1.0f); }, true },
    { "spaceWithShiftInsideLive", key (' ', shift), [] (OpenEditor&) { HostDetect::forceForTests (true); },
      [] (OpenEditor& e) { EXPECT_EQ (e.parameter (ParamIDs::transportRequest).getValue(), 0.0f); }, false },
};
} // namespace

// One row per test: each opens a real editor, which is slow enough under the sanitizers that
// the whole table in one test outlives its time limit.
class EditorKeyRows : public EditorKeysTest,
                      public ::testing::WithParamInterface<KeyRow>
{
};

// Runs one row. The result of the press is checked before effect, since an effect may press
// further keys.
TEST_P (EditorKeyRows, KeysAnywhereInTheWindow)
{
    const auto& row = GetParam();
    HostDetect::forceForTests (false);
    DesktopMouse::forceForTests (juce::Point<float> (0.0f, 0.0f));

    OpenEditor e;
    row.setUp (e);
    // An ASSERT that fails inside setUp returns from that function alone; without this check the
    // key would be pressed on a half-prepared editor.
    ASSERT_FALSE (::testing::Test::HasFatalFailure());

    EXPECT_EQ (e.press (row.key), row.used);
    row.effect (e);
}

INSTANTIATE_TEST_SUITE_P (Keys, EditorKeyRows, ::testing::ValuesIn (keyRows),
                          [] (const ::testing::TestParamInfo<KeyRow>& row) { return std::string (row.param.name); });

TEST_F (EditorKeysTest, CopyAndPasteKeysWorkWithNothingFocused)
{
    OpenEditor e;
    e.editor.giveAwayKeyboardFocus();
    // With no focused component there is nowhere for normal delivery to begin, so the key is
    // handed to the editor directly below.
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);

    EXPECT_TRUE (e.editor.keyPressed (key ('c', command)));
    EXPECT_TRUE (Pasteboard::hasMarker (Pasteboard::drawingMarker));
}

// There are three kinds of answer: an index from 0 to 8, -1 for zero and its shifted sign, and no
// value for keys that are not digits. The key rows above show that 8 and -1 still leave the key
// unused and the page unchanged.
TEST (EditorPageKeys, ShiftedDigitsOnUsAndUkKeyboards)
{
    struct Row
    {
        const char* name;
        int keyCode;
        std::optional<int> page;
    };

    const Row rows[] = {
        { "one", '1', 0 },           { "eight", '8', 7 },        { "nine", '9', 8 },
        { "zero", '0', -1 },         { "exclamation", '!', 0 },  { "at", '@', 1 },
        { "doubleQuote", '"', 1 },   { "hash", '#', 2 },         { "pound", 0x00a3, 2 },
        { "dollar", '$', 3 },        { "asterisk", '*', 7 },     { "openParen", '(', 8 },
        { "closeParen", ')', -1 },   { "letter", 'a', std::nullopt }, { "slash", '/', std::nullopt },
        { "nothing", 0, std::nullopt }, { "negative", -1, std::nullopt },
        { "arrow", juce::KeyPress::leftKey, std::nullopt },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (PluginEditor::pageForShiftedDigit (row.keyCode), row.page);
    }
}

// The pause is measured from the previous press, whether or not that one asked. 50899 comes 599 ms
// after 50300 and is refused; 51499 comes exactly 600 ms after 50899 and asks, although the last
// request was made at 50000.
TEST_F (EditorKeysTest, SpaceAsksOncePerPauseOfSixHundredMilliseconds)
{
    OpenEditor e;
    HostDetect::forceForTests (true);
    auto& request = e.parameter (ParamIDs::transportRequest);

    juce::uint32 now = 0;
    e.editor.millisecondCounter = [&now] { return now; };

    struct Press
    {
        juce::uint32 at;
        bool asks;
    };

    // The counter wraps at 2^32 ms; the pause is measured across it.
    const Press presses[] = {
        { 50000, true }, { 50300, false }, { 50899, false }, { 51499, true }, { 51500, false },
        { 0xffffff00u, true }, { 0x00000100u, false }, { 0x00000358u, true },
    };

    // Across the wrap, 0x100 - 0xffffff00 is 0x200 in unsigned 32-bit arithmetic, or 512 ms, which
    // is too soon. 0x358 - 0x100 is 0x258, or exactly 600 ms, so that press asks.
    for (const auto& press : presses)
    {
        SCOPED_TRACE (juce::String (press.at));
        now = press.at;
        // Put back to 0 before each press, so a 1 afterwards can come only from this press.
        request.setValueNotifyingHost (0.0f);

        // True even when the press is too soon to ask: the key still counts as used and goes no
        // further.
        EXPECT_TRUE (e.editor.requestTransportToggle());
        EXPECT_EQ (request.getValue(), press.asks ? 1.0f : 0.0f);
        EXPECT_EQ (e.editor.lastSpaceMs, press.at) << "every press counts, so a held key asks once";
    }

    HostDetect::forceForTests (false);
    // Well past the 600 ms pause, so the host alone is what stops this request.
    now += 5000;
    request.setValueNotifyingHost (0.0f);
    EXPECT_FALSE (e.editor.requestTransportToggle());
    EXPECT_EQ (request.getValue(), 0.0f);
    EXPECT_EQ (e.editor.lastSpaceMs, 0x00000358u) << "outside Live and Max nothing changes";
}

//==============================================================================
namespace
{
// The plug-in's parameters and controller without a processor; counts the host-dirty calls and
// the gestures the parameters report.
class PlayEngineTest : public ::testing::Test
    , private juce::AudioProcessorListener
{
protected:
    // The listener is added before a test sets up its lanes, so that setup is counted too; tests
    // that need exact counts reset them first.
    PlayEngineTest()
    {
        services.controller.setHostDirtyCallback ([this] { ++hostDirty; });
        services.host.addListener (this);
    }

    // Removed here while services still exists, since members are destroyed after this body.
    ~PlayEngineTest() override { services.host.removeListener (this); }

    // Converts the normalised value to the parameter's own units, so an engine reads as 0 to 3.
    // The parameter must exist; the pointer is not checked.
    float plain (int lane, const char* name)
    {
        auto* p = services.host.parameters.getParameter (ParamIDs::lane (lane, name));
        return p->convertFrom0to1 (p->getValue());
    }

    void setLane (int lane, int engine, bool enabled)
    {
        services.setPlain (ParamIDs::lane (lane, "tovrel"), static_cast<float> (engine));
        services.setPlain (ParamIDs::lane (lane, "enable"), enabled ? 1.0f : 0.0f);
    }

    // One pair per lane, engine index first and then 1 for on or 0 for off, rounded so that they
    // compare exactly as integers.
    std::vector<std::pair<int, int>> lanes()
    {
        std::vector<std::pair<int, int>> result;
        for (int lane = 0; lane < 4; ++lane)
            result.emplace_back (juce::roundToInt (plain (lane, "tovrel")), juce::roundToInt (plain (lane, "enable")));
        return result;
    }

    void playEngine (int engine) { PluginEditor::playEngine (services.host.parameters, services.controller, engine); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++valueChanges; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { gestures.push_back (index); }
    // Subtracting from -1 keeps the end of index 0 apart from its begin: 0 begins as 0 and ends as
    // -1.
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { gestures.push_back (-1 - index); }

    FakeEditorServices services;
    int hostDirty = 0;
    int valueChanges = 0;
    std::vector<int> gestures; // begin as the index, end as -1 - index
};
} // namespace

// Lane index 1 comes first and is on engine index 2 but switched off; index 3 is on it and
// enabled. Taking simply the first match would switch index 1 on, so no change at all shows that
// the enabled lane won.
TEST_F (PlayEngineTest, PrefersAnEnabledLaneThatAlreadyPlaysTheEngine)
{
    setLane (0, 0, true);
    setLane (1, 2, false);
    setLane (2, 1, false);
    setLane (3, 2, true);
    const auto before = lanes();
    // Setting up the lanes changed values as well, so counting starts here.
    valueChanges = 0;

    playEngine (2);

    EXPECT_EQ (lanes(), before);
    EXPECT_EQ (valueChanges, 0);
    EXPECT_EQ (hostDirty, 0);
}

// No lane reads engine index 2, so lane index 2 is moved from engine 0 to 2 and switched on,
// although the other lanes that are off come just as close.
TEST_F (PlayEngineTest, WithNoLaneOnTheEngineTheLaneOfItsNumberTakesIt)
{
    setLane (0, 0, true);
    setLane (1, 1, false);
    setLane (2, 0, false);
    setLane (3, 3, false);

    playEngine (2);

    const std::vector<std::pair<int, int>> expected { { 0, 1 }, { 1, 0 }, { 2, 1 }, { 3, 0 } };
    EXPECT_EQ (lanes(), expected);
    // The list is not cleared first, so the count also relies on setLane making its changes
    // without gestures.
    EXPECT_EQ (gestures.size(), 4u) << "two gestures, each begun and ended";
}

// Lane indices 1 and 2 are both on engine index 3 and off; only the first is enabled. Lane index 3
// keeps engine 1, because the lane of the same number is used only when no lane reads the engine.
TEST_F (PlayEngineTest, EnablesTheFirstLaneOnTheEngineWhenNoneIsOn)
{
    setLane (0, 0, true);
    setLane (1, 3, false);
    setLane (2, 3, false);
    setLane (3, 1, false);

    playEngine (3);

    const std::vector<std::pair<int, int>> expected { { 0, 1 }, { 3, 1 }, { 3, 0 }, { 1, 0 } };
    EXPECT_EQ (lanes(), expected);
}

TEST_F (PlayEngineTest, SwitchesTheEngineOnAndKeepsAnotherEnginesSolo)
{
    setLane (1, 1, true);
    // The first mask holds the engines switched off and the second those soloed, with bit 0 for
    // engine 1. Engine 2 is therefore off while engine 3 is soloed.
    ASSERT_TRUE (services.controller.setAudibility ({ 0b0010, 0b0100 }));
    hostDirty = 0;

    playEngine (1);

    EXPECT_EQ (services.controller.getOffMask(), 0);
    EXPECT_EQ (services.controller.getSoloMask(), 0b0100) << "engine 3's solo still silences it";
    // Clearing the off bit must reach the host as a single change.
    EXPECT_EQ (hostDirty, 1);

    playEngine (1);
    EXPECT_EQ (hostDirty, 1) << "nothing to change the second time";
}

TEST_F (PlayEngineTest, ALaneWithoutItsParametersReadsEngineZeroAndNothingIsCreated)
{
    // Lane 1 has neither parameter, lane 2 only its engine.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParamIDs::lane (1, "tovrel"), 1 }, "Tovrel",
                                                              juce::StringArray { "1", "2", "3", "4" }, 0));
    ParamTestProcessor host (std::move (layout));

    // A lane without an engine parameter counts as reading engine 0, so this call settles on lane
    // index 0, which has nothing to enable. It must neither fail nor add a parameter.
    PluginEditor::playEngine (host.parameters, services.controller, 0);

    EXPECT_EQ (host.parameters.getParameter (ParamIDs::lane (0, "enable")), nullptr);
    EXPECT_EQ (host.parameters.getParameter (ParamIDs::lane (0, "tovrel")), nullptr);
    EXPECT_EQ (host.getParameters().size(), 1);

    // No lane reads engine index 2, so the lane of that number is chosen, and it has no engine
    // parameter to set.
    PluginEditor::playEngine (host.parameters, services.controller, 2);
    EXPECT_EQ (host.parameters.getParameter (ParamIDs::lane (2, "tovrel")), nullptr);
}

TEST_F (PlayEngineTest, SetLaneValueIsOneGestureAndIgnoresUnknownNames)
{
    PluginEditor::setLaneValue (services.host.parameters, 2, "smooth", 40.0f);

    auto* smooth = services.host.parameters.getParameter (ParamIDs::lane (2, "smooth"));
    const int index = smooth->getParameterIndex();
    EXPECT_EQ (gestures, (std::vector<int> { index, -1 - index }));
    // The parameter may round 40 to a step of its range, so the expected value takes the same trip
    // through the normalised scale.
    EXPECT_FLOAT_EQ (plain (2, "smooth"), smooth->convertFrom0to1 (smooth->convertTo0to1 (40.0f)));

    gestures.clear();
    valueChanges = 0;
    PluginEditor::setLaneValue (services.host.parameters, 2, "nonsense", 1.0f);
    // Lane indices run from 0 to 3, so the name is valid here but the lane is not.
    PluginEditor::setLaneValue (services.host.parameters, 7, "enable", 1.0f);
    EXPECT_TRUE (gestures.empty());
    EXPECT_EQ (valueChanges, 0);
}

TEST_F (EditorKeysTest, TheToursEngineAndTypeHooksMakeTheEngineHeard)
{
    OpenEditor e;
    auto& tree = e.processor.getParameterTree();
    const auto reads = [&tree] (int lane, const char* name)
    {
        auto* p = tree.getParameter (ParamIDs::lane (lane, name));
        return juce::roundToInt (p->convertFrom0to1 (p->getValue()));
    };

    // Heard means that one and the same lane both reads the engine and is enabled; two lanes
    // meeting half the condition each do not count.
    const auto heard = [&] (int engine)
    {
        for (int lane = 0; lane < 4; ++lane)
            if (reads (lane, "tovrel") == engine && reads (lane, "enable") == 1)
                return true;
        return false;
    };

    // The engines stop: the user clicks engine 4's number in the strip.
    auto& tour = e.editor.tour;
    tour.openTour();
    const auto& stops = tour.getStops();
    // Found by its task, so adding or reordering stops does not break the test.
    const auto stop = std::find_if (stops.begin(), stops.end(),
                                    [] (const TourStops::Stop& s) { return s.task == TourStops::Task::switchEngine; });
    ASSERT_NE (stop, stops.end());
    tour.showStop (static_cast<int> (stop - stops.begin()));
    // Engine 4 must not be heard beforehand, or the check after the click would pass without the
    // tour doing anything.
    ASSERT_FALSE (heard (3));

    auto& tabs = e.editor.engineCard.engineTabs;
    Mouse (tabs).click (tabs.tabArea (3).getCentre());
    ASSERT_EQ (e.controller().getActiveIndex(), 3);
    // Run by hand instead of waiting for the timer, so the tour takes note of the new active
    // engine at once.
    tour.timerCallback();

    EXPECT_TRUE (heard (3)) << "an enabled lane reads the engine clicked";
    tour.closeTour();

    // From here on the hook itself is called with the tour closed. Engine 3 starts as an LFO, so
    // setting the Tovrel type is a real change and leaves a history entry.
    e.controller().setActiveTovrel (2);
    ASSERT_TRUE (e.editor.tour.setEngineMode != nullptr);
    ASSERT_EQ (e.controller().getTovrelMode (2), TovrelMode::lfo);
    e.editor.tour.setEngineMode (TovrelMode::tovrel);
    EXPECT_EQ (e.controller().getTovrelMode (2), TovrelMode::tovrel);
    EXPECT_EQ (e.controller().getHistory().undoEntries().back().label, "Change Type");
    EXPECT_EQ (e.editor.engineCard.mode, TovrelMode::tovrel) << "header and card refreshed";
    EXPECT_TRUE (e.editor.header.undoButton.isEnabled());
}
