/*
 * Shows and edits the slots of one lane as rows of widgets that the constructor builds once. User
 * actions go out through send; what the device reports comes in through refreshRow, on each timer
 * tick and after each layout. Between the two, the hold times, drag flags and pendingArm in each
 * Row decide whether the report or the user's value is shown. columnsFor gives resized and paint
 * the same columns, so the headings sit over their boxes.
 */
#include "MultimapPanel.h"

#include "MapButtonLook.h"
#include "platform/LiveKeyWindow.h"
#include "ui/style/Motion.h"
#include "ui/style/Theme.h"

namespace
{
constexpr int numSlots = 8;
constexpr int contentLeft = 10, headerTop = 4, rowTop = 24, rowPitch = 20, controlHeight = 18;
constexpr int numberWidth = 14, gapWidth = 4, unmapWidth = 18, reachWidth = 44;

const juce::String minTooltip =
    "Min (0-100 %): a Bi lane swings this slot's parameter both ways around its knob by Max - Min; above Max, the "
    "slot runs inverted. Drag, scroll or double-click to type; Alt- or Cmd-click for 0 %.";
const juce::String maxTooltip =
    "Max (0-100 %): how far a Uni lane pushes this slot's parameter up; a Bi lane swings it both ways by Max - Min. "
    "Below Min, the slot runs inverted. Drag, scroll or double-click to type; Alt- or Cmd-click for 100 %.";

// Takes what is left up to `want`, and uses it up.
int take (int& left, int want)
{
    // Once `left` is used up this yields 0, so a column can shrink to nothing but not go negative.
    const int w = juce::jlimit (0, std::max (left, 0), want);
    left -= w;
    return w;
}

struct ColumnsAt
{
    juce::Rectangle<int> number, map, min, max, unmap;
};

// The number, the unmap button and the two reach boxes take their widths first and the map button
// gets the rest, so it is the first to shrink. At 300 px, 282 are shared out: map is 146 wide at x
// 28, Min starts at 178, Max at 226 and unmap at 274. The rectangles carry only x and width; the
// callers set y and height.
ColumnsAt columnsFor (int width)
{
    int left = std::max (width - 18, 0);
    const int number = take (left, numberWidth);
    take (left, gapWidth);
    const int unmap = take (left, unmapWidth);
    take (left, gapWidth);
    const int max = take (left, reachWidth);
    take (left, gapWidth);
    const int min = take (left, reachWidth);
    take (left, gapWidth);
    const int map = std::max (left, 0);

    ColumnsAt c;
    int x = contentLeft;
    c.number = { x, 0, number, 0 };
    x += number + gapWidth;
    c.map = { x, 0, map, 0 };
    x += map + gapWidth;
    c.min = { x, 0, min, 0 };
    x += min + gapWidth;
    c.max = { x, 0, max, 0 };
    x += max + gapWidth;
    c.unmap = { x, 0, unmap, 0 };
    return c;
}
} // namespace

const juce::String MultimapPanel::slotMapTooltip =
    "Map: click, then click any parameter in Live to map it into this slot. Click again to cancel.";

// `lane` is declared before laneColour, so the colour is looked up with the clamped number: a
// laneToShow of 7 gives lane 3 and its colour.
MultimapPanel::MultimapPanel (EditorServices& servicesToUse, int laneToShow)
    : lane (juce::jlimit (0, 3, laneToShow)), laneColour (Theme::engineColour (lane)), services (servicesToUse)
{
    title.setText ("Lane " + juce::String (lane + 1) + " slots", juce::dontSendNotification);
    title.setFont (Theme::sansAtPoint (11.0f, true));
    title.setColour (juce::Label::textColourId, laneColour);
    title.setBorderSize ({});
    title.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (title);

    closeButton.setTooltip ("Close the slot panel.");
    closeButton.setWantsKeyboardFocus (false);
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeButton);

    // The rows must exist before setSize, which calls resized at once, and resized dereferences
    // each of them.
    for (int slot = 0; slot < numSlots; ++slot)
        setUpRow (slot);

    setSize (panelWidth, panelHeight);

    for (int slot = 0; slot < numSlots; ++slot)
        refreshRow (slot);

    startTimer (pollMs);
}

MultimapPanel::~MultimapPanel() { stopTimer(); }

