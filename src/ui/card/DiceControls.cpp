/*
 * Turns button drags into previews of random or morphed drawings. A press draws a seed, copies the
 * canvas selection and begins a live edit. Each amount step then computes its result from the
 * drawings held by that live edit, with the same seed, and passes it to the controller as a
 * preview. A release commits the edit, updates the canvases and clears the selection copies. The
 * selection copied at the press decides which of two paths the steps and the release take:
 * selected points on the drag's engine, or whole drawings on one or all engines.
 */
#include "DiceControls.h"

#include "CardGlyphs.h"
#include "model/DiceGenerator.h"
#include "model/DiceSnap.h"
#include "model/DiceWaveGenerator.h"
#include "model/MorphCache.h"
#include "model/Morpher.h"
#include "model/SeededRandom.h"
#include "model/SelectionReshape.h"
#include "model/TovrelController.h"
#include "params/LoopSampleCount.h"
#include "platform/PopupMenus.h"
#include "ui/canvas/EditorServices.h"
#include "ui/glyphs/GridIcons.h"
#include "ui/glyphs/MenuGlyph.h"
#include "ui/pad/GesturePad.h"
#include "ui/wave/WaveformEditor.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
using SafeDice = juce::Component::SafePointer<DiceControls>;

// Style items sit above the Dice menu's undo item.
constexpr int styleItemBase = 100;
// The column count for an LFO roll when neither the step tool nor the drawing's own grid gives
// one.
constexpr int defaultSteps = 16;

// One axis with divisions is enough, so the other may still be 0 when snapSample runs.
bool gridSnaps (const GestureGridSetting& grid) { return grid.snap && (grid.xDivisions > 0 || grid.yDivisions > 0); }

void snapSample (GestureData& g, size_t i, const GestureGridSetting& grid)
{
    g.x[i] = DiceSnap::roundToGrid (g.x[i], grid.xDivisions);
    g.y[i] = DiceSnap::roundToGrid (g.y[i], grid.yDivisions);
}

void snapGesture (GestureData& g, const GestureGridSetting& grid)
{
    if (gridSnaps (grid))
        for (size_t i = 0; i < g.x.size(); ++i)
            snapSample (g, i, grid);
}

// Expects v in 0..1 and is flat at both ends: 0.25 gives about 0.156, 0.5 gives 0.5 and 1 gives 1.
float smoothstep (float v) { return v * v * (3.0f - 2.0f * v); }

