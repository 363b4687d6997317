/*
 * Lays out, paints and refreshes the four lane rows, and opens the two helpers they share: the
 * multimap panel and the sequencer window. Clicks act at once through callbacks on the rows, while
 * a timer runs poll, which compares the engine's state with what was last shown and repaints just
 * the strips that differ. Painting is split between a cached surface (frame, caption, headings)
 * and a live layer for row tints and meters. The host found at construction decides whether rows
 * carry CC routing with clash warnings or Live's map buttons. Both helpers hang mouse listeners on
 * components outside the card, which have to come off before the card goes.
 */
#include "LanesCard.h"

#include "LaneColumns.h"
#include "LaneRouting.h"
#include "MapButtonLook.h"
#include "SequencerPlacement.h"
#include "params/ParamIDs.h"
#include "platform/FloatingWindows.h"
#include "platform/HostDetect.h"
#include "platform/LiveKeyWindow.h"
#include "platform/PopupMenus.h"
#include "ui/canvas/EditorServices.h"
#include "ui/style/KeptText.h"
#include "ui/style/Motion.h"
#include "ui/style/SkinSwitch.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"
#include "ui/widgets/CardFold.h"

#include <cmath>
#include <initializer_list>
#include <optional>

namespace
{
// The interval, in milliseconds, of the card's own poll and of the sequencer window's timer.
constexpr int pollMs = 33;
// The strength of everything that belongs to a switched-off lane: its controls' alpha, its row
// tint and its meter.
constexpr float offStrength = 0.38f;
constexpr float cornerRadius = 10.0f;
// The strip right of the rows that holds the meters.
constexpr int meterStripWidth = 37;
// Takes a strength already scaled to 0..255, not 0..1, and clamps it. The active row's tint of 255
// * 0.09 gives 23, and 9 once multiplied by offStrength.
juce::uint8 alphaByte (float alpha) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (alpha)); }

// Every value box but the Direction box is the same height in its row.
constexpr int selectorHeight = 24, boxHeight = 22, pillHeight = 20, mapButtonHeight = 24;

// Keeps the column's full width and centres only the height: a 22 px box in a 30 px column starts
// 4 px down. The height is not cut to the column, so in a lower column the control sticks out
// above and below.
void placeCentred (juce::Component& c, juce::Rectangle<int> column, int height)
{
    c.setBounds (column.getX(), column.getY() + (column.getHeight() - height) / 2, column.getWidth(), height);
}
} // namespace

// A layer of the card's painting under its controls; clicks go through it to the card.
class LanesCard::Layer final : public juce::Component
{
public:
    explicit Layer (std::function<void (juce::Graphics&)> painterToUse) : painter (std::move (painterToUse))
    {
        setInterceptsMouseClicks (false, false);
    }

    void paint (juce::Graphics& g) override { painter (g); }

private:
    std::function<void (juce::Graphics&)> painter;
};

const juce::String LanesCard::mapTooltip =
    "Map: click any parameter in Live to modulate it with this lane (needs the tovreLFO Max for Live device). The "
    "device's own Map button flashes until then; click it to cancel.";

// The host is asked once, here, and the answer holds for the card's life: the rows are built with
// the controls of one mode and never change over.
LanesCard::LanesCard (EditorServices& servicesToUse)
    : liveMapping (HostDetect::isLiveOrMax()),
      midiCcMode (! liveMapping),
      pillWidth (LaneColumns::pillWidth (liveMapping)),
      services (servicesToUse),
      fold (*this, "Lanes", false)
{
    // Repainting the grained frame and the shaped labels for every meter tick would cost more
    // than the rest of the card together.
    surface = std::make_unique<Layer> ([this] (juce::Graphics& g) { paintSurface (g); });
    // The cached image is drawn again only when the surface itself is repainted; a repaint of the
    // card does not renew it. Whatever changes the frame, caption or labels therefore has to call
    // surface->repaint().
    surface->setBufferedToImage (true);
    rowLayer = std::make_unique<Layer> ([this] (juce::Graphics& g) { paintRows (g); });
    // The layers take the two lowest places among the children, so the row controls added below
    // lie over the painting.
    addAndMakeVisible (*surface, 0);
    addAndMakeVisible (*rowLayer, 1);

    auto& tree = services.getParameterTree();

    for (int k = 0; k < (int) rows.size(); ++k)
    {
        // Each row lives on the heap behind its pointer, so the references to it that the
        // callbacks below capture stay valid for as long as the card keeps its rows.
        rows[(size_t) k] = std::make_unique<LaneRow> (*this, tree, k, midiCcMode);
        auto& row = *rows[(size_t) k];

        if (liveMapping)
        {
            setUpMapButtons (row, tree);
            setUpMultimapButton (row);
            updateMapButtons (row);
        }
    }

    fold.onToggle = [this] { foldToggled(); };

    for (int k = 0; k < (int) rows.size(); ++k)
    {
        auto& row = *rows[(size_t) k];
        // Runs after the toggle, so the new state is shown at once rather than at the next poll.
        // The repaint is needed because the row tint and the meter also depend on the on state.
        row.onPowerClicked = [this]
        {
            updateTovrelChips();
            repaint();
        };
        row.onLaneMenu = [this, k] { showLaneMenu (k); };
        row.onShowSequencer = [this, &row] { showSequencer (row); };
    }

    updateTovrelChips();
    updateRoutingWarnings();
    // Listens to nested children too: most of a row is covered by controls, and the hover
    // highlight has to hold while the pointer is over one of them.
    addMouseListener (&rowHover, true);
    startTimer (pollMs);

    for (auto& row : rows)
    {
        auto& r = *row;

        for (auto* c : std::initializer_list<juce::Component*> { &r.power, r.tovrelSelector.get(), r.sourceSelector.get(),
                                                              &r.minBox, &r.maxBox, &r.amountBox, &r.polarityButton,
                                                              &r.invertButton, &r.clockBox, &r.phaseBox,
                                                              &r.directionBox, &r.quantiseBox, &r.delayBox,
                                                              &r.smoothBox })
            c->setComponentID ("tour.lanes");

        // These IDs are set in both modes, although a row adds only the CC boxes or only the map
        // buttons to the card.
        for (auto* c : std::initializer_list<juce::Component*> { &r.channelBox, &r.ccBox, &r.splitBox, &r.mapButton,
                                                              &r.unmapButton, &r.multimapButton })
            c->setComponentID ("tour.lanes.mapping");
    }

    // Replaces the ID that the loop has just given this button, so it has to come after it.
    rows[0]->mapButton.setComponentID ("tour.lanes.mapping.first");
}

