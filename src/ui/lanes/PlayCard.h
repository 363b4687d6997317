#pragma once

#include "LoopLengthBox.h"
#include "LoopRangeSlider.h"
#include "model/TovrelController.h"
#include "ui/style/FramePoll.h"
#include "ui/style/SurfaceCache.h"
#include "ui/widgets/FineDragSlider.h"
#include "ui/widgets/FoldableCard.h"
#include "ui/widgets/ValueDragBox.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class EditorServices;

// The swing knob: three quarters of its travel cover the shares 50 % to 75 % and the last quarter
// 75 % to 99.5 %, and it reads the share of each pair of grid steps the first one takes (the
// engine plays amount x 0.99), as grooves are numbered. Owned by the play card; message thread.
class SwingSlider final : public FineDragSlider
{
public:
    SwingSlider() = default;

    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

    // Installs the share readout ("75%") in place of the shared formats.
    void showShareReadout();

    // The share text of an amount 0..100.
    static juce::String shareText (double amount);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwingSlider)
};

// The card that sets how the four engines play: timing with rate or loop length and the active
// engine's loop window, the groove (swing, swing grid, drift), and the retrigger source and mode
// with the Trigger button or the engines' trigger notes. Every control is bound to its host
// parameter, so automation, presets and pages move it; the card keeps no musical state. It
// follows the active engine through the controller. Owned by the editor; message thread.
class PlayCard final : public juce::Component
    , public FramePoll
    , public juce::AsyncUpdater
    , public TovrelController::Listener
{
public:
    // The rate well: a vertical drag well showing "1.00 Hz"; a double-click types a value.
    class RateWell final : public FineDragSlider
    {
    public:
        RateWell() = default;
        void mouseDoubleClick (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RateWell)
    };

    // A button that is on exactly while it is held down; disabled it neither lights nor reports.
    class MomentaryButton final : public juce::TextButton
    {
    public:
        MomentaryButton() = default;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

        bool isHeld = false;
        std::function<void (bool)> onPressChange;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MomentaryButton)
    };

    // One engine's trigger note: the box, bound to the parameter by the attachment.
    struct TriggerNoteBox
    {
        ValueDragBox box;
        std::unique_ptr<juce::ParameterAttachment> attachment;
    };

    explicit PlayCard (EditorServices& processor);
    ~PlayCard() override;

    // Set by the owner; called after the card opened or folded.
    std::function<void()> onFoldChanged;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void activeTovrelChanged (int engine) override;
    void handleAsyncUpdate() override;
    // Every 100 ms: follows the active engine should a listener call have been missed.
    void timerCallback() override;

private:
    using ComboAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    void showLoopEngine (int engine);
    void updateVisibility();
    void updateRetriggerControls();
    void setUpTriggerNoteBox (int engine);
    void setUpFieldLabel (juce::Label& label, const juce::String& text);
    void paintGroupTitle (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area) const;

    // Written by resized(), read by paint().
    struct LayoutCache
    {
        std::array<int, 5> comboWidths {}; // timing, loop length, grid, source, mode
        std::array<int, 2> dividerX {};
        std::array<juce::Rectangle<int>, 3> titleAreas;
        float dividerTop = 12.0f;
        float dividerHeight = 0.0f;
        int labelY = 30;
        int baseline = 58;
    } layoutCache;
    SurfaceCache surface;
    juce::String openSurfaceState { "open" };
    const juce::String foldedSurfaceState { "folded" };

    EditorServices& processor;

public:
    // The editor reads and sets the disclosure toggle (true = open).
    FoldableCard fold;

private:
    // Each control carries its name (the label text it stands under, "Trigger", "Engine 1 Trig
    // Note" or "Engine 1 Loop"), so the tour, accessibility and tests find it.

    juce::ComboBox timingBox;
    juce::Label timingLabel;
    std::unique_ptr<ComboAttachment> timingAttachment;

    RateWell rateWell;
    FineDragSlider driftSlider;
    SwingSlider swingSlider;
    juce::Label rateLabel, swingLabel, driftLabel;
    std::unique_ptr<SliderAttachment> rateAttachment, swingAttachment, driftAttachment;

    std::array<std::unique_ptr<LoopRangeSlider>, 4> loopSliders;
    juce::Label loopEngineLabel;
    int shownLoopEngine = -1;

    LoopLengthBox loopLengthBox;
    juce::ComboBox gridBox, sourceBox, modeBox;
    juce::Label loopLengthLabel, gridLabel, sourceLabel, modeLabel;
    std::unique_ptr<ComboAttachment> loopLengthAttachment, gridAttachment, sourceAttachment, modeAttachment;

    MomentaryButton triggerButton;
    std::array<TriggerNoteBox, 4> triggerNoteBoxes;
    juce::Label trigNotesLabel;

    bool noteSourceShown = false;
    juce::RangedAudioParameter* retriggerParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayCard)
};
