#pragma once

#include "Preset.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TovrelController;

// The eight pages, each a whole setup of the four engines, and which one is active. The live setup
// (the controller's drawings and sequences and the preset parameters) always belongs to the active
// page; the bank's copy is brought up to date only when the page is stored or left. Its pages and
// active page change only through the operations below.
// Owned by the processor through its PresetActions; message thread only.
class PresetBank final
{
public:
    static constexpr int numPages = 8;

    PresetBank (juce::AudioProcessorValueTreeState& parameters, TovrelController& controller);

    // Reports a change of the non-parameter state to the host. goToPage and copyPage call it;
    // callers of storeSlot, showPage and markActivePageShown call it themselves.
    std::function<void()> onChange;

    const PresetSlots& pages() const noexcept { return slots; }
    int activePage() const noexcept { return active; } // -1 when no page is active
    const Preset& shown() const noexcept { return shownPage; } // the active page as it was last shown or stored

    void markActivePageShown();

    // Puts pages and the active page in place as they are, showing nothing: the host's restore and
    // the imports, which then show or mark the page themselves. activePage outside 0..7 is -1.
    void replacePages (PresetSlots newPages, int activePage);
    // Puts one page in place as it is; pages outside 0..7 change nothing.
    void setPage (int page, std::optional<Preset> preset);

    // Empties a page; when it is the active one, the engines show the blank page state, marked as
    // shown. Pages outside 0..7 change nothing. Does not call onChange.
    void emptyPage (int page);
    // Puts the active page back as it was last shown or stored (drawings, sequences, parameters),
    // which also drops the undo history. Does not call onChange.
    void revertActivePage();

    // Pages outside 0..7 change nothing.
    void storeSlot (int page);
    void copyPage (int from, int to);
    bool goToPage (int page);
    void showPage (int page);

    bool activePageWorthKeeping() const;
    bool isActivePageModified() const;

    static bool isPage (int page) noexcept { return page >= 0 && page < numPages; }

    // The page on show: the controller's drawings and sequences and the captured preset parameters.
    Preset currentSetup() const;

private:
    void leaveActivePage();
    void setShownPage (Preset page);
    bool shownParamsDiffer() const;

    juce::AudioProcessorValueTreeState& parameters;
    TovrelController& controller;
    PresetSlots slots;
    int active = 0;
    Preset shownPage;
    std::uint64_t shownRevision = 0; // counts the pages shown

    // The last comparison of the parameters with the page shown, and the values it compared: the
    // header asks ten times a second, and the values tell whether the answer can have changed.
    struct ParamsCompared
    {
        std::uint64_t revision = ~std::uint64_t {};
        std::vector<float> normalised;
        bool differs = false;
    };
    mutable ParamsCompared paramsCompared;
    mutable std::vector<float> readNow;

    // The same for the drawings and sequences, which change only with the controller's revision.
    struct DrawingsCompared
    {
        bool known = false;
        int revision = 0;
        std::uint64_t shown = 0;
        bool differs = false;
    };
    mutable DrawingsCompared drawingsCompared;
    bool shownDrawingsDiffer() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBank)
};