// Undoes in turn what ties the card to longer-lived objects. The listeners are members of the
// card, so a host component that still held one would call into freed memory.
LanesCard::~LanesCard()
{
    closeMultimapPanel();
    removeMouseListener (&rowHover);
    stopTimer();

    if (doubleClickHost != nullptr)
        doubleClickHost->removeMouseListener (&sequencerOutsideDoubleClick);

    if (sequencerWindow != nullptr)
    {
        // Cleared first, so that nothing the window does while it is destroyed can call back into
        // a half-destroyed card. The look-and-feel is taken off because the window borrowed it
        // from the card.
        sequencerWindow->onClose = nullptr;
        sequencerWindow->setLookAndFeel (nullptr);
    }
}

//==============================================================================
// The companions that the Live device link and the sequencer window bring.

namespace
{
// Takes the normalised value, 0..1, not the plain one. The begin and end calls bracket the change,
// so the host sees one complete edit.
void setAsGesture (juce::RangedAudioParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}

// The lane's target report, or nothing when the device has not given a consistent one.
std::optional<MapTargetNames::Report> targetOf (const EditorServices& services, int lane)
{
    MapTargetNames::Report report;

    if (services.readMapTarget (lane, report))
        return report;

    return std::nullopt;
}
} // namespace

// Ties the Map button to the lane's mapRequest parameter through an attachment: a click writes the
// request, and when the parameter falls back to 0 the button switches off. Each parameter may be
// null when the tree lacks it, so each use checks first.
void LanesCard::setUpMapButtons (LaneRow& row, juce::AudioProcessorValueTreeState& tree)
{
    const int lane = row.laneIndex;
    row.mapRequestParam = tree.getParameter (ParamIDs::lane (lane, "mapRequest"));
    row.unmapRequestParam = tree.getParameter (ParamIDs::lane (lane, "unmapRequest"));
    row.mappedParam = tree.getParameter (ParamIDs::lane (lane, "mapped"));

    row.mapButton.setClickingTogglesState (true);
    row.mapButton.setTooltip (mapTooltip);
    // Only switching on hands the keys back to Live; the click that cancels a request leaves them
    // where they are.
    row.mapButton.onClick = [&row]
    {
        // The attachment has written the request already; Live needs the keys for the next click.
        if (row.mapButton.getToggleState())
            LiveKeyWindow::handBack (row.mapButton);
    };

    if (row.mapRequestParam != nullptr)
        row.mapAttachment = std::make_unique<juce::ButtonParameterAttachment> (*row.mapRequestParam, row.mapButton);

    row.unmapButton.setTooltip ("Remove this lane's mapping.");
    row.unmapButton.onClick = [&row]
    {
        // The device puts it back to 0 once it has unmapped.
        if (row.unmapRequestParam != nullptr)
            setAsGesture (*row.unmapRequestParam, 1.0f);
    };
}

void LanesCard::setUpMultimapButton (LaneRow& row)
{
    row.multimapButton.setTooltip (
        "Opens this lane's slots: each of its up to 8 targets with its own Min and Max reach, and x to unmap just that one.");
    // Without this a click on the button would take the keyboard focus.
    row.multimapButton.setWantsKeyboardFocus (false);
    row.multimapButton.onClick = [this, lane = row.laneIndex] { toggleMultimapPanel (lane); };
}

// Brings the Map button in line with the request, the device's slots and the reported targets, and
// gives up a request that is not armed in time. It runs for every row on every poll, and again
// after layout and palette changes. Outside Live mappedParam stays null, so it returns at once.
void LanesCard::updateMapButtons (LaneRow& row)
{
    if (row.mappedParam == nullptr)
        return;

    const int lane = row.laneIndex;
    const bool requested = row.mapButton.getToggleState();
    bool anyArmed = false;

    for (int slot = 0; slot < SlotEdit::numSlots && ! anyArmed; ++slot)
        anyArmed = services.getMapSlot (lane, slot).armed;

    // A latch shared by all rows: once any slot of any lane has been seen armed, this line never
    // clears it. Until then a request simply shows as armed and has no time limit, because there
    // is no sign that the device reports arming at all.
    deviceReportsArming = deviceReportsArming || anyArmed;
    const auto now = Motion::nowMs();
    // With arming reported, a request shows as armed only while a slot of this lane really is.
    // Without it, the request alone is enough.
    bool showArmed = requested && (anyArmed || ! deviceReportsArming);

    if (requested && deviceReportsArming)
    {
        // One armed slot during the request lifts the time limit for the rest of it, so the user
        // can take as long as needed to click a target in Live.
        row.armedDuringRequest = row.armedDuringRequest || anyArmed;

        // The clock starts at the first poll that sees the request while arming is known to be
        // reported, not at the click itself.
        if (! row.requestTimerRunning)
        {
            row.requestStartMs = now;
            row.requestTimerRunning = true;
        }

        if (! row.armedDuringRequest && now - row.requestStartMs >= mapRequestTimeoutMs)
        {
            // Withdraws the request through the parameter, so the host and the device see it go
            // too; the attachment then switches the button off, and the next poll resets the clock
            // below.
            if (row.mapRequestParam != nullptr)
                setAsGesture (*row.mapRequestParam, 0.0f);

            showArmed = false;
        }
    }
    else
    {
        // Reached whenever no request is pending, so the next one starts with a fresh clock and no
        // memory of earlier arming.
        row.requestTimerRunning = false;
        row.armedDuringRequest = false;
    }

    const auto target = targetOf (services, lane);
    const int count = target.has_value() ? target->count : 0;
    // Either sign is enough: the parameter can say mapped before a consistent report exists, and a
    // report with targets counts even while the parameter is still 0.
    const bool mapped = row.mappedParam->getValue() > 0.5f || count > 0;
    const auto name = mapped && target.has_value() ? target->nameText().trim() : juce::String();

    juce::String label;

    // For three targets reported as "Cutoff", the button gets that name with " +2" and the tooltip
    // reads "3 targets: Cutoff" with an ellipsis. With no name yet the button reads "Mapped (3)",
    // and with a single unnamed target just "Mapped".
    if (mapped && name.isNotEmpty())
        label = MapButtonLook::fitLabel (row.mapButton, name, count >= 2 ? " +" + juce::String (count - 1) : juce::String());
    else if (mapped)
        label = count >= 2 ? "Mapped (" + juce::String (count) + ")" : juce::String ("Mapped");

    MapButtonLook::apply (row.mapButton, row.laneColour(), showArmed, mapped, label);

    juce::String tip = mapTooltip;

    if (mapped && count >= 2)
        tip = juce::String (count) + " targets: " + (name.isNotEmpty() ? name + juce::String::charToString ((juce::juce_wchar) 0x2026)
                                                                        : juce::String ("names not reported yet"));
    else if (mapped && name.isNotEmpty())
        tip = name;

    if (row.mapButton.getTooltip() != tip)
        row.mapButton.setTooltip (tip);

    row.unmapButton.setEnabled (mapped);
    updateMultimapButton (row);
}

