/*
 * Edits one lane's step sequence, which lives in the controller's state; the window holds only
 * copies for display. A drag runs beginEdit(), then preview() for each change, then commitEdit(),
 * which records it under one label, while menus, presets and Reset go through setSequence() in a
 * single call. In the other direction timerCallback() pulls the state back through
 * syncFromController(), which stands aside while `editing` is set. Choice boxes work in list
 * positions, so order and snap values are translated both ways between list item and stored
 * number.
 */
#include "SequencerWindow.h"

#include "model/SequenceDice.h"
#include "model/SequenceShapes.h"
#include "params/ParamChoices.h"
#include "platform/FloatingWindows.h"
#include "platform/PopupMenus.h"
#include "platform/SeeThroughWindows.h"
#include "ui/canvas/EditorServices.h"
#include "ui/glyphs/DirectionGlyph.h"
#include "ui/glyphs/MenuGlyph.h"
#include "ui/glyphs/ToolGlyphs.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ClickModifiers.h"

#include <cmath>

namespace
{
template <typename Choices>
juce::StringArray namesOf (const Choices& choices)
{
    juce::StringArray names;
    for (const auto& c : choices)
        names.add (c.name);
    return names;
}

const juce::String listSuffix { " Click (or right-click) for the list, or drag." };
} // namespace

// Listed in menu order, which is not the stored numbering: orderItemOf() turns a stored order into
// a position here, and `ordersListed` has to turn it back.
const juce::StringArray SequencerWindow::orderNames { "Fwd", "Rev", "Ping-Pong", "Pong Rpt", "Meander", "Random" };
const juce::StringArray SequencerWindow::clockNames = namesOf (laneClockChoices);
const juce::StringArray SequencerWindow::trigQNames = namesOf (laneQuantiseChoices);
// Must stay in step with `quantiseDivisions`: an item's position here is used as the index there.
const juce::StringArray SequencerWindow::snapNames { "Off", "1/2", "1/3", "1/4", "1/6", "1/8", "1/12", "1/16", "1/32" };
const juce::String SequencerWindow::hint { "Drag steps (Shift: free, Alt: line). Double-click: back in line." };

SequencerWindow::SequencerWindow (EditorServices& s, int laneIndex) : services (s), lane (juce::jlimit (0, 3, laneIndex))
{
    // The rounded panel leaves the corners unpainted, so the component must not claim to fill its
    // bounds.
    setOpaque (false);
}

SequencerWindow::~SequencerWindow()
{
    // Leaves the desktop without calling onClose, unlike close(); after a close() `onDesktop` is
    // already false and nothing is removed twice.
    stopTimer();

    if (onDesktop)
        FloatingWindows::remove (*this);
}

// Stored 4 and 5 change places in the list: 4 shows as item 5, Random, and 5 as item 4, Meander.
// Unknown orders show as Fwd.
int SequencerWindow::orderItemOf (int order) noexcept
{
    switch (order)
    {
        case 1: case 2: case 3: return order;
        case 4: return 5;
        case 5: return 4;
        default: return 0;
    }
}

// Finds the list position of a stored division count; a count that is not in the table shows as
// item 0, Off.
int SequencerWindow::snapItemOf (int quantise) noexcept
{
    for (size_t i = 0; i < quantiseDivisions.size(); ++i)
        if (quantiseDivisions[i] == quantise)
            return (int) i;
    return 0;
}

