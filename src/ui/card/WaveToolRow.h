#pragma once

#include "model/ShapePreset.h"
#include "model/WaveShape.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class TovrelCard;

// What the engine card's wave tool row does: the glyphs and tooltips of its buttons, their clicks
// and right-clicks, the wave Mirror switch and the menus behind them (templates, the wave Edit
// menu, the select mode and the Step tool's shape and columns). Results and item actions hold the
// card weakly and do nothing once it is gone. Owned by the card, which it reads and drives through
// its public members; message thread.
class WaveToolRow final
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

    explicit WaveToolRow (TovrelCard& card);

    // The buttons' options, fixed glyphs and tooltips and handlers; called once by the card.
    void initialiseWaveformTools();
    void initialiseStepTool();
    void initialiseWaveSelectTool();

    void updateStepToolButton();
    void updateWaveSelectToolButton();
    // The Templates tooltip names the template the active wave equals, if any.
    void updateWaveShapeButton();
    void updateWaveMirrorButton();

    void showShapeMenu();
    void showWaveEditMenu();
    void showWaveSelectModeMenu();
    void showStepShapeMenu();

    // The menus as shown, and what their results do (the card still existing).
    juce::PopupMenu templatesMenu() const;
    juce::PopupMenu waveEditMenu();
    juce::PopupMenu selectModeMenu() const;
    juce::PopupMenu stepShapeMenu();
    void templateChosen (int result);
    void waveEditChosen (int result);
    void selectModeChosen (int result);

    // The wave Mirror button's click: the stored switch flipped, no undo.
    void toggleWaveMirror();

private:
    // The row of the last template matching the active wave (0 for none) or of the first.
    int matchingTemplateId (bool last) const;
    void lightStep();

    TovrelCard& card;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveToolRow)
};