// Shows "+" for no target or one, and the number from two on. The button is lit while the panel is
// open for this very lane, so it has to be called again whenever the panel opens, closes or
// changes lane.
void LanesCard::updateMultimapButton (LaneRow& row)
{
    const auto target = targetOf (services, row.laneIndex);
    const int count = target.has_value() ? target->count : 0;
    const juce::String text = count < 2 ? juce::String ("+") : juce::String (count);

    if (row.multimapButton.getButtonText() != text)
        row.multimapButton.setButtonText (text);

    // Sent without notification: a notified change would run onClick, which toggles the panel
    // again.
    row.multimapButton.setToggleState (multimapPanel != nullptr && multimapPanel->lane == row.laneIndex,
                                       juce::dontSendNotification);
    const auto colour = row.laneColour();
    row.multimapButton.setColour (juce::TextButton::buttonOnColourId, colour);
    row.multimapButton.setColour (juce::TextButton::textColourOffId, colour);
    // The palette has no text colour for amber grounds; the one for accent grounds stands in.
    row.multimapButton.setColour (juce::TextButton::textColourOnId, Theme::skinPalette.onAccent);
}

// A click for the lane that is already open only closes the panel; a click for another lane closes
// the old panel and opens a new one.
void LanesCard::toggleMultimapPanel (int lane)
{
    if (! liveMapping)
        return;

    if (multimapPanel != nullptr)
    {
        // Read before closing, because closing destroys the panel that holds it.
        const int openLane = multimapPanel->lane;
        closeMultimapPanel();

        if (openLane == lane)
            return;
    }
    else
    {
        closeMultimapPanel();
    }

    multimapPanel = std::make_unique<MultimapPanel> (services, lane);
    // The panel asks to be closed from inside its own code, so it must not be destroyed until that
    // call has returned.
    multimapPanel->onClose = [this] { closeMultimapPanelLater(); };

    // The parent is preferred as host because a child of the card would be cut off at the card's
    // edges. A card without a parent hosts the panel itself.
    auto* host = getParentComponent() != nullptr ? getParentComponent() : static_cast<juce::Component*> (this);
    host->addAndMakeVisible (*multimapPanel);
    multimapPanel->toFront (false);
    multimapHost = host;
    // Presses on nested children of the host are reported as well, so a click anywhere in it can
    // close the panel.
    host->addMouseListener (&multimapOutsidePress, true);

    placeMultimapPanel();

    for (auto& row : rows)
        updateMultimapButton (*row);
}

// Puts the panel 190 px above the card's top when there is that much room, otherwise right under
// the Map button, then pushes it back inside the host. A card top of 400 gives y = 210, while one
// of 100 uses the button's bottom edge. In a host smaller than the panel the position falls to 0
// and the panel shrinks to the host's size.
juce::Rectangle<int> LanesCard::multimapPanelBounds (juce::Rectangle<int> mapButton, int cardTop, int hostWidth, int hostHeight)
{
    constexpr int w = MultimapPanel::panelWidth, h = MultimapPanel::panelHeight;
    int y = cardTop >= 190 ? cardTop - 190 : mapButton.getBottom();
    int x = mapButton.getX();
    x = std::max (0, std::min (x, hostWidth > w ? hostWidth - w : 0));
    y = std::max (0, std::min (y, hostHeight > h ? hostHeight - h : 0));
    return { x, y, std::min (hostWidth, w), std::min (hostHeight, h) };
}

void LanesCard::placeMultimapPanel()
{
    if (multimapPanel == nullptr)
        return;

    auto* host = multimapPanel->getParentComponent();

    if (host == nullptr)
        return;

    const auto& button = getRow (multimapPanel->lane).mapButton;
    const auto buttonArea = host->getLocalArea (this, button.getBounds());
    // The card's y is measured in its parent, which is the host here. When the card hosts the
    // panel itself the top is 0, so the panel goes under the button.
    const int cardTop = host == this ? 0 : getY();
    const auto bounds = multimapPanelBounds (buttonArea, cardTop, host->getWidth(), host->getHeight());

    if (multimapPanel->getBounds() != bounds)
        multimapPanel->setBounds (bounds);
}

// Destroys the panel at once, so code that the panel itself is running must use
// closeMultimapPanelLater instead. Calling it with no panel open does no harm.
void LanesCard::closeMultimapPanel()
{
    if (multimapHost != nullptr)
        multimapHost->removeMouseListener (&multimapOutsidePress);

    // The host and panel are cleared before the buttons are refreshed, because
    // updateMultimapButton reads multimapPanel to decide whether a button is lit.
    multimapHost = nullptr;
    multimapPanel.reset();

    for (auto& row : rows)
        if (row != nullptr)
            updateMultimapButton (*row);
}

// Closes the panel in a later message, once the current mouse or panel callback has finished. The
// card may be deleted before that message arrives, hence the safe pointer.
void LanesCard::closeMultimapPanelLater()
{
    juce::Component::SafePointer<LanesCard> safe (this);
    juce::MessageManager::callAsync ([safe]
                                     {
                                         if (safe != nullptr)
                                             safe->closeMultimapPanel();
                                     });
}

void LanesCard::multimapHostPressed (const juce::MouseEvent& e)
{
    if (multimapPanel == nullptr)
        return;

    auto* pressed = e.eventComponent;

    // Presses on the panel or on anything inside it leave it open.
    if (pressed == multimapPanel.get() || multimapPanel->isParentOf (pressed))
        return;

    // The multimap buttons toggle the panel themselves. If a press on one closed it here, the
    // click that follows would find no panel and open it again.
    for (auto& row : rows)
        if (pressed == &row->multimapButton || row->multimapButton.isParentOf (pressed))
            return;

    closeMultimapPanelLater();
}

