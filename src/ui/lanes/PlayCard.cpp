/*
 * Builds the card of playback controls and ties them to the processor's parameters. Once the
 * constructor has wired them, the card's own work is mainly deciding what is shown:
 * updateVisibility settles that from the fold, the timing choice, noteSourceShown and
 * shownLoopEngine, and whatever changes one of these calls it afterwards. The controller's active
 * index arrives both by listener and by timer. resized works out the positions and records in
 * layoutCache and openSurfaceState what paint later draws from. The swing slider's curve and the
 * held trigger button are small classes used by the card.
 */
#include "PlayCard.h"

#include "params/ParamChoices.h"
#include "params/ParamIDs.h"
#include "params/TriggerNotes.h"
#include "ui/canvas/EditorServices.h"
#include "ui/style/Layout.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"
#include "ui/widgets/CardFold.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double swingKnee = 50.0 / 99.0; // the amount at three quarters of the travel: a 75 % share


// The widest item in 10 pt text, rounded up, plus 42 px for the rest of the box: 20.3 px gives 21
// + 42 = 63. Items with ID 0 are passed over, and an empty box gives 42.
int comboWidthToFit (const juce::ComboBox& box)
{
    const auto font = Theme::sansAtPoint (10.0f, false);
    float widest = 0.0f;
    for (int i = 0; i < box.getNumItems(); ++i)
        if (box.getItemId (i) != 0)
            widest = std::max (widest, TextWidth::of (font, box.getItemText (i)));
    return static_cast<int> (std::ceil (widest)) + 42;
}

// IDs count from 1 because JUCE keeps 0 for "nothing selected". The order of the names matters:
// the attachments match items to the parameter by position, and the card tests positions, such as
// index 1 for Sync.
void addItems (juce::ComboBox& box, std::initializer_list<const char*> names)
{
    int id = 1;
    for (const auto* name : names)
        box.addItem (name, id++);
}

// The parameter's default in its own units, for the double-click and Alt-click return.
double plainDefault (const juce::RangedAudioParameter* parameter)
{
    // JUCE gives the default as 0 to 1, while the sliders work in the parameter's own units. An
    // unknown ID arrives as null and yields 0.
    return parameter != nullptr ? static_cast<double> (parameter->convertFrom0to1 (parameter->getDefaultValue())) : 0.0;
}
} // namespace

//==============================================================================
double SwingSlider::proportionOfLengthToValue (double proportion)
{
    const auto p = std::clamp (proportion, 0.0, 1.0);
    // Two straight lines that meet at the knee, so the value does not jump there. A travel of
    // 0.375 gives an amount of 25.25, a share of 62.5 %; 0.875 gives about 75.25, a share of about
    // 87 %.
    const auto amount = p <= 0.75 ? p * swingKnee / 0.75 : (p - 0.75) * (1.0 - swingKnee) * 4.0 + swingKnee;
    return amount * 100.0;
}

// The inverse of proportionOfLengthToValue, piece for piece. Change both together, or the knob's
// position and the value it drags to will disagree. An amount of 50.5 comes back as a travel of
// about 0.75.
double SwingSlider::valueToProportionOfLength (double value)
{
    const auto q = std::clamp (value / 100.0, 0.0, 1.0);
    return q <= swingKnee ? q * 0.75 / swingKnee : (q - swingKnee) * 0.25 / (1.0 - swingKnee) + 0.75;
}

// Maps amounts of 0 to 100 onto shares of 50 to 99.5 %: 0 reads 50 %, 33.7 gives 66.7 and reads 67
// %, and 50.5 reads 75 %.
juce::String SwingSlider::shareText (double amount)
{
    // Halves go to the even share, so the end of the travel (99.5) reads 100 %.
    const auto share = std::nearbyint (50.0 + 50.0 * 0.99 * std::clamp (amount / 100.0, 0.0, 1.0));
    return juce::String (static_cast<int> (share)) + Layout::percentSuffix;
}

// Replaces the readout only; the slider's value stays the raw amount, which is what the parameter
// holds.
void SwingSlider::showShareReadout()
{
    getProperties().set (Layout::readoutCustomProperty, true);
    textFromValueFunction = [] (double amount) { return shareText (amount); };
    updateText();
}

