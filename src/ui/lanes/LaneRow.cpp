/*
 * Builds the controls of one lane and ties its value controls to their parameters, so user changes
 * reach the host and host changes come back. The constructor runs the set-up helpers once; the
 * boxes share the same steps of adding, binding and setting their text, with special behaviour
 * laid on top. Afterwards the row reads the values shown in its boxes, as for the Direction entry
 * or the first CC of a split. Callbacks from the card are looked up at the moment of the click, so
 * they may be set after construction. The mode is fixed at construction.
 */
#include "LaneRow.h"

#include "params/ParamChoices.h"
#include "params/ParamIDs.h"
#include "ui/glyphs/DirectionGlyph.h"
#include "ui/glyphs/MenuGlyph.h"
#include "ui/style/Theme.h"
#include "ui/widgets/FamilyTint.h"

#include <cmath>
#include <initializer_list>

namespace
{
// Serves both as a position in the Direction list and as the plain parameter value for Seq, so the
// two must stay equal.
constexpr int seqEntry = LaneDirections::stepSequence;
constexpr float directionGlyphWidth = 13.0f;
// The split box leaves Off on the CC after the lane's, except where that would be a channel mode
// message (above this).
constexpr int lastControllerNumber = 119;

const juce::String powerTooltip = "On: whether this lane sends. Right-click to copy its settings or paste another lane's.";
const juce::String polarityTooltip =
    "Polarity. Uni: auto-range, the drawing's own lowest to highest point sweeps Min to Max and Amount scales the "
    "reach. Bi: absolute, the drawing's centre line is the Min-Max midpoint (64) and Amount scales the swing "
    "around it.";
const juce::String invertTooltip = "Invert: flips the lane's output within its range.";
const juce::String clockTooltip = "Clock: plays the same shape at this fraction or multiple of the loop speed.";
const juce::String quantiseTooltip =
    "Quantise: holds the output for one grid step (stepped, sample-and-hold style).";
const juce::String phaseTooltip = "Phase: starts this lane's read position this far into its cycle.";
const juce::String smoothTooltip = "Smooth: glides the CC towards each new value instead of jumping, reaching 95% of "
                                   "a step in this time. 0 ms = off.";

juce::String wholeText (double v) { return juce::String (juce::roundToInt (v)); }

// The clock names with the multiplication sign where the parameter has the letter x.
juce::StringArray clockNames()
{
    // Works on a copy of the names, so only the shown text changes: a name such as "x2" would
    // appear with the sign in place of its first letter.
    auto names = choiceNames (laneClockChoices);

    for (auto& name : names)
        if (name.startsWithChar ('x'))
            name = juce::String::charToString ((juce::juce_wchar) 0x00D7) + name.substring (1);

    return names;
}

DirectionGlyph::PlayDirection directionOf (int entry)
{
    // The list position is looked up in the choices table rather than cast directly, as the glyph
    // needs the entry's value. A position outside the table takes the nearest end.
    return static_cast<DirectionGlyph::PlayDirection> (
        laneDirectionChoices[(size_t) juce::jlimit (0, (int) laneDirectionChoices.size() - 1, entry)].value);
}
} // namespace

const juce::String LaneRow::directionTooltip =
    "Direction: Fwd, Back, Ping-Pong (turns at each end), Meander (wanders forward and back), Random (leaps to "
    "random sections) or Seq (steps you program; click its step glyph to edit them; Cmd-click any Direction to "
    "switch to Seq). In the sequencer, Clock sets the steps' speed against the lane, Trig Q makes each step change "
    "wait for the next beat-grid line, and Snap snaps where each step jumps to in the drawing.";

