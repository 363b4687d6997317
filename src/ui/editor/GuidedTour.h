#pragma once

#include "TourStops.h"
#include "model/TovrelDrawing.h"
#include "model/TovrelMode.h"
#include "model/TovrelState.h"
#include "ui/style/Motion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TovrelController;

// The guided tour: an overlay over the whole editor canvas that walks the user through the
// plug-in one stop at a time (TourStops). It dims everything but the part the stop is about,
// found by component id under the root, lets clicks through to that part and to the stop's
// drawing surface so the user can try it there, and shows a card with the step, the texts and a
// prompt that turns into a done line once the user did what it asks. It stores nothing: every
// opening starts at stop 1.
// Owned by the editor, a hidden child of its canvas with the canvas's bounds. Message thread.
class GuidedTour final : public juce::Component
    , public juce::Timer
{
public:
    static constexpr int tickMs = 33;
    static constexpr int moveMs = 220;
    static constexpr int pulsePeriodMs = 1200;

    // `root` is the tree searched for parts; both are held by reference.
    GuidedTour (juce::Component& root, TovrelController& controller);
    ~GuidedTour() override;

    // Set by the editor; each may stay empty.
    // The host and the active engine's type; {not Live or Max, Tovrel} without it.
    std::function<TourStops::Context()> contextProvider;
    // After the tour closed.
    std::function<void()> onClose;
    // How many parameters the four lanes are mapped to; 0 without it.
    std::function<int()> mappedTargetCount;
    // The user switched to this engine during a switch-engine stop.
    std::function<void (int engine)> onEngineSwitched;
    // Changes the active engine's type as one undo step.
    std::function<void (TovrelMode mode)> setEngineMode;

    // Shows stop 1, also when the tour is open already.
    void openTour();
    // Hides the tour and calls onClose; nothing when it is not showing.
    void closeTour();

    void mouseDown (const juce::MouseEvent& e) override;
    // The card takes clicks; the highlight as drawn now and the surface let them through.
    bool hitTest (int x, int y) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    // The 33 ms tick; public so that tests and benchmarks can deliver one.
    void timerCallback() override;

    //==============================================================================
    // The steps of the tour, public for tests.

    // The union of the visible components with that id, or an id below it ("id."), each clipped
    // by its parents, grown by `pad` and kept inside the overlay; empty when none shows.
    juce::Rectangle<int> findPart (const juce::String& id, int pad) const;
    // The press part and the surface of the shown stop, the surface cut one pixel clear of the part.
    void findTargets();
    void showStop (int i);
    // Rebuilds the list for the context, frozen to one type once a stop with a type was shown.
    void refreshStops();
    void followPart();
    void watchTask();
    bool taskIsDone() const;
    // Whether the first button carrying the press part's id (exactly) is on.
    bool pressPartIsLit() const;
    void repaintPulse();

    // Where the highlight is drawn now, moving from fromRect to targetRect; empty without a part.
    juce::Rectangle<float> animatedHighlight() const;

    // The card: placed beside the focus in the first width that fits, else over its bottom.
    void layOutCard();
    int cardHeightFor (int width) const;
    std::optional<juce::Rectangle<int>> placeClearOf (juce::Rectangle<int> focus, int width, int height) const;
    std::shared_ptr<const juce::TextLayout> bodyLayout (float width) const;
    std::shared_ptr<const juce::TextLayout> tryLayout (const juce::String& text, float width, juce::Colour colour) const;
    // Shaping text is a large part of a repaint, and the card's texts change only with the stop,
    // its width or the skin, so the last few layouts are kept and rebuilt only when one differs.
    std::shared_ptr<const juce::TextLayout> cachedLayout (const juce::String& text, const juce::Font& font, juce::Colour colour,
                                                          float lineSpacing, float width) const;
    void paintGlow (juce::Graphics& g, juce::Rectangle<float> r) const;

    //==============================================================================
    const std::vector<TourStops::Stop>& getStops() const noexcept { return stops; }
    int getIndex() const noexcept { return index; }
    // The shown stop; an empty one while there are none.
    const TourStops::Stop& currentStop() const noexcept;
    bool isTaskDone() const noexcept { return taskDone; }
    bool isModePinned() const noexcept { return modePinned; }
    juce::Rectangle<int> getTargetRect() const noexcept { return targetRect; }
    juce::Rectangle<int> getFromRect() const noexcept { return fromRect; }
    juce::Rectangle<int> getPressRect() const noexcept { return pressRect; }
    juce::Rectangle<int> getSurfaceRect() const noexcept { return surfaceRect; }
    juce::Rectangle<int> getCardRect() const noexcept { return cardRect; }
    Motion::Tween& getHighlightTween() noexcept { return highlightTween; }

private:
    juce::Component& rootComponent;
    TovrelController& controller;

    std::vector<TourStops::Stop> stops;
    int index = 0;
    TovrelMode pinnedMode = TovrelMode::tovrel;
    bool modePinned = false;

    // What the task is measured against, taken when a stop is shown.
    int engineAtShow = 0;
    int lastEngine = 0;
    int mappedAtShow = 0;
    std::array<TovrelMode, TovrelState::numEngines> modesAtShow {};
    std::array<TovrelDrawing, TovrelState::numEngines> drawingsAtShow {};
    int lastRevision = 0;
    bool taskDone = false;

    // In the overlay's coordinates; empty when nothing applies.
    juce::Rectangle<int> targetRect, fromRect, pressRect, surfaceRect;
    Motion::Tween highlightTween { *this };
    juce::Rectangle<int> cardRect;

public:
    juce::TextButton backButton { "Back" };
    juce::TextButton nextButton { "Next" };
    juce::TextButton skipButton { "Skip tutorial" };

private:
    int activeEngine() const;
    int mappedCount() const;
    std::array<TovrelDrawing, TovrelState::numEngines> currentDrawings() const;
    // 0..1 over the 1200 ms pulse; 1 under reduced motion.
    static float pulse();

    struct KeptLayout
    {
        juce::String text;
        juce::Font font;
        juce::Colour colour;
        float lineSpacing = 0.0f, width = 0.0f;
        std::shared_ptr<const juce::TextLayout> layout;
    };
    mutable std::vector<KeptLayout> keptLayouts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuidedTour)
};