//==============================================================================
void PlayCard::RateWell::mouseDoubleClick (const juce::MouseEvent&) { beginTextEntry(); }

// Paints the slider as a text well with no knob; the rotary style set in the constructor serves
// for its vertical drag.
void PlayCard::RateWell::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    Theme::drawWellOf (g, { 0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f) }, palette.fieldWell,
                       isEnabled() && isMouseOverOrDragging(), isMouseButtonDown(), 6.0f);

    if (getNumChildComponents() > 0)
        return; // the text field is open over it

    g.setFont (Theme::monoAtPoint (11.0f, false));
    g.setColour (isEnabled() ? palette.text : palette.neutral);
    g.drawText (getTextFromValue (getValue()), juce::Rectangle<float> (6.0f, 0.0f, std::max (w - 12.0f, 0.0f), h),
                juce::Justification::centredRight, false);
}

//==============================================================================
void PlayCard::MomentaryButton::mouseDown (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDown (e);
    if (! isEnabled())
        return;

    // isHeld pairs each press with one release, since mouseUp reports only when it is set. The
    // toggle state just lights the text, so it changes without a notification.
    isHeld = true;
    setToggleState (true, juce::dontSendNotification);
    if (onPressChange)
        onPressChange (true);
}

// Tests isHeld rather than isEnabled, so a press begun while the button was enabled still sends
// its release if the button is disabled meanwhile. Otherwise the parameter behind it would stay at
// 1.
void PlayCard::MomentaryButton::mouseUp (const juce::MouseEvent& e)
{
    juce::TextButton::mouseUp (e);
    if (! isHeld)
        return;

    isHeld = false;
    setToggleState (false, juce::dontSendNotification);
    if (onPressChange)
        onPressChange (false);
}

void PlayCard::MomentaryButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& palette = Theme::skinPalette;
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const juce::Rectangle<int> textArea (4, 0, std::max (getWidth() - 8, 0), getHeight());

    if (! isEnabled())
    {
        // A disabled button gets a dashed outline, 3 px drawn and 2.5 px skipped, in place of a
        // filled face. The outline takes 0.6 of the neutral colour's own alpha, so 255 becomes
        // 153.
        juce::Path outline;
        outline.addRoundedRectangle (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), 6.0f);
        juce::Path dashed;
        const float dashes[] = { 3.0f, 2.5f };
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
        const auto faint = palette.neutral;
        g.setColour (faint.withAlpha (static_cast<juce::uint8> (std::min (255, juce::roundToInt (faint.getAlpha() * 0.6f)))));
        g.fillPath (dashed);
        g.setFont (Theme::sansAtPoint (10.0f, false));
        g.setColour (palette.neutral);
    }
    else
    {
        auto& laf = getLookAndFeel();
        laf.drawButtonBackground (g, *this, palette.control, highlighted, down);
        g.setFont (laf.getTextButtonFont (*this, getHeight()));
        g.setColour (getToggleState() ? palette.accent : palette.text);
    }
    // Both branches have set the font and colour used here. A long text is squeezed to no less
    // than 85 % of its width.
    g.drawFittedText (getButtonText(), textArea, juce::Justification::centred, 1, 0.85f);
}