// The morph of a wave's selected points: the rest stays as at the press, times stay in order.
WaveShape morphWaveSelection (const TovrelDrawing& start, const std::vector<int>& selection, float amount,
                              std::int64_t seed, bool keepSteps, bool waveSnap)
{
    const auto& source = start.wave.points();
    const int n = (int) source.size();
    // A mask gives a quick lookup per point. Indices outside the wave are dropped and duplicates
    // do no harm.
    std::vector<bool> chosen ((size_t) n, false);
    for (int i : selection)
        if (i >= 0 && i < n)
            chosen[(size_t) i] = true;

    const auto morphed = Morpher::morphWaveform (start.wave, amount, seed, keepSteps);
    const auto& m = morphed.points();
    auto points = source;

    // Selected points are matched to morphed ones by index, so a morph with another point count is
    // not applied and the source points stand.
    if ((int) m.size() == n)
        for (int i = 0; i < n; ++i)
        {
            if (! chosen[(size_t) i])
                continue;

            auto& p = points[(size_t) i];
            p.v = m[(size_t) i].v;
            p.c = m[(size_t) i].c;

            // The first and last points take the new level and curve but keep their time.
            if (i > 0 && i < n - 1)
            {
                const float previous = points[(size_t) i - 1].t;
                // The previous point has already been moved in this pass, while a selected next
                // point has not, so its morphed time is looked up instead. If next lies before
                // previous, the range shrinks to one value: 0.4 and 0.35 pin this point at 0.4.
                const float next = chosen[(size_t) i + 1] ? m[(size_t) i + 1].t : source[(size_t) i + 1].t;
                p.t = juce::jlimit (previous, juce::jmax (previous, next), m[(size_t) i].t);
            }
        }

    WaveShape wave (points);

    if (! waveSnap)
        return wave;

    // With steps kept, a gridX of 0 leaves times off the grid, and just the levels are snapped.
    const int gridX = keepSteps ? 0 : start.gridX, gridY = start.gridY;
    // Works on the points as the wave now holds them. The loop checks both this count and n, since
    // the mask has n entries.
    points = wave.points();
    const int count = (int) points.size();

    for (int i = 0; i < count && i < n; ++i)
    {
        if (! chosen[(size_t) i])
            continue;

        auto& p = points[(size_t) i];
        if (gridY > 0)
            p.v = DiceSnap::roundToGrid (p.v, gridY);

        // End points have had their level snapped by now, but their time is left alone.
        if (i == 0 || i == count - 1)
            continue;

        const float lower = points[(size_t) i - 1].t;
        // Selected neighbours to the right are still to be snapped, so they set no limit. The
        // upper bound is the next unselected point, or the last point of the wave.
        int j = i + 1;
        while (j < count - 1 && j < n && chosen[(size_t) j])
            ++j;
        const float upper = juce::jmax (lower, points[(size_t) j].t);

        if (gridX > 0)
        {
            const float x = (float) gridX;
            // Finds the first and last grid lines between the neighbours. With gridX 4, bounds 0.3
            // and 0.7 give lo and hi 0.5, so the point goes to 0.5. Bounds 0.3 and 0.45 give lo
            // 0.5 and hi 0.25: no line fits, and the time is just clamped. The 0.0001 keeps a
            // bound that lies on a line from missing it through float error.
            const float lo = std::ceil (lower * x - 0.0001f) / x, hi = std::floor (upper * x + 0.0001f) / x;
            p.t = lo <= hi ? juce::jlimit (juce::jmax (lo, lower), juce::jmin (hi, upper), std::round (p.t * x) / x)
                           : juce::jlimit (lower, upper, p.t);
        }
        else
        {
            p.t = juce::jlimit (lower, upper, p.t);
        }
    }

    wave.setPoints (points);
    return wave;
}

// The morph of a gesture's selected runs, eased in and out where a run joins unselected samples
// of its stroke, so the selection never tears away from them.
GestureData morphGestureSelection (const GestureData& start, const std::vector<int>& selection, float amount,
                                   std::int64_t seed, const GestureGridSetting& grid)
{
    auto result = start;
    const auto m = Morpher::morphGesture (start, amount, seed);

    // Samples are blended by index, so a morph of another length is discarded and the start
    // returned unchanged.
    if (m.size() != start.size())
        return result;

    const int n = start.size();
    const auto startsStroke = [&] (int i) { return start.strokeStarts[(size_t) i] != 0; };

    for (const auto& [f, l] : SelectionReshape::runsOf (start, selection))
    {
        const int len = l - f + 1;
        // The ease covers about a quarter of the run, with a divisor of at least 2. A run of 12
        // gives k = 4, so its first four samples weigh about 0.16, 0.5, 0.84 and 1.
        const float k = (float) (len / 4 < 2 ? 2 : len / 4 + 1);
        // A side is eased when the sample beyond it exists and belongs to the same stroke. At a
        // stroke's end there is nothing to stay joined to, so the morph applies there in full.
        const bool before = f >= 1 && ! startsStroke (f);
        const bool after = l + 1 < n && ! startsStroke (l + 1);

        for (int i = f; i <= l; ++i)
        {
            const float wIn = before ? smoothstep (juce::jmin ((float) (i - f + 1) / k, 1.0f)) : 1.0f;
            const float wOut = after ? smoothstep (juce::jmin ((float) (l - i + 1) / k, 1.0f)) : 1.0f;
            // In short runs both eases overlap and the smaller weight wins. A single sample with
            // neighbours on both sides has k = 2 and moves half the way.
            const float w = juce::jmin (wIn, wOut);
            const auto s = (size_t) i;
            result.x[s] = start.x[s] + (m.x[s] - start.x[s]) * w;
            result.y[s] = start.y[s] + (m.y[s] - start.y[s]) * w;

            // Snapping comes after the blend, because a blend of two positions can fall between
            // grid lines.
            if (gridSnaps (grid))
                snapSample (result, s, grid);
        }
    }

    return result;
}
} // namespace