void MultimapPanel::send (int slot, SlotEditField field, int value) { services.requestSlotEdit ({ lane, slot, field, value }); }

void MultimapPanel::setUpRow (int slot)
{
    // Held by pointer so that a Row keeps its address; the callbacks set up below capture
    // references into it.
    rows[(size_t) slot] = std::make_unique<Row>();
    auto& row = *rows[(size_t) slot];

    row.numberLabel.setText (juce::String (slot + 1), juce::dontSendNotification);
    row.numberLabel.setFont (Theme::sansAtPoint (10.0f, false));
    row.numberLabel.setColour (juce::Label::textColourId, Theme::skinPalette.textDim);
    row.numberLabel.setJustificationType (juce::Justification::centred);
    row.numberLabel.setBorderSize ({});
    row.numberLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (row.numberLabel);

    row.slotUnmapButton.setTooltip ("Unmap this slot.");
    row.slotUnmapButton.setWantsKeyboardFocus (false);
    row.slotUnmapButton.onClick = [this, slot] { send (slot, SlotEditField::unmap, 0); };
    addAndMakeVisible (row.slotUnmapButton);

    row.slotMapButton.setWantsKeyboardFocus (false);
    // The toggle state stands for "armed" and is written by refreshRow. If a click flipped it
    // first, the click handler would read it reversed.
    row.slotMapButton.setClickingTogglesState (false);
    setUpMapButton (slot);
    addAndMakeVisible (row.slotMapButton);

    setUpReachBox (slot, SlotEditField::minReach);
    setUpReachBox (slot, SlotEditField::maxReach);
}

void MultimapPanel::setUpReachBox (int slot, SlotEditField field)
{
    auto& row = *rows[(size_t) slot];
    const bool isMin = field == SlotEditField::minReach;
    auto& box = isMin ? row.minReachBox : row.maxReachBox;
    auto& dragging = isMin ? row.minDragging : row.maxDragging;
    auto& holdUntil = isMin ? row.minHoldUntilMs : row.maxHoldUntilMs;

    box.minimum = 0.0;
    box.maximum = 100.0;
    box.interval = 1.0;
    box.dragStep = 1.0;
    box.defaultValue = isMin ? 0.0 : 100.0;
    box.value = *box.defaultValue;
    box.textFromValue = [] (double v) { return juce::String (juce::roundToInt (v)) + "%"; };
    box.setTooltip (isMin ? minTooltip : maxTooltip);
    box.onDragStart = [&dragging] { dragging = true; };
    box.onDragEnd = [&dragging] { dragging = false; };
    box.onValueChange = [this, slot, field, &box, &holdUntil]
    {
        // The hold starts before the edit is sent, so a poll that still gets the old report leaves
        // the box alone.
        holdUntil = Motion::nowMs() + holdMs;
        send (slot, field, juce::jlimit (0, 100, juce::roundToInt (box.value)));
    };
    box.updateDisplay();
    addAndMakeVisible (box);
}

void MultimapPanel::setUpMapButton (int slot)
{
    auto& row = *rows[(size_t) slot];

    row.slotMapButton.onClick = [this, slot, &row]
    {
        // Asks for the opposite of what the button shows, not of the last report, so a second
        // click within the hold cancels the first.
        row.pendingArm = ! row.slotMapButton.getToggleState();
        row.armHoldUntilMs = Motion::nowMs() + holdMs;
        send (slot, SlotEditField::arm, row.pendingArm ? 1 : 0);

        if (row.pendingArm)
            LiveKeyWindow::handBack (row.slotMapButton);

        // Shows the new state without waiting for the next poll; the hold set above makes
        // refreshRow use pendingArm.
        refreshRow (slot);
    };
}