//==============================================================================
PlayCard::PlayCard (EditorServices& p)
    : processor (p)
    , fold (*this, "Play", false)
{
    auto& tree = processor.getParameterTree();

    addAndMakeVisible (timingBox);
    timingBox.setName ("Mode");
    // The items go in before the attachment is made, because JUCE's combo attachment works out the
    // position from the number of items and selects one at once.
    addItems (timingBox, { "Free", "Sync" });
    setUpFieldLabel (timingLabel, "Mode");
    timingBox.setTooltip ("Timing: Sync follows the host's tempo (Loop Length); Free loops at its own Rate in Hz.");
    timingAttachment = std::make_unique<ComboAttachment> (tree, ParamIDs::timing, timingBox);
    // Set after the attachment, whose first update would otherwise call updateVisibility while
    // loopSliders still holds null pointers.
    timingBox.onChange = [this] { updateVisibility(); };

    addAndMakeVisible (rateWell);
    rateWell.setName ("Rate");
    Layout::styleRotary (rateWell, 0.0, 2);
    setUpFieldLabel (rateLabel, "Rate");
    rateWell.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // No text box, because RateWell paints the value itself and opens a field only for typing.
    rateWell.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    rateWell.setTextValueSuffix (" Hz");
    rateWell.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    rateWell.setTooltip ("Rate: loops per second while Timing is Free, for either Type. Drag up or down (Cmd for fine);"
                         " double-click to type; Alt- or Cmd-click to reset.");

    addAndMakeVisible (swingSlider);
    swingSlider.setName ("Swing");
    Layout::styleRotary (swingSlider, 0.0, 1);
    setUpFieldLabel (swingLabel, "Swing");
    swingSlider.setTooltip ("Swing (Sync only): how much of each pair of Swing Grid steps the first one takes, numbered"
                            " as Ableton Live numbers its grooves. 50% is straight, 67% a triplet feel, 75% dotted.");
    addAndMakeVisible (driftSlider);
    driftSlider.setName ("Drift");
    Layout::styleRotary (driftSlider, 0.0, 1);
    setUpFieldLabel (driftLabel, "Drift");
    driftSlider.getProperties().set (Layout::readoutUnitProperty, 3);
    driftSlider.setTooltip ("Drift: a slow random wander on every lane's CC, a new target each loop pass (each lane its"
                            " own), glided to. At 100% it reaches 20% of the lane's range either way; it never moves the"
                            " timing. Drag up or down (Cmd for fine); double-click to type; Alt-click to reset.");

    // JUCE's slider attachments install their own range, text functions and double-click value, so
    // the readouts and return values set below must come after them or be overwritten.
    rateAttachment = std::make_unique<SliderAttachment> (tree, ParamIDs::rate, rateWell);
    swingAttachment = std::make_unique<SliderAttachment> (tree, ParamIDs::swingAmount, swingSlider);
    swingSlider.showShareReadout();
    driftAttachment = std::make_unique<SliderAttachment> (tree, ParamIDs::drift, driftSlider);
    // The rate well and drift read as the editor formats every knob; the card does it at once so
    // it reads right before the editor's first pass.
    Layout::applyReadoutFormats (rateWell);
    Layout::applyReadoutFormats (driftSlider);

    // This call sets both the double-click and the Alt-click return. RateWell uses its
    // double-click for typing, so there only the Alt-click goes back to the default.
    for (auto [slider, id] : { std::pair<juce::Slider*, const char*> { &rateWell, ParamIDs::rate },
                               { &swingSlider, ParamIDs::swingAmount }, { &driftSlider, ParamIDs::drift } })
        slider->setDoubleClickReturnValue (true, plainDefault (tree.getParameter (id)), juce::ModifierKeys::altModifier);

    // The four sliders are added hidden; updateVisibility later shows the one that matches
    // shownLoopEngine.
    for (int engine = 0; engine < 4; ++engine)
    {
        auto& slider = loopSliders[static_cast<size_t> (engine)];
        slider = std::make_unique<LoopRangeSlider> (processor, engine);
        slider->setName ("Engine " + juce::String (engine + 1) + " Loop");
        addChildComponent (*slider);
    }
    // Left blank for now, since showLoopEngine writes the engine's number and colour.
    setUpFieldLabel (loopEngineLabel, {});

    addAndMakeVisible (loopLengthBox);
    loopLengthBox.setName ("Loop Length");
    for (size_t i = 0; i < loopLengthChoices.size(); ++i)
        loopLengthBox.addItem (loopLengthChoices[i].name, static_cast<int> (i) + 1);
    setUpFieldLabel (loopLengthLabel, "Loop Length");

    addAndMakeVisible (gridBox);
    gridBox.setName ("Grid");
    addItems (gridBox, { "1/8", "1/16" });
    setUpFieldLabel (gridLabel, "Grid");
    gridBox.setTooltip ("Swing Grid (Sync only): the steps Swing pairs up, eighths or sixteenths.");
    addAndMakeVisible (sourceBox);
    sourceBox.setName ("Source");
    addItems (sourceBox, { "Off", "Button", "Transport start", "MIDI note in" });
    setUpFieldLabel (sourceLabel, "Source");
    sourceBox.setTooltip ("Retrigger Source: what restarts the loops -- nothing (Off), the Trigger button, the host's"
                          " transport starting, or each engine's trigger note.");
    addAndMakeVisible (modeBox);
    modeBox.setName ("Retrigger Mode");
    addItems (modeBox, { "Restart", "Hold" });
    setUpFieldLabel (modeLabel, "Mode");
    modeBox.setTooltip ("Retrigger Mode: Restart starts the loops over at each retrigger; Hold freezes them while the"
                        " trigger is down.");

    loopLengthAttachment = std::make_unique<ComboAttachment> (tree, ParamIDs::loopLength, loopLengthBox);
    gridAttachment = std::make_unique<ComboAttachment> (tree, ParamIDs::swingGrid, gridBox);
    sourceAttachment = std::make_unique<ComboAttachment> (tree, ParamIDs::retriggerSource, sourceBox);
    modeAttachment = std::make_unique<ComboAttachment> (tree, ParamIDs::retriggerMode, modeBox);

    // Driven by hand instead of by an attachment. If the parameter is missing, the button still
    // lights but sends nothing.
    retriggerParameter = tree.getParameter (ParamIDs::retrigger);
    addAndMakeVisible (triggerButton);
    triggerButton.setName ("Trigger");
    triggerButton.setButtonText ("Trigger");
    triggerButton.onPressChange = [this] (bool pressed)
    {
        if (retriggerParameter == nullptr)
            return;
        // Press and release are each a complete gesture, 1 on the way down and 0 on the way up, so
        // the parameter stays at 1 for as long as the button is held.
        retriggerParameter->beginChangeGesture();
        retriggerParameter->setValueNotifyingHost (pressed ? 1.0f : 0.0f);
        retriggerParameter->endChangeGesture();
    };
    setUpFieldLabel (trigNotesLabel, "Trig Notes");
    for (int engine = 0; engine < 4; ++engine)
        setUpTriggerNoteBox (engine);

    // Assigned after the source attachment has made its first selection, which therefore went
    // unheard; the direct call below makes up for that.
    sourceBox.onChange = [this] { updateRetriggerControls(); };
    updateRetriggerControls();

    // On opening, resized must come first: it skips its work while folded, so the controls need
    // bounds before they are shown. onFoldChanged comes last, when the card is settled.
    fold.onToggle = [this]
    {
        resized();
        updateVisibility();
        if (onFoldChanged)
            onFoldChanged();
    };

    // Read once here, because the listener tells only of later changes and the label would stay
    // blank until then.
    showLoopEngine (processor.getController().getActiveIndex());
    updateVisibility();
    processor.getController().addListener (this);
    startTimer (100);

    for (auto* c : std::initializer_list<juce::Component*> { &timingBox, &timingLabel, &rateWell, &rateLabel,
                                &loopLengthBox, &loopLengthLabel, &loopEngineLabel })
        c->setComponentID ("tour.timing");
    for (auto& slider : loopSliders)
        slider->setComponentID ("tour.timing");
    for (auto* c : std::initializer_list<juce::Component*> { &sourceBox, &sourceLabel,
                                &modeBox, &modeLabel,
                                &triggerButton, &trigNotesLabel })
        c->setComponentID ("tour.retrigger");
    for (auto& note : triggerNoteBoxes)
        note.box.setComponentID ("tour.retrigger");
}