// Opens the one sequencer window on the row's lane. The window is built on first use and kept, so
// later calls only switch its lane and bring it forward.
void LanesCard::showSequencer (LaneRow& row)
{
    if (sequencerWindow == nullptr)
    {
        sequencerWindow = std::make_unique<SequencerWindow> (services, 0);
        sequencerWindow->setUpControls();
        sequencerWindow->setSize (SequencerWindow::windowWidth, SequencerWindow::windowHeight);
        sequencerWindow->setWantsKeyboardFocus (true);
        sequencerWindow->onKey = [this] (const juce::KeyPress& key)
        {
            // The editor is looked up at each key press, so the window keeps no pointer to it.
            // With no editor found the key counts as not handled.
            auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>();
            return editor != nullptr && editor->keyPressed (key);
        };
        sequencerWindow->onClose = [this]
        {
            // Once closed, the window needs no more double clicks from the card's top-level
            // component.
            if (doubleClickHost != nullptr)
                doubleClickHost->removeMouseListener (&sequencerOutsideDoubleClick);
            doubleClickHost = nullptr;
        };
    }

    auto& window = *sequencerWindow;
    // A window on the desktop has no parent to inherit a look-and-feel from, so it borrows the
    // card's; the destructor takes it away again.
    window.setLookAndFeel (&getLookAndFeel());
    window.showLane (row.laneIndex);

    if (! window.onDesktop)
    {
        FloatingWindows::add (window, SequencerWindow::desktopStyle);
        window.onDesktop = true;
    }

    // The place is worked out from the Direction box only once. Later calls leave the window where
    // it is, so a position the user has chosen survives.
    if (! window.placed)
    {
        window.setTopLeftPosition (SequencerPlacement::topLeft (row.directionBox.getScreenBounds(), FloatingWindows::displays(),
                                                                { window.getWidth(), window.getHeight() }));
        window.placed = true;
    }

    window.setVisible (true);
    window.toFront (false);
    window.repaint();
    window.startTimer (pollMs);

    // The card's top-level component may have changed since the last call, so the old one is
    // released before the current one is listened to.
    if (doubleClickHost != nullptr)
        doubleClickHost->removeMouseListener (&sequencerOutsideDoubleClick);

    doubleClickHost = getTopLevelComponent();
    doubleClickHost->addMouseListener (&sequencerOutsideDoubleClick, true);
}

// A double click outside the window closes it, except on a Direction box: clicks there open the
// sequencer, so the second one must not shut it again.
void LanesCard::SequencerOutsideDoubleClick::mouseDoubleClick (const juce::MouseEvent& e)
{
    auto* window = card.sequencerWindow.get();

    if (window == nullptr || ! window->onDesktop)
        return;

    for (auto& row : card.rows)
        if (e.eventComponent == &row->directionBox || row->directionBox.isParentOf (e.eventComponent))
            return;

    // Closing waits until the double click has been dispatched, and both the card and the window
    // are checked again then, as either may have gone meanwhile.
    juce::Component::SafePointer<LanesCard> safe (&card);
    juce::MessageManager::callAsync (
        [safe]
        {
            if (safe != nullptr && safe->sequencerWindow != nullptr)
                safe->sequencerWindow->close();
        });
}

//==============================================================================
void LanesCard::updateTovrelChips()
{
    // Passes the state of the engines and of each lane's switch on to the row controls. It runs on
    // every poll and also right after a power click, a paste or a palette change.
    const auto settings = services.readSettings();
    const auto& controller = services.getController();
    std::uint8_t lfoMask = 0;

    for (int e = 0; e < EngineSettings::numEngines; ++e)
        if (settings.engineModes[(size_t) e] == static_cast<int> (TovrelMode::lfo))
            lfoMask = (std::uint8_t) (lfoMask | (1 << e));

    const auto solo = controller.getSoloMask();
    // With any solo, only the soloed engines count, otherwise all four; switched-off ones are then
    // removed, so off wins over solo. No solo with off mask 0010 leaves 1101: engines 0, 2 and 3
    // are heard. Solo 0100 with off 0100 leaves none.
    const std::uint8_t heard = (std::uint8_t) (((solo & 0x0F) != 0 ? solo : 0x0F) & ~controller.getOffMask());
    const auto audible = [heard] (int e) { return e >= 0 && e <= 3 && ((heard >> e) & 1) != 0; };

    for (auto& row : rows)
    {
        const bool on = row->power.getToggleState();
        const int e = row->tovrelSelector->getEngine();
        row->tovrelSelector->setStates (audible (e), on, lfoMask);
        row->tovrelSelector->setHiddenMask (controller.getHiddenMask());
        row->sourceSelector->setLaneOn (on);
        // The power button takes the colour of the engine the lane reads, not the lane's own.
        row->power.setOnColour (Theme::engineColour (e));
        row->refreshColours();

        // An alpha of 0.38 is stored as 97 of 255 and reads back as about 0.3804, so an exact
        // comparison below would find a difference on every poll.
        const float alpha = on ? 1.0f : offStrength;

        // A component keeps its alpha in 8 bits, so equal means within one step.
        for (auto* c : row->dimmedControls())
            if (std::abs (c->getAlpha() - alpha) > 0.5f / 255.0f)
                c->setAlpha (alpha);
    }
}

//==============================================================================
LanesCard::Columns LanesCard::computeColumns (juce::Rectangle<int> area) const
{
    return computeColumns (area, liveMapping);
}

LanesCard::Columns LanesCard::computeColumns (juce::Rectangle<int> area, bool live) { return LaneColumns::compute (area, live); }

