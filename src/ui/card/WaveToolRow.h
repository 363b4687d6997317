#pragma once

#include "model/ShapePreset.h"
#include "model/WaveShape.h"
#include "ui/wave/WaveformEditor.h"
#include "ui/widgets/IconActionButton.h"
#include "ui/widgets/MenuToolButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class EditorServices;

// The engine card's wave tool row: its nine buttons, their glyphs and tooltips, their clicks and
// right-clicks, the wave Mirror switch and the menus behind them (templates, the wave Edit menu,
// the select mode and the Step tool's shape and columns). It works the waveform editor's tool
// state directly and reports what concerns the card through its callbacks. Results and item
// actions hold the row weakly and do nothing once it is gone.
//
// It covers the card, so its buttons sit in the card's coordinates where the card's layout puts
// them; clicks between the buttons go through to the canvas. Owned by the card; message thread.
class WaveToolRow final : public juce::Component
{
public:
    // One template of the Templates menu, in menu order.
    struct Choice
    {
        ShapePreset preset;
        const char* name;
    };

    static const std::array<Choice, numShapePresets>& wavePresetChoices();

    // The template as the menu loads it without a grid (seed 1, 16 steps) has exactly the wave's
    // breakpoints; the random templates never match.
    static bool matchesTemplate (ShapePreset preset, const WaveShape& wave);
    static bool isRandomTemplate (ShapePreset preset) noexcept;
    // The Step tool's stamp by its shape value: 1 Ramp .. 5 Random, anything else Paint.
    static juce::String stampShapeName (int shape);

    WaveToolRow (EditorServices& services, WaveformEditor& editor);

    // The buttons' options, fixed glyphs and tooltips and handlers; called once by the card.
    void initialiseWaveformTools();
    void initialiseStepTool();
    void initialiseWaveSelectTool();

    void updateStepToolButton();
    void updateWaveSelectToolButton();
    // The Templates tooltip names the template the active wave equals, if any.
    void updateWaveShapeButton();
    void updateWaveMirrorButton();
    // The Edit button lit while Show all is on, and its tooltip.
    void updateEditButton (bool showAll);

    void showShapeMenu();
    void showWaveEditMenu();
    void showWaveSelectModeMenu();
    void showStepShapeMenu();

    // The menus as shown, and what their results do (the row still existing).
    juce::PopupMenu templatesMenu() const;
    juce::PopupMenu waveEditMenu();
    juce::PopupMenu selectModeMenu() const;
    juce::PopupMenu stepShapeMenu();
    void templateChosen (int result);
    void waveEditChosen (int result);
    void selectModeChosen (int result);

    // The wave Mirror button's click: the stored switch flipped, no undo.
    void toggleWaveMirror();

    // Lights the tool's button without notification (Pencil for any other value).
    void lightTool (WaveformEditor::Tool tool);

    // Pencil, Step, Points, Select and Templates, in tray order.
    std::array<MenuToolButton*, 5> tray() noexcept;

    // A button's state changed in a way that can change its width.
    std::function<void()> onLayoutChanged;
    // Show all was switched from the Edit menu.
    std::function<void()> onShowAllChanged;
    std::function<void()> onGridClicked;
    std::function<void()> onClearClicked;

    MenuToolButton pointsButton { {} }, pencilButton { {} }, stepButton { {} }, waveSelectButton { {} },
        waveGridButton { "Grid" }, templatesButton { {} }, waveMirrorButton { "Mirror" }, waveEditButton { "Edit" };
    IconActionButton waveClearButton;

private:
    // The row of the last template matching the active wave (0 for none) or of the first.
    int matchingTemplateId (bool last) const;
    void lightStep();

    EditorServices& services;
    WaveformEditor& waveEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveToolRow)
};
