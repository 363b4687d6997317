/*
 * Builds a self-contained setup for host-state tests and takes comparable snapshots of it. A test
 * changes the setup through its parameters, controller or page bank, saves it to a memory block,
 * restores the block into another instance and compares the snapshots that ObservedState::of
 * takes. Tests give parameter values in plain units, and the helpers convert them to the 0 to 1
 * form that the framework works with.
 */
#pragma once

#include "engine/SlotEditQueue.h"
#include "model/TovrelController.h"
#include "params/ParamTestProcessor.h"
#include "state/HostState.h"
#include "state/PresetActions.h"

#include <ostream>
#include <vector>

// One plug-in's worth of what the host state reads and replaces, without the processor: the
// parameter tree, the controller, the page bank and the slot-edit queue. Message thread.
struct HostStateInstance
{
    HostStateInstance()
    {
        // The members are already built when this runs. The link lets the controller take its
        // modes from the parameters: lane3_mode set to 1 makes getTovrelMode (2) return lfo.
        auto store = Params::tovrelModeStore (processor.parameters);
        controller.setModeStore (store.getter, store.setter);
    }

    juce::AudioProcessorValueTreeState& parameters() { return processor.parameters; }

    // The ID must exist: getParameter gives null for an unknown one, and this dereferences it.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.parameters.getParameter (id); }

    float plain (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }

    void setPlain (const juce::String& id, float value)
    {
        parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (value));
    }

    juce::MemoryBlock saveBinaryXml()
    {
        juce::MemoryBlock block;
        HostState::saveBinaryXml (session, block);
        return block;
    }

    juce::MemoryBlock saveCompact()
    {
        juce::MemoryBlock block;
        // The cache belongs to the instance, so repeated saves of one instance go through the same
        // cache object.
        HostState::saveCompact (session, cache, block);
        return block;
    }

    bool restore (const juce::MemoryBlock& block)
    {
        return HostState::restore (session, block.getData(), static_cast<int> (block.getSize()));
    }

    // The order of these members matters: the controller is built from the cursor, the presets
    // from the controller, and the session from all of them, so each must be declared before its
    // users.
    ParamTestProcessor processor;
    LiveCursor cursor;
    TovrelController controller { cursor, [] {} };
    PresetActions presets { processor.parameters, controller };
    // An alias for the bank inside presets, not a second bank.
    PresetBank& bank = presets.getBank();
    SlotEditQueue slotEdits;
    CompactSessionCache cache;
    HostState::Session session { processor.parameters, controller, presets, slotEdits };
};

// Everything a restore may change, to tell "changed nothing" exactly.
struct ObservedState
{
    // Normalised values in the processor's parameter order, so equal indices in two snapshots mean
    // the same parameter.
    std::vector<float> parameterValues;
    // The tree as text also shows changes that the values cannot, such as an extra child or
    // property.
    juce::String parameterTree;
    TovrelState state;
    int activeEngine = 0;
    std::uint8_t offMask = 0, soloMask = 0, hiddenMask = 0;
    PresetSlots pages;
    int activePage = 0;
    std::vector<SlotEdit> pending;
    bool sent = false;

    // Compares each field exactly, floats included. A new field joins this comparison by itself,
    // but it must be filled in of() by hand, and expectSameSetup in the tests lists its fields one
    // by one.
    bool operator== (const ObservedState&) const = default;

    // Enough to see which part differs when a comparison fails.
    friend void PrintTo (const ObservedState& s, std::ostream* os)
    {
        int stored = 0;

        for (const auto& page : s.pages)
            stored += page.has_value() ? 1 : 0;

        *os << "{ tree hash " << s.parameterTree.hashCode64() << ", engine " << s.activeEngine << ", masks "
            << int (s.offMask) << "/" << int (s.soloMask) << "/" << int (s.hiddenMask) << ", page " << s.activePage
            << " of " << stored << " stored, gesture 0 size " << s.state.drawings[0].gesture.size() << ", pending "
            << s.pending.size() << (s.sent ? " sent" : "") << " }";
    }

    static ObservedState of (HostStateInstance& instance)
    {
        ObservedState observed;

        for (auto* p : instance.processor.getParameters())
            observed.parameterValues.push_back (p->getValue());

        // copyState brings the tree up to date with the current parameter values before copying,
        // so the text does not lag behind them.
        observed.parameterTree = instance.parameters().copyState().toXmlString();
        observed.state = instance.controller.getDrawingState();
        observed.activeEngine = instance.controller.getActiveIndex();
        observed.offMask = instance.controller.getOffMask();
        observed.soloMask = instance.controller.getSoloMask();
        observed.hiddenMask = instance.controller.getHiddenMask();
        observed.pages = instance.bank.pages();
        observed.activePage = instance.bank.activePage();
        observed.pending = instance.slotEdits.getPending();
        observed.sent = instance.slotEdits.isSent();
        return observed;
    }
};