void SequencerWindow::drawOrderGlyph (juce::Graphics& g, juce::Rectangle<float> area, int item, juce::Colour colour)
{
    using D = DirectionGlyph::PlayDirection;

    // Pong Rpt has no PlayDirection to draw, so it is built here: an upright line at each end and
    // a two-headed arrow between them, in a fixed 12 x 9 box centred in the area whatever its
    // size.
    if (item == 3)
    {
        const auto box = juce::Rectangle<float> (12.0f, 9.0f).withCentre (area.getCentre());
        const float x0 = box.getX(), y0 = box.getY();
        juce::Path p;
        p.startNewSubPath (x0, y0);
        p.lineTo (x0, y0 + 9.0f);
        p.startNewSubPath (x0 + 12.0f, y0);
        p.lineTo (x0 + 12.0f, y0 + 9.0f);
        p.startNewSubPath (x0 + 2.5f, y0 + 4.5f);
        p.lineTo (x0 + 9.5f, y0 + 4.5f);
        p.startNewSubPath (x0 + 5.0f, y0 + 2.0f);
        p.lineTo (x0 + 2.5f, y0 + 4.5f);
        p.lineTo (x0 + 5.0f, y0 + 7.0f);
        p.startNewSubPath (x0 + 7.0f, y0 + 2.0f);
        p.lineTo (x0 + 9.5f, y0 + 4.5f);
        p.lineTo (x0 + 7.0f, y0 + 7.0f);
        g.setColour (colour);
        g.strokePath (p, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        return;
    }

    // Indexed by list item, not by stored order. Slot 3 only keeps the later entries in place, as
    // that item has returned above.
    static constexpr D directions[] = { D::forward, D::back, D::pingPong, D::forward, D::meander, D::random };
    DirectionGlyph::draw (g, area, item >= 0 && item <= 5 ? directions[item] : D::forward, colour);
}

//==============================================================================
LaneSequence SequencerWindow::laneSequence() const
{
    // Returns a copy, so callers can change it freely; nothing reaches the lane until it is passed
    // to preview() or setSequence().
    return services.getController().getState().sequences[(size_t) lane];
}

juce::Colour SequencerWindow::laneColour() const { return Theme::engineColour (lane); }

void SequencerWindow::beginEdit()
{
    // Raised before the controller is told, so a sync during the gesture cannot move the controls
    // under the user's hand.
    editing = true;
    services.getController().beginLiveEdit();
}

void SequencerWindow::preview (const LaneSequence& sequence)
{
    // During a grid edit `sequence` refers to grid.sequence itself, so it has to reach the
    // controller before the assignment below overwrites it.
    services.getController().previewLaneSequence (lane, sequence);
    // Reads the state back rather than trusting the argument, so the grid shows what the
    // controller holds. For an edit from the grid the two normally match and no second repaint is
    // asked for.
    const auto now = laneSequence();

    if (! (now == grid.sequence))
    {
        grid.sequence = now;
        grid.repaint();
    }
}

void SequencerWindow::commitEdit (const juce::String& label)
{
    // The flag drops only after the commit, so a sync set off from within that call is still held
    // back.
    services.getController().commitLiveEdit (label);
    editing = false;
}

void SequencerWindow::setSequence (const LaneSequence& sequence, const juce::String& label)
{
    // For changes that are complete at once. The controls are not touched here; they follow at the
    // next syncFromController().
    services.getController().setLaneSequence (lane, sequence, label);
}

// Sets the box from the state by writing `value` directly and not through onValueChange, which
// would send the value back as a new edit.
void SequencerWindow::showValue (ValueDragBox& box, double v)
{
    v = juce::jlimit (box.minimum, box.maximum, v);

    // Rounds to the box's own steps counted from its minimum: with minimum 1 and interval 1, 8.4
    // becomes 8.
    if (box.interval > 0.0)
        v = box.minimum + std::round ((v - box.minimum) / box.interval) * box.interval;

    if (! juce::exactlyEqual (v, box.value))
    {
        box.value = v;
        box.updateDisplay();
    }
}

//==============================================================================
void SequencerWindow::addLabel (juce::Label& label)
{
    label.setFont (Theme::sansAtPoint (10.0f, false));
    label.setColour (juce::Label::textColourId, Theme::skinPalette.textDim);
    label.setJustificationType (juce::Justification::centredRight);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

void SequencerWindow::setUpControls()
{
    titleLabel.setFont (Theme::sansAtPoint (13.0f, true));
    titleLabel.setColour (juce::Label::textColourId, Theme::skinPalette.text);
    // Lets presses on the title fall through to the window, whose mouseDown() starts a move only
    // for events of its own.
    titleLabel.setInterceptsMouseClicks (false, false);
    titleLabel.setBorderSize ({ 1, 0, 1, 2 });
    addAndMakeVisible (titleLabel);

    setUpOrder();
    setUpSteps();
    setUpTiming();
    setUpGlide();
    setUpShapes();
    setUpDice();
    setUpShuffle();

    resetButton.setTooltip ("Reset: puts every step back on a straight run, which plays like Fwd.");
    resetButton.onClick = [this]
    {
        auto seq = laneSequence();
        const int n = juce::jlimit (1, LaneSequence::maxSteps, seq.steps);

        // All slots are filled, also those beyond the current count, where the run starts over:
        // with n = 8, index 3 gets 0.375 and index 9 gets 0.125.
        for (int i = 0; i < LaneSequence::maxSteps; ++i)
            seq.positions[(size_t) i] = (float) (i % n) / (float) n;

        setSequence (seq, "Reset Sequence");
    };
    addAndMakeVisible (resetButton);

    closeButton.setTooltip ("Close");
    closeButton.setWantsKeyboardFocus (false);
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);

    grid.onEditStart = [this] { beginEdit(); };
    grid.onSequenceChange = [this] (const LaneSequence& seq) { preview (seq); };
    grid.onEditEnd = [this] { commitEdit ("Edit Sequence"); };
    addAndMakeVisible (grid);

    // Has to come last: it syncs the values into the boxes, and showValue() clamps to the limits
    // the set-up calls above have given them.
    showLane (lane);
}

void SequencerWindow::setUpChoice (ValueDragBox& box, juce::Label& label, const juce::StringArray& names,
                                   const juce::String& help, Setter setter, const juce::String& undoLabel,
                                   int defaultIndex, ItemGlyph glyph)
{
    addLabel (label);

    box.minimum = 0.0;
    // An empty list gives the range 0..0 instead of a negative maximum.
    box.maximum = juce::jmax (names.size() - 1, 0);
    box.interval = 1.0;
    box.dragStep = 1.0 / 12.0;
    box.defaultValue = defaultIndex;
    box.clickOpensList = true;
    box.value = juce::jlimit (box.minimum, box.maximum, std::round (box.value));
    // The names are captured by value because this function outlives the call. Positions outside
    // the list read as empty text.
    box.textFromValue = [names] (double v)
    {
        const int i = juce::roundToInt (v);
        return juce::isPositiveAndBelow (i, names.size()) ? names[i] : juce::String();
    };
    box.setTooltip (help + listSuffix);
    // Capturing the box by reference holds because the box itself owns these functions.
    box.onRightClick = [this, &box, names, setter, undoLabel, glyph]
    { showChoiceMenu (box, names, setter, undoLabel, glyph); };

    if (glyph)
    {
        box.chipWidth = 13.0f;
        // Reads the value each time it paints, so the chip follows the current item without being
        // set up again.
        box.chipPainter = [&box, glyph] (juce::Graphics& g, juce::Rectangle<float> area)
        { glyph (g, area, juce::roundToInt (box.value), Theme::skinPalette.textDim); };
    }

    box.onDragStart = [this] { beginEdit(); };
    box.onValueChange = [this, &box, setter]
    {
        // Starts from the lane's current sequence on each change, so the setter alters its own
        // field and the rest is kept.
        auto seq = laneSequence();
        setter (seq, juce::roundToInt (box.value));
        preview (seq);
    };
    box.onDragEnd = [this, undoLabel] { commitEdit (undoLabel); };
    box.updateDisplay();
    addAndMakeVisible (box);
}

void SequencerWindow::showChoiceMenu (ValueDragBox& box, const juce::StringArray& names, Setter setter,
                                      const juce::String& undoLabel, ItemGlyph glyph)
{
    juce::PopupMenu menu;
    const int current = juce::roundToInt (box.value);

    for (int i = 0; i < names.size(); ++i)
    {
        juce::PopupMenu::Item item (names[i]);
        // IDs start at 1 because a JUCE menu reports 0 when it is dismissed; the callback
        // subtracts the 1 again.
        item.itemID = i + 1;
        item.isTicked = i == current;

        if (glyph)
            item.image = std::make_unique<MenuGlyph> ([glyph, i] (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c)
                                                      { glyph (g, r, i, c); });

        menu.addItem (std::move (item));
    }

    // The menu is asynchronous, so the window may be gone by the time an item is picked; the weak
    // reference then reads as null.
    juce::WeakReference<SequencerWindow> safe (this);
    PopupMenus::showAsync (std::move (menu), juce::PopupMenu::Options().withTargetComponent (&box),
                           [safe, setter, undoLabel] (int result)
                           {
                               if (safe == nullptr || result <= 0)
                                   return;

                               // Fetched when the item is picked, not when the menu opened, so
                               // changes made to the lane meanwhile are kept.
                               auto seq = safe->laneSequence();
                               setter (seq, result - 1);
                               safe->setSequence (seq, undoLabel);
                           });
}

void SequencerWindow::setUpOrder()
{
    setUpChoice (orderBox, orderLabel, orderNames,
                 "Order: the order the steps play in. Fwd, Rev, Ping-Pong, Pong Rpt (the end steps twice), Meander (to a "
                 "neighbouring step each time, forward two times in three) or Random.",
                 [] (LaneSequence& s, int i) { s.order = juce::isPositiveAndBelow (i, (int) ordersListed.size()) ? ordersListed[(size_t) i] : 0; },
                 "Sequence Order", 0, drawOrderGlyph);
}

void SequencerWindow::setUpSteps()
{
    addLabel (stepsLabel);
    stepsBox.minimum = 1.0;
    stepsBox.maximum = 16.0;
    stepsBox.interval = 1.0;
    stepsBox.dragStep = 0.125;
    stepsBox.defaultValue = 8.0;
    stepsBox.value = 8.0;
    stepsBox.textFromValue = [] (double v) { return juce::String (juce::roundToInt (v)); };
    stepsBox.setTooltip ("Steps: how many equal steps each pass of the lane is cut into. Drag, scroll or double-click "
                         "to type; Alt- or Cmd-click for 8.");
    stepsBox.onDragStart = [this]
    {
        // The snapshot must exist before the first onValueChange, which builds every result from
        // it.
        stepsAtDragStart = laneSequence();
        beginEdit();
    };
    stepsBox.onValueChange = [this]
    {
        const int n = juce::jlimit (1, LaneSequence::maxSteps, juce::roundToInt (stepsBox.value));
        // Working from the start of the drag keeps steps from piling up in-between values. Going
        // from 8 to 12 adds 8/12, 9/12, 10/12 and 11/12; continuing to 16 computes them afresh as
        // 8/16 and so on, and existing steps keep their positions.
        const int c = stepsAtDragStart.steps;
        auto seq = stepsAtDragStart;
        seq.steps = n;

        for (int i = juce::jmax (c, 0); i < n; ++i)
            seq.positions[(size_t) i] = (float) (i % n) / (float) n;

        preview (seq);
    };
    stepsBox.onDragEnd = [this] { commitEdit ("Sequence Steps"); };
    stepsBox.updateDisplay();
    addAndMakeVisible (stepsBox);
}

void SequencerWindow::setUpTiming()
{
    // Clock and Trig Q store the list position itself, and their fallbacks, 3 and 0, match those
    // in syncFromController(). Snap stores the division count, looked up by position.
    setUpChoice (clockBox, clockLabel, clockNames,
                 "Clock: how fast the steps advance against the lane. x2 plays the pattern twice per pass, /2 once every "
                 "two passes.",
                 [] (LaneSequence& s, int i) { s.clock = i >= 0 && i <= 6 ? i : 3; }, "Sequence Clock", 3);
    setUpChoice (trigQBox, trigQLabel, trigQNames,
                 "Trig Q: each step change waits for the next line of this beat grid (swung in Sync). A step shorter "
                 "than the grid is held until the line, then the step due then plays.",
                 [] (LaneSequence& s, int i) { s.trigQuantise = i >= 0 && i <= 6 ? i : 0; }, "Sequence Trig Q", 0);
    setUpChoice (snapBox, snapLabel, snapNames,
                 "Snap: snaps where each step jumps to in the drawing to a grid of the loop window, and sets the grid "
                 "bars snap to.",
                 [] (LaneSequence& s, int i)
                 { s.quantise = juce::isPositiveAndBelow (i, (int) quantiseDivisions.size()) ? quantiseDivisions[(size_t) i] : 0; },
                 "Sequence Snap", 0);
}

void SequencerWindow::setUpGlide()
{
    addLabel (glideLabel);
    glideBox.minimum = 0.0;
    glideBox.maximum = 100.0;
    glideBox.interval = 1.0;
    glideBox.dragStep = 0.5;
    glideBox.defaultValue = 0.0;
    glideBox.textFromValue = [] (double v) { return juce::String (juce::roundToInt (v)) + "%"; };
    // Accepts a number with or without the percent sign: "35 %" is trimmed to "35" and gives 35.
    // Text without a digit is refused, as getDoubleValue() would turn it into 0.
    glideBox.valueFromText = [] (const juce::String& text) -> std::optional<double>
    {
        const auto t = text.trim().trimCharactersAtEnd ("%").trim();
        if (! t.containsAnyOf ("0123456789"))
            return std::nullopt;
        return t.getDoubleValue();
    };
    glideBox.setTooltip ("Glide: the playhead slides into each new step's position over this much of a step instead of "
                         "leaping. Drag, scroll or double-click to type; Alt- or Cmd-click for none.");
    glideBox.onDragStart = [this] { beginEdit(); };
    glideBox.onValueChange = [this]
    {
        auto seq = laneSequence();
        const auto g = (float) (glideBox.value / 100.0);
        // The box counts in percent, the sequence in 0..1. NaN is caught first because it fails
        // both comparisons in jlimit() and would pass through.
        seq.glide = std::isnan (g) ? 0.0f : juce::jlimit (0.0f, 1.0f, g);
        preview (seq);
    };
    glideBox.onDragEnd = [this] { commitEdit ("Sequence Glide"); };
    glideBox.updateDisplay();
    addAndMakeVisible (glideBox);
}

void SequencerWindow::setUpShapes()
{
    presetsButton.setGlyph (ToolGlyphs::drawWaveStep);
    presetsButton.glyphSize = 14.0f;
    presetsButton.setTooltip ("Presets: step patterns to start from (Pairs, Half Time, Pedal, Leaps...). Each rewrites "
                              "where the steps jump to and keeps their count and timing; one undo step.");
    // Left and right click open the same menu.
    presetsButton.onClick = [this] { showShapesMenu(); };
    presetsButton.onRightClick = [this] { showShapesMenu(); };
    addAndMakeVisible (presetsButton);
}

// Shared wiring of the dice and shuffle buttons. `seed` and `base` are captured by reference and
// used long after this call, so they must live at least as long as the button.
void SequencerWindow::setUpRoller (DiceDragButton& button, std::int64_t& seed, LaneSequence& base, Roll roll,
                                   const juce::String& undoLabel)
{
    button.clickAmount = 1.0f;
    button.onPress = [this, &seed, &base]
    {
        // One seed and one starting sequence serve the whole gesture. Each amount is applied to
        // that same base, so moving back and forth does not stack one roll on another.
        seed = juce::Random::getSystemRandom().nextInt64();
        base = laneSequence();
        beginEdit();
    };
    button.onAmount = [this, &seed, &base, roll] (float a) { preview (roll (base, seed, a)); };
    button.onRelease = [this, undoLabel] { commitEdit (undoLabel); };
    // Undoes the newest step: the roll itself unless another edit came after it.
    button.onMenuItem = [this] { services.getController().swapWithHistory (true); };
    addAndMakeVisible (button);
}

void SequencerWindow::setUpDice()
{
    diceButton.menuItemText = "Undo last roll";
    diceButton.setTooltip ("Drag up to roll random steps (further = more random, on the Snap grid). Click for a full roll.");
    setUpRoller (diceButton, diceSeed, diceBase, SequenceDice::roll, "Roll Sequence");
}

void SequencerWindow::setUpShuffle()
{
    shuffleButton.facePainter = ToolGlyphs::drawShuffle;
    shuffleButton.menuItemText = "Undo last shuffle";
    shuffleButton.setTooltip ("Drag up to shuffle the steps' order (further = more steps change places). Click for a "
                              "full shuffle; right-click to undo it.");
    setUpRoller (shuffleButton, shuffleSeed, shuffleBase, SequenceDice::shuffle, "Shuffle Sequence");
}

void SequencerWindow::showShapesMenu()
{
    // The count and steps are taken once for drawing the icons, while the action below applies the
    // shape to the sequence as it is when picked.
    const int k = SequenceShapes::activeCount (laneSequence().steps);
    const int steps = laneSequence().steps;
    juce::PopupMenu menu;
    juce::WeakReference<SequencerWindow> safe (this);

    for (int shape : SequenceShapes::all)
    {
        juce::PopupMenu::Item item (SequenceShapes::nameOf (shape));
        // Each item acts through its `action`, so the ID is never read, but it may not be 0, which
        // JUCE reserves for a dismissed menu.
        item.itemID = -1;
        item.isEnabled = true;
        item.image = std::make_unique<MenuGlyph> (
            [shape, k, steps] (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
            {
                const float w = juce::jmax (r.getWidth() - 2.0f, 0.0f), h = juce::jmax (r.getHeight() - 2.0f, 0.0f);
                const float sw = w / (float) k, bar = juce::jmax (sw - 1.0f, 1.0f);
                g.setColour (colour);

                for (int i = 0; i < k; ++i)
                {
                    const int t = SequenceShapes::targetOf (shape, i, k, steps);
                    // Target 0 still shows as 15 % of the height and target k - 1 fills it: with k
                    // = 8, target 3 gives about 0.51. The inner jmax() avoids dividing by zero
                    // when k is 1.
                    const float bh = (0.15f + 0.85f * (float) t / (float) juce::jmax (k - 1, 1)) * h;
                    g.fillRect (r.getX() + 1.0f + (float) i * sw, r.getY() + 1.0f + h - bh, bar, bh);
                }
            });
        item.action = [safe, shape]
        {
            if (safe == nullptr)
                return;

            safe->setSequence (SequenceShapes::apply (safe->laneSequence(), shape),
                               "Sequence Preset: " + SequenceShapes::nameOf (shape));
        };
        menu.addItem (std::move (item));
    }

    PopupMenus::showAsync (std::move (menu), juce::PopupMenu::Options().withTargetComponent (&presetsButton), {});
}

//==============================================================================
void SequencerWindow::showLane (int laneIndex)
{
    // Set first, since the colour and the sync below both look up this lane; the clamp keeps it a
    // valid index into the four lanes.
    lane = juce::jlimit (0, 3, laneIndex);
    titleLabel.setText ("Lane " + juce::String (lane + 1) + " Seq", juce::dontSendNotification);
    grid.laneColour = laneColour();
    grid.repaint();
    repaint();
    syncFromController();
}

void SequencerWindow::syncFromController()
{
    const auto seq = laneSequence();

    // While a gesture runs, the controls lead and the state follows.
    if (editing)
        return;

    // The timer comes through here on every tick, so the grid is repainted only when something
    // differs.
    if (! (seq == grid.sequence))
    {
        grid.sequence = seq;
        grid.repaint();
    }

    showValue (stepsBox, seq.steps);
    showValue (orderBox, orderItemOf (seq.order));
    // A stored value outside the list shows as the same default that the setter falls back to.
    showValue (clockBox, seq.clock >= 0 && seq.clock <= 6 ? seq.clock : 3);
    showValue (trigQBox, seq.trigQuantise >= 0 && seq.trigQuantise <= 6 ? seq.trigQuantise : 0);
    showValue (snapBox, snapItemOf (seq.quantise));
    // Rounds to whole percent, so 0.354 shows as 35, and a non-finite glide shows as 0.
    showValue (glideBox, std::isfinite (seq.glide) ? std::round (seq.glide * 100.0f) : 0.0);
}

void SequencerWindow::close()
{
    stopTimer();
    setVisible (false);

    if (onDesktop)
    {
        FloatingWindows::remove (*this);
        // Cleared before onClose runs, so a close() from inside that callback neither removes the
        // window nor reports a second time. A window that was not on the desktop is hidden without
        // a report.
        onDesktop = false;

        if (onClose)
            onClose();
    }
}

void SequencerWindow::timerCallback()
{
    syncFromController();

    // Read even during an edit, when the sync above returns early, so the playing step keeps
    // moving while bars are dragged.
    const auto live = services.readLiveValues();
    const int step = live.laneSteps[(size_t) lane];

    if (step != grid.playStep)
    {
        grid.playStep = step;
        grid.repaint();
    }
}

//==============================================================================
void SequencerWindow::mouseDown (const juce::MouseEvent& e)
{
    // Only a press on the window's own surface moves it, not an event that belongs to a child.
    // mouseDrag() makes the same test, so no drag goes on without its start.
    if (e.eventComponent == this)
        dragger.startDraggingComponent (this, e);
}

void SequencerWindow::mouseDrag (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
        dragger.dragComponent (this, e, nullptr);
}

bool SequencerWindow::keyPressed (const juce::KeyPress& key)
{
    const auto m = key.getModifiers();

    // Escape closes only when pressed alone; with a modifier it goes to onKey like other keys.
    // Returning false leaves the key unhandled for JUCE to pass on.
    const bool anyModifier = m.isShiftDown() || m.isCtrlDown() || m.isAltDown() || m.isCommandDown() || ClickModifiers::cmd (m);

    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! anyModifier)
    {
        close();
        return true;
    }

    return onKey ? onKey (key) : false;
}

void SequencerWindow::lookAndFeelChanged()
{
    // After a skin switch the texts take the new palette's colours too.
    titleLabel.setColour (juce::Label::textColourId, Theme::skinPalette.text);

    // Labels keep the colours they were given at set-up, so a new palette reaches them only by
    // setting them again.
    for (auto* label : { &orderLabel, &stepsLabel, &clockLabel, &trigQLabel, &snapLabel, &glideLabel })
        label->setColour (juce::Label::textColourId, Theme::skinPalette.textDim);

    for (auto* box : { &orderBox, &stepsBox, &clockBox, &trigQBox, &snapBox, &glideBox })
        box->updateDisplay();

    // The grid holds its own copy of the colour and must be handed the new one before it repaints.
    grid.laneColour = laneColour();
    grid.repaint();
    repaint();
}

void SequencerWindow::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    const int w = getWidth(), h = getHeight();

    // On the desktop without see-through windows the corners outside a rounded panel would show
    // the window's unpainted pixels: the panel fills the whole window there.
    const bool square = isOnDesktop() && ! SeeThroughWindows::available();
    const auto edge = laneColour().withAlpha ((juce::uint8) 0xCC);
    g.setColour (palette.panel);

    if (square)
    {
        g.fillAll();
        g.setColour (edge);
        g.drawRect (getLocalBounds(), 1);
    }
    else
    {
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
        g.setColour (edge);
        // Inset by half a pixel so that the 1 px stroke, centred on its path, stays inside the
        // bounds and covers whole pixels.
        g.drawRoundedRectangle (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f, 4.0f, 1.0f);
    }

    // The hint takes the lowest 14 px inside the 8 px margin: at height 200 it runs from y = 178
    // to 192. resized() ends the grid 18 px above that margin, leaving a gap of 4.
    const int ih = juce::jmax (h - 16, 0), hh = juce::jmin (ih, 14);
    g.setFont (Theme::sansAtPoint (10.0f, false));
    g.setColour (palette.textDim);
    g.drawText (hint, juce::Rectangle<int> (8, 8 + ih - hh, w - 16, hh), juce::Justification::centredLeft, true);
}

