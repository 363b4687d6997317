#pragma once

#include "platform/Pasteboard.h"
#include "state/PresetBank.h"
#include "state/StateTree.h"
#include "state/UserPresets.h"
#include "state/UserSettings.h"
#include "state/ScopedSettingsFile.h"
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

    bool pageStored (int page) { return bank().pages()[(size_t) page].has_value(); }

    // The item of the last menu shown with that id.
    const juce::PopupMenu::Item* menuItem (int id)
    {
        for (juce::PopupMenu::MenuItemIterator it (menus.back().menu); it.next();)
            if (it.getItem().itemID == id)
                return &it.getItem();

        return nullptr;
    }

    void choose (int id)
    {
        ASSERT_FALSE (menus.empty());
        menus.back().onResult (id);
    }

    const bool memoryPasteboard = [] { Pasteboard::useMemoryForTests (true); return true; }();
    FakeEditorServices services;
    UiTest::MessageBoxSink boxes;
    int hostChanges = 0;
    HeaderBar header { services };
};

// The header with the user settings in a temporary file and the presets folder a temporary one,
// with no "User Presets" in it yet. Notices are collected.
class PresetFolderFixture : public HeaderFixture
{
protected:
    PresetFolderFixture()
    {
        presetsFolder.createDirectory();
        UserSettings::setPresetFolder (presetsFolder);
        header.onNotice = [this] (const juce::String& text) { notices.add (text); };
    }

    juce::File userFolder() const { return presetsFolder.getChildFile ("User Presets"); }

    // A user preset file stem + ".json" named `name`, of a short line at height y.
    juce::File writeUserPreset (const juce::String& stem, const juce::String& name, TovrelMode mode, float y = 0.5f,
                                const juce::String& description = {})
    {
        TovrelDrawing d;
        d.gesture.append (0.1f, y, true);
        d.gesture.append (0.9f, y, false);
        d.wave.setPoints ({ { 0.0f, y, 0.0f } });
        userFolder().createDirectory();
        const auto file = userFolder().getChildFile (stem + ".json");
        file.replaceWithText (UserPresets::toJson (name, description, mode, d));
        return file;
    }

    ScopedSettingsFile settings;
    const juce::File presetsFolder = settings.folder().getChildFile ("Presets");
    juce::StringArray notices;
};
