#pragma once

#include "DiceControls.h"
#include "GestureToolRow.h"
#include "KeycapHint.h"
#include "WaveToolRow.h"
#include "model/TovrelMode.h"
#include "ui/canvas/CanvasReadout.h"
#include "ui/canvas/GestureGridSetting.h"
#include "ui/lanes/LaneTabs.h"
#include "ui/pad/GesturePad.h"
#include "ui/style/Motion.h"
#include "ui/style/SurfaceCache.h"
#include "ui/wave/WaveformEditor.h"
#include "ui/widgets/DiceDragButton.h"
#include "ui/widgets/FoldableCard.h"
#include "ui/widgets/MenuToolButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

class EditorServices;

// The engine card: the canvas of the active engine, the engine tabs, the Dice group, the grid and
// mirror options, the tray of the tools of the engine's type with a lit pill behind the current
// tool, the Edit and Clear actions, and the key-cap hint line with the readout under the canvas.
// Both tool rows are built; the card shows the row of its mode. The rows and the Dice group own
// their buttons and report to the card, which lays them out, lights the pill and wires them to the
// canvases. Owned by the editor, on its canvas; message thread. Its timer (started by the editor
// when it posts a note) drops the note once the controller's revision moves on.
class TovrelCard final : public juce::Component
    , public juce::Timer
{
public:
    // One place in the tool row; no component for a slot whose placer places several.
    struct ToolSlot
    {
        juce::Component* component = nullptr;
        int idealWidth = 0;
        std::function<void (juce::Rectangle<int>)> placer;
    };

    // Reads and writes one grid for a grid menu. Both ends hold the card weakly: once it is gone the
    // getter answers {off, 0, 0} and the setter does nothing.
    struct GridAccess
    {
        std::function<GestureGridSetting()> getter;
        std::function<void (const GestureGridSetting&)> setter;
    };

    explicit TovrelCard (EditorServices& services);
    ~TovrelCard() override;

    // Title, colon, blank, text gives a title and a quieter text; anything else one text.
    static std::vector<KeycapHint::Segment> noteLine (const juce::String& note);

    // Shows the controls of `mode` and the fold state and refreshes what depends on the tool.
    void updateToolRowVisibility();
    // After an outside change of the drawings (preset, page, undo, engine or type switch).
    void syncFromController();
    bool keyPressedForGesturePad (const juce::KeyPress& key);
    bool keyPressedForTools (const juce::KeyPress& key);
    void selectGestureTool (GesturePad::Tool tool);
    // Answers the lit segment drawn at the last paint, in the card's coordinates.
    std::function<juce::Rectangle<float>()> litToolSegment();

    std::vector<std::vector<ToolSlot>> toolGroups (bool gestureRow, int rowHeight);
    static std::vector<juce::Rectangle<int>> layoutGroups (juce::Rectangle<int> row,
                                                          const std::vector<std::vector<ToolSlot>>& groups, int gap);
    ToolSlot trayToolsSlot (const std::vector<MenuToolButton*>& buttons, int rowHeight);

    // The letter-spaced caption, e.g. "E N G I N E  3  ·  L F O".
    juce::String captionText() const;
    // The tool hint of the mode, or the note while one is posted.
    void refreshHint();
    std::vector<KeycapHint::Segment> gestureHint() const;
    std::vector<KeycapHint::Segment> waveformHint() const;
    // The Step tool's stamp by its shape value: 1 Ramp .. 5 Random, anything else Paint.
    static juce::String stampShapeName (int shape) { return WaveToolRow::stampShapeName (shape); }

    // The grid menus. The gesture grid lives in the state tree without undo; the wave grid's
    // divisions belong to the active drawing (undo steps "Grid X", "Grid Y"), its snap to the tree.
    GridAccess gestureGridAccess();
    GridAccess waveGridAccess();
    static const std::vector<int>& waveDivisionChoices();
    void showGridMenu (MenuToolButton& button, GridAccess access, std::vector<int> divisions);
    static juce::PopupMenu gridMenu (const GridAccess& access, const std::vector<int>& divisions);
    static juce::PopupMenu gridDivisionMenu (const GridAccess& access, const std::vector<int>& divisions, bool isX);
    static juce::String gridTooltip (const GestureGridSetting& setting, const juce::String& behaviour);
    void updateGestureGridButton();
    void updateWaveGridButton();

    // The tool rows' updates: which button is lit, which toggle is on.
    void syncGestureToolButtons();
    void updateDiceStyleButtonText();
    void updateMirrorButton();
    void updateWaveShapeButton();
    void updateWaveMirrorButton();
    void updateEditButtons();

    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

    std::function<void (int)> onEngineChanged;
    std::function<void()> onFoldChanged;

    // Kept equal to the active engine's type by the editor.
    TovrelMode mode = TovrelMode::lfo;
    FoldableCard fold { *this, "Tovrel", true };

    GesturePad gesturePad;
    WaveformEditor waveEditor;
    LaneTabs engineTabs;

    KeycapHint hintLine;
    CanvasReadout readout;
    juce::String noteText;
    int noteRevision = 0;

    GestureToolRow& getGestureTools() noexcept { return gestureTools; }
    WaveToolRow& getWaveTools() noexcept { return waveTools; }
    DiceControls& getDice() noexcept { return dice; }

    // The lit pill as drawn at the last paint, the tween that slides it, and the row's dividers.
    juce::Rectangle<float> getLitSegment() const noexcept { return litSegment; }
    const Motion::Tween& getLitTween() const noexcept { return litTween; }
    const std::vector<juce::Rectangle<int>>& getSeparators() const noexcept { return separators; }

private:
    bool open() const noexcept { return fold.isOpen(); }
    int widestDiceStyle (int r);
    int idealWidthOf (const MenuToolButton& button, const juce::String& label, int height);
    int idealWidthOf (const DiceDragButton& button, int height);
    int readoutWidth (int kind);
    int widestGridText (int r);
    void paintLitSegment (juce::Graphics& g);
    // The reading of the mode's canvas goes to the readout, which repaints only when it changed.
    void showReading();
    void selectWaveTool (WaveformEditor::Tool tool);
    void repaintTray();
    // After a change of what both canvases show (Show all).
    void repaintCanvases();
    void showAllChanged();
    void clearDrawings();

    EditorServices& services;

    juce::Rectangle<float> litSegment, litStart, litTarget;
    MenuToolButton* litButton = nullptr;
    juce::Rectangle<int> trayRectangle;
    Motion::Tween litTween { *this };
    std::vector<juce::Rectangle<int>> separators;
    SurfaceCache surface;

    // What the kept surface was last drawn from, and the same written out for it.
    struct SurfaceKey
    {
        int active = -1;
        TovrelMode mode {};
        bool open = false;
        std::vector<juce::Rectangle<int>> separators;
    } surfaceKey;
    juce::String surfaceState;

    DiceControls dice;
    GestureToolRow gestureTools;
    WaveToolRow waveTools;

    // Widths that depend only on the row height and the look-and-feel.
    std::map<int, std::array<int, 2>> measuredWidths;
    // Text measures are the slow part of a layout, and a resync lays out three times.
    using MeasureKey = std::tuple<const juce::Component*, juce::String, int, bool, float, juce::String, bool, bool>;
    std::map<MeasureKey, int> measuredButtons;
    std::array<int, 2> readoutWidths { -1, -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TovrelCard)
};
