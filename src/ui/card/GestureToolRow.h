#pragma once

#include "model/GestureData.h"
#include "ui/pad/GesturePad.h"
#include "ui/widgets/IconActionButton.h"
#include "ui/widgets/MenuToolButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

class EditorServices;

// The engine card's gesture tool row: its nine buttons, their glyphs and tooltips, their clicks and
// right-clicks, and the menus behind them (eraser size, select mode, the outline library, the Edit
// menu and the mirror axis). It works the pad's tool state directly and reports what concerns the
// card through its callbacks. The menus are built by the functions below and shown asynchronously;
// every result and item action holds the row weakly and does nothing once it is gone.
//
// It covers the card, so its buttons sit in the card's coordinates where the card's layout puts
// them; clicks between the buttons go through to the canvas. Owned by the card; message thread.
class GestureToolRow final : public juce::Component
{
public:
    GestureToolRow (EditorServices& services, GesturePad& pad);

    // The buttons' options, fixed tooltips and handlers; called once by the card's constructor.
    void initialiseGestureTools();
    void initialiseShapeTool();

    // Lights the pad's effective tool and refreshes the Select, Shape and Erase glyphs and tooltips.
    void syncGestureToolButtons();
    // The Mirror button from the stored axis: lit unless Off, its glyph and its tooltip.
    void updateMirrorButton();
    // The Edit button lit while Show all is on, and its tooltip.
    void updateEditButton (bool showAll);

    void showGestureEraserSizeMenu();
    void showGestureSelectModeMenu();
    void showGestureShapeMenu (juce::Component& target);
    void showGestureEditMenu();
    void showGestureMirrorMenu();

    // The menus as shown, and what their results do (the row still existing).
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

    // Draw, Cursor, Erase, Shape and Select, in tray order.
    std::array<MenuToolButton*, 5> tray() noexcept;

    // A tool button picked its tool; the card selects it on the pad and relights the row.
    std::function<void (GesturePad::Tool)> onToolChosen;
    // A button's text or glyph changed in a way that can change its width.
    std::function<void()> onLayoutChanged;
    // Show all was switched from the Edit menu.
    std::function<void()> onShowAllChanged;
    std::function<void()> onGridClicked;
    std::function<void()> onClearClicked;

    MenuToolButton drawButton { {} }, cursorButton { {} }, eraseButton { {} }, shapeButton { {} },
        gestureSelectButton { {} }, gestureEditButton { "Edit" }, gestureMirrorButton { "Mirror" },
        gestureGridButton { "Grid" };
    IconActionButton gestureClearButton;

private:
    std::vector<int> editIndices() const;
    void chooseTool (GesturePad::Tool tool);

    EditorServices& services;
    GesturePad& pad;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureToolRow)
};