// Works out the column captions for the current mode from labelBand, which must be set first. The
// band has the same left edge and width as the rows, so the captions line up with the controls.
std::vector<LanesCard::ColumnLabel> LanesCard::columnLabels() const
{
    enum class Mode
    {
        both,
        midiCc,
        live
    };

    struct LabelSpec
    {
        const char* text;
        juce::Rectangle<int> Columns::*field;
        Mode mode;
    };

    // The power, multimap and unmap columns have no label.
    static const LabelSpec specs[] = {
        { "Eng", &Columns::engine, Mode::both },       { "Source", &Columns::source, Mode::both },
        { "Ch", &Columns::channel, Mode::midiCc },     { "CC", &Columns::cc, Mode::midiCc },
        { "Split", &Columns::split, Mode::midiCc },    { "Map", &Columns::map, Mode::live },
        { "Min", &Columns::min, Mode::both },          { "Max", &Columns::max, Mode::both },
        { "Amount", &Columns::amount, Mode::both },    { "Pol", &Columns::polarity, Mode::both },
        { "Inv", &Columns::invert, Mode::both },       { "Clock", &Columns::clock, Mode::both },
        { "Phase", &Columns::phase, Mode::both },      { "Direction", &Columns::direction, Mode::both },
        { "Quant", &Columns::quantise, Mode::both },   { "Delay", &Columns::delay, Mode::both },
        { "Smooth", &Columns::smooth, Mode::both },
    };

    const auto c = computeColumns (labelBand);
    std::vector<std::pair<const char*, juce::Rectangle<int>>> labels;

    // A spec for one mode passes when its being a Live column agrees with the card's mode: "Map"
    // only inside Live; "Ch", "CC" and "Split" only outside it.
    for (const auto& spec : specs)
        if (spec.mode == Mode::both || (spec.mode == Mode::live) == liveMapping)
            labels.emplace_back (spec.text, c.*(spec.field));

    // paintSurface has to set this same font, or the widths measured here no longer fit the drawn
    // text.
    const auto font = Theme::sansAtPoint (8.5f, true).withExtraKerningFactor (0.1f);
    std::vector<ColumnLabel> result;

    for (const auto& [text, column] : labels)
    {
        const auto upper = juce::String (text).toUpperCase();
        // A caption wider than its column is widened evenly around it rather than cut. A 20 px
        // column with text 30.2 px wide gets 31 + 2 = 33 px, starting 6 px left of the column.
        const int w = juce::jmax (column.getWidth(),
                                  (int) std::ceil (TextWidth::of (font, upper)) + 2);
        result.push_back ({ upper, { column.getX() + (column.getWidth() - w) / 2, column.getY(), w, column.getHeight() },
                            juce::Justification::centred });
    }

    return result;
}

//==============================================================================
void LanesCard::resized()
{
    // The layers are sized even while folded, since the caption is still painted. The rest is laid
    // out only when open, so the bands and row bounds keep their last values during a fold.
    fold.layout (getLocalBounds());
    surface->setBounds (getLocalBounds());
    rowLayer->setBounds (getLocalBounds());

    if (! fold.isOpen())
        return;

    const int w = getWidth(), h = getHeight();
    const int pad = juce::jmin (w, 22);
    const int x0 = pad + 8;
    const int cw = juce::jmax (w - pad - 16, 0);
    // For a card 900 px wide x0 is 30, cw is 862 and rw is 825. The rows then end at 855, 4 px
    // before the meter area that starts at 900 - 41 = 859.
    const int rw = cw >= meterStripWidth ? cw - meterStripWidth : 0;
    // Holds the height still to be given out. Each band takes what it needs or what is left, so a
    // card that is too low gives empty bands, never negative ones.
    int avail = juce::jmax (h - 16, 0);

    headingBand = { x0, 8, rw, juce::jmin (avail, 14) };
    avail -= headingBand.getHeight();
    labelBand = { x0, headingBand.getBottom(), rw, juce::jmin (avail, 13) };
    avail -= labelBand.getHeight();
    const int gap = juce::jmin (avail, 4);
    avail -= gap;

    // Kept for painting, so the texts are measured once per layout. It has to follow the setting
    // of labelBand.
    shownLabels = columnLabels();

    // At a height of 200, avail has gone from 184 to 153 here, so each row gets 38 px and 1 px
    // stays unused at the bottom.
    const int slot = avail / 4;
    int y = labelBand.getBottom() + gap;

    for (auto& rowPtr : rows)
    {
        auto& row = *rowPtr;
        const int rowHeight = juce::jmin (avail, slot);
        // One pixel is left free above and below, which keeps neighbouring rows 2 px apart.
        row.rowBounds = { x0, y + 1, rw, juce::jmax (rowHeight - 2, 0) };
        y += rowHeight;
        avail -= rowHeight;

        const auto c = computeColumns (row.rowBounds);
        row.power.setBounds (c.power);
        placeCentred (*row.tovrelSelector, c.engine, selectorHeight);
        placeCentred (*row.sourceSelector, c.source, selectorHeight);

        const std::pair<LaneBoundBox*, juce::Rectangle<int>> boxes[] = {
            { &row.channelBox, c.channel }, { &row.ccBox, c.cc },           { &row.splitBox, c.split },
            { &row.minBox, c.min },         { &row.maxBox, c.max },         { &row.amountBox, c.amount },
            { &row.clockBox, c.clock },     { &row.phaseBox, c.phase },     { &row.directionBox, c.direction },
            { &row.quantiseBox, c.quantise }, { &row.delayBox, c.delay }, { &row.smoothBox, c.smooth },
        };

        for (const auto& [box, column] : boxes)
            placeCentred (*box, column, boxHeight);

        placeCentred (row.polarityButton, c.polarity, pillHeight);
        placeCentred (row.invertButton, c.invert, pillHeight);
        placeCentred (row.mapButton, c.map, mapButtonHeight);
        placeCentred (row.multimapButton, c.multimap, mapButtonHeight);
        placeCentred (row.unmapButton, c.unmap, mapButtonHeight);

        // Has to follow the button's new bounds, because its label is fitted to the button.
        updateMapButtons (row);
    }

    placeMultimapPanel();
}

//==============================================================================
void LanesCard::paint (juce::Graphics&)
{
    // The layers do the painting; a palette put in place without a look-and-feel change still
    // reaches the surface image.
    if (! (surfacePalette == Theme::skinPalette))
    {
        // Stored before the repaint is asked for, so the next paint finds the palettes equal and
        // does not ask again.
        surfacePalette = Theme::skinPalette;
        surface->repaint();
    }
}

