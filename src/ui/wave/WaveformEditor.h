#pragma once

#include "WaveEdits.h"
#include "WaveHandleStamp.h"
#include "WavePencilTool.h"
#include "WavePointsTool.h"
#include "WaveSelectTool.h"
#include "WaveStepTool.h"
#include "model/Breakpoint.h"
#include "model/WaveSteps.h"
#include "ui/canvas/BipolarGuide.h"
#include "ui/canvas/CanvasReadout.h"
#include "ui/canvas/KeptFootprint.h"
#include "ui/canvas/LaneInk.h"
#include "ui/canvas/LanePlayheads.h"
#include "ui/canvas/LoopHandles.h"
#include "ui/canvas/OverlayDamage.h"
#include "ui/canvas/PaintFootprint.h"
#include "ui/canvas/ScopeSurface.h"
#include "ui/style/FramePoll.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class EditorServices;

// The canvas of an LFO engine: one cycle of the active engine's breakpoint wave, edited point by
// point (Points), freehand (Pencil), column by column (Step) or by selection (Select). It keeps a
// copy of the wave, changes it while the pointer moves and hands every change to the controller:
// a drag is one live edit heard at once and one undo step at the release; a click, double-click
// or key is one step of its own. Its 33 ms timer keeps the lanes' trails and directions and tells
// the card to refresh its readout. Owned by the engine card; message thread (it reads the
// processor's published playback values without locks).
class WaveformEditor final : public juce::Component
                           , public FramePoll
{
public:
    enum class Tool : int
    {
        points = 0,
        pencil = 1,
        step = 2,
        select = 3
    };

    // The one-shot edits of the card's Edit menu and the letter keys, on the selection or the wave.
    using Edit = WaveEdits::Edit;

    using StepTarget = WaveStepTarget;

    explicit WaveformEditor (EditorServices& services);
    ~WaveformEditor() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void modifierKeysChanged (const juce::ModifierKeys& mods) override;
    void resized() override;
    void timerCallback() override;

    // The card's tool buttons and keys; also when the tool is chosen already. Calls onToolChanged.
    void setTool (Tool tool);

    // After the drawings changed from outside (preset, page, undo, engine switch, template, dice).
    void syncFromController();

    // What the card shows under the canvas; read on every tick.
    CanvasReadout::Reading statusReading() const;

    // 27 px on the left, 15 px below, 6 px above and on the right; never negative.
    juce::Rectangle<float> plotArea() const;

    // Screen to (t, v), each clamped to 0..1; 0 on an axis of no size.
    juce::Point<float> screenToValue (juce::Point<float> p) const;
    juce::Point<float> valueToScreen (float t, float v) const;

    // The first segment whose chord passes within 6 px of p; -1 for none.
    int hitTestSegment (juce::Point<float> p) const;

    // The point nearest in time, the earlier on ties; -1 for an empty wave.
    int indexNearest (float t) const;

    // The Step tool's column and level under the pointer.
    StepTarget stepTargetAt (const juce::MouseEvent& e) const { return stepTool.targetAt (e); }

    // The pencil's stroke as it is written: one point per grid column when snapping.
    std::vector<juce::Point<float>> strokeToCommit() const { return pencilTool.strokeToCommit(); }

    // Makes the points symmetric about the middle when the mirror setting is on.
    void mirrorPoints (bool keepLeft);

    // One undo step setting the active wave to the points.
    void commitEdit (const juce::String& label);

    // The arrow keys on one point: by a grid step, 1/64 without a grid, 1/256 when fine.
    void nudgePoint (int index, int dx, int dy, bool fine) { pointsTool.nudge (index, dx, dy, fine); }

    // One drag step of the Step tool; its column levels while it drags.
    void continueStepDrag (const juce::MouseEvent& e) { stepTool.drag (e); }
    const std::vector<float>& stepLevels() const noexcept { return stepTool.levels(); }

    // Lights the loop end under p and picks the cursor for it; true while an end is under the
    // pointer or dragged.
    bool hoverLoopHandle (juce::Point<float> p);

    // The selection's operations. selectAll: Select chosen and every point picked (the card's
    // Edit menu, Cmd+A). applyEdit: one step on the selection or the whole wave (the Edit menu and
    // the letter keys); an edit that changes nothing makes no step. syncSelecting: the controller's
    // points again with these indices picked (after Dice or Morph on a selection).
    // showWithSelection: installs computed points with their selection, mirrored when the mirror
    // is on. updateCursorAt: the mouse cursor for a pointer there. wrapCycle: the whole cycle
    // turned in time by a grid step (1/64 without a grid, 1/256 when fine); nudgeSelection: the
    // selection moved by the same steps, stopping at its neighbours.
    void selectAll() { selectTool.selectAll(); }
    void applyEdit (Edit edit) { selectTool.applyEdit (edit); }
    void syncSelecting (const std::vector<int>& indices) { selectTool.syncSelecting (indices); }
    void showWithSelection (std::vector<Breakpoint> newPoints, const std::vector<int>& indices)
    {
        selectTool.showWithSelection (std::move (newPoints), indices);
    }
    void updateCursorAt (juce::Point<float> p);
    void wrapCycle (int dx, bool fine) { selectTool.wrapCycle (dx, fine); }
    void nudgeSelection (int dx, int dy, bool fine) { selectTool.nudgeSelection (dx, dy, fine); }

    // The cycle cut at 1 - s and its end put first, the cut segment's bend kept on both sides;
    // none when the result would hold more than 256 points.
    static std::optional<std::vector<Breakpoint>> wrapped (const std::vector<Breakpoint>& points, float s)
    {
        return WaveEdits::wrapped (points, s);
    }

    // The playhead dots of all shown lanes, placed on the waves and gestures they read.
    std::vector<LanePlayheads::Dot> laneDots() const;

    // The breakpoints' handles and the hovered or dragged point's value readout.
    void paintHandles (juce::Graphics& g) const;

    // The wave through these breakpoints across the plot, one point per pixel of width.
    juce::Path buildCurvePath (const std::vector<Breakpoint>& wavePoints) const;

    // Phase to the point on the active engine's wave, for a dot's trail.
    ScopeSurface::PhaseToPoint curveTrail (const LanePlayheads::Dot& dot) const;

    // Tests: how often each cached layer was drawn, and the page fade to step.
    int getGroundRenders() const noexcept { return groundRenders; }
    int getBehindRenders() const noexcept { return behindRenders; }
    int getCurveRenders() const noexcept { return curveRenders; }
    ScopeSurface::PageCrossfade& getPageFade() noexcept { return pageFade; }

    // A press on the canvas is held (the card's Dice and Morph keys wait for its release).
    bool isButtonHeld() const noexcept { return buttonDown; }
    Tool getChosenTool() const noexcept { return chosenTool; }
    Tool getEffectiveTool() const noexcept { return effectiveTool; }
    const std::vector<Breakpoint>& getPoints() const noexcept { return points; }
    // The Random stamp's seeds come from here; tests fix it so a drag's levels repeat.
    void setRandomSeedForTests (juce::int64 seed) { random.setSeed (seed); }
    // The card's random templates draw their seeds from the same generator.
    juce::Random& getRandom() noexcept { return random; }
    int getFocusPoint() const noexcept { return focusPoint; }
    const LanePlayheads::SmoothTrails& getLaneTrails() const noexcept { return laneTrails; }
    bool isLaneBackwards (int lane) const;
    const LoopHandles& getLoopHandles() const noexcept { return loopHandles; }

    std::function<void()> onEffectiveToolChanged;
    std::function<void()> onTick;
    std::function<void()> onToolChanged;

    // What the card's Step menu and the dice set directly.
    WaveSteps::Shape stepShape = WaveSteps::Shape::Paint;
    int stepColumnCount = 0; // 0 follows the wave's X grid

    WaveSelectTool selectTool { *this };

private:
    // What the ground layer was drawn with; compared field by field, floats exactly.
    struct GroundKey
    {
        bool known = false;
        int gridX = 0;
        bool synced = false;
        double loopBeats = 0.0;
        double beatsPerBar = 0.0;
        float plotWidth = 0.0f;
        int gridY = 0;
        BipolarGuide guide;

        bool operator== (const GroundKey& other) const noexcept
        {
            return known == other.known && gridX == other.gridX && synced == other.synced
                   && juce::exactlyEqual (loopBeats, other.loopBeats) && juce::exactlyEqual (beatsPerBar, other.beatsPerBar)
                   && juce::exactlyEqual (plotWidth, other.plotWidth) && gridY == other.gridY && guide == other.guide;
        }
    };

    // What the curve layer was drawn with.
    struct CurveKey
    {
        bool known = false;
        std::vector<Breakpoint> points;
        bool horizontal = false;
        LaneInk::LayerKey ink;
    };

    // The stack layer holds the three layers blended; this is what else goes into it.
    struct StackKey
    {
        bool mirror = false;
        bool pencil = false;
        int groundRenders = 0, behindRenders = 0, curveRenders = 0;

        bool operator== (const StackKey&) const = default;
    };

    // What the editor shows besides its moving overlays, as far as other views change it.
    struct Scene
    {
        EngineSettings settings;
        LaneInk::LayerKey ink;
        int page = -1;
        double beatsPerBar = 0.0;
        int gridX = 0, gridY = 0;
        bool mirror = false;

        // Exact: any change of what the layers show repaints them.
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
        bool operator== (const Scene&) const = default;
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    };
    Scene currentScene() const;
    PaintFootprint::Summary laneDotFootprint() const;
    void repaintWhatMoved (const std::vector<LanePlayheads::Dot>& dots);

    // What the lane dots were painted from at a tick, besides the scene: while it stays the same
    // they paint the same.
    struct DotInputs
    {
        std::vector<LanePlayheads::Dot> dots;
        LanePlayheads::SmoothTrails::Rings trails {};
        std::array<bool, EngineSettings::numLanes> positionValid {}, backwards {};
        bool editing = false; // a drag or a pencil stroke hides the value readout
        juce::Rectangle<float> plot;

        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
        bool operator== (const DotInputs&) const = default;
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    };

    int activeEngine() const;
    juce::Colour activeColour() const;
    void renderGround (juce::Graphics& g) const;
    void renderBehind (juce::Graphics& g) const;
    void renderCurves (juce::Graphics& g) const;
    void paintLoopWindow (juce::Graphics& g) const;
    void paintLaneDots (juce::Graphics& g) const;

    std::optional<std::array<LoopOverlay::EndSpot, 2>> loopEndSpots() const;
    double loopFractionAt (juce::Point<float> p) const;
    bool loopHitVeto (juce::Point<float> p) const;

    void updateEffectiveTool (const juce::ModifierKeys& mods);
    void consumePress (juce::Point<float> p);

    // The tool a press of this kind goes to, and the cursor of the chosen tool.
    CanvasTool& toolFor (Tool kind);
    juce::MouseCursor toolCursor() const;
    int pointAt (juce::Point<float> p) const;
    bool snapping (const juce::ModifierKeys& mods) const;
    bool mirrorOn() const;
    int gridX() const;
    int gridY() const;
    int stepColumns() const;


    EditorServices& processor;
    LoopHandles loopHandles;

    std::array<float, EngineSettings::numLanes> lastLanePosition {};
    std::array<bool, EngineSettings::numLanes> lastLanePositionValid {};
    std::array<bool, EngineSettings::numLanes> laneBackwards {};
    LanePlayheads::SmoothTrails laneTrails;
    std::optional<Scene> shownScene;
    OverlayDamage overlayDamage;
    KeptFootprint<DotInputs> keptDots;

    Tool chosenTool = Tool::pencil, effectiveTool = Tool::pencil;
    bool pointerInside = false, buttonDown = false;
    Tool pressKind = Tool::pencil;
    bool pressLive = true;

    std::vector<Breakpoint> points;

    ScopeSurface::LayerCache groundLayer, behindLayer, curveLayer;
    ScopeSurface::PageCrossfade pageFade { *this };
    GroundKey groundKey;
    LaneInk::LayerKey inkKey;
    bool inkKnown = false;
    CurveKey curveKey;
    ScopeSurface::LayerCache stackLayer;
    StackKey stackKey;
    int groundRenders = 0, behindRenders = 0, curveRenders = 0;
    WaveHandleStamp handleStamp;
    juce::Random random;

    int hoverIndex = -1, hoverSegment = -1;
    int focusPoint = -1;

    // The tools beside the editor work on its wave and read its settings.
    friend class WaveStepTool;
    friend class WavePencilTool;
    friend class WavePointsTool;
    friend class WaveSelectTool;
    WavePointsTool pointsTool { *this };
    WaveStepTool stepTool { *this };
    WavePencilTool pencilTool { *this };


    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformEditor)
};
