#pragma once

#include "model/TovrelMode.h"
#include "ui/widgets/IconActionButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class EditorServices;

// The bar across the top of the editor. For now it holds only what the editor wires and reads:
// the keyboard and question-mark buttons and the callbacks the page, preset, clipboard and logo
// actions will call; those actions are not built yet, so the calls below change nothing. Owned
// by the editor, on its canvas; message thread.
class HeaderBar final : public juce::Component
{
public:
    explicit HeaderBar (EditorServices& services);
    ~HeaderBar() override;

    // Called after page actions, paste, preset loads, undo and redo, with the active engine's mode.
    std::function<void (TovrelMode)> onModeChanged;
    std::function<void()> onToggleTooltips;
    std::function<void()> onToggleShortcuts;
    std::function<void()> onShowCredits;
    std::function<void()> onStartTour;
    // A transient note for the engine card's hint line.
    std::function<void (const juce::String&)> onNotice;

    void refreshUndoRedo();
    void refreshSlots();
    void refreshPresetName();
    void refreshSaveWarning();
    // The four refreshes, then onModeChanged with the active engine's mode.
    void afterPageAction();

    void copyShape();
    void pasteShape();
    void confirmThenImport (const juce::File& file);
    bool handlePageClipboardKey (const juce::KeyPress& key);
    bool handlePresetStepKey (const juce::KeyPress& key);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Lit (alternate) while the shortcuts panel, or the tooltips, are on; the editor sets them.
    IconActionButton keyboardButton;
    IconActionButton questionButton;

private:
    EditorServices& services;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderBar)
};