LaneRow::LaneRow (juce::Component& cardToUse, juce::AudioProcessorValueTreeState& tree, int lane, bool ccMode)
    : laneIndex (juce::jlimit (0, 3, lane)), midiCcMode (ccMode), card (cardToUse)
{
    setUpPowerButton (tree);

    // The parameter is dereferenced at once, so the tree must already hold the lane's parameters
    // when a row is built.
    tovrelSelector = std::make_unique<TovrelSelector> (*tree.getParameter (ParamIDs::lane (laneIndex, "tovrel")), laneIndex);
    card.addAndMakeVisible (*tovrelSelector);
    sourceSelector = std::make_unique<SourceSelector> (*tree.getParameter (ParamIDs::lane (laneIndex, "source")), laneIndex);
    card.addAndMakeVisible (*sourceSelector);

    if (midiCcMode)
    {
        setUpNumberBox (channelBox, tree, "channel", {});
        setUpNumberBox (ccBox, tree, "cc", {});
        setUpSplitBox (tree);
    }

    setUpNumberBox (minBox, tree, "min", {});
    setUpNumberBox (maxBox, tree, "max", {});
    setUpNumberBox (amountBox, tree, "amount", "%");
    setUpPolarityButtons (tree);
    setUpTimingBoxes (tree);
    setUpNumberBox (delayBox, tree, "delay", " ms");
    setUpSmoothBox (tree);

    if (! midiCcMode)
        for (auto* button : { &mapButton, &unmapButton, &multimapButton })
            card.addAndMakeVisible (*button);

    for (auto* box : { &channelBox, &ccBox, &splitBox, &minBox, &maxBox, &amountBox, &clockBox, &phaseBox,
                       &quantiseBox, &delayBox, &smoothBox })
        box->label.setJustificationType (juce::Justification::centredRight);

    // Its glyph sits at its left.
    directionBox.label.setJustificationType (juce::Justification::centredLeft);
}

LaneRow::~LaneRow() = default;

juce::Colour LaneRow::laneColour() const { return Theme::engineColour (laneIndex); }

int LaneRow::directionEntry() const
{
    return juce::jlimit (0, (int) laneDirectionChoices.size() - 1, juce::roundToInt (directionBox.value));
}

void LaneRow::setUpNumberBox (LaneBoundBox& box, juce::AudioProcessorValueTreeState& tree, const char* name,
                              const juce::String& unit)
{
    card.addAndMakeVisible (box);
    // The formatter is in place before the binding, so a value arriving from the parameter already
    // finds it. The unit is captured by value because the lambda outlives this call: 50 with "%"
    // reads "50%".
    box.textFromValue = [unit] (double v) { return wholeText (v) + unit; };
    box.bind (tree, ParamIDs::lane (laneIndex, name), 1.0);
    box.updateDisplay();
}

void LaneRow::setUpPowerButton (juce::AudioProcessorValueTreeState& tree)
{
    card.addAndMakeVisible (power);
    power.setClickingTogglesState (true);
    power.getProperties().set (FamilyTint::keepsOwnColourProperty(), true);
    power.setOnColour (laneColour());
    power.setTooltip (powerTooltip);
    enableAttachment = std::make_unique<juce::ButtonParameterAttachment> (
        *tree.getParameter (ParamIDs::lane (laneIndex, "enable")), power);
    power.onRightClick = [this]
    {
        if (onLaneMenu)
            onLaneMenu();
    };
    // Setting onClick leaves the attachment working, as that listens to the button separately. The
    // attachment applies host changes as clicks, so this also runs when automation or a preset
    // flips the switch, not just for the mouse.
    power.onClick = [this]
    {
        if (onPowerClicked)
            onPowerClicked();
    };
}

// Uses the CC the box shows at that moment. CC 20 gives 21 and 118 gives 119; 119 itself steps
// down to 118, and a CC of 120 or more gives 119. The result therefore differs from the lane's own
// CC and stays at or below 119.
double LaneRow::splitStartCc() const
{
    const int cc = juce::roundToInt (ccBox.value);

    if (cc < lastControllerNumber)
        return cc + 1;

    return cc == lastControllerNumber ? lastControllerNumber - 1 : lastControllerNumber;
}

