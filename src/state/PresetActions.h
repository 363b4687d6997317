#pragma once

#include "FactoryLibrary.h"
#include "PresetBank.h"

#include "model/TovrelMode.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

namespace PresetJson
{
struct ImportedFile;
}
class TovrelController;

// What the header's page slots, preset files and presets menu do to the plug-in, without the
// asking and showing: it stores, copies, empties and reverts pages, reads and applies imported
// files, writes exports under new names, picks the preset a step or a random press loads, loads a
// preset into the active engine, starts from Init and saves a user preset. Every action that
// changes what the host saves reports it through the bank's onChange. It owns the page bank.
// Owned by the processor; message thread only.
class PresetActions final
{
public:
    PresetActions (juce::AudioProcessorValueTreeState& parameters, TovrelController& controller);

    PresetBank& getBank() noexcept { return bank; }
    const PresetBank& getBank() const noexcept { return bank; }

    //==============================================================================
    // Pages

    // A page holds content: the active one when worth keeping, another when stored.
    bool pageHoldsContent (int page) const;
    bool anyPageHoldsContent() const;
    // The first page after `page`, wrapping round, that holds nothing; -1 when every other holds
    // content.
    int nextEmptyPageAfter (int page) const;

    // Stores the live setup on the page (0..7), then tells the host.
    void storePage (int page);
    // Empties the page (0..7), then tells the host.
    void emptyPage (int page);
    // The active page as it was last shown or stored, then tells the host.
    void revertActivePage();

    // Every parameter at its default but the engines' starting types, the engines and all pages
    // empty, no history, the first engine active and every engine heard and shown.
    void startFromInit();

    //==============================================================================
    // Preset files

    // The page file of the page on show, and the bank file of all eight, the active page's entry
    // being what is on show, or nothing when that is not worth keeping.
    juce::String activePageFile() const;
    juce::String allPagesFile() const;

    // Reads a page or bank file: refused before it is loaded when too large to be a bank.
    juce::Result readFile (const juce::File& file, PresetJson::ImportedFile& imported) const;
    // A page file replaces the active page (page 1 when none is active), a bank file all eight;
    // the active page is then shown and the host told.
    void applyImport (const PresetJson::ImportedFile& imported);

    // Writes text into a new file base + " - " + date and time (+ " 2", " 3"... on a clash) in
    // the presets folder, creating the folder when needed; never over another file. The file
    // written, or nothing when no new file could be written there.
    static std::optional<juce::File> exportToPresetFolder (const juce::String& text, const juce::String& baseName,
                                                           juce::Time now);

    //==============================================================================
    // Presets: one drawing with its type, loaded into the active engine.

    int activeEngine() const;
    TovrelMode activeMode() const;

    // One undo step "Load " + name that also sets the engine's type; false, with nothing changed,
    // when the shape does not read.
    bool loadPreset (const FactoryLibrary::Preset& preset);
    // A shape document over the active engine's drawing and type as one undo step of that label;
    // false, with nothing changed, when the text is no shape document.
    bool loadShape (const juce::String& shapeDocument, const juce::String& undoLabel);

    // Among presets of the given keys in menu order, the one a step goes to from the run of
    // `loadedKey` (forward from its last, back from its first; the first or last when it is not
    // among them): below 1 steps back. -1 for an empty list.
    static int stepIndex (const juce::StringArray& keys, const juce::String& loadedKey, int direction);
    // A random one, never one of `loadedKey` while another exists; -1 for an empty list.
    static int randomIndex (const juce::StringArray& keys, const juce::String& loadedKey, juce::Random& random);

    // Where the import and folder dialogs open: the presets folder when it exists, else the
    // Documents folder.
    static juce::File dialogStartFolder();
    // The import dialog's answer: false for no file (juce::File() when cancelled) or a folder;
    // otherwise its folder becomes the presets folder, whatever the import then does.
    static bool takeChosenFile (const juce::File& file);
    // The folder dialog's answer becomes the presets folder when it is one.
    static void takeChosenFolder (const juce::File& folder);

    // The presets folder's "User Presets", where saved presets go; it may not exist.
    static juce::File userPresetFolder();
    // The same folder, made when missing; juce::File() when it has no path.
    static juce::File makeUserPresetFolder();

    // The first free "My Tovrel n" or "My LFO n" for the active engine's type: a file of the name
    // takes it, whether or not it reads as a preset.
    juce::String proposedPresetName() const;

    struct SaveResult
    {
        enum class Outcome
        {
            saved,
            noName,
            unfitName,     // the name leaves no file name of its own
            folderFailed,  // `file` is the folder
            writeFailed
        };

        Outcome outcome = Outcome::saved;
        juce::String name; // cleaned
        juce::File file;
    };

    // Writes the active engine's drawing as the user preset `name` now. An empty description keeps
    // the one of the preset it replaces.
    SaveResult savePreset (const juce::String& name, const juce::String& description) const;

private:
    juce::AudioProcessorValueTreeState& parameters;
    TovrelController& controller;
    PresetBank bank;

    void notifyHost();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetActions)
};
