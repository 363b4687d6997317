#pragma once

#include "HostState.h"
#include "Preset.h"
#include "PresetBank.h"

#include "model/TovrelController.h"
#include "model/TovrelState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// What a host saving on a thread other than the message thread gets: the setup as the message
// thread last published it. The editor changes, and frees, the controller's drawings and the
// bank's pages on the message thread while such a save runs, so the save never reads them; it
// encodes an immutable copy instead, which is refreshed after every change (the processor calls
// publish after drawing, page and host-dirty changes; the masks, the active engine and the
// parameter tree's own settings are watched here). The parameter values are read afresh at each
// save from their atomic values, as the host and the audio thread may set them at any time.
// Owned by the processor, after the controller and the bank it reads. publish, Hold and
// collectGarbage: message thread; buildTree: any thread, and it never waits for the message
// thread.
class SaveSource final : private juce::ValueTree::Listener, private TovrelController::Listener
{
public:
    // Publishes the setup as it stands.
    explicit SaveSource (const HostState::Session& session);
    ~SaveSource() override;

    // Captures the setup now, unless a Hold is open. The pages and the parameter tree are shared
    // with the last capture while they have not changed.
    void publish();

    // Keeps publish from capturing halfway through a change of many parts (a restore); the last
    // hold to close publishes once.
    class [[nodiscard]] Hold final
    {
    public:
        explicit Hold (SaveSource& owner) noexcept;
        ~Hold();

    private:
        SaveSource& source;

        JUCE_DECLARE_NON_COPYABLE (Hold)
    };

    // The state tree of the last published setup, with the parameter values as they are now.
    juce::ValueTree buildTree() const;

    // Frees the setups that newer ones replaced, once no save is reading any. publish tries too;
    // the processor's timer catches those that a running save kept.
    void collectGarbage();

private:
    struct Setup
    {
        juce::ValueTree parameters; // a deep copy that nothing changes once published
        TovrelState state;
        std::shared_ptr<const PresetSlots> pages;
        int activePage = -1;
        int activeEngine = 0;
        std::uint8_t offMask = 0, soloMask = 0, hiddenMask = 0;
    };

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override;
    void valueTreeRedirected (juce::ValueTree&) override;
    void parameterTreeChanged();

    void activeTovrelChanged (int) override;
    void tovrelAudibilityChanged() override;
    void tovrelVisibilityChanged() override;

    juce::AudioProcessorValueTreeState& parameters;
    TovrelController& controller;
    PresetBank& bank;
    bool parametersChanged = true;
    int holds = 0;

    // A save counts itself in before it reads `latest` and out when it is done; a replaced setup
    // is freed only while the count is zero, so no save waits and none reads a freed setup.
    std::unique_ptr<const Setup> current;
    std::vector<std::unique_ptr<const Setup>> retired;
    std::atomic<const Setup*> latest { nullptr };
    mutable std::atomic<int> savesUnderWay { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveSource)
};