void LaneRow::setUpSplitBox (juce::AudioProcessorValueTreeState& tree)
{
    // Static, so the lambdas below may use it without capturing it (clang requires a capture
    // of a local they odr-use).
    static constexpr double off = -1.0;
    setUpNumberBox (splitBox, tree, "splitCc", {});
    splitBox.textFromValue = [] (double v)
    {
        const int n = juce::roundToInt (v);
        return n == (int) off ? juce::String ("Off") : juce::String (n);
    };
    // Text with a digit is read as a number, so "12" gives 12 and "-1" gives the same value as
    // Off. Otherwise "off" in either case, with or without spaces around it, gives -1, and other
    // text yields no value.
    splitBox.valueFromText = [] (const juce::String& text) -> std::optional<double>
    {
        if (text.containsAnyOf ("0123456789"))
            return text.getDoubleValue();

        if (text.trim().equalsIgnoreCase ("off"))
            return off;

        return std::nullopt;
    };
    splitBox.dimValue = off;
    splitBox.specialValue = off;
    splitBox.leaveSpecial = [this] { return splitStartCc(); };
    // setUpNumberBox already set the text with the plain number formatter, so it is refreshed to
    // show "Off" instead of -1.
    splitBox.updateDisplay();
}

void LaneRow::setUpPolarityButtons (juce::AudioProcessorValueTreeState& tree)
{
    for (auto* pill : { &polarityButton, &invertButton })
    {
        card.addAndMakeVisible (*pill);
        pill->setClickingTogglesState (true);
    }

    polarityButton.setButtonText ("Uni");
    polarityButton.setTooltip (polarityTooltip);
    invertButton.setButtonText ("Inv");
    invertButton.setTooltip (invertTooltip);

    // The attachment sends its changes as clicks, so automation and presets reach the text too.
    polarityButton.onClick = [this]
    {
        const juce::String text = polarityButton.getToggleState() ? "Bi" : "Uni";

        // The text is compared first so that a click that leaves it unchanged causes no repaint.
        if (polarityButton.getButtonText() != text)
        {
            polarityButton.setButtonText (text);
            polarityButton.repaint();
        }
    };

    // Created after onClick is set, so the attachment's first update can already reach the
    // handler.
    polarityAttachment = std::make_unique<juce::ButtonParameterAttachment> (
        *tree.getParameter (ParamIDs::lane (laneIndex, "polarity")), polarityButton);
    invertAttachment = std::make_unique<juce::ButtonParameterAttachment> (
        *tree.getParameter (ParamIDs::lane (laneIndex, "invert")), invertButton);
    // Setting a toggle to the state it already has sends no click, so the handler is run once by
    // hand to make text and state agree.
    polarityButton.onClick();
}

void LaneRow::setUpChoiceBox (LaneBoundBox& box, juce::AudioProcessorValueTreeState& tree, const char* name,
                              const juce::StringArray& names, const juce::String& tooltip)
{
    card.addAndMakeVisible (box);
    box.bind (tree, ParamIDs::lane (laneIndex, name), 1.0);
    // Comes after bind because makeChoice works on a bound box.
    box.makeChoice (names, tooltip);
}

void LaneRow::setUpTimingBoxes (juce::AudioProcessorValueTreeState& tree)
{
    setUpChoiceBox (clockBox, tree, "clock", clockNames(), clockTooltip);

    setUpChoiceBox (quantiseBox, tree, "quantise", choiceNames (laneQuantiseChoices), quantiseTooltip);
    quantiseBox.dimValue = 0.0;
    // dimValue changed after the box was filled, so entry 0 would not show dimmed until the next
    // refresh.
    quantiseBox.updateDisplay();

    setUpChoiceBox (directionBox, tree, "direction", choiceNames (laneDirectionChoices), directionTooltip);
    setUpDirectionGlyphs();

    setUpNumberBox (phaseBox, tree, "phase", "%");
    phaseBox.setTooltip (phaseTooltip);
}

