/*
 * Carries out page, file and preset commands by combining the page bank, the controller that holds
 * the live drawings, and the parameters. Page commands and imports change the bank first and call
 * notifyHost last, so the listener sees the finished state. Loading a shape takes another path:
 * the text is parsed into local copies and goes to the controller as one undo step, without
 * notifyHost. Exports only ever create new files, while saving a user preset may replace the file
 * of the same name.
 */
#include "PresetActions.h"

#include "ParamValueIO.h"
#include "PresetJson.h"
#include "SafeJson.h"
#include "StateTree.h"
#include "UserPresets.h"
#include "UserSettings.h"

#include "model/TovrelController.h"
#include "params/ParamIDs.h"
#include "params/Params.h"

#include <cstdio>

namespace
{
// Writes text as UTF-8 into a file that must not exist yet: an existing file is never opened for
// writing, so an export cannot overwrite anything. A file left half-written is deleted.
bool writeNewFile (const juce::File& file, const juce::String& text)
{
    auto* out = std::fopen (file.getFullPathName().toRawUTF8(), "wx");

    if (out == nullptr)
        return false;

    const auto size = text.getNumBytesAsUTF8();
    const bool written = std::fwrite (text.toRawUTF8(), 1, size, out) == size;
    // Closing flushes buffered bytes, so a full disk may show up only here. The file is also
    // closed before any delete, which Windows would otherwise refuse.
    const bool closed = std::fclose (out) == 0;

    if (written && closed)
        return true;

    file.deleteFile();
    return false;
}
} // namespace

PresetActions::PresetActions (juce::AudioProcessorValueTreeState& parametersToUse, TovrelController& controllerToUse)
    : parameters (parametersToUse), controller (controllerToUse), bank (parametersToUse, controllerToUse)
{
}

void PresetActions::notifyHost()
{
    // Storing, reverting, emptying and importing change what the host saves as much as a page
    // switch does.
    if (bank.onChange)
        bank.onChange();
}

//==============================================================================
bool PresetActions::pageHoldsContent (int page) const
{
    if (! PresetBank::isPage (page))
        return false;

    if (page == bank.activePage())
        return bank.activePageWorthKeeping();

    return bank.pages()[(size_t) page].has_value();
}

bool PresetActions::anyPageHoldsContent() const
{
    for (int page = 0; page < PresetBank::numPages; ++page)
        if (pageHoldsContent (page))
            return true;

    return false;
}

int PresetActions::nextEmptyPageAfter (int page) const
{
    // The count stops one short of a full circle, so `page` itself is not tested: from page 6 the
    // order is 7, 0, 1 and on to 5.
    for (int k = 1; k < PresetBank::numPages; ++k)
        if (const int target = (page + k) % PresetBank::numPages; ! pageHoldsContent (target))
            return target;

    return -1;
}

void PresetActions::storePage (int page)
{
    bank.storeSlot (page);
    notifyHost();
}

void PresetActions::emptyPage (int page)
{
    bank.emptyPage (page);
    notifyHost();
}

void PresetActions::revertActivePage()
{
    bank.revertActivePage();
    notifyHost();
}

void PresetActions::startFromInit()
{
    // Clears all pages and makes page 0 the active one before the live state is reset.
    bank.replacePages ({}, 0);
    controller.restoreState (StateTree::blankPageState());
    controller.setActiveTovrel (0);
    controller.setAudibility ({});
    controller.setHiddenMask (0);

    // Only parameters that presets hold enter this map, so apply leaves the others at their
    // present values.
    std::map<juce::String, float> defaults;

    for (auto* p : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && Params::isPresetParam (ranged->getParameterID()))
            defaults[ranged->getParameterID()] = ranged->convertFrom0to1 (ranged->getDefaultValue());

    // Must follow the loop above, since it overwrites the mode entries that loop filled with the
    // parameters' own defaults.
    for (int e = 0; e < TovrelController::numEngines; ++e)
        defaults[ParamIDs::lane (e, "mode")] = (float) Params::startingTovrelMode (e);

    ParamValueIO::apply (parameters, defaults);
    // Comes after the parameters are applied, so the setup being marked is the complete Init one.
    bank.markActivePageShown();
    notifyHost();
}

//==============================================================================
juce::String PresetActions::activePageFile() const { return PresetJson::pageFileToJson (bank.currentSetup()); }