// Draws only what changes with the size, the fold or the palette. Anything that poll refreshes
// would go stale here, since the result is kept as an image.
void LanesCard::paintSurface (juce::Graphics& g) const
{
    const auto& palette = Theme::skinPalette;
    const int width = getWidth(), height = getHeight();
    const float w = (float) width, h = (float) height;

    if (width > 0 && height > 0)
    {
        if (palette.panelShadows)
        {
            // The opaque card covers all but its rounded corners, so the shadow layers are
            // filled only where they can show.
            juce::Graphics::ScopedSaveState saved (g);
            // The two exclusions together leave just the four 10 px corner squares. The saved
            // state restores the full clip before the frame is drawn.
            g.excludeClipRegion ({ 0, (int) cornerRadius, width, height - 2 * (int) cornerRadius });
            g.excludeClipRegion ({ (int) cornerRadius, 0, width - 2 * (int) cornerRadius, height });
            g.setColour (palette.shadow.withAlpha ((juce::uint8) 26));

            // Five faint layers add up to a soft edge: each is 0.4 px wider per side and 0.9 px
            // lower than the one before, so the last starts at x = -2 and y = 4.5.
            for (int i = 1; i <= 5; ++i)
                g.fillRoundedRectangle (-0.4f * (float) i, 0.9f * (float) i, w + 0.8f * (float) i, h, cornerRadius);
        }

        Theme::drawPanelFrame (g, { 0.0f, 0.0f, w, h }, cornerRadius, false, {});
    }

    CardFold::paintCaption (g, "L A N E S", getLocalBounds(), ! fold.isOpen(), std::nullopt);

    if (! fold.isOpen())
        return;

    if (labelBand.getWidth() > 0 && labelBand.getHeight() > 0)
    {
        const auto c = computeColumns (labelBand);
        paintGroupHeading (g, c.engine, c.source, "Lane");

        if (midiCcMode)
            paintGroupHeading (g, c.channel, c.split, "Output");
        else
            paintGroupHeading (g, c.map, c.unmap, "Output");

        paintGroupHeading (g, c.min, c.invert, "Range");
        paintGroupHeading (g, c.clock, c.smooth, "Timing");
        // Spans from the left edge of the meter's reading to width - 8, the right edge of its
        // track.
        const juce::Rectangle<int> meters (width - 41, labelBand.getY(), 33, labelBand.getHeight());
        paintGroupHeading (g, meters, meters, "Out");

        g.setFont (Theme::sansAtPoint (8.5f, true).withExtraKerningFactor (0.1f));
        g.setColour (palette.textDim);

        for (const auto& label : shownLabels)
            g.drawText (label.text, label.area, label.justification, false);
    }
}

void LanesCard::paintRows (juce::Graphics& g) const
{
    if (! fold.isOpen())
        return;

    const int width = getWidth();

    // A meter's frame repaints its strip alone: the rows and meters it misses are left out whole,
    // rather than built and cut away by the clip.
    for (const auto& row : rows)
    {
        // The band reaches from 4 px left of the row to 4 px before the card's right edge, so it
        // also lies behind the meter. That is why a meter repaint may have to redraw its row
        // first.
        const auto& r = row->rowBounds;
        const juce::Rectangle<float> band ((float) juce::jmin (r.getX() - 4, width - 4), (float) r.getY(),
                                           (float) juce::jmax (width - r.getX(), 0), (float) r.getHeight());

        if (g.clipRegionIntersects (band.getSmallestIntegerContainer()))
            paintLaneRow (g, *row, band);
    }

    // Meters come after all the bands, so no row tint covers them.
    for (const auto& row : rows)
        if (g.clipRegionIntersects (meterStrip (*row)))
            paintMeter (g, *row, levelOf (row->laneIndex));
}

// Writes a title over a group of columns, from the first one's left edge to the last one's right
// edge, and rules a line along the bottom pixel of headingBand. The same column can be passed
// twice for a group of one.
void LanesCard::paintGroupHeading (juce::Graphics& g, juce::Rectangle<int> first, juce::Rectangle<int> last,
                                   const char* title) const
{
    const auto& palette = Theme::skinPalette;
    const int x = first.getX();
    const int spanWidth = juce::jmax (last.getRight() - x, 0);

    g.setColour (palette.text);
    g.setFont (Theme::sansAtPoint (9.5f, true).withExtraKerningFactor (0.16f));
    g.drawText (juce::String (title).toUpperCase(),
                juce::Rectangle<int> (x, headingBand.getY(), spanWidth, juce::jmax (headingBand.getHeight() - 3, 0)),
                juce::Justification::centredLeft, false);

    g.setColour (palette.border);
    g.fillRect (x, headingBand.getBottom() - 1, spanWidth, 1);
}

void LanesCard::paintLaneRow (juce::Graphics& g, const LaneRow& row, juce::Rectangle<float> band) const
{
    const auto& palette = Theme::skinPalette;
    const bool on = row.power.getToggleState();
    const int e = row.tovrelSelector->getEngine();

    // Every row that reads the active engine is marked, so several can be at once. A switched-off
    // lane keeps the mark at offStrength.
    if (e == services.getController().getActiveIndex())
    {
        const float s = on ? 1.0f : offStrength;
        const auto colour = Theme::engineColour (e);
        g.setColour (colour.withAlpha (alphaByte (255.0f * 0.09f * s)));
        g.fillRoundedRectangle (band, 6.0f);

        // The clip makes the 2 px bar at the left follow the band's rounded corners.
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path clip;
        clip.addRoundedRectangle (band, 6.0f);
        g.reduceClipRegion (clip);
        g.setColour (colour.withAlpha (alphaByte (s * (float) colour.getAlpha())));
        g.fillRect (band.withWidth (2.0f));
    }

    if (row.laneIndex == hoveredRow)
    {
        g.setColour (palette.ink.withAlpha ((juce::uint8) 11));
        g.fillRoundedRectangle (band, 6.0f);
    }
}

// A meter counts from the middle only for a switched-on lane outside Live whose split CC is set
// and differs from its own CC. CC 20 with split 52 is bipolar; CC 20 with split 20 or Off is not.
bool LanesCard::isBipolarMeter (const LaneRow& row) const
{
    const int split = juce::roundToInt (row.splitBox.value);
    return row.power.getToggleState() && midiCcMode && split != LaneRouting::splitOff
           && split != juce::roundToInt (row.ccBox.value);
}

