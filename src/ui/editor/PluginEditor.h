#pragma once

#include "CreditsPanel.h"
#include "GuidedTour.h"
#include "HostViewFit.h"
#include "ShortcutsPanel.h"
#include "model/TovrelMode.h"
#include "ui/canvas/ViewSettings.h"
#include "ui/card/TovrelCard.h"
#include "ui/header/HeaderBar.h"
#include "ui/laf/PellixLookAndFeel.h"
#include "ui/lanes/LanesCard.h"
#include "ui/lanes/PlayCard.h"
#include "ui/style/FramePoll.h"
#include "ui/style/SkinSwitch.h"
#include "ui/widgets/KeyboardFocusRing.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <optional>

class EditorServices;
class TovrelController;

// The window the host opens for the plug-in. It draws a canvas of 900 logical units wide, with
// the header bar and the engine, play and lanes cards stacked on it and the shortcuts, credits,
// tour and focus-ring overlays above, scaled to the window's width; the window keeps the canvas's
// aspect ratio between 630 and 1800 wide. It wires the header, cards and overlays together, keeps
// its width and the cards' folds on the processor's state tree, polls the controller every 66 ms
// for changes made elsewhere, recolours everything on a skin switch, takes one dropped preset file
// and offers the tour once per user. Created by the processor's createEditor and destroyed by the
// host; several can be open at once, one per plug-in instance. Message thread.
class PluginEditor final : public juce::AudioProcessorEditor
    , public juce::FileDragAndDropTarget
    , public FramePoll
    , public SkinSwitch::Listener
{
public:
    // Saved with the plug-in's state: the window width (int, default 900) and the folds.
    static inline const juce::Identifier editorWidthProperty { "editorWidth" };
    static inline const juce::Identifier tovrelFoldedProperty { ViewSettings::foldedID (ViewSettings::Fold::engineCard) };
    static inline const juce::Identifier playFoldedProperty { ViewSettings::foldedID (ViewSettings::Fold::playCard) };
    static inline const juce::Identifier lanesFoldedProperty { ViewSettings::foldedID (ViewSettings::Fold::lanesCard) };

    static constexpr int canvasWidth = 900;
    static constexpr int minWidth = 630;
    static constexpr int maxWidth = 1800;
    static constexpr int pollIntervalMs = 66;
    static constexpr int tooltipDelayMs = 700;
    // A pointer resting this long over the editor with no tip showing has its tooltip window let go.
    static constexpr juce::uint32 tooltipRestMs = 2000;

    PluginEditor (juce::AudioProcessor& processorToEdit, EditorServices& services);
    ~PluginEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void timerCallback() override;
    void skinChanged() override;
    // The keys that work anywhere in the window, whatever has the focus: the last stop of a key
    // no control used. True when it used the key.
    bool keyPressed (const juce::KeyPress& key) override;

    // 820 with the engine card open, else what the play and lanes cards need.
    int canvasHeight() const;
    // Places the header, the cards and the overlays inside the canvas, in canvas units.
    void layOutCards();
    // After any card folded or unfolded: stores the folds, keeps the width, fits the height.
    void foldChanged();
    // Creates or deletes the tooltip window; the question button is lit while tooltips are on.
    void showTooltips (bool on);
    // Opens the tour once per user, as the VST3 plug-in only.
    void offerTourOnFirstRun();

    // What a stored width opens as: clamped to 630..1800, a non-number as 630.
    static int openingWidth (const juce::var& stored);

    // Inside Live or Max, asks the device to start or stop Live's transport, at most once per
    // 600 ms of quiet between presses. True inside Live or Max, request or not.
    bool requestTransportToggle();
    static constexpr juce::uint32 transportDebounceMs = 600;
    // The millisecond counter the debounce reads; tests step their own.
    std::function<juce::uint32()> millisecondCounter = [] { return juce::Time::getMillisecondCounter(); };

    // The page a Shift+digit key code stands for: "1".."9" and "0" give 0..8 and -1, as do their
    // shifted characters on US and UK keyboards; nothing for any other key.
    static std::optional<int> pageForShiftedDigit (int keyCode);

    // Makes `engine` heard: switched on (a solo stays) and read by at least one enabled lane.
    // Changes nothing that already holds.
    static void playEngine (juce::AudioProcessorValueTreeState& tree, TovrelController& controller, int engine);
    // One lane parameter set to a plain value as one host gesture; a missing one is ignored.
    static void setLaneValue (juce::AudioProcessorValueTreeState& tree, int lane, const juce::String& name, float value);

    juce::Component& getCanvas() noexcept { return canvas; }
    // Whether tooltips are on; their window exists only while the pointer is over the editor and
    // has moved there in the last tooltipRestMs, or a tip is showing.
    bool tooltipsShown() const noexcept { return tooltipsOn; }
    juce::TooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }
    // Lets the tooltip window go once the pointer has rested for tooltipRestMs with no tip showing,
    // else looks again when that could be so. Its timer calls it; tests call it after stepping
    // millisecondCounter.
    void releaseTooltipWindowAtRest();
    float getCanvasScale() const noexcept { return canvasScale; }