void LaneRow::setUpDirectionGlyphs()
{
    directionBox.accentValue = seqEntry;
    directionBox.accentColour = laneColour();
    directionBox.chipWidth = directionGlyphWidth;
    // Entry and colour are read at each paint, so the glyph follows the value and the palette
    // without being set again. accentColour above is a stored copy, which refreshColours renews.
    directionBox.chipPainter = [this] (juce::Graphics& g, juce::Rectangle<float> area)
    { DirectionGlyph::draw (g, area, directionOf (directionEntry()), laneColour()); };
    directionBox.itemGlyph = [this] (int entry) -> std::unique_ptr<juce::Drawable>
    {
        const auto direction = directionOf (entry);
        // Seq keeps the lane colour in the list; the other entries leave this empty and are drawn
        // in the colour MenuGlyph passes in. The direction is captured by value because the
        // drawable outlives this call.
        const std::optional<juce::Colour> fixed =
            entry == seqEntry ? std::optional<juce::Colour> (laneColour()) : std::nullopt;
        return std::make_unique<MenuGlyph> ([direction] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour c)
                                            { DirectionGlyph::draw (g, area, direction, c); },
                                            fixed);
    };
    // The glyph takes clicks just while Seq is shown, as the step editor belongs to that entry;
    // Cmd-click below switches to it from any entry.
    directionBox.chipClickable = [this] { return directionEntry() == seqEntry; };
    directionBox.onChipClick = [this]
    {
        if (onShowSequencer)
            onShowSequencer();
    };
    directionBox.onCmdClick = [this] { directionBox.setAsCompleteGesture (seqEntry); };
    // Called directly so the label makes room for the new chip width, since no change of bounds
    // has triggered a layout.
    directionBox.resized();
    directionBox.updateDisplay();
}

void LaneRow::setUpSmoothBox (juce::AudioProcessorValueTreeState& tree)
{
    setUpNumberBox (smoothBox, tree, "smooth", " ms");

    if (const auto* parameter = tree.getParameter (ParamIDs::lane (laneIndex, "smooth")))
    {
        const auto& r = parameter->getNormalisableRange();
        // Replaces the range that bind set up with steps of 1.0, so the box takes the parameter's
        // own interval and skew. The fields are passed one by one because the parameter's range is
        // in float and the box's in double.
        smoothBox.range = juce::NormalisableRange<double> (r.start, r.end, r.interval, r.skew, r.symmetricSkew);
    }

    smoothBox.setTooltip (smoothTooltip);
}

void LaneRow::refreshColours()
{
    const auto colour = laneColour();

    if (directionBox.accentColour != colour)
    {
        directionBox.accentColour = colour;
        directionBox.updateDisplay();
    }
}

// Power and the two selectors are left out, so they keep their look while the lane is off. The
// list names the controls of both modes, and the pointers are valid as long as the row lives.
std::vector<juce::Component*> LaneRow::dimmedControls()
{
    return { &channelBox, &ccBox, &splitBox, &minBox, &maxBox, &amountBox, &polarityButton, &invertButton,
             &clockBox, &phaseBox, &directionBox, &quantiseBox, &delayBox, &smoothBox, &mapButton, &unmapButton,
             &multimapButton };
}

void LaneRow::setShown (bool open)
{
    // The list type is spelled out because the pointers are of different classes, from which auto
    // could not deduce one. The two lists below hold a single class each.
    for (auto* c : std::initializer_list<juce::Component*> { &power, tovrelSelector.get(), sourceSelector.get(), &minBox,
                                                              &maxBox, &amountBox, &polarityButton, &invertButton,
                                                              &clockBox, &phaseBox, &directionBox, &quantiseBox,
                                                              &delayBox, &smoothBox })
        c->setVisible (open);

    for (auto* c : { &channelBox, &ccBox, &splitBox })
        c->setVisible (open && midiCcMode);

    for (auto* c : { &mapButton, &unmapButton, &multimapButton })
        c->setVisible (open && ! midiCcMode);
}
