#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/style/FrameClock.h"

#include <memory>
#include <vector>

class EditorServices;

// One engine's loop window on the play card: two ends dragged over a small preview of the
// engine's shape, the lit window between them slid as a whole, a playhead and a value tag under
// the end in hand. Shift drags finely, Alt lands on 5 % steps (and an LFO's points), Cmd sets
// every engine to this window, a double-click resets an end. It writes only the loop start and
// end parameters and keeps nothing else. Four are owned by the play card, one per engine, of
// which it shows the active engine's; message thread.
class LoopRangeSlider final : public juce::Component
    , public juce::SettableTooltipClient
{
public:
    LoopRangeSlider (EditorServices& processor, int engine);
    ~LoopRangeSlider() override;

    // Regions of the track, as hovered and grabbed hold them.
    enum Region
    {
        none = 0,
        startEnd = 1,
        endEnd = 2,
        window = 3
    };

    // The region under a point of the track; none outside it.
    int regionAt (juce::Point<float> point) const;

    int getEngine() const noexcept { return engine; }
    int getHovered() const noexcept { return hovered; }
    int getGrabbed() const noexcept { return grabbed; }
    bool isPlayheadShown() const noexcept { return playheadShown; }
    float getPlayheadPosition() const noexcept { return playheadPos; }

    // The ends' x on the slider for a fraction of the cycle.
    float xOf (double fraction) const noexcept;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void modifierKeysChanged (const juce::ModifierKeys& mods) override;

    // Every frame of the editor's clock while visible and something moves, every third after a
    // quarter of a second at rest: polls while on screen.
    void frame();
    bool isPolling() const noexcept { return frames.isRunning(); }

    // Follows the playhead and repaints for a changed drawing or a stroke being drawn; true if
    // anything was repainted.
    bool poll();

private:
    // One end: its parameter, bound both ways; value is the parameter's normalised value.
    struct Handle
    {
        Handle (juce::RangedAudioParameter& parameter, std::function<void()> onChange);

        juce::RangedAudioParameter& parameter;
        double value = 0.0;
        std::unique_ptr<juce::ParameterAttachment> attachment;
    };

    struct PreviewKey
    {
        int revision = 0;
        int type = -1;
        int liveSamples = -1;
        float width = 0.0f;
        float trackHeight = 0.0f;

        // Exact, floats included, as a cache key or a skin must match.
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
        bool operator== (const PreviewKey&) const = default;
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    };

    float fractionAt (float x) const noexcept;
    Handle& handleOf (int region) noexcept { return region == endEnd ? endHandle : startHandle; }
    double snapped (double f, const juce::ModifierKeys& mods) const;
    void placeGrabbed (const juce::ModifierKeys& mods);
    void copyToLinked();
    void endLinkedGestures();
    void updateHover (juce::Point<float> point);
    bool liveStrokeShown() const;
    PreviewKey currentKey (int liveSamples) const;
    void rebuildPreviewIfStale();

    EditorServices& processor;
    const int engine;
    Handle startHandle, endHandle;
    int hovered = none;
    int grabbed = none;
    float grabOffset = 0.0f;
    float virtualX = 0.0f, lastX = 0.0f;
    std::vector<juce::RangedAudioParameter*> linkedParams; // (start, end) of each other engine
    juce::Path preview;
    juce::Path strokedPreview;
    float strokedScale = 0.0f; // 0: not outlined for the preview shown
    PreviewKey previewKey;
    float playheadPos = 0.0f;
    static constexpr int stillPollsBeforeSlowing = 8, framesPerStillPoll = 3;
    int stillPolls = 0;
    int framesToSkip = 0;
    bool playheadShown = false;

    // The playhead moves on the editor's frame, so that it repaints in the frames the canvases
    // paint anyway.
    FrameClock::Subscription frames { [this] { frame(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopRangeSlider)
};