void LanesCard::paintMeter (juce::Graphics& g, const LaneRow& row, float level) const
{
    const auto& palette = Theme::skinPalette;
    const float w = (float) getWidth();
    // The meter takes its height from the power button, so moving or resizing that button moves
    // the meter with it.
    const auto extent = row.power.getBounds().toFloat();
    const bool on = row.power.getToggleState();
    const float s = on ? 1.0f : offStrength;
    // A level that is not finite is shown as 0, and the rest is clamped to 0..1, so the geometry
    // below stays inside the track.
    const float v = std::isfinite (level) ? juce::jlimit (0.0f, 1.0f, level) : 0.0f;

    const juce::Rectangle<float> track (w - 13.0f, extent.getY() + 3.0f, 5.0f, juce::jmax (extent.getHeight() - 6.0f, 0.0f));
    const float trackShade = palette.skin == 1 ? 0.1225f : 0.35f;
    g.setColour (palette.shadow.withAlpha (alphaByte (255.0f * s * trackShade)));
    g.fillRoundedRectangle (track, 2.5f);

    const bool bipolar = isBipolarMeter (row);
    // The fill runs between the level and this anchor. On a 20 px track a level of 0.75 fills 15
    // px from the bottom, or in bipolar mode the 5 px above the centre; 0.25 then fills the 5 px
    // below it, and 0.5 fills nothing.
    const float anchor = bipolar ? track.getCentreY() : track.getBottom();
    const float levelY = track.getBottom() - track.getHeight() * v;
    const float fillTop = juce::jmin (levelY, anchor);
    const float fillHeight = std::abs (anchor - levelY);
    // Coloured by the lane, not by the engine it reads.
    const auto colour = on ? Theme::engineColour (row.laneIndex) : palette.textDim;

    if (on && palette.inkGlowAlpha > 0.0f && fillHeight > 0.0f)
    {
        // The glow stands out 1.5 px on every side of the fill and ends at w - 6.5. A wider one
        // would leave meterStrip and not be repainted with the meter.
        g.setColour (colour.withAlpha (alphaByte (255.0f * palette.inkGlowAlpha * 1.5f)));
        g.fillRoundedRectangle ({ w - 14.5f, fillTop - 1.5f, 8.0f, fillHeight + 3.0f }, 4.0f);
    }

    if (fillHeight > 0.0f)
    {
        const auto levelAlpha = alphaByte (255.0f * s);
        const auto anchorAlpha = alphaByte (0.55f * (float) levelAlpha);
        // The gradient is full at the level and fades to 55 percent at the anchor, 255 to 140 for
        // a lane that is on. Tying it to levelY keeps the strong end at the level below the centre
        // too.
        g.setGradientFill (juce::ColourGradient (colour.withAlpha (levelAlpha), w - 13.0f, levelY,
                                                 colour.withAlpha (anchorAlpha), w - 13.0f, anchor, false));
        g.fillRoundedRectangle ({ w - 13.0f, fillTop, 5.0f, fillHeight }, 2.5f);
    }

    g.setColour (palette.textDim.withAlpha (alphaByte (s * (float) palette.textDim.getAlpha())));
    g.setFont (Theme::monoAtPoint (11.0f, false));
    KeptText::draw (g, meterReading (v, bipolar), juce::Rectangle<float> (w - 41.0f, extent.getY(), 26.0f, extent.getHeight()),
                    juce::Justification::centredRight, false);
}

// Unipolar levels read 0..127 and bipolar ones -127..127 with a plus sign above zero: 0.6 gives
// "76" or "+25". A level that is not finite reads as 0 before scaling, so a bipolar meter then
// shows "-127".
juce::String LanesCard::meterReading (float level, bool bipolar)
{
    const float v = std::isfinite (level) ? juce::jlimit (0.0f, 1.0f, level) : 0.0f;
    const int n = juce::roundToInt ((bipolar ? (v - 0.5f) * 2.0f : v) * 127.0f);
    return bipolar && n > 0 ? "+" + juce::String (n) : juce::String (n);
}

// Returns the engine's value as it comes, not clamped and possibly not finite; the callers deal
// with that. The lane index is clamped.
float LanesCard::levelOf (int lane) const
{
    return services.readLiveValues().laneOutputs[(size_t) juce::jlimit (0, 3, lane)];
}

//==============================================================================
juce::Rectangle<int> LanesCard::hoverBand (const LaneRow& row) const
{
    // Adds back the pixel that rowBounds leaves free above and below, so the bands of neighbouring
    // rows meet and the highlight does not flicker off between them. It is also the area repainted
    // when a row's tint changes.
    const auto& r = row.rowBounds;
    return { juce::jmin (getWidth() - 4, r.getX() - 4), r.getY() - 1, juce::jmax (getWidth() - r.getX(), 0),
             r.getHeight() + 2 };
}

juce::Rectangle<int> LanesCard::meterStrip (const LaneRow& row) const
{
    // From the reading's left edge to the right edge of the bar's glow, 6.5 px in from the card's:
    // all that a meter paints, repainted on its own and skipped by a repaint that misses it.
    return { getWidth() - 41, row.rowBounds.getY(), 35, row.rowBounds.getHeight() };
}

void LanesCard::timerCallback()
{
    // The timer itself keeps running; just the work is skipped when the card is not in a shown
    // window.
    if (Motion::inShownWindow (*this))
        poll();
}

// Compares the current state with what was last shown and repaints the differences. The controls
// are refreshed even while folded, so the time limit of a map request still runs; only the meters
// wait for the card to open.
void LanesCard::poll()
{
    updateTovrelChips();

    const int active = services.getController().getActiveIndex();

    for (auto& row : rows)
    {
        const int e = row->tovrelSelector->getEngine();
        auto& last = lastEngine[(size_t) row->laneIndex];

        // Something must have changed, and the row must have been marked before or be marked now.
        // When the active engine goes from 0 to 2, the rows reading 0 or 2 are repainted and the
        // others left alone.
        if ((e != last || active != lastActiveEngine) && (last == lastActiveEngine || e == active))
            repaint (hoverBand (*row).getIntersection (getLocalBounds()));

        last = e;
    }

    // Updated only after the loop, because each row is compared against the previous active
    // engine.
    lastActiveEngine = active;
    updateRoutingWarnings();

    for (auto& row : rows)
    {
        updateMapButtons (*row);

        if (! fold.isOpen())
            continue;

        const auto level = levelOf (row->laneIndex);
        // The level is cleaned before it is compared: a NaN never equals itself and would repaint
        // the strip on every poll.
        const MeterShown meter { std::isfinite (level) ? juce::jlimit (0.0f, 1.0f, level) : 0.0f, row->power.getToggleState(),
                                 isBipolarMeter (*row) };

        if (auto& shown = shownMeters[(size_t) row->laneIndex]; ! (shown == meter))
        {
            shown = meter;
            repaint (meterStrip (*row).getIntersection (getLocalBounds()));
        }
    }

    // Follows a host that was resized or a card that was moved since the last poll.
    placeMultimapPanel();
}

