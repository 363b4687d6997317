#pragma once

#include "KeycapHint.h"
#include "model/TovrelMode.h"
#include "ui/widgets/FoldableCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class EditorServices;

// The engine card: the canvases and tools of the active engine. For now it is its frame with the
// fold control and the hint line, and carries what the editor sets and calls; the tool rows and
// canvases come later. Owned by the editor, on its canvas; message thread. Its timer drops a
// posted note once the controller's revision moves on.
class TovrelCard final : public juce::Component
    , public juce::Timer
{
public:
    explicit TovrelCard (EditorServices& services);
    ~TovrelCard() override;

    // Title, colon, blank, text gives a title and a quieter text; anything else one text.
    static std::vector<KeycapHint::Segment> noteLine (const juce::String& note);

    // Shows the tools of `mode` and hides what the fold hides.
    void updateToolRowVisibility();
    // After an outside change of the drawings.
    void syncFromController();
    bool keyPressedForGesturePad (const juce::KeyPress& key);
    bool keyPressedForTools (const juce::KeyPress& key);

    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Kept equal to the active engine's mode by the editor.
    TovrelMode mode = TovrelMode::tovrel;
    juce::String noteText;
    int noteRevision = 0;
    KeycapHint hintLine;
    FoldableCard fold { *this, "Engine", true };

    // The new engine index, after the tabs or keys changed the active engine.
    std::function<void (int)> onEngineChanged;
    std::function<void()> onFoldChanged;

private:
    EditorServices& services;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TovrelCard)
};