PlayCard::~PlayCard()
{
    // The order matters: once the listener is removed no new update can be queued from it, and the
    // one that may be waiting is then cancelled.
    processor.getController().removeListener (this);
    cancelPendingUpdate();
    // Each attachment goes before its control: the members are destroyed in reverse order, and
    // every attachment is declared after the control it binds.
}

// Makes the label visible, so the label of a control that can be hidden relies on updateVisibility
// to hide it too.
void PlayCard::setUpFieldLabel (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setText (text.toUpperCase(), juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setBorderSize (juce::BorderSize<int> (0));
    label.setFont (Theme::sansAtPoint (8.5f, true).withExtraKerningFactor (0.1f));
    label.setColour (juce::Label::textColourId, Theme::skinPalette.textDim);
}

// Ties one engine's trigger note to its box, from -1 for Any up to 127. Parameter changes come in
// through the attachment's lambda, and edits go out through the box's three callbacks.
void PlayCard::setUpTriggerNoteBox (int engine)
{
    auto* parameter = processor.getParameterTree().getParameter (ParamIDs::lane (engine, "trigNote"));
    auto& note = triggerNoteBoxes[static_cast<size_t> (engine)];
    auto& box = note.box;
    box.setName ("Engine " + juce::String (engine + 1) + " Trig Note");
    addAndMakeVisible (box);

    box.minimum = -1.0;
    box.maximum = 127.0;
    box.interval = 1.0;
    // Puts the starting value on a whole note within range, which counts when there is no
    // parameter to set it.
    const auto snapped = std::clamp (std::round (box.value), -1.0, 127.0);
    if (! juce::exactlyEqual (snapped, box.value))
    {
        box.value = snapped;
        box.updateDisplay();
    }
    box.dragStep = 0.25; // 4 px per note
    box.defaultValue = -1.0;
    box.stripeColour = Theme::engineColour (engine);
    box.textFromValue = [] (double v) { return TriggerNotes::toText (juce::roundToInt (v)); };
    // Text that cannot be read as a note gives an empty optional, not a number that could be taken
    // for a note or for Any.
    box.valueFromText = [] (const juce::String& text) -> std::optional<double>
    {
        if (const auto noteNumber = TriggerNotes::fromText (text))
            return static_cast<double> (*noteNumber);
        return std::nullopt;
    };

    // Without its parameter the box is still set up for display, but it is bound to nothing.
    if (parameter == nullptr)
        return;

    note.attachment = std::make_unique<juce::ParameterAttachment> (
        *parameter,
        [&box] (float plain)
        {
            // A value such as 59.9996 becomes 60. Comparing after the rounding means that a change
            // too small to reach another note causes no redraw.
            const auto v = std::round (std::clamp (static_cast<double> (plain), -1.0, 127.0));
            if (! juce::exactlyEqual (v, box.value))
            {
                box.value = v;
                box.updateDisplay();
            }
        },
        nullptr);
    // The callbacks keep this plain pointer, so note.attachment must not be replaced while they
    // are in place.
    auto* attachment = note.attachment.get();
    box.onDragStart = [attachment] { attachment->beginGesture(); };
    // setValueAsPartOfGesture opens no gesture itself, so the drag start and drag end callbacks
    // have to come around it.
    box.onValueChange = [attachment, &box] { attachment->setValueAsPartOfGesture (static_cast<float> (box.value)); };
    box.onDragEnd = [attachment] { attachment->endGesture(); };
    // Brings the box to the parameter's present value, which the attachment does not do when it is
    // made.
    attachment->sendInitialUpdate();
}

void PlayCard::updateRetriggerControls()
{
    // Positions follow the items added in the constructor: 1 is Button and 3 is MIDI note in.
    const auto index = sourceBox.getSelectedItemIndex();
    triggerButton.setEnabled (index == 1);
    triggerButton.setTooltip (index == 1
                                  ? juce::String ("Trigger: restarts the loops as you press it (Restart), or holds them while it is down (Hold).")
                                  : "Trigger does nothing while Retrigger is " + sourceBox.getText()
                                        + ". Set Retrigger to Button to use it.");
    // Must be stored before updateVisibility runs, which reads it to swap the Trigger button for
    // the four note boxes.
    noteSourceShown = index == 3;
    for (int engine = 0; engine < 4; ++engine)
    {
        const auto name = "Engine " + juce::String (engine + 1);
        triggerNoteBoxes[static_cast<size_t> (engine)].box.setTooltip (
            name + " trigger note: the note (any channel) that retriggers " + name
            + ". Any: every note does. Drag or scroll; double-click to type (C3 or 60); Alt- or Cmd-click for Any.");
    }
    updateVisibility();
}

// Clamps the number before storing it, so an index of 5 shows the slider and colour of engine 3,
// labelled "Engine 4 Loop".
void PlayCard::showLoopEngine (int engine)
{
    shownLoopEngine = std::clamp (engine, 0, 3);
    loopEngineLabel.setText (("Engine " + juce::String (shownLoopEngine + 1) + " Loop").toUpperCase(),
                             juce::dontSendNotification);
    loopEngineLabel.setColour (juce::Label::textColourId,
                               Theme::engineColour (shownLoopEngine).withAlpha (static_cast<juce::uint8> (0xd9)));
    updateVisibility();
}

// Works out the visibility afresh from the present state, so it may be called in any order once
// the loop sliders exist. Rate and Loop Length swap with the timing; Swing and Grid act only in
// Sync, so in Free they stay in view but are disabled and drawn at 45 % opacity.
void PlayCard::updateVisibility()
{
    const bool open = fold.isOpen();
    const bool sync = timingBox.getSelectedItemIndex() == 1;

    for (auto* c : std::initializer_list<juce::Component*> { &timingBox, &timingLabel, &loopEngineLabel,
                                &swingSlider, &swingLabel,
                                &gridBox, &gridLabel,
                                &driftSlider, &driftLabel,
                                &sourceBox, &sourceLabel,
                                &modeBox, &modeLabel })
        c->setVisible (open);

    triggerButton.setVisible (open && ! noteSourceShown);
    trigNotesLabel.setVisible (open && noteSourceShown);
    for (auto& note : triggerNoteBoxes)
        note.box.setVisible (open && noteSourceShown);
    for (int engine = 0; engine < 4; ++engine)
        loopSliders[static_cast<size_t> (engine)]->setVisible (open && engine == shownLoopEngine);

    rateWell.setVisible (open && ! sync);
    rateLabel.setVisible (open && ! sync);
    loopLengthBox.setVisible (open && sync);
    loopLengthLabel.setVisible (open && sync);

    for (auto* c : std::initializer_list<juce::Component*> { &swingSlider, &gridBox })
    {
        c->setEnabled (sync);
        c->setAlpha (sync ? 1.0f : 0.45f);
    }
}

// stripeColour is a copy of a theme colour, so it has to be fetched again when the skin changes.
void PlayCard::lookAndFeelChanged()
{
    for (int engine = 0; engine < 4; ++engine)
    {
        auto& box = triggerNoteBoxes[static_cast<size_t> (engine)].box;
        box.stripeColour = Theme::engineColour (engine);
        box.repaint();
    }
    // The engine label is tinted at partial alpha, which a skin switch's retint cannot match.
    if (shownLoopEngine >= 0)
        showLoopEngine (shownLoopEngine);
}

// Leaves the work to the message thread. Several changes before it gets there merge into one
// update, and handleAsyncUpdate reads the index in force by then, so the argument is not needed.
void PlayCard::activeTovrelChanged (int) { triggerAsyncUpdate(); }

void PlayCard::handleAsyncUpdate() { showLoopEngine (processor.getController().getActiveIndex()); }

// Compares with what is shown, so an unchanged engine costs no relayout or redraw, and a change
// that came without a listener call still appears within about 100 ms.
void PlayCard::timerCallback()
{
    const auto active = processor.getController().getActiveIndex();
    if (active != shownLoopEngine)
        showLoopEngine (active);
}

void PlayCard::resized()
{
    fold.layout (getLocalBounds());
    // While folded, layoutCache and openSurfaceState keep the last open layout; onToggle calls
    // resized again on opening.
    if (! fold.isOpen())
        return;

    const int W = getWidth();
    const int H = getHeight();
    const int right = std::max (W - 22, 16);
    // R is the width still to be given out and x the place of the next control. Each take lowers R
    // but not below 0, so in a narrow card the controls placed last run out of room first.
    int R = std::max (right - 16, 0);
    int x = 30;

    const auto take = [&R] (int wanted)
    {
        const auto width = std::clamp (wanted, 0, R);
        R -= width;
        return width;
    };
    const auto gap = [&] (int wanted) { x += take (wanted); };

    auto& widths = layoutCache.comboWidths;
    widths = { comboWidthToFit (timingBox), comboWidthToFit (loopLengthBox), comboWidthToFit (gridBox),
               comboWidthToFit (sourceBox), comboWidthToFit (modeBox) };
    int sum = 0;
    for (const auto width : widths)
        sum += width;
    // 354 is the fixed part: 104 for the loop slider, 64 each for Swing and Drift, six gaps of 8
    // and 74 for the trigger column. The rest goes into the two gaps between groups. A card 1000
    // px wide has R = 962; with combos of 400 in all, G = (962 - 400 - 354) / 2 = 104. Once G is
    // at its least, 12, the right end shrinks instead.
    const int G = std::max (12, (R - sum - 354) / 2);

    constexpr int labelY = 30, labelH = 11, comboY = 45, comboH = 26, knobY = 43, knobH = 30, sliderH = 40;
    // Moves x by the width granted, not the width wanted, so a squeezed control leaves no hole
    // behind it.
    const auto place = [&] (juce::Component& control, juce::Label* label, int wanted, int y, int h)
    {
        const auto width = take (wanted);
        control.setBounds (x, y, width, h);
        if (label != nullptr)
            label->setBounds (x, labelY, width, labelH);
        x += width;
    };

    place (timingBox, &timingLabel, widths[0], comboY, comboH);
    gap (8);
    const auto lengthX = x;
    place (loopLengthBox, &loopLengthLabel, widths[1], comboY, comboH);
    // Rate takes the very place of Loop Length, since updateVisibility shows only one of them at a
    // time.
    rateWell.setBounds (lengthX, comboY, loopLengthBox.getWidth(), comboH);
    rateLabel.setBounds (loopLengthLabel.getBounds());
    gap (8);
    const auto loopX = x;
    const auto loopW = take (104);
    loopEngineLabel.setBounds (loopX, labelY, loopW, labelH);
    for (auto& slider : loopSliders)
        slider->setBounds (loopX, comboY, loopW, sliderH);
    x += loopW;
    const auto xT = x;
    layoutCache.titleAreas[0] = { 30, 10, std::max (xT, 30) - 30, 14 };
    // Halfway into the gap taken next: with G = 104 the line stands 52 px past the group.
    layoutCache.dividerX[0] = xT + G / 2;

    gap (G);
    const auto xs = x;
    place (swingSlider, &swingLabel, 64, knobY, knobH);
    gap (8);
    place (gridBox, &gridLabel, widths[2], comboY, comboH);
    gap (8);
    place (driftSlider, &driftLabel, 64, knobY, knobH);
    const auto xG = x;
    layoutCache.titleAreas[1] = { xs, 10, std::max (0, xG - xs), 14 };
    layoutCache.dividerX[1] = xG + G / 2;

    gap (G);
    const auto xr = x;
    place (sourceBox, &sourceLabel, widths[3], comboY, comboH);
    gap (8);
    place (modeBox, &modeLabel, widths[4], comboY, comboH);
    gap (8);
    const auto xE = x;
    layoutCache.titleAreas[2] = { xr, 10, std::max (0, xE - xr), 14 };

    // The trigger column keeps to the right edge whatever is left of it.
    const auto columnW = std::min (74, R);
    // In the 1000 px example 74 px are left, so the column runs from 918 to 992 and starts just
    // where the controls before it end.
    const auto columnX = right + 14 - columnW;
    const auto textWidth = TextWidth::of (
        getLookAndFeel().getTextButtonFont (triggerButton, comboH), triggerButton.getButtonText());
    // The button is its text plus 24 px, but no wider than the column. It ends 4 px short of the
    // column's right edge, unless that would push it out on the left.
    const auto buttonW = std::min (static_cast<int> (std::ceil (textWidth)) + 24, columnW);
    triggerButton.setBounds (std::max (right + 10 - buttonW, columnX), comboY, buttonW, comboH);
    trigNotesLabel.setBounds (columnX, labelY, columnW, labelH);
    // The lower limit keeps the boxes clear of the label, which ends at 41. They form a two by two
    // grid: index 3 goes 38 px right and 18 px down, and 38 + 36 fills the 74 px column.
    const auto notesY = std::max (layoutCache.baseline - 17, labelY + labelH);
    for (int engine = 0; engine < 4; ++engine)
        triggerNoteBoxes[static_cast<size_t> (engine)].box.setBounds (columnX + (engine % 2) * 38,
                                                                      notesY + (engine / 2) * 18, 36, 16);

    layoutCache.dividerTop = 12.0f;
    layoutCache.dividerHeight = static_cast<float> (H) - 24.0f;

    // What the kept surface of the open card is drawn from, written out once per layout rather
    // than on every paint (the loop window's playhead repaints over the card on every frame).
    openSurfaceState = "open";
    // The text holds the values that place the dividers and titles, so a layout that moves one of
    // them gives a different state. A new layout value used in the drawing below belongs in it
    // too.
    for (const auto dividerX : layoutCache.dividerX)
        openSurfaceState << "|" << dividerX;
    for (const auto& area : layoutCache.titleAreas)
        openSurfaceState << "|" << area.toString();
    openSurfaceState << "|" << layoutCache.dividerTop << "|" << layoutCache.dividerHeight;
}

void PlayCard::paint (juce::Graphics& g)
{
    const bool open = fold.isOpen();
    const auto& state = open ? openSurfaceState : foldedSurfaceState;

    // The card's frame, caption, dividers and titles change only with the size, the skin, the
    // fold and the layout.
    surface.paint (g, getLocalBounds(), SurfaceCache::roundedBody (getLocalBounds(), 10), state, [this, open] (juce::Graphics& sg)
    {
        const auto& palette = Theme::skinPalette;

        if (! getLocalBounds().isEmpty())
        {
            const auto W = static_cast<float> (getWidth());
            const auto H = static_cast<float> (getHeight());
            if (palette.panelShadows)
            {
                // Five faint rectangles, each wider and lower than the one before, overlap into a
                // soft shadow. The fifth starts 2 px to the left and 4.5 px down and is 4 px wider
                // than the card. The frame is drawn on top.
                for (int i = 1; i <= 5; ++i)
                {
                    const auto k = static_cast<float> (i);
                    sg.setColour (palette.shadow.withAlpha (static_cast<juce::uint8> (0x1a)));
                    sg.fillRoundedRectangle (-0.4f * k, 0.9f * k, W + 0.8f * k, H, 10.0f);
                }
            }
            Theme::drawPanelFrame (sg, { 0.0f, 0.0f, W, H }, 10.0f, false, {});
        }

        CardFold::paintCaption (sg, "P L A Y", getLocalBounds(), ! open, std::nullopt);

        // A folded card has just its frame and caption, and layoutCache may hold an older layout
        // or none yet.
        if (! open)
            return;

        sg.setColour (palette.textDim.withAlpha (static_cast<juce::uint8> (0x40)));
        for (const auto x : layoutCache.dividerX)
            sg.fillRect (juce::Rectangle<float> (static_cast<float> (x), layoutCache.dividerTop, 1.0f,
                                                 std::max (layoutCache.dividerHeight, 0.0f)));
        paintGroupTitle (sg, "Timing", layoutCache.titleAreas[0]);
        paintGroupTitle (sg, "Groove", layoutCache.titleAreas[1]);
        paintGroupTitle (sg, "Retrigger", layoutCache.titleAreas[2]);
    });
}

void PlayCard::paintGroupTitle (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area) const
{
    g.setFont (Theme::sansAtPoint (9.5f, true).withExtraKerningFactor (0.16f));
    g.setColour (Theme::skinPalette.text);
    // The last argument turns the ellipsis off, so a title too wide for its area is cut without a
    // mark.
    g.drawText (text.toUpperCase(), area, juce::Justification::centredLeft, false);
}
