#pragma once

#include "model/DiceStyle.h"
#include "model/TovrelMode.h"
#include "ui/canvas/GestureGridSetting.h"
#include "ui/widgets/DiceDragButton.h"
#include "ui/widgets/MenuToolButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <vector>

class EditorServices;
class GesturePad;
class WaveformEditor;

// What the engine card's Dice, dice-style and Morph buttons do. A press draws a fresh seed, takes
// the canvas selection and opens one live edit of the controller; each amount step rolls or morphs
// from the drawings at the press (all four engines with Show all and no selection, else the
// selected points of the engine the drag started on), heard at once; the release commits "Roll
// Dice" or "Morph" when something changed. It takes the selection from the canvases and hands it
// back to them, and reports changed drawings to the card through its callbacks.
//
// It covers the card, so its buttons sit in the card's coordinates where the card's layout puts
// them; clicks between the buttons go through to the canvas. Owned by the card; message thread.
class DiceControls final : public juce::Component
{
public:
    DiceControls (EditorServices& services, GesturePad& pad, WaveformEditor& waveEditor);

    // The buttons' texts, callbacks and menus; called once by the card's constructor.
    void initialiseDice();
    void initialiseMorphButton();

    // The style button's text and both tooltips from the stored style and the card's mode.
    void updateDiceStyleButtonText();
    void showDiceStyleMenu();
    // One item per style of the mode's menu, each writing its stored name (no undo).
    void addDiceStyleItems (juce::PopupMenu& menu);

    void dicePress();
    void diceAmount (float amount);
    void diceRelease();
    void morphPress();
    void morphAmount (float amount);
    void morphRelease();
    // "Undo last roll" and "Undo last morph": one step back, as the editor's undo.
    void undoLast();

    // A Tovrel engine rolls Curves as Mix, an LFO engine Polygon as Line.
    static DiceStyle effectiveStyle (DiceStyle stored, TovrelMode mode);
    static juce::String shownName (DiceStyle style, TovrelMode mode);
    // The styles in the mode's menu order.
    static std::vector<DiceStyle> menuStyles (TovrelMode mode);
    // The seed engine `engine` rolls with: the drag's own for the drag's engine, else mixed per engine.
    static std::int64_t engineSeed (std::int64_t seed, int engine, int dragEngine);

    std::int64_t getDiceSeed() const noexcept { return diceSeed; }
    std::int64_t getMorphSeed() const noexcept { return morphSeed; }
    const std::vector<int>& getRollSelection() const noexcept { return rollSelection; }

    // Tests fix the generator so the seeds repeat.
    void setRandomSeedForTests (juce::int64 seed) { random.setSeed (seed); }

    // The type of the engine the card shows; the card answers it.
    std::function<TovrelMode()> getMode;
    // The drawings changed beyond the selection: the card resyncs.
    std::function<void()> onDrawingsChanged;
    // A step changed only the selected points, which the canvases show selected still.
    std::function<void()> onSelectionChanged;

    DiceDragButton diceButton;
    MenuToolButton diceStyleButton { {} };
    DiceDragButton morphButton;

private:
    // The settings every step reads afresh.
    struct StepSettings
    {
        DiceStyle stored = DiceStyle::mix;
        GestureGridSetting grid;
        bool waveSnap = true;
        bool showAll = false;
    };

    StepSettings readStepSettings() const;
    void press (std::int64_t& seed);
    void release (const juce::String& label);
    void reselect();
    int stepCount() const;
    TovrelMode shownMode() const;
    void drawingsChanged();

    EditorServices& services;
    GesturePad& gesturePad;
    WaveformEditor& waveEditor;
    juce::Random random { juce::Time::currentTimeMillis() };
    std::int64_t diceSeed = 1;
    std::int64_t morphSeed = 1;
    std::vector<int> rollSelection;  // the canvas selection at the press; empty for none
    std::vector<int> pressSelection; // what the canvas shows selected after a step

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiceControls)
};