juce::String PresetActions::allPagesFile() const
{
    // A copy, so the active page's entry can be swapped for the live setup without storing
    // anything in the bank.
    auto pages = bank.pages();

    // With no active page the index is -1, which must not reach the array; the stored pages then
    // go out as they are.
    if (const int active = bank.activePage(); PresetBank::isPage (active))
        pages[(size_t) active] = bank.activePageWorthKeeping() ? std::optional<Preset> (bank.currentSetup()) : std::nullopt;

    return PresetJson::bankFileToJson (pages);
}

juce::Result PresetActions::readFile (const juce::File& file, PresetJson::ImportedFile& imported) const
{
    // Refused before it is loaded: a file too large to be a bank would be read whole into memory.
    if (const auto sized = PresetJson::checkFileSize (file.getSize()); sized.failed())
        return sized;

    return PresetJson::fileFromJson (file.loadFileAsString(), parameters, imported);
}

void PresetActions::applyImport (const PresetJson::ImportedFile& imported)
{
    const int active = bank.activePage() == -1 ? 0 : bank.activePage();

    if (imported.singlePage)
    {
        // Hands the bank its own pages back, so the other seven stay and only the choice of active
        // page can change; it becomes page 0 when there was none.
        bank.replacePages (bank.pages(), active);
        bank.setPage (active, imported.page);
    }
    else
    {
        bank.replacePages (imported.pages, active);
    }

    // Follows both branches because the page's new content has to be in the bank before it is
    // shown.
    bank.showPage (active);
    notifyHost();
}

std::optional<juce::File> PresetActions::exportToPresetFolder (const juce::String& text, const juce::String& baseName, juce::Time now)
{
    const auto folder = UserSettings::presetFolder();

    if (folder.createDirectory().failed())
        return std::nullopt;

    // The time is written with dots because a colon is not allowed in Windows file names.
    const auto stem = juce::File::createLegalFileName (baseName + " - " + now.formatted ("%Y-%m-%d %H.%M.%S"));

    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return std::nullopt;

    // The first try is the bare stem, the second adds " 2". The upper bound ends the search when
    // every name tried is taken.
    for (int n = 1; n <= 10000; ++n)
    {
        const auto file = folder.getChildFile (n == 1 ? stem + ".json" : stem + " " + juce::String (n) + ".json");

        if (file.exists())
            continue;

        if (writeNewFile (file, text))
            return file;

        // Someone else took the name between the look and the write: try the next one.
        if (! file.exists())
            return std::nullopt;
    }

    return std::nullopt;
}

//==============================================================================
int PresetActions::activeEngine() const { return juce::jlimit (0, TovrelController::numEngines - 1, controller.getActiveIndex()); }

TovrelMode PresetActions::activeMode() const { return controller.getTovrelMode (activeEngine()); }

bool PresetActions::loadPreset (const FactoryLibrary::Preset& preset) { return loadShape (preset.shape, "Load " + preset.name); }

bool PresetActions::loadShape (const juce::String& shapeDocument, const juce::String& undoLabel)
{
    const int engine = activeEngine();
    // Both locals are copies of the engine's present drawing and type. The controller is not
    // touched until parsing succeeds, so a partly read document never becomes live.
    auto drawing = controller.getDrawingState().drawings[(size_t) engine];
    auto mode = controller.getTovrelMode (engine);

    if (PresetJson::shapeFromJson (shapeDocument, drawing, mode).failed())
        return false;

    controller.loadTovrelDrawing (drawing, mode, undoLabel);
    return true;
}

int PresetActions::stepIndex (const juce::StringArray& keys, const juce::String& loadedKey, int direction)
{
    const int n = keys.size();

    if (n == 0)
        return -1;

    // Presets of one key (two user files of one name) count as one: step out of the run of them,
    // forward from its last, back from its first, or stepping would stay on them for ever.
    int first = -1, last = -1;

    for (int i = 0; i < n; ++i)
    {
        if (keys[i] == loadedKey)
        {
            first = first < 0 ? i : first;
            last = i;
        }
    }

    // The loaded preset is not in this list: forward enters at the first entry, back at the last.
    if (first < 0)
        return direction >= 1 ? 0 : n - 1;

    // With keys A, B, B, C and B loaded, first is 1 and last is 2, so forward gives 3 and back
    // gives 0. Adding n keeps the remainder from going negative: back from index 0 of 4 is (0 - 1
    // + 4) % 4 = 3.
    return direction >= 1 ? (last + 1) % n : (first - 1 + n) % n;
}