void LanesCard::pointerMoved (const juce::MouseEvent& e)
{
    // The event may come from any child, so its position is first converted to the card's
    // coordinates. A point outside the card, or a folded card, gives no row.
    const auto p = e.getEventRelativeTo (this).position.roundToInt();
    int found = -1;

    if (fold.isOpen() && getLocalBounds().contains (p))
    {
        for (const auto& row : rows)
        {
            if (hoverBand (*row).contains (p))
            {
                found = row->laneIndex;
                break;
            }
        }
    }

    if (found == hoveredRow)
        return;

    // Both the row left and the row entered need a repaint. Painting happens later, by which time
    // hoveredRow holds the new row.
    if (hoveredRow >= 0)
        repaint (hoverBand (*rows[(size_t) hoveredRow]));

    if (found >= 0)
        repaint (hoverBand (*rows[(size_t) found]));

    hoveredRow = found;
}

// The rows are shown or hidden before the layout, and the owner is told last, when the card is
// already in its new state. The surface needs a repaint of its own because its cached image holds
// the caption and the column labels.
void LanesCard::foldToggled()
{
    const bool open = fold.isOpen();

    if (! open)
    {
        closeMultimapPanel();
        hoveredRow = -1;
    }

    for (auto& row : rows)
        row->setShown (open);

    resized();
    surface->repaint();
    repaint();

    if (onFoldChanged)
        onFoldChanged();
}

void LanesCard::lookAndFeelChanged()
{
    surface->repaint();
    updateTovrelChips();

    for (auto& row : rows)
        updateMapButtons (*row);

    // The sequencer window is on the desktop and not a child of the card, so a look-and-feel
    // change does not reach it by itself and is passed on here.
    if (sequencerWindow != nullptr)
    {
        if (SkinSwitch::previousPalette().has_value())
            SkinSwitch::retint (*sequencerWindow);

        sequencerWindow->sendLookAndFeelChange();
    }
}

//==============================================================================
void LanesCard::showLaneMenu (int lane)
{
    // The item numbers have to match the cases in laneMenuChosen. Both paste items stay disabled
    // until a lane has been copied.
    lane = juce::jlimit (0, 3, lane);
    juce::PopupMenu menu;
    menu.addSectionHeader ("Lane " + juce::String (lane + 1));
    menu.addItem (1, "Copy lane settings");
    menu.addItem (2, "Paste lane settings", copiedLane.has_value());
    menu.addItem (3, "Paste to every lane", copiedLane.has_value());

    // The menu answers later, possibly after the card has been deleted.
    juce::Component::SafePointer<LanesCard> safe (this);
    PopupMenus::showAsync (std::move (menu), juce::PopupMenu::Options().withTargetComponent (&getRow (lane).power),
                           [safe, lane] (int result)
                           {
                               if (safe != nullptr)
                                   safe->laneMenuChosen (lane, result);
                           });
}

// A menu dismissed without a choice gives 0, which falls through to default and changes nothing.
void LanesCard::laneMenuChosen (int lane, int result)
{
    switch (result)
    {
        case 1: copyLaneSettings (lane); break;
        case 2: pasteLaneSettings (lane); break;
        case 3:
            // Includes the lane the copy came from: if it has been changed since, it goes back to
            // the copied values.
            for (int k = 0; k < (int) rows.size(); ++k)
                pasteLaneSettings (k);
            break;
        default: break;
    }
}

void LanesCard::copyLaneSettings (int lane)
{
    // Takes the values as they are now; later changes to the lane do not alter the copy, and a new
    // copy replaces it.
    copiedLane = LaneSettingsCopy::copy (services.getParameterTree(), juce::jlimit (0, 3, lane));
}

void LanesCard::pasteLaneSettings (int lane)
{
    if (! copiedLane.has_value())
        return;

    LaneSettingsCopy::paste (services.getParameterTree(), juce::jlimit (0, 3, lane), *copiedLane);
    // A paste can change the engine a lane reads, so the row is brought up to date without waiting
    // for the poll.
    updateTovrelChips();
}

//==============================================================================
namespace
{
// Values are rounded to whole numbers, so that an unchanged routing compares equal from one poll
// to the next.
LaneRouting::Route routeOf (const LanesCard::LaneRow& row)
{
    return { row.power.getToggleState(), juce::roundToInt (row.channelBox.value), juce::roundToInt (row.ccBox.value),
             juce::roundToInt (row.splitBox.value) };
}

// Writes a warning only where it changes what the box shows.
void applyWarning (LaneBoundBox& box, const LaneRouting::Warning& warning)
{
    const std::optional<juce::Colour> colour =
        warning.alert ? std::optional<juce::Colour> (Theme::skinPalette.warning) : std::nullopt;

    if (box.outlineColour != colour)
    {
        box.outlineColour = colour;
        box.updateDisplay();
    }

    if (box.getTooltip() != warning.tooltip)
        box.setTooltip (warning.tooltip);
}
} // namespace

void LanesCard::updateRoutingWarnings()
{
    // Lanes inside Live send no CC of their own here, so there is nothing to check.
    if (liveMapping)
        return;

    // Asked on every frame: the warnings and their texts are made again only when a lane's
    // routing or the skin's warning colour changed.
    const ShownRouting now { routes(), Theme::skinPalette.warning };
    if (shownRouting == now)
        return;

    shownRouting = now;
    // All rows are checked again even if one lane changed, because its new routing can start or
    // end a clash in any other.
    for (auto& row : rows)
    {
        applyWarning (row->ccBox, LaneRouting::ccWarning (now.routes, row->laneIndex));
        applyWarning (row->splitBox, LaneRouting::splitWarning (now.routes, row->laneIndex));
    }
}

LaneRouting::Routes LanesCard::routes() const
{
    LaneRouting::Routes result;

    // Row k holds lane k, as the constructor builds them, so a position in the result is also the
    // lane index that the routing checks expect.
    for (size_t k = 0; k < rows.size(); ++k)
        result[k] = routeOf (*rows[k]);

    return result;
}

juce::StringArray LanesCard::otherLanesSending (const LaneRow& row, int channel, int cc) const
{
    return LaneRouting::otherLanesSending (routes(), row.laneIndex, channel, cc, liveMapping);
}