DiceControls::DiceControls (EditorServices& editorServices, GesturePad& pad, WaveformEditor& editor)
    : services (editorServices)
    , gesturePad (pad)
    , waveEditor (editor)
{
    setInterceptsMouseClicks (false, true);

    for (auto* c : std::initializer_list<juce::Component*> { &diceButton, &diceStyleButton, &morphButton })
        addAndMakeVisible (c);
}

// Falls back to lfo while getMode is unset.
TovrelMode DiceControls::shownMode() const { return getMode ? getMode() : TovrelMode::lfo; }

void DiceControls::drawingsChanged()
{
    if (onDrawingsChanged)
        onDrawingsChanged();
}

// The swap happens on reading and leaves the stored style as it is, so a stored curves returns as
// soon as an LFO engine is shown.
DiceStyle DiceControls::effectiveStyle (DiceStyle stored, TovrelMode mode)
{
    if (mode == TovrelMode::tovrel && stored == DiceStyle::curves)
        return DiceStyle::mix;
    if (mode == TovrelMode::lfo && stored == DiceStyle::polygon)
        return DiceStyle::line;
    return stored;
}

juce::String DiceControls::shownName (DiceStyle style, TovrelMode mode)
{
    switch (effectiveStyle (style, mode))
    {
        case DiceStyle::stepped: return "Stepped";
        case DiceStyle::line: return "Line";
        case DiceStyle::polygon: return "Polygon";
        case DiceStyle::curves: return "Curves";
        case DiceStyle::mix:
        default: return mode == TovrelMode::lfo ? "Hybrid" : "Tovrel";
    }
}

std::vector<DiceStyle> DiceControls::menuStyles (TovrelMode mode)
{
    if (mode == TovrelMode::lfo)
        return { DiceStyle::line, DiceStyle::curves, DiceStyle::stepped, DiceStyle::mix };
    return { DiceStyle::mix, DiceStyle::polygon, DiceStyle::line, DiceStyle::stepped };
}

std::int64_t DiceControls::engineSeed (std::int64_t seed, int engine, int dragEngine)
{
    if (engine == dragEngine)
        return seed;

    // Mixing in the engine's index gives the same seed for the same engine throughout a drag. With
    // dragEngine 2, engine 2 rolls with the seed itself and engine 0 with a mixed one.
    return static_cast<std::int64_t> (SeededRandom::splitMix64At (static_cast<std::uint64_t> (seed), static_cast<std::uint64_t> (engine)));
}

void DiceControls::initialiseDice()
{
    auto& dice = diceButton;
    dice.menuItemText = "Undo last roll";
    dice.onPress = [this] { dicePress(); };
    dice.onAmount = [this] (float a) { diceAmount (a); };
    dice.onRelease = [this] { diceRelease(); };
    dice.onMenuItem = [this] { undoLast(); };
    dice.extendMenu = [this] (juce::PopupMenu& menu)
    {
        menu.addSeparator();
        menu.addSectionHeader ("Style");
        addDiceStyleItems (menu);
    };

    // Left and right click open the same menu.
    diceStyleButton.onClick = diceStyleButton.onRightClick = [this] { showDiceStyleMenu(); };
    updateDiceStyleButtonText();
}

void DiceControls::initialiseMorphButton()
{
    auto& morph = morphButton;
    morph.label = "Morph";
    morph.facePainter = GridIcons::drawMorph;
    morph.clickAmount = 0.4f;
    morph.menuItemText = "Undo last morph";
    morph.setTooltip ("Drag up to morph the current drawing (further = stronger). Click (or B) for a gentle nudge; "
                      "click again to keep evolving it. With a selection, only the selected points. With the Dice on "
                      "Stepped, an LFO keeps its steps: only their levels move.");
    morph.onPress = [this] { morphPress(); };
    morph.onAmount = [this] (float a) { morphAmount (a); };
    morph.onRelease = [this] { morphRelease(); };
    morph.onMenuItem = [this] { undoLast(); };
}

