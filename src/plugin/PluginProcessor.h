#pragma once

#include "engine/ControlEngine.h"
#include "engine/MapTargetNames.h"
#include "engine/SlotEditQueue.h"
#include "model/LiveCursor.h"
#include "model/SnapshotExchange.h"
#include "model/TovrelController.h"
#include "params/ParamChanges.h"
#include "params/Params.h"
#include "state/CompactSessionCache.h"
#include "state/HostState.h"
#include "state/PresetActions.h"
#include "state/SaveSource.h"
#include "ui/canvas/EditorServices.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <optional>

// The plug-in itself, as the host creates it through the VST3 factory: a MIDI effect with no
// audio buses that keeps the host's MIDI and adds the lanes' CC. It owns everything that lives as
// long as the instance; the editor's views reach it only as EditorServices. Constructed,
// destroyed and driven by its timer on the message thread; the block calls run on the audio
// thread. A save may come from another thread too (getStateInformation says when).
class TovrelLfoProcessor final : public juce::AudioProcessor, public EditorServices, private juce::Timer
{
public:
    TovrelLfoProcessor();
    ~TovrelLfoProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override; // in ProcessorEditorFactory.cpp
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // EditorServices
    TovrelController& getController() noexcept override { return controller; }
    const TovrelController& getController() const noexcept override { return controller; }
    LiveCursor& getLiveCursor() noexcept override { return liveCursor; }
    juce::AudioProcessorValueTreeState& getParameterTree() noexcept override { return parameters; }
    const juce::AudioProcessorValueTreeState& getParameterTree() const noexcept override { return parameters; }
    ViewSettings& getViewSettings() noexcept override { return viewSettings; }
    const ViewSettings& getViewSettings() const noexcept override { return viewSettings; }
    PresetBank& getPresetBank() noexcept override { return presets.getBank(); }
    PresetActions& getPresetActions() noexcept override { return presets; }
    EngineSettings readSettings() const noexcept override { return reader.read(); }
    LiveValues readLiveValues() const noexcept override;
    MapSlot getMapSlot (int lane, int slot) const override;
    bool readMapTarget (int lane, MapTargetNames::Report& report) const override;
    CompactState::Report readSaveReport() const override;
    void requestSlotEdit (const SlotEdit& edit) override;
    bool isSlotEditPending (int lane, int slot, SlotEditField field) const override;

    // Tells the Live mapping device which skin the editor shows, only when it changed.
    void reportSkin();

    // Marks the host's project modified after a change that no parameter carries (drawings,
    // sequences, audibility, pages), and publishes the setup for a save on another thread.
    void notifyHostOfStateChange();

    // The controller's change callback: builds a snapshot of the drawings and hands it to the
    // audio thread.
    void publishSnapshot();

    // The samples of each engine's starting gesture: one loop in milliseconds, at 120 BPM in 4/4
    // when synced, clamped to 1..GestureData::maxSamples.
    static int startingGestureLength (const EngineSettings& settings);

    // What the processor's own tests look at. Message thread.
    PresetBank& getBank() noexcept { return presets.getBank(); }
    const ControlEngine& getEngine() const noexcept { return engine; }
    ControlEngine& getEngine() noexcept { return engine; } // the editor's tests set what it publishes
    const SnapshotExchange& getSnapshots() const noexcept { return snapshots; }
    const MapTargetNames& getMapTargets() const noexcept { return mapTargets; }
    const SlotEditQueue& getSlotEdits() const noexcept { return slotEdits; }
    const CompactSessionCache& getCompactCache() const noexcept { return compactCache; }
    bool isHostedByLiveOrMax() const noexcept { return hostedByLiveOrMax; }
    int getMidiRoom() const noexcept { return midiRoom; }
    bool isMidiBufferGrowthPending() const noexcept { return growMidiBuffer.load(); }

    // Switches the save format (compact inside Live or Max) of an instance already made; the
    // host detection of a new instance is forced through HostDetect instead.
    void forceHostedByLiveOrMaxForTests (bool hosted) noexcept
    {
        hostedByLiveOrMax = hosted;
        blockSettingsValid = false; // the block settings hold Live's fixed CCs or not
    }

    // Instances made while a seed is set start from the drawings of that seed instead of random
    // ones, so that tests painting a fresh instance see the same pixels every run; no seed
    // restores the random start. Message thread, before the instances are made.
    static void setStartingSeedForTests (std::optional<std::int64_t> seed);

    // Every 100 ms: frees retired snapshots and save setups, sends the next queued slot edit and
    // reports the skin.
    void timerCallback() override;

private:
    HostState::Session hostSession() noexcept { return { parameters, controller, presets, slotEdits }; }

    // A save on any other thread encodes what saveSource last published and touches no member
    // that the message thread changes, the compact cache included.
    void saveAwayFromMessageThread (juce::MemoryBlock& destData);

    // Message thread: makes a report left by a save on another thread the current one, or
    // drops it when the message thread saved since.
    void takeReportFromAnotherThread (bool keep) const;

    //==============================================================================
    // In construction order; each outlives the members after it, which may refer to it.

    bool hostedByLiveOrMax = false;
    juce::AudioProcessorValueTreeState parameters;
    ViewSettings viewSettings { parameters };
    Params::Reader reader;
    ParamChanges paramChanges;
    SnapshotExchange snapshots;
    LiveCursor liveCursor;
    ControlEngine engine;
    MapTargetNames mapTargets; // the device's replies, written by the audio thread
    int midiRoom = 0;
    // What the audio thread's last parameter values convert to.
    EngineSettings blockSettings;
    bool blockSettingsValid = false;
    std::uint64_t blockSettingsVersion = 0; // a new number each time blockSettings changed
    std::atomic<bool> growMidiBuffer { false }; // set by prepareToPlay, taken by the next block
    SlotEditQueue slotEdits;
    juce::RangedAudioParameter* slotEditParam = nullptr;
    juce::RangedAudioParameter* skinReportParam = nullptr;
    TovrelController controller;
    PresetActions presets; // owns the page bank
    CompactSessionCache compactCache;
    // The last save's report for the editor, message thread only. A save on another thread
    // leaves its report here instead, for the message thread to take without either waiting.
    mutable CompactState::Report saveReport;
    mutable std::atomic<CompactState::Report*> reportFromAnotherThread { nullptr };
    SaveSource saveSource; // what a save away from the message thread encodes

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TovrelLfoProcessor)
};
