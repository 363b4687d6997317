#pragma once

#include "platform/Pasteboard.h"
#include "state/PresetBank.h"
#include "state/StateTree.h"
#include "ui/header/HeaderBar.h"
#include "ui/support/FakeEditorServices.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

// A header bar 870 x 44, as the editor places it, on a fake processor with a real controller and
// page bank. Message boxes are caught, the pasteboard lives in memory, and every report the bank
// makes to the host is counted.
class HeaderFixture : public UiTest::WidgetFixture
{
protected:
    HeaderFixture()
    {
        // An empty first page, as a fresh bank shows it (the controller starts with sine waves).
        controller().restoreState (StateTree::blankPageState());
        bank().markActivePageShown();
        services.bank.onChange = [this] { ++hostChanges; };
        header.setBounds (0, 0, 870, 44);
        header.refreshSlots();
    }

    ~HeaderFixture() override { Pasteboard::useMemoryForTests (false); }

    TovrelController& controller() { return services.controller; }
    PresetBank& bank() { return services.bank; }

    // A short line on the active engine: one undo step, and a page worth keeping.
    void drawLine (float y = 0.5f)
    {
        controller().drawStraightLine ({ 0.1f, y }, { 0.9f, y }, 8, MirrorAxis::off);
    }

    SlotButton& slot (int page) { return *header.slotButtons[(size_t) page]; }

    // Where a slot's centre lies on the desktop while the header is in a ScreenWindow at its origin.
    juce::Point<float> onScreen (int page, juce::Point<int> origin = { 100, 50 })
    {
        return (slot (page).getBounds().getCentre() + origin).toFloat();
    }

    bool pageStored (int page) { return bank().pages[(size_t) page].has_value(); }

    const bool memoryPasteboard = [] { Pasteboard::useMemoryForTests (true); return true; }();
    FakeEditorServices services;
    UiTest::MessageBoxSink boxes;
    int hostChanges = 0;
    HeaderBar header { services };
};