void DiceControls::updateDiceStyleButtonText()
{
    const auto stored = services.getViewSettings().diceStyle();
    const auto shown = shownMode();
    const auto name = shownName (stored, shown);
    auto& button = diceStyleButton;

    // The text is set just when it differs, but the tooltips below are set on each call, since
    // they also depend on the mode.
    if (button.getButtonText() != name)
        button.setButtonText (name);

    const juce::String styles = shown == TovrelMode::lfo
                                    ? "Line (straight segments), Curves (smooth bends), Stepped (held levels, one per "
                                      "Step tool column) or Hybrid (a mix of the three)."
                                    : "Tovrel (a mix of elements), Polygon, Line (flowing curves) or Stepped (right angles).";
    button.setTooltip ("Dice style (" + name + "): " + styles);
    diceButton.setTooltip ("Roll the dice (N): drag up to roll a random drawing (further = wilder), click for a full "
                           "roll, in the "
                           + name
                           + " style. With a selection, only the selected points. Right-click to undo the last "
                             "roll or pick the style.");
}

void DiceControls::showDiceStyleMenu()
{
    juce::PopupMenu menu;
    addDiceStyleItems (menu);
    // The result callback is empty because each item carries its own action.
    PopupMenus::showAsync (std::move (menu),
                           juce::PopupMenu::Options().withTargetComponent (&diceStyleButton).withStandardItemHeight (24),
                           {});
}

void DiceControls::addDiceStyleItems (juce::PopupMenu& menu)
{
    const auto mode = shownMode();
    // The tick compares effective styles, so a stored polygon ticks Line while an LFO engine is
    // shown.
    const auto current = effectiveStyle (services.getViewSettings().diceStyle(), mode);

    for (const auto style : menuStyles (mode))
    {
        juce::PopupMenu::Item item (shownName (style, mode));
        item.itemID = styleItemBase + (int) style;
        item.isTicked = style == current;
        item.image = std::make_unique<MenuGlyph> (
            [style, lfo = mode == TovrelMode::lfo] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
            { CardGlyphs::drawDiceStyle (g, area, colour, style, lfo); });
        // The menu can outlive this component, hence the weak pointer. The choice replaces the one
        // stored style that both modes read, then refreshes the button.
        item.setAction ([safe = SafeDice (this), style]
                        {
                            if (safe == nullptr)
                                return;

                            safe->services.getViewSettings().setDiceStyle (style);
                            safe->updateDiceStyleButtonText();
                        });
        menu.addItem (std::move (item));
    }
}

//==============================================================================
int DiceControls::stepCount() const { return waveEditor.stepColumnCount; }

// Takes the seed by reference so that dice and morph each keep their own. It is drawn once per
// press, so the steps of one drag vary the strength of one result and not the result itself.
void DiceControls::press (std::int64_t& seed)
{
    seed = SeededRandom::drawSeed (random);
    rollSelection = shownMode() == TovrelMode::lfo ? waveEditor.selectTool.selected : gesturePad.selectTool.selected;
    // The two start equal. A dice step may replace pressSelection, while rollSelection stays as
    // the input of every step until the release.
    pressSelection = rollSelection;
    services.getController().beginLiveEdit();
}

// The waveform editor is handed the indices to show, as a roll can change them; the pad keeps its
// own selection.
void DiceControls::reselect()
{
    if (shownMode() == TovrelMode::lfo)
        waveEditor.syncSelecting (pressSelection);
    else
        gesturePad.syncKeepingSelection();

    if (onSelectionChanged)
        onSelectionChanged();
}

