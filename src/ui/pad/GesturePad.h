#pragma once

#include "GestureBendTool.h"
#include "GestureCornerTool.h"
#include "GestureEraseTool.h"
#include "GestureLineEndTool.h"
#include "GestureLineTool.h"
#include "GestureLoopWindow.h"
#include "GesturePlayheads.h"
#include "GesturePenTool.h"
#include "GestureSelectTool.h"
#include "GestureShapeTool.h"
#include "PadToolHost.h"
#include "model/GestureShapePreset.h"
#include "model/LiveCursor.h"
#include "model/MirrorAxis.h"
#include "ui/canvas/BipolarGuide.h"
#include "ui/canvas/CanvasReadout.h"
#include "ui/canvas/GestureGridSetting.h"
#include "ui/canvas/KeptFootprint.h"
#include "ui/canvas/LaneInk.h"
#include "ui/canvas/LanePlayheads.h"
#include "ui/canvas/LoopHandles.h"
#include "ui/canvas/OverlayDamage.h"
#include "ui/canvas/PaintFootprint.h"
#include "ui/canvas/ScopeSurface.h"
#include "ui/style/FramePoll.h"
#include "ui/style/LevelFade.h"
#include "ui/style/Motion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class EditorServices;
class WaveShape;

// The XY drawing surface of a Tovrel engine. It routes every mouse event to one tool: the pen
// (Draw records a stroke at 1 kHz while the lanes follow the live cursor, Cursor only moves the
// cursor, Alt-Draw draws a straight line), the shape stamp, the select tool and the hover tools
// that reshape lines already drawn (bend, line ends, corners, eraser). Every edit goes through the
// controller. Owned by the engine card; message thread (the live cursor it writes is read by the
// audio thread and the recorder's timer).
class GesturePad final : public juce::Component
                       , public FramePoll
                       , private PadToolHost
{
public:
    using Tool = PadToolHost::Tool;

    explicit GesturePad (EditorServices& services);
    ~GesturePad() override;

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

    // The card's tool buttons, menus and keys. Does not call onEffectiveToolChanged.
    void setTool (Tool tool);

    // After an outside change of the drawings or a Clear: the selection goes (archived), the
    // timing beads hide and the strokes are drawn again.
    void resetSelection();

    // After an outside edit of the selected samples (Dice or Morph on a selection).
    void syncKeepingSelection();

    // 27 px on the left, 15 px below, 7.5 px above and on the right; never negative.
    juce::Rectangle<float> padArea() const override;

    // Screen (y down) to unit (y up), not clamped; an empty plot divides by 1.
    juce::Point<float> screenToValue (juce::Point<float> p) const override;
    juce::Point<float> valueToScreen (juce::Point<float> unit) const;

    // p clamped into the plot and, with the gesture grid's snap on, onto its lines (not with noGrid).
    juce::Point<float> snappedOnPad (juce::Point<float> p, bool noGrid) const override;

    // The cursor for where the pointer is and what is held or offered.
    void updateMouseCursor() override;

    // What the bend, corner and line-end tools offer under the pointer, each stamped with the
    // controller's revision (an older one neither shows nor acts); repaints only on a change.
    void updateOffers();

    // The selection as one line of JSON on the system pasteboard, with the selection marker.
    // False when the pad is hidden or busy or nothing is selected.
    bool copySelection() override;

    // A copied selection from the pasteboard, appended to the active gesture one grid step (or
    // 0.05) up and to the right of where it was copied, or the other way near an edge; the Select
    // tool then holds the pasted samples. False when the pad is hidden or busy or the pasteboard
    // holds no selection; true, changing nothing, when the gesture has no room.
    bool pasteSelection() override;

    // The Shape tool's box in units (left, bottom, width, height) for a press at a and the pointer
    // at b (screen): at least 0.24 of the plot per side, its centre kept 0.12 from the edges, on
    // the grid unless square, which squares it and ignores the grid.
    juce::Rectangle<float> shapeBox01 (juce::Point<float> a, juce::Point<float> b, bool square) const
    {
        return shapeTool.box01 (a, b, square);
    }

    // The outline the stamp would draw into the box and its mirror copies, as screen paths.
    std::vector<juce::Path> shapePaths (juce::Rectangle<float> box, MirrorAxis axis) const { return shapeTool.paths (box, axis); }

    // The pen (Draw and Cursor) and the straight line, called from the mouse routing.
    void beginPenDrag (juce::Point<float> p) { penTool.begin (p); }
    void moveLiveCursorTo (juce::Point<float> p) { penTool.moveCursorTo (p); }
    void addLiveInk (juce::Point<float> p) { penTool.addInk (p); }
    void finishPenDrag() { penTool.finish(); }
    void beginStraightLine (juce::Point<float> p, bool noGrid) { lineTool.begin (p, noGrid); }

    void finishErasing();

    // The samples one loop lasts at 1 kHz, from the timing, the loop length or rate, and the tempo
    // and bar length the audio thread last used; 1..60000.
    int loopSampleCount() const;

    //==========================================================================
    // Painting and playback

    // Where the lead playhead is, in unit coordinates: the pen while it is down, else the first
    // lane dot's sample (or its lane's published output, sample -1).
    using PlayheadSample = GesturePlayheads::Sample;

    // A wave drawn across the plot, one point per plot pixel.
    juce::Path wavePathAcrossPad (const WaveShape& wave) const;

    // A polyline through screen points in glowing ink, as the straight-line preview.
    void paintInk (juce::Graphics& g, const std::vector<juce::Point<float>>& points, juce::Colour colour) const;

    // The active engine's loop window on its gesture: the samples outside it faded, both ends
    // marked, and halos and percent tags while the window is narrower than the loop.
    void paintLoopWindow (juce::Graphics& g, juce::Rectangle<float> plot) const { loopWindow.paint (g, plot); }

    // A gesture in speed ink through the pad's plot mapping.
    void paintSpeedInk (juce::Graphics& g, const GestureData& gesture, juce::Colour colour, float glow) const;

    // The stroke layer's content: the drawings shown behind, then the active gesture.
    void renderStrokes (juce::Graphics& g) const;

    std::vector<LanePlayheads::Dot> laneDots() const { return playback.laneDots(); }
    PlayheadSample playheadSample() const { return playback.playheadSample(); }

    // Phase to the screen point of the dot's gesture sample; none at a stroke start, so a trail
    // never bridges a pen lift.
    ScopeSurface::PhaseToPoint gestureTrail (const LanePlayheads::Dot& dot) const { return playback.gestureTrail (dot); }

    // The card's readout under the pad.
    CanvasReadout::Reading statusReading() const { return playback.reading(); }

    // The loop handles' callbacks: where the active engine's loop ends sit on its gesture, and the
    // loop-end fraction a drag to the pointer asks for (the crossing nearest in time to `current`).
    std::optional<std::array<LoopOverlay::EndSpot, 2>> loopEndSpots() const { return loopWindow.endSpots(); }
    double loopFractionAt (juce::Point<float> pointer, double current) const { return loopWindow.fractionAt (pointer, current); }

    // Beads on the samples of these [first, end) ranges for 1.4 s, after "Even Speed".
    void showTimingBeads (std::vector<std::pair<int, int>> ranges);
    bool showsTimingBeads() const noexcept { return timingBeads; }

    // The direction a lane's dot was last seen moving in; false until one is known.
    bool isLaneBackwards (int lane) const { return playback.isLaneBackwards (lane); }
    int getCursorTrailCount() const noexcept { return playback.getCursorTrailCount(); }
    int getLaneTrailCount (int lane) const { return playback.getLaneTrailCount (lane); }

    // Tests: how often each cached layer was drawn, and the animations to step.
    int getGroundRenders() const noexcept { return groundRenders; }
    int getStrokeRenders() const noexcept { return strokeRenders; }
    int getHaloRenders() const noexcept { return haloRenders; }
    bool areCornersOffered() const noexcept { return cornerTool.offered; }
    ScopeSurface::PageCrossfade& getPageFade() noexcept { return pageFade; }
    LevelFade& getEmptyFade() noexcept { return emptyFade; }
    Motion::Ticker& getTimingBeadFrames() noexcept { return timingBeadFrames; }

    // A pointer button is down on the pad: the card holds back its one-shot edits meanwhile.
    bool isPressed() const noexcept { return pressed; }

    // After a one-shot edit from the card's menus: the timing beads end and the strokes are drawn
    // again, the selection kept.
    void drawingEdited() override
    {
        timingBeads = false;
        strokeLayerDirty = true;
        repaint();
    }

    Tool getChosenTool() const noexcept override { return chosenTool; }
    Tool getEffectiveTool() const noexcept override { return effectiveTool; }
    bool isRecording() const noexcept { return penTool.isRecording(); }

    std::function<void()> onEffectiveToolChanged; // hover, modifier keys or a paste changed it
    std::function<void()> onTick;                 // after every timer tick

    // What the card's menus set directly: the select mode, the eraser's size, the stamp's outline
    // and seed.
    GestureSelectTool selectTool;
    GestureBendTool bendTool;
    GestureLineEndTool lineEndTool;
    GestureCornerTool cornerTool;
    GestureEraseTool eraseTool;
    GestureShapePreset shapePreset = GestureShapePreset::square;
    juce::Random random;
    std::int64_t shapeSeed = 0;

private:
    // What the tools ask of the pad.
    EditorServices& toolServices() const noexcept override { return processor; }
    const GestureData& activeGesture() const override { return gestureOf (activeEngine()); }
    int activeEngineIndex() const override { return activeEngine(); }
    Pointer pointer() const override { return { hoverPoint, hovering, altHeld, commandHeld }; }
    bool busy() const override { return buttonDown(); }
    void strokesChanged() override { strokeLayerDirty = true; }
    void repaintPad() override { repaint(); }

    GestureGridSetting selectGrid (const juce::ModifierKeys& mods) const override;

    // The tool a press at p goes to, and the one whose drag is under way (none when the button
    // went down on a loop end or only dropped the selection).
    CanvasTool& toolForPress (juce::Point<float> p);
    CanvasTool* toolAtWork();
    void applyEffectiveTool (const juce::ModifierKeys& mods);
    void setEffectiveTool (Tool tool);
    bool contains (juce::Point<float> p) const;

    int activeEngine() const;
    const GestureData& gestureOf (int engine) const;
    void paintGroundLayer (juce::Graphics& g) const;
    void paintTimingBeads (juce::Graphics& g) const;
    void timingBeadTick();
    void paintPlayheads (juce::Graphics& g) const { playback.paint (g); }

    // What the pad shows besides its moving overlays, as far as other views change it.
    struct Scene
    {
        EngineSettings settings;
        LaneInk::LayerKey ink;
        int page = -1;
        GestureGridSetting grid;

        bool operator== (const Scene&) const = default;
    };
    Scene currentScene() const;
    PaintFootprint::Summary playheadFootprint() const;
    void repaintWhatMoved();
    void paintHoverReadout (juce::Graphics& g) const;
    void paintEmptyCard (juce::Graphics& g);

    // The tool overlays, each at its place in the paint order.
    void noteUnderlay();
    void paintSelectionHalo (juce::Graphics& g) const;
    void paintMirrorGuides (juce::Graphics& g) const;
    void paintOffers (juce::Graphics& g) const;
    void paintToolPreviews (juce::Graphics& g) const;

    bool buttonDown() const noexcept { return pressed || loopHandles.grabbed >= 0; }

    EditorServices& processor;
    LiveCursor& cursor;
    bool pressGrabbedCorner = false;
    LoopHandles loopHandles;
    GestureLoopWindow loopWindow { *this, loopHandles };
    bool altHeld = false, commandHeld = false;
    bool pressGrabbedLineEnd = false;
    bool strokeLayerDirty = true;
    juce::Point<float> hoverPoint;
    bool hovering = false;
    Tool chosenTool = Tool::draw, effectiveTool = Tool::draw;
    bool pressed = false;
    int selectionClick = 0; // 1: the press hit the selection under another tool; 2: it missed it
    bool shiftHeld = false;
    bool timingBeads = false;
    std::vector<std::pair<int, int>> beadRanges;
    double beadStart = 0.0;
    Motion::Ticker timingBeadFrames { *this, [this] { timingBeadTick(); } };

    ScopeSurface::LayerCache groundLayer, strokeLayer;
    ScopeSurface::FlatLayers flatLayers; // both at rest, for frames that change neither
    int groundRenders = 0, strokeRenders = 0;

    // What the stroke layer draws under the drawings: the selection's halo (a stroke through every
    // selected sample) and the mirror guides. Drawn with the layer, so only when one of these
    // changes.
    struct UnderlayKey
    {
        int revision = -1;
        int engine = -1;
        std::vector<int> selected; // empty while the selection is stale
        juce::Colour ink;
        MirrorAxis mirror = MirrorAxis::off;

        bool operator== (const UnderlayKey&) const = default;
    };
    UnderlayKey underlayKey;

    mutable int haloRenders = 0;
    ScopeSurface::PageCrossfade pageFade { *this };
    BipolarGuide shownGuide;
    GestureGridSetting shownGrid;
    LaneInk::LayerKey inkKey;
    LevelFade emptyFade { *this };

    GesturePlayheads playback { *this, inkKey };

    // The tools beside the pad work on its state and draw through its mapping.
    friend class GestureShapeTool;
    friend class GestureLineTool;
    friend class GesturePenTool;
    GesturePenTool penTool { *this };
    GestureShapeTool shapeTool { *this };
    GestureLineTool lineTool { *this };

    std::optional<Scene> shownScene;
    OverlayDamage overlayDamage;
    KeptFootprint<GesturePlayheads::Inputs> keptPlayheads;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GesturePad)
};
