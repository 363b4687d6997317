#pragma once

#include "engine/MapSlotReports.h"
#include "state/CompactState.h"
#include "engine/MapTargetNames.h"
#include "engine/SlotEdit.h"
#include "model/LiveCursor.h"
#include "model/TovrelController.h"
#include "params/EngineSettings.h"
#include "state/PresetActions.h"
#include "ViewSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The one window the editor's views have on the processor: the controller that makes every edit,
// the parameter tree, the view settings, the values the audio thread publishes for display, and
// the Live mapping device's reports. The plug-in implements it (TovrelLfoProcessor); the views borrow it for as
// long as the editor lives, and the views' tests give a fake of their own (tests/ui/support), so
// no view needs the processor's header. Message thread unless an accessor says otherwise.
//
// To add an accessor: declare it here as a pure virtual function with a comment on its thread,
// define it in src/plugin/PluginProcessor and in the tests' FakeEditorServices.
class EditorServices
{
public:
    // What the audio thread last published for the editor, each value read on its own without
    // locks (a paint may see one lane a block ahead of another).
    struct LiveValues
    {
        std::array<float, EngineSettings::numLanes> lanePositions {}; // share 0..1 of the drawing each lane sampled
        std::array<bool, EngineSettings::numLanes> laneOutputValid {}; // the lane has produced a value since it started
        std::array<float, EngineSettings::numLanes> laneOutputs {}; // the last CC value each lane sent, / 127
        std::array<float, EngineSettings::numLanes> laneOutputX {}; // where on its drawing each lane last read, 0..1
        std::array<float, EngineSettings::numLanes> laneOutputY {};
        std::array<int, EngineSettings::numLanes> laneSteps { -1, -1, -1, -1 }; // the sequence step playing; -1 for none
        float displayPosition = 0.0f; // the active engine's display clock, share 0..1 of its cycle
        double tempoBpm = 120.0;      // the tempo and bar length the last block used
        double beatsPerBar = 4.0;

        bool operator== (const LiveValues&) const = default;
    };

    EditorServices() = default;
    virtual ~EditorServices() = default;

    virtual TovrelController& getController() noexcept = 0;
    virtual const TovrelController& getController() const noexcept = 0;

    // The pen as the lanes and the recorder read it: the gesture pad writes it. The audio thread
    // and the recorder's timer read it at the same time (its fields are atomics).
    virtual LiveCursor& getLiveCursor() noexcept = 0;

    // For the parameter attachments; views read and write their own settings through getViewSettings.
    virtual juce::AudioProcessorValueTreeState& getParameterTree() noexcept = 0;
    virtual const juce::AudioProcessorValueTreeState& getParameterTree() const noexcept = 0;

    // Show all, the snaps, mirrors, gesture grid, dice style and folds, typed, over the parameter
    // tree's state.
    virtual ViewSettings& getViewSettings() noexcept = 0;
    virtual const ViewSettings& getViewSettings() const noexcept = 0;

    // The eight pages; its onChange tells the host that the saved state changed.
    virtual PresetBank& getPresetBank() noexcept = 0;

    // What the header's pages, preset files and presets do, on that bank.
    virtual PresetActions& getPresetActions() noexcept = 0;

    // The parameters as the engines read them, every field but audibleMask (the controller has
    // that). Any thread.
    virtual EngineSettings readSettings() const noexcept = 0;

    // Any thread.
    virtual LiveValues readLiveValues() const noexcept = 0;

    // The device's report of one mapping slot; the default slot outside 4 x 8 or when no
    // consistent copy could be had this time.
    virtual MapSlot getMapSlot (int lane, int slot) const = 0;

    // The device's report of a lane's target; false for a lane outside 0..3 or no consistent copy.
    virtual bool readMapTarget (int lane, MapTargetNames::Report& report) const = 0;

    // What the last compact save (inside Live or Max) had to give up, all zero before one, read as
    // one consistent record: the host may save from another thread. Message thread.
    virtual CompactState::Report readSaveReport() const = 0;

    // Queues one slot edit for the device, merged with a waiting edit of the same target, and sends
    // it at once when the device is idle.
    virtual void requestSlotEdit (const SlotEdit& edit) = 0;

    // True while an edit of that lane, slot and field waits in the queue or is out with the device
    // and not yet taken, so a control keeps the user's value instead of the older report.
    virtual bool isSlotEditPending (int lane, int slot, SlotEditField field) const = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (EditorServices)
};