void DiceControls::release (const juce::String& label)
{
    // The commit goes first so that the callbacks below see the finished edit. The selections are
    // cleared last, because the branch and reselect still read them.
    services.getController().commitLiveEdit (label);

    if (rollSelection.empty())
        drawingsChanged();
    else
        reselect();

    rollSelection.clear();
    pressSelection.clear();
}

void DiceControls::dicePress() { press (diceSeed); }

void DiceControls::morphPress() { press (morphSeed); }

void DiceControls::diceRelease() { release ("Roll Dice"); }

void DiceControls::morphRelease() { release ("Morph"); }

void DiceControls::undoLast()
{
    // The drawing may change beyond the selection here, so the full resync follows.
    services.getController().swapWithHistory (true);
    drawingsChanged();
}

DiceControls::StepSettings DiceControls::readStepSettings() const
{
    const auto& view = services.getViewSettings();
    return { view.diceStyle(), view.gestureGrid(), view.waveSnap(), view.showAllEngines() };
}

// Rolls at one strength. With a selection the controller does the roll on those points; otherwise
// the drag's engine, or each engine with Show all, gets a new wave or gesture according to its own
// mode.
void DiceControls::diceAmount (float amount)
{
    auto& controller = services.getController();
    const float a = juce::jlimit (0.0f, 1.0f, amount);
    const auto settings = readStepSettings();
    const auto stored = settings.stored;
    const auto grid = settings.grid;
    const bool waveSnap = settings.waveSnap, all = settings.showAll;
    const auto* start = controller.getLiveEdit();

    if (! rollSelection.empty())
    {
        // The controller returns the indices to show as selected after this roll. Without a live
        // edit nothing is rolled and the original selection is shown.
        pressSelection = start != nullptr
                             ? controller.previewDiceRollSelection (
                                   a, diceSeed, rollSelection, stored,
                                   DiceSnap::Settings { grid.snap, grid.xDivisions, grid.yDivisions, waveSnap }, stepCount())
                             : rollSelection;
        reselect();
        return;
    }

    if (start == nullptr)
    {
        drawingsChanged();
        return;
    }

    const auto live = services.readLiveValues();
    // The sample count for rolled gestures depends on the settings and the current tempo, so it is
    // worked out anew at each step.
    const int n = LoopSampleCount::of (services.readSettings(), live.tempoBpm, live.beatsPerBar);
    const int dragEngine = controller.getLiveEditEngine();
    const int steps = stepCount();

    controller.previewDrawings ([&] (TovrelState& state)
                                {
                                    for (int e = 0; e < TovrelState::numEngines; ++e)
                                    {
                                        if (! all && e != dragEngine)
                                            continue;

                                        // Depends on the press's seed alone, not on the amount, so
                                        // the cache is asked for the same target throughout a drag
                                        // unless the style or step count changes.
                                        const auto seed = engineSeed (diceSeed, e, dragEngine);
                                        auto& drawing = state.drawings[(size_t) e];
                                        auto& cache = controller.getMorphCache (e);

                                        if (controller.getTovrelMode (e) == TovrelMode::lfo)
                                        {
                                            // The step tool's count comes first, then the
                                            // drawing's grid, then 16. With no step count and
                                            // gridX 8 this gives 8.
                                            const int s = steps != 0 ? steps : (drawing.gridX > 0 ? drawing.gridX : defaultSteps);
                                            const auto& target = cache.waveformFor (seed, effectiveStyle (stored, TovrelMode::lfo), s);
                                            // A stepped target is also given the wave from the
                                            // press; the other styles are computed from the target
                                            // and the amount alone.
                                            auto wave = target.stepped
                                                            ? DiceGenerator::steppedWaveformAt (target, start->drawings[(size_t) e].wave, a)
                                                            : DiceGenerator::waveformAt (target, a);

                                            if (waveSnap)
                                            {
                                                // Stepped waves pass 0 for the horizontal grid, so
                                                // gridX plays no part in their snapping.
                                                const int gx = target.stepped ? 0 : drawing.gridX;
                                                wave = target.smooth ? DiceSnap::snapMorphedWaveform (wave, gx, drawing.gridY)
                                                                     : DiceSnap::snapWaveform (wave, gx, drawing.gridY);
                                            }

                                            drawing.wave = std::move (wave);
                                        }
                                        else
                                        {
                                            auto gesture = DiceGenerator::gestureAt (
                                                cache.gestureFor (seed, effectiveStyle (stored, TovrelMode::tovrel)), a, n);
                                            snapGesture (gesture, grid);
                                            drawing.gesture = std::move (gesture);
                                        }
                                    }
                                });
    drawingsChanged();
}