int PresetActions::randomIndex (const juce::StringArray& keys, const juce::String& loadedKey, juce::Random& random)
{
    std::vector<int> candidates;

    // A list of one offers its entry even when that is the loaded one, so a random press still has
    // something to pick.
    for (int i = 0; i < keys.size(); ++i)
        if (keys.size() <= 1 || keys[i] != loadedKey)
            candidates.push_back (i);

    // Reached with no keys, and also when two or more keys all equal loadedKey. It also keeps
    // nextInt from being called with a range of zero.
    if (candidates.empty())
        return -1;

    return candidates[(size_t) random.nextInt ((int) candidates.size())];
}

juce::File PresetActions::dialogStartFolder()
{
    const auto folder = UserSettings::presetFolder();

    if (folder.getFullPathName().isNotEmpty() && folder.isDirectory())
        return folder;

    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

bool PresetActions::takeChosenFile (const juce::File& file)
{
    // A cancelled dialog arrives as an empty path, and the remembered folder must then stay as it
    // was.
    if (file.getFullPathName().isEmpty() || ! file.exists() || file.isDirectory())
        return false;

    UserSettings::setPresetFolder (file.getParentDirectory());
    return true;
}

void PresetActions::takeChosenFolder (const juce::File& folder)
{
    if (folder.getFullPathName().isNotEmpty() && folder.isDirectory())
        UserSettings::setPresetFolder (folder);
}

juce::File PresetActions::userPresetFolder() { return UserSettings::presetFolder().getChildFile ("User Presets"); }

juce::File PresetActions::makeUserPresetFolder()
{
    const auto folder = userPresetFolder();
    folder.createDirectory();
    return folder.getFullPathName().isNotEmpty() ? folder : juce::File();
}

juce::String PresetActions::proposedPresetName() const
{
    const juce::String base = activeMode() == TovrelMode::tovrel ? "My Tovrel " : "My LFO ";
    const auto folder = userPresetFolder();

    // Gaps are filled: with numbers 1 and 3 taken, the proposal is 2. The loop needs no bound, as
    // it ends at the first number without a file.
    for (int n = 1;; ++n)
        if (const auto name = base + juce::String (n); ! UserPresets::fileFor (folder, name).existsAsFile())
            return name;
}

PresetActions::SaveResult PresetActions::savePreset (const juce::String& name, const juce::String& description) const
{
    using Outcome = SaveResult::Outcome;
    const auto folder = userPresetFolder();
    // The cleaned name is used from here on, for the file, the document and the result, so the
    // caller can show what was really saved.
    const auto n = UserPresets::cleanName (name);

    if (n.isEmpty())
        return { Outcome::noName, n, {} };

    if (! UserPresets::hasFileName (n))
        return { Outcome::unfitName, n, {} };

    // Comes after both name checks, so a refused name does not leave a new folder behind.
    if (! folder.isDirectory() && folder.createDirectory().failed())
        return { Outcome::folderFailed, n, folder };

    const auto file = UserPresets::fileFor (folder, n);
    auto d = UserPresets::cleanDescription (description);

    // Saving over a preset without typing a description keeps the one it had. Its file is read
    // only when it is no larger than a preset document may be.
    if (d.isEmpty() && file.existsAsFile() && file.getSize() <= (juce::int64) SafeJson::documentLimits.maxBytes)
        if (juce::var old; SafeJson::parse (file.loadFileAsString(), SafeJson::documentLimits, old).wasOk())
            d = UserPresets::cleanDescription (old["description"].toString());

    const int engine = activeEngine();
    const auto text = UserPresets::toJson (n, d, controller.getTovrelMode (engine), controller.getDrawingState().drawings[(size_t) engine]);

    // The framework writes a temporary file and then moves it over the target, so a failed write
    // leaves the earlier preset in place. The arguments ask for UTF-8 without a byte order mark
    // and the same line ending on every platform.
    if (! file.replaceWithText (text, false, false, "\n"))
        return { Outcome::writeFailed, n, file };

    return { Outcome::saved, n, file };
}
