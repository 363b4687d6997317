#include "HeaderBar.h"

#include "model/TovrelController.h"
#include "ui/canvas/EditorServices.h"
#include "ui/glyphs/GridIcons.h"
#include "ui/style/Theme.h"

HeaderBar::HeaderBar (EditorServices& editorServices)
    : keyboardButton (GridIcons::drawKeyboard)
    , questionButton (GridIcons::drawQuestion)
    , services (editorServices)
{
    keyboardButton.onClick = [this]
    {
        if (onToggleShortcuts)
            onToggleShortcuts();
    };
    questionButton.onClick = [this]
    {
        if (onToggleTooltips)
            onToggleTooltips();
    };
    addAndMakeVisible (keyboardButton);
    addAndMakeVisible (questionButton);
}

HeaderBar::~HeaderBar() = default;

void HeaderBar::refreshUndoRedo() {}
void HeaderBar::refreshSlots() {}
void HeaderBar::refreshPresetName() {}
void HeaderBar::refreshSaveWarning() {}

void HeaderBar::afterPageAction()
{
    refreshUndoRedo();
    refreshSlots();
    refreshPresetName();
    refreshSaveWarning();

    if (onModeChanged)
    {
        auto& controller = services.getController();
        onModeChanged (controller.getState().mode);
    }
}

void HeaderBar::copyShape() {}
void HeaderBar::pasteShape() {}
void HeaderBar::confirmThenImport (const juce::File&) {}
bool HeaderBar::handlePageClipboardKey (const juce::KeyPress&) { return false; }
bool HeaderBar::handlePresetStepKey (const juce::KeyPress&) { return false; }

void HeaderBar::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    Theme::drawPanelFrame (g, getLocalBounds().toFloat(), 6.0f, false, palette.accent);
    g.setColour (palette.text);
    g.setFont (Theme::sansAtPoint (13.0f, true));
    g.drawText ("tovreLFO", getLocalBounds().reduced (14, 0), juce::Justification::centredLeft, false);
}

void HeaderBar::resized()
{
    // Two 28 px buttons at the right end, vertically centred.
    auto row = getLocalBounds().reduced (8, (getHeight() - 28) / 2);
    questionButton.setBounds (row.removeFromRight (28));
    row.removeFromRight (4);
    keyboardButton.setBounds (row.removeFromRight (28));
}
