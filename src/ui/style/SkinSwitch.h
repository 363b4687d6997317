#pragma once

#include "Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

// Installs a skin, saves the user's choice and tells the open editors, and moves colours that
// components captured from the old palette over to the new one. Its state is process-wide and
// shared by every editor instance. Message thread only.
//
// Reading and saving the choice happen only inside the plug-in wrapper, which the framework's
// PluginHostType wrapper type tells; tests set that type as the wrapper would.
namespace SkinSwitch
{
// Implemented by the editor, which registers while it is open.
class Listener
{
public:
    virtual ~Listener() = default;

    // Called after a switch, with the new palette already active.
    virtual void skinChanged() = 0;
};

// The component colour ids that a re-tint considers, in the order it goes through them.
inline constexpr std::array<int, 12> componentColourIds {
    juce::Label::textColourId,
    juce::Label::textWhenEditingColourId,
    juce::TextButton::buttonColourId,
    juce::TextButton::buttonOnColourId,
    juce::TextButton::textColourOffId,
    juce::TextButton::textColourOnId,
    juce::ToggleButton::textColourId,
    juce::ComboBox::textColourId,
    juce::ComboBox::arrowColourId,
    juce::Slider::rotarySliderFillColourId,
    juce::Slider::textBoxTextColourId,
    juce::TextEditor::textColourId,
};

// The saved text of a skin: "studio" or "graphite".
juce::String settingFor (Theme::Skin skin);

// What a saved text means: exact, case-sensitive "studio" and the older "zarova" are Studio;
// anything else, missing included, is Graphite.
Theme::Skin skinFromSetting (const juce::String& saved);

// Installs the saved skin without telling listeners or touching the previous palette, and returns
// the active skin. Outside the plug-in wrapper it changes nothing. Called by the editor's
// constructor, and by the processor's inside Live or Max.
int applySaved();

// Switches to a skin: keeps the old palette for retint, installs the new one, saves the choice
// (as the VST3 plug-in only; best effort) and tells the listeners. The active skin does nothing.
void choose (Theme::Skin skin);

void addListener (Listener* listener);
void removeListener (Listener* listener);

// Moves the colours set on root and its descendants from the previous palette to the active one.
// Nothing before the first switch.
void retint (juce::Component& root);
void retintTree (juce::Component& component, const Theme::Palette& previous);

// The palette that was active before the latest switch; empty until the first switch.
const std::optional<Theme::Palette>& previousPalette();

// Back to the state at start-up (Graphite, no previous palette), listeners kept. Tests share one
// process, so each starts from here.
void resetForTests();
} // namespace SkinSwitch
