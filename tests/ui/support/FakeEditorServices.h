#pragma once

#include "params/ParamTestProcessor.h"
#include "params/Params.h"
#include "ui/canvas/EditorServices.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

// EditorServices without the plug-in, for the views' tests: the plug-in's parameter tree and a
// controller wired to it as the processor wires them, published values and device reports the
// test sets, and the slot edits the view asked for. Message thread.
class FakeEditorServices final : public EditorServices
{
public:
    FakeEditorServices()
    {
        auto store = Params::tovrelModeStore (host.parameters);
        controller.setModeStore (std::move (store.getter), std::move (store.setter));
        bank.markActivePageShown(); // as the processor does once its state is set up
    }

    TovrelController& getController() noexcept override { return controller; }
    const TovrelController& getController() const noexcept override { return controller; }
    LiveCursor& getLiveCursor() noexcept override { return cursor; }
    juce::AudioProcessorValueTreeState& getParameterTree() noexcept override { return host.parameters; }
    const juce::AudioProcessorValueTreeState& getParameterTree() const noexcept override { return host.parameters; }
    ViewSettings& getViewSettings() noexcept override { return view; }
    const ViewSettings& getViewSettings() const noexcept override { return view; }
    PresetBank& getPresetBank() noexcept override { return bank; }
    PresetActions& getPresetActions() noexcept override { return presets; }
    EngineSettings readSettings() const noexcept override { return reader.read(); }
    LiveValues readLiveValues() const noexcept override { return live; }

    MapSlot getMapSlot (int lane, int slot) const override
    {
        if (lane < 0 || lane >= 4 || slot < 0 || slot >= 8)
            return {};
        return mapSlots[static_cast<size_t> (lane)][static_cast<size_t> (slot)];
    }

    bool readMapTarget (int lane, MapTargetNames::Report& report) const override
    {
        if (lane < 0 || lane >= 4 || ! mapTargets[static_cast<size_t> (lane)].has_value())
            return false;
        report = *mapTargets[static_cast<size_t> (lane)];
        return true;
    }

    void requestSlotEdit (const SlotEdit& edit) override { slotEdits.push_back (edit); }
    CompactState::Report readSaveReport() const override { return saveReport; }

    bool isSlotEditPending (int lane, int slot, SlotEditField field) const override
    {
        const SlotEdit target { lane, slot, field, 0 };
        return std::any_of (pendingEdits.begin(), pendingEdits.end(), [&] (const SlotEdit& e) { return e.sameTarget (target); });
    }

    // Sets a parameter by its plain value, as a host or a control would.
    void setPlain (const juce::String& id, float plain)
    {
        if (auto* param = host.parameters.getParameter (id))
            param->setValueNotifyingHost (param->convertTo0to1 (plain));
    }

    ParamTestProcessor host;
    ViewSettings view { host.parameters };
    LiveCursor cursor;
    TovrelController controller { cursor, [] {} };
    Params::Reader reader { host.parameters };
    PresetActions presets { host.parameters, controller };
    PresetBank& bank = presets.getBank(); // onChange empty: tests set their own

    LiveValues live;
    std::array<std::array<MapSlot, 8>, 4> mapSlots {};
    std::array<std::optional<MapTargetNames::Report>, 4> mapTargets {};
    std::vector<SlotEdit> slotEdits;
    std::vector<SlotEdit> pendingEdits; // what isSlotEditPending reports as still on its way
    CompactState::Report saveReport;    // as if the host had saved

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FakeEditorServices)
};