void MultimapPanel::refreshRow (int slot)
{
    // This method is public, so a slot outside 0 to 7 or a row not yet built is ignored.
    if (slot < 0 || slot >= numSlots || rows[(size_t) slot] == nullptr)
        return;

    auto& row = *rows[(size_t) slot];
    const auto report = services.getMapSlot (lane, slot);
    const auto now = Motion::nowMs();
    // Either condition keeps the user's value. A click at 1000 ms holds until 1600 ms, and longer
    // if its edit is still pending then.
    const auto held = [&] (SlotEditField field, double until) { return services.isSlotEditPending (lane, slot, field) || now < until; };

    const bool shownArmed = held (SlotEditField::arm, row.armHoldUntilMs) ? row.pendingArm : report.armed;
    const auto name = report.name.trim();
    // A mapped slot whose name is blank still needs a text, hence the fixed word. The label shows
    // only when the slot is mapped and not armed.
    const auto label = name.isNotEmpty() ? MapButtonLook::fitLabel (row.slotMapButton, name, {}) : juce::String ("Mapped");

    row.slotMapButton.setToggleState (shownArmed, juce::dontSendNotification);
    MapButtonLook::apply (row.slotMapButton, laneColour, shownArmed, report.mapped, label);
    const auto tip = report.mapped && name.isNotEmpty() && ! shownArmed ? name + ". Click to map another parameter here instead."
                                                                       : slotMapTooltip;

    if (row.slotMapButton.getTooltip() != tip)
        row.slotMapButton.setTooltip (tip);

    const auto takeReport = [&] (ValueDragBox& box, bool dragging, SlotEditField field, double until, int reported)
    {
        // Tested before anything is written, so a poll neither moves the value during a drag nor
        // replaces text being typed.
        if (dragging || box.label.isBeingEdited() || held (field, until))
            return;

        const auto v = (double) juce::jlimit (0, 100, reported);

        if (! juce::exactlyEqual (v, box.value))
        {
            box.value = v;
            box.updateDisplay();
        }
    };

    takeReport (row.minReachBox, row.minDragging, SlotEditField::minReach, row.minHoldUntilMs, report.minReach);
    takeReport (row.maxReachBox, row.maxDragging, SlotEditField::maxReach, row.maxHoldUntilMs, report.maxReach);

    row.slotUnmapButton.setEnabled (report.mapped);
    row.slotUnmapButton.setAlpha (report.mapped ? 1.0f : 0.4f);
}

void MultimapPanel::timerCallback()
{
    for (int slot = 0; slot < numSlots; ++slot)
        refreshRow (slot);
}

void MultimapPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const auto c = columnsFor (w);

    title.setBounds (contentLeft, headerTop, c.number.getWidth() + gapWidth + c.map.getWidth(), h < 8 ? 0 : std::min (h - 8, 20));
    closeButton.setBounds (w - 26, 5, 18, 18);

    for (int slot = 0; slot < numSlots; ++slot)
    {
        auto& row = *rows[(size_t) slot];
        // The last row starts at 165 and ends at 183, inside the panel's 188 px.
        const int y = rowTop + rowPitch * slot + 1;
        row.numberLabel.setBounds (c.number.withY (y).withHeight (controlHeight));
        row.slotMapButton.setBounds (c.map.withY (y).withHeight (controlHeight));
        row.minReachBox.setBounds (c.min.withY (y).withHeight (controlHeight));
        row.maxReachBox.setBounds (c.max.withY (y).withHeight (controlHeight));
        row.slotUnmapButton.setBounds (c.unmap.withY (y).withHeight (controlHeight));
    }

    // The names are fitted to the map button's width, so they must be fitted again once the bounds
    // have changed.
    for (int slot = 0; slot < numSlots; ++slot)
        refreshRow (slot);
}

void MultimapPanel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    Theme::drawPanelFrame (g, bounds, 6.0f, true, laneColour);

    // The half-pixel inset puts the 1 px line on whole pixels, and the max calls keep a tiny panel
    // from giving a negative size.
    g.setColour (laneColour.withAlpha ((juce::uint8) 0x99));
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (bounds.getWidth() - 1.0f, 0.0f), std::max (bounds.getHeight() - 1.0f, 0.0f),
                            6.0f, 1.0f);

    const auto c = columnsFor (getWidth());
    // Follows the title's height rule in resized, so title and headings share one band, 20 px high
    // at full size.
    const int band = getHeight() < 8 ? 0 : std::min (getHeight() - 8, 20);
    g.setFont (Theme::sansAtPoint (11.0f, false));
    g.setColour (Theme::skinPalette.textDim);
    g.drawText ("Min", c.min.withY (headerTop).withHeight (band), juce::Justification::centred, false);
    g.drawText ("Max", c.max.withY (headerTop).withHeight (band), juce::Justification::centred, false);
}