void SequencerWindow::resized()
{
    auto inner = getLocalBounds().reduced (8);
    auto row = inner.removeFromTop (24);
    // The row is filled from the right, and each piece gets at most the width still left. In a
    // narrow window the controls placed last therefore shrink to nothing instead of overlapping.
    const auto take = [&row] (int width) { return row.removeFromRight (juce::jmin (width, row.getWidth())); };
    const auto gap = [&take] (int width) { take (width); };
    const auto trimmed = [] (juce::Rectangle<int> r) { return r.reduced (0, 2); };

    closeButton.setBounds (take (24).reduced (2));
    gap (4);
    resetButton.setBounds (trimmed (take (52)));
    gap (4);
    shuffleButton.setBounds (take (32));
    gap (4);
    diceButton.setBounds (take (32));
    gap (4);
    presetsButton.setBounds (take (presetsButton.getIdealWidthFor (presetsButton.getButtonText(), 24) + 4));
    gap (8);

    const std::pair<ValueDragBox*, juce::Label*> fields[] = { { &glideBox, &glideLabel }, { &snapBox, &snapLabel },
                                                               { &trigQBox, &trigQLabel }, { &clockBox, &clockLabel },
                                                               { &stepsBox, &stepsLabel }, { &orderBox, &orderLabel } };
    // Box width, then label width, in the same right-to-left order as `fields`. Together they need
    // 558 px, plus 20 px for the five gaps.
    const std::pair<int, int> widths[] = { { 48, 38 }, { 52, 38 }, { 52, 42 }, { 46, 36 }, { 36, 38 }, { 94, 38 } };

    for (size_t i = 0; i < std::size (fields); ++i)
    {
        if (i > 0)
            gap (4);

        // The box is cut off before its label, which puts the label on the box's left.
        fields[i].first->setBounds (trimmed (take (widths[i].first)));
        fields[i].second->setBounds (take (widths[i].second));
    }

    // Last, because the title takes whatever the controls have left of the row.
    titleLabel.setBounds (row);

    inner.removeFromTop (4);
    grid.setBounds (inner.withTrimmedBottom (18));
}
