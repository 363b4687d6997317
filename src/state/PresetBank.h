#pragma once

#include "Preset.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class TovrelController;

// The eight pages, each a whole setup of the four engines, and which one is active. The live setup
// (the controller's drawings and sequences and the preset parameters) always belongs to the active
// page; the bank's copy is brought up to date only when the page is stored or left.
// Owned by the processor; message thread only.
class PresetBank final
{
public:
    static constexpr int numPages = 8;

    PresetBank (juce::AudioProcessorValueTreeState& parameters, TovrelController& controller);

    // Reports a change of the non-parameter state to the host. goToPage and copyPage call it;
    // callers of storeSlot, showPage and markActivePageShown call it themselves.
    std::function<void()> onChange;

    PresetSlots pages;
    int activePage = 0; // -1 when no page is active
    Preset shown;       // the active page as it was last shown or stored

    void markActivePageShown();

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

    juce::AudioProcessorValueTreeState& parameters;
    TovrelController& controller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBank)
};
