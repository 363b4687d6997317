#pragma once

#include "model/TovrelMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The "Save Preset" window: a picture of the drawing about to be saved, as it was when the window
// opened, the name field with the proposed name, the optional description and Save (1, Return) or
// Cancel (0, Escape). Made by the header, which runs it modally and reads the two fields ("name",
// "description") when it closes. Message thread.
class SavePresetWindow final : public juce::AlertWindow
{
public:
    // unitPath is the drawing in the unit square, y down.
    SavePresetWindow (TovrelMode mode, juce::Path unitPath, const juce::String& proposedName, juce::Component* associated);

    // The window must not hold the preview while it goes.
    ~SavePresetWindow() override;

    // Runs the window modally, deleting it when dismissed; `closed` gets the button's result and
    // the two fields as typed.
    void enterModalStateThen (std::function<void (int result, const juce::String& name, const juce::String& description)> closed);

    class Preview final : public juce::Component
    {
    public:
        explicit Preview (juce::Path unitPathToShow);
        ~Preview() override;

        void paint (juce::Graphics& g) override;

    private:
        juce::Path path;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Preview)
    };

    Preview preview;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetWindow)
};