private:
    void refreshEngineCard (TovrelMode mode);
    void rememberPolledState();
    void refreshAfterStateChange();
    TovrelMode activeMode() const;
    // Shows or hides the shortcuts panel, as the header's keyboard button does.
    void toggleShortcuts();
    // The focus is on the editor, inside it, or nowhere.
    bool focusIsInside() const;
    // Canvas height, aspect ratio and limits from the folds, then the window at `width`.
    void fitWindowToCanvas (int width);
    void tintCards();
    // What the cards paint opaquely, on whole pixels of the editor's own units.
    juce::RectangleList<int> cardBodies() const;
    void startPollsInStep();
    // Opens or folds a card as saved, at once, through the card's own fold handling.
    void applySavedFold (juce::Button& disclosure, bool folded);
    juce::ValueTree stateTree() const;
    static bool isOpen (const FoldableCard& fold) noexcept { return fold.isOpen(); }

    // Editors open in this process; message thread.
    static inline int openEditors = 0;

    EditorServices& services;
    // Runs SkinSwitch::applySaved before any member below reads the palette.
    [[maybe_unused]] const int skinAtOpen;
    juce::SharedResourcePointer<PellixLookAndFeel> sharedLookAndFeel;
    PellixLookAndFeel lookAndFeel;
    juce::Component canvas;
    float canvasScale = 1.0f;

public:
    // Read by the editor's key handling (lastSpaceMs) and by tests (the state below).
    juce::uint32 lastSpaceMs = 0;
    bool constructed = false;
    int lastActive = -1;
    int lastMode = 0;
    int lastRestoreCount = 0;

    HeaderBar header;
    TovrelCard engineCard;
    PlayCard playCard;
    LanesCard lanesCard;
    ShortcutsPanel shortcutsPanel;
    CreditsPanel creditsPanel;
    GuidedTour tour;
    KeyboardFocusRing focusRing;
    HostViewFit hostViewFit;

private:
    // Tells the editor when the pointer comes over it, moves, presses or leaves it, from any of
    // its parts.
    struct PointerWatch final : juce::MouseListener
    {
        explicit PointerWatch (PluginEditor& e) : editor (e) {}
        void mouseEnter (const juce::MouseEvent&) override { editor.pointerStirred(); }
        void mouseExit (const juce::MouseEvent&) override { editor.placeTooltipWindow(); }
        void mouseMove (const juce::MouseEvent&) override { editor.pointerStirred(); }
        void mouseDrag (const juce::MouseEvent&) override { editor.pointerStirred(); }
        void mouseDown (const juce::MouseEvent&) override { editor.pointerStirred(); }
        void mouseUp (const juce::MouseEvent&) override { editor.pointerStirred(); }
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { editor.pointerStirred(); }
        PluginEditor& editor;
    };

    // A tooltip window (and the framework's pointer polling it brings, a query to the window
    // system about eighteen times a second and a wake of the message thread for each) only while
    // the pointer is over the editor and not at rest there: an open editor the pointer is
    // elsewhere from, or rests on with no tip to show, costs nothing for tips.
    void placeTooltipWindow();
    void pointerStirred();

    // The editor's frames come with the refreshes of the window it is shown in.
    FrameClock::DisplayLink frames { *this };
    PointerWatch pointerWatch { *this };
    bool tooltipsOn = false;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    juce::uint32 lastPointerStir = 0;
    juce::TimedCallback tooltipRest { [this] { releaseTooltipWindowAtRest(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
