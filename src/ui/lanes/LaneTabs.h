#pragma once

#include "ui/canvas/EditorServices.h"
#include "ui/style/FrameClock.h"
#include "ui/style/FramePoll.h"
#include "ui/style/Motion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>

// The strip of four engine tabs in the engine card's tool row: pick an engine with a click, and
// from its menu change its type, copy it onto another engine, switch it off, solo it or hide its
// drawing. A tab breathes while its engine is heard. It keeps nothing but what it shows: the masks
// and drawings are the controller's, the types and timing the parameters'. Owned by the engine
// card; message thread.
class LaneTabs final : public juce::Component,
                       public juce::TooltipClient,
                       private TovrelController::Listener,
                       private juce::AsyncUpdater,
                       private FramePoll
{
public:
    struct EngineKey
    {
        int mode = 0;         // TovrelMode: 0 Tovrel, 1 LFO
        bool read = false;    // a switched-on lane reads it
        bool off = false;
        bool solo = false;
        bool audible = true;
        double pulseMs = 0.0; // before folding; 0: no pulse

        // Exact, floats included, as a cache key or a skin must match.
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
        bool operator== (const EngineKey&) const = default;
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    };

    struct Key
    {
        int active = 0;
        std::uint8_t hiddenMask = 0;
        bool showAll = false;
        std::array<EngineKey, 4> engines {};

        bool operator== (const Key&) const = default;
    };

    // Menu item ids, for the menu's answer (tests pick by them).
    enum MenuId
    {
        typeTovrelId = 1,
        typeLfoId = 2,
        copyToFirstId = 10, // + the target engine
        offId = 20,
        soloId = 21,
        hideId = 22,
        unhideAllId = 23
    };

    static constexpr int glyphMinWidth = 26; // drawn tab width from which the type glyph shows
    static constexpr int slideMs = 140;
    static constexpr int pollMs = 66;

    explicit LaneTabs (EditorServices& services);
    ~LaneTabs() override;

    // After a plain click has made the engine active (the engine card calls it onEnginePicked).
    std::function<void (int)> onEnginePicked;
    // After the engine's type changed or another engine was copied onto it.
    std::function<void (int)> onEngineTypeChanged;

    Key readKey() const;
    void refresh();
    const Key& shownKey() const noexcept { return key; }

    // One loop in milliseconds: the chosen loop length at the tempo with Sync, else one cycle of
    // the rate.
    static double loopPeriodMs (const EngineSettings& settings, double tempoBpm, double beatsPerBar);
    // The period folded by octaves into 350..16000 ms; 0 for a period that is not positive and
    // finite (no pulse).
    static double foldedPulseMs (double pulseMs);

    // The tab under a point of the strip, -1 in the gaps and outside.
    int tabAt (juce::Point<float> p) const;
    juce::Rectangle<float> tabArea (int tab) const; // the drawn rectangle
    bool isPulsing() const noexcept { return pulseFrames.isRunning(); }
    double phaseOf (int engine) const noexcept { return phases[(size_t) juce::jlimit (0, 3, engine)]; }
    float highlightPosition() const noexcept { return highlightValue; }

    // The pulse tick; public so tests and benchmarks can step it. A tab that looks different asks
    // for its repaint at the editor's next frame.
    void pulseTick();

    void menuChosen (int engine, int result);

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    juce::String getTooltip() override;

    static void paintFootBar (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

private:
    void activeTovrelChanged (int engine) override;
    void tovrelVisibilityChanged() override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    float tabWidth() const noexcept;
    void paintTab (juce::Graphics& g, int tab) const;

    // What the pulse makes of one tab at its current phase: the glyph's alpha and the glow's.
    struct PulseLook
    {
        juce::uint8 glyphAlpha = 0, glowAlpha = 0;
        bool operator== (const PulseLook&) const = default;
    };

    PulseLook pulseLook (int tab) const;
    // The tab's type glyph box (empty when the tab is too narrow for it) and its glow's bounds.
    juce::Rectangle<float> glyphBox (int tab) const;
    juce::Rectangle<float> glowArea (int tab) const;
    juce::uint8 baseAlpha (int tab) const;
    void showAudibilityMenu (int tab);
    void setType (int engine, int mode);
    void copyEngine (int from, int to);
    void updatePulse();

    EditorServices& services;
    Key key;
    int hover = -1;
    float highlightValue = 0.0f;
    Motion::Tween highlight { *this };
    Motion::Ticker pulseFrames { *this, [this] { pulseTick(); } };

    // The pulse advances on every refresh of the display, but asks for its repaints on the
    // editor's frame: a slow breath needs no more, and then it costs no frames of its own.
    void repaintPulse();
    juce::RectangleList<int> pulseDamage;
    FrameClock::Subscription pulseRepaints { [this] { repaintPulse(); } };
    std::array<double, 4> phases {};
    double lastTickMs = -1.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaneTabs)
};
