#pragma once

#include "BrandButton.h"
#include "HeaderLayout.h"
#include "LiveSaveWarning.h"
#include "LogoMenu.h"

#include "model/TovrelDrawing.h"
#include "state/FactoryLibrary.h"
#include "model/TovrelMode.h"
#include "ui/style/FramePoll.h"
#include "ui/style/Motion.h"
#include "ui/widgets/IconActionButton.h"
#include "ui/widgets/MenuToolButton.h"
#include "ui/widgets/SlotButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class EditorServices;
class PresetActions;
class PresetBank;
namespace PresetJson
{
struct ImportedFile;
}
class TovrelController;

// The strip across the top of the editor: logo and wordmark (the skin menu), undo and redo, copy
// and paste of the active engine's drawing, the shortcuts and tooltips switches, the presets group,
// save and preset files, and the eight page slots with their store, copy, revert and empty
// actions. It keeps no musical state: the controller, the page bank and the pasteboard are the
// truth, and a 100 ms timer brings what it shows up to date, repainting only what changed.
// Owned by the editor, which sets its callbacks, calls its refreshes and offers it keys and dropped
// files. Message thread.
class HeaderBar final : public juce::Component
    , public FramePoll
{
public:
    // The invisible button over the logo plate and the wordmark (BrandButton.h).
    using BrandButton = ::BrandButton;

    // What was last loaded into one engine from the presets menu.
    struct LoadedPreset
    {
        juce::String key, name, category;
        TovrelDrawing drawing;
        TovrelMode mode = TovrelMode::tovrel;
    };

    // The logo menu's item ids.
    using SkinMenuItem = LogoMenu::Item;
    using enum LogoMenu::Item;

    explicit HeaderBar (EditorServices& services);
    ~HeaderBar() override;

    //==============================================================================
    // Set by the editor; each is skipped while empty.
    std::function<void (TovrelMode)> onModeChanged;
    std::function<void()> onToggleTooltips;
    std::function<void()> onToggleShortcuts;
    std::function<void()> onShowCredits;
    std::function<void()> onStartTour;
    std::function<void (const juce::String&)> onNotice;

    //==============================================================================
    // Brought up to date by the timer, by the editor and after the header's own actions.
    void refreshUndoRedo();
    void refreshSlots();
    void refreshPresetName();
    void refreshSaveWarning();

    // The paste button follows the drawing marker on the pasteboard.
    void refreshPasteButton();

    //==============================================================================
    // The drawing clipboard: the active engine's whole drawing as a shape document.
    void copyShape();
    void pasteShape(); // one undo step "Paste Shape"; silent when the text is no shape

    //==============================================================================
    // Pages

    // A plain click goes to the page; Shift stores the current page there, Shift+Alt empties it.
    void slotClicked (int page, juce::ModifierKeys mods);
    void showPageMenu (int page);
    void pageMenuChosen (int page, int itemId);

    void confirmThenStore (int page);
    void confirmThenCopyPage (int from, int to);
    void confirmThenRevert();
    void confirmThenEmpty (int page);

    // Asks with a warning, [actionWord, "Cancel"]; the first button runs `action` while the header
    // still exists.
    void confirm (const juce::String& title, const juce::String& message, const juce::String& actionWord,
                  std::function<void (HeaderBar&)> action);

    // The refreshes, then onModeChanged with the active engine's type: the tail of every page action.
    void afterPageAction();

    // C marks the page under the pointer for copying, V copies the marked page onto it. Bare keys
    // only; true when the key was used.
    bool handlePageClipboardKey (const juce::KeyPress& key);

    // A page holds content: the active one when worth keeping, another when stored.
    bool pageHoldsContent (int page) const;
    int getCopiedPage() const noexcept { return copiedPage; }

    //==============================================================================
    // Presets: one drawing with its type, loaded into the active engine.

    // The presets menu's own item ids; presets take PresetsMenu's.
    enum PresetsMenuItem
    {
        savePresetItem = 9001,
        openUserFolderItem = 9002,
        initItem = 9003
    };

    // The presets folder's "User Presets", where the save dialog writes; it may not exist.
    static juce::File userPresetFolder();

    void showPresetsMenu();
    // userPresets is the list the menu was built with, which its user ids index.
    void presetsMenuChosen (int itemId, const std::vector<FactoryLibrary::Preset>& userPresets);

    // One undo step "Load " + name that also sets the engine's type; silent when the shape does
    // not read.
    void loadPreset (const FactoryLibrary::Preset& preset);
    // Below 1 steps back. Presets of the active engine's type, factory then user, wrapping.
    void stepPreset (int direction);
    // Never the loaded preset while another of the type exists.
    void loadRandomPreset();
    // Asks, then every parameter at its default, the engines and all pages empty, no history.
    void confirmThenInit();

    // "[", "]" and the backslash without modifiers; true when the key was used.
    bool handlePresetStepKey (const juce::KeyPress& key);

    //==============================================================================
    // Saving the active engine's drawing as a preset of the user's own.

    // The first free "My Tovrel n" or "My LFO n" for the active engine's type: a file of the name
    // takes it, whether or not it reads as a preset.
    juce::String proposedPresetName() const;
    // The "Save Preset" window, modal and asynchronous; its answer goes to savePresetDialogClosed.
    void askToSavePreset();
    // result 1 is Save; the texts as typed.
    void savePresetDialogClosed (int result, const juce::String& nameText, const juce::String& descriptionText);
    // Asks before replacing a preset of the same file name, then savePreset.
    void confirmThenSavePreset (const juce::String& name, const juce::String& description);
    // Writes the preset file now and tells onNotice how it went. An empty description keeps the
    // one of the preset it replaces.
    void savePreset (const juce::String& name, const juce::String& description);

    //==============================================================================
    // Preset files: import a page or bank file, revert, export this page or all eight, and the
    // presets folder. Files are written new, never over another.

    // The menu of filesButton, with the Live save warning at its top while there is one.
    void showFilesMenu();
    void showPresetMenu (juce::PopupMenu menu, juce::Component& target);
    void filesMenuChosen (int itemId);

    // Where both dialogs open: the presets folder when it exists, else the Documents folder.
    static juce::File dialogStartFolder();
    void doImport();
    void choosePresetFolder();
    // The dialogs' answers; juce::File() when cancelled. A chosen file's folder becomes the
    // presets folder before it is imported, whatever the import then does.
    void importChosenFile (const juce::File& file);
    void presetFolderChosen (const juce::File& folder);

    // A new file base + " - " + date and time (+ " 2", " 3"... on a clash) in the presets folder.
    void exportToPresetFolder (const juce::String& json, const juce::String& baseName);
    void showExportedNotice (const juce::File& file);

    // Reads a page or bank file, asks before stored content is replaced, then loads it. The editor
    // hands it dropped files too.
    void confirmThenImport (const juce::File& file);

    //==============================================================================
    // The logo menu.
    void showSkinMenu();
    // Skin and manual choices work without a header; credits and tutorial need it.
    static void skinMenuChosen (juce::Component::SafePointer<HeaderBar> header, int itemId);

    //==============================================================================
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    void applySkinColours();

    // The width the wordmark needs in the embedded display face.
    static int wordmarkWidth();

    //==============================================================================
    // In construction order.

    EditorServices& services;
    int markerSlot = -1;
    Motion::Tween markerTween { *this };
    juce::Rectangle<int> separator1, separator2, separator3, presetsWell, wordmarkArea;
    BrandButton logoButton;
    juce::Rectangle<float> logoPlate;
    IconActionButton undoButton, redoButton;
    juce::String undoText, redoText;
    MenuToolButton presetsButton;
    IconActionButton backButton, nextButton, randomButton;
    juce::Random random;
    std::array<std::optional<LoadedPreset>, 4> loadedPresets;
    IconActionButton saveButton, filesButton;
    std::optional<LiveSaveWarning::Copy> saveWarning; // while the Live set is too big to save in full
    IconActionButton questionButton, keyboardButton, copyButton, pasteButton;
    std::array<std::unique_ptr<SlotButton>, HeaderLayout::slotCount> slotButtons;
    std::unique_ptr<juce::FileChooser> fileChooser;
    // The open save dialog, if any: it borrows the header's look and position, so it must not
    // outlive the header.
    juce::Component::SafePointer<juce::AlertWindow> saveWindow;
    int copiedPage = -1;

private:
    TovrelController& controller() const;
    PresetBank& bank() const;
    PresetActions& actions() const;
    void paintWordmark (juce::Graphics& g) const;
    void paintMarker (juce::Graphics& g) const;
    void refreshAll(); // the four refreshes, in their order
    TovrelMode activeMode() const;
    void swapWithHistory (bool undo); // then afterPageAction
    void notice (const juce::String& text); // to onNotice when set
    void storeAndFlash (int page);
    void copyAndFlash (int from, int to);
    void emptyPage (int page);
    void revertActivePage();
    void pulsePresetsButton();
    void applyImport (const PresetJson::ImportedFile& imported);
    void startFromInit();
    // The presets of the active engine's type in menu order with their keys, and the key of the
    // one last loaded into it.
    std::vector<const FactoryLibrary::Preset*> presetsOfActiveType (const std::vector<FactoryLibrary::Preset>& userPresets,
                                                                    juce::String& loadedKey, juce::StringArray& keys) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderBar)
};
