#pragma once

#include "model/GestureData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class TovrelCard;

// What the engine card's gesture tool row does: the glyphs and tooltips of its buttons, their
// clicks and right-clicks, and the menus behind them (eraser size, select mode, the outline
// library, the Edit menu and the mirror axis). The menus are built by the functions below and
// shown asynchronously; every result and item action holds the card weakly and does nothing once
// it is gone. Owned by the card, which it reads and drives through its public members; message
// thread.
class GestureToolRow final
{
public:
    explicit GestureToolRow (TovrelCard& card);

    // The buttons' options, fixed tooltips and handlers; called once by the card's constructor.
    void initialiseGestureTools();
    void initialiseShapeTool();

    // Lights the pad's effective tool and refreshes the Select, Shape and Erase glyphs and tooltips.
    void syncGestureToolButtons();
    // The Mirror button from the stored axis: lit unless Off, its glyph and its tooltip.
    void updateMirrorButton();

    void showGestureEraserSizeMenu();
    void showGestureSelectModeMenu();
    void showGestureShapeMenu (juce::Component& target);
    void showGestureEditMenu();
    void showGestureMirrorMenu();

    // The menus as shown, and what their results do (the card still existing).
    juce::PopupMenu eraserSizeMenu() const;
    juce::PopupMenu selectModeMenu() const;
    juce::PopupMenu shapeMenu() const;
    juce::PopupMenu editMenu();
    juce::PopupMenu mirrorMenu();
    void eraserSizeChosen (int result);
    void selectModeChosen (int result);
    void shapeChosen (int result);
    void editChosen (int result);

    // True when at least one stroke piece of three or more samples among `indices` (all samples
    // when empty) was measured and every measured piece moves evenly within 20 % over windows of
    // up to 25 steps.
    static bool movesEvenly (const GestureData& gesture, const std::vector<int>& indices);

    static juce::String sizeName (int size);
    static juce::String modeName (int mode);
    static juce::String axisName (int axis);

private:
    std::vector<int> editIndices() const;

    TovrelCard& card;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureToolRow)
};