// Morphs at one strength, starting from the drawings at the press and not from the last preview,
// so dragging back down weakens the morph. Raw and effective style agree on stepped in both modes,
// so the stored value is enough for keepSteps.
void DiceControls::morphAmount (float amount)
{
    auto& controller = services.getController();
    const float a = juce::jlimit (0.0f, 1.0f, amount);
    const auto settings = readStepSettings();
    const auto grid = settings.grid;
    const bool keepSteps = settings.stored == DiceStyle::stepped, waveSnap = settings.waveSnap, all = settings.showAll;
    const auto* start = controller.getLiveEdit();
    const int dragEngine = controller.getLiveEditEngine();

    if (! rollSelection.empty())
    {
        if (start != nullptr)
        {
            const auto& from = start->drawings[(size_t) dragEngine];

            // The selection belongs to one canvas, so Show all has no effect here and just the
            // drag's engine changes. An empty gesture gets no preview.
            if (controller.getTovrelMode (dragEngine) == TovrelMode::lfo)
            {
                auto wave = morphWaveSelection (from, rollSelection, a, morphSeed, keepSteps, waveSnap);
                controller.previewDrawings ([&] (TovrelState& s) { s.drawings[(size_t) dragEngine].wave = std::move (wave); });
            }
            else if (from.gesture.size() > 0)
            {
                auto gesture = morphGestureSelection (from.gesture, rollSelection, a, morphSeed, grid);
                controller.previewDrawings ([&] (TovrelState& s)
                                            { s.drawings[(size_t) dragEngine].gesture = std::move (gesture); });
            }
        }

        reselect();
        return;
    }

    if (start == nullptr)
    {
        drawingsChanged();
        return;
    }

    // Results are gathered first and previewed together in one call. An empty entry means that
    // engine keeps its drawing.
    std::array<std::optional<TovrelDrawing>, TovrelState::numEngines> morphed;
    bool any = false;

    for (int e = 0; e < TovrelState::numEngines; ++e)
    {
        if (! all && e != dragEngine)
            continue;

        const auto seed = engineSeed (morphSeed, e, dragEngine);
        // The copy carries over the fields a morph doesn't touch, such as the grid and the other
        // mode's drawing; the shape to morph comes from the press.
        auto drawing = controller.getDrawingState().drawings[(size_t) e];
        const auto& from = start->drawings[(size_t) e];

        if (controller.getTovrelMode (e) == TovrelMode::lfo)
        {
            auto wave = Morpher::morphWaveform (from.wave, a, seed, keepSteps);
            if (waveSnap)
                wave = DiceSnap::snapMorphedWaveform (wave, keepSteps ? 0 : drawing.gridX, drawing.gridY);
            drawing.wave = std::move (wave);
        }
        else
        {
            // An engine without a gesture is passed over, leaving its entry empty.
            if (from.gesture.size() == 0)
                continue;

            auto gesture = Morpher::morphGesture (from.gesture, a, seed);
            snapGesture (gesture, grid);
            drawing.gesture = std::move (gesture);
        }

        morphed[(size_t) e] = std::move (drawing);
        any = true;
    }

    // No preview is made when no engine produced a result, for example when the drag's engine
    // alone is considered and its gesture is empty.
    if (any)
        controller.previewDrawings ([&] (TovrelState& state)
                                    {
                                        for (size_t e = 0; e < morphed.size(); ++e)
                                            if (morphed[e])
                                                state.drawings[e] = std::move (*morphed[e]);
                                    });

    drawingsChanged();
}
