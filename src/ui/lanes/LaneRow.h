#pragma once

#include "LaneBoundBox.h"
#include "SourceSelector.h"
#include "TovrelSelector.h"
#include "ui/widgets/PillToggleButton.h"
#include "ui/widgets/PowerToggleButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

// The controls of one lane row of the lanes card, each bound to one of the lane's parameters:
// power, engine and source, channel, CC and split (outside Live) or the map buttons (inside it),
// range, polarity and invert, timing, delay and smoothing. The controls are children of the card,
// which places them and sets the callbacks. Owned by the lanes card; message thread.
class LaneRow final
{
public:
    // Builds the controls in row order and adds them to `card`. In MIDI-CC mode the channel, CC
    // and split boxes are bound and added; otherwise the three map buttons are added unbound.
    LaneRow (juce::Component& card, juce::AudioProcessorValueTreeState& tree, int lane, bool midiCcMode);
    ~LaneRow();

    // The value controls and map buttons, which show the lane's on state by their alpha.
    std::vector<juce::Component*> dimmedControls();

    // Shows the controls the mode has while the card is open, hides all of them while folded.
    void setShown (bool open);

    // The entry the Direction box shows, 0..5.
    int directionEntry() const;

    // The lane's own colour, from the active palette.
    juce::Colour laneColour() const;

    // Brings the colours taken from the palette (the Direction box's Seq highlight) up to date.
    void refreshColours();

    PowerToggleButton power;
    std::unique_ptr<juce::ButtonParameterAttachment> enableAttachment;
    std::unique_ptr<TovrelSelector> tovrelSelector;
    std::unique_ptr<SourceSelector> sourceSelector;
    LaneBoundBox channelBox, ccBox, splitBox, minBox, maxBox, amountBox, clockBox, phaseBox, directionBox,
        quantiseBox, delayBox, smoothBox;
    PillToggleButton polarityButton, invertButton;
    std::unique_ptr<juce::ButtonParameterAttachment> polarityAttachment, invertAttachment;
    // Inside Live the device link binds and labels these.
    juce::TextButton mapButton { "Map" }, unmapButton { "x" }, multimapButton { "+" };
    // Inside Live only: Map's binding to laneN_mapRequest and the device-link parameters.
    std::unique_ptr<juce::ButtonParameterAttachment> mapAttachment;
    juce::RangedAudioParameter* mapRequestParam = nullptr;
    juce::RangedAudioParameter* unmapRequestParam = nullptr;
    juce::RangedAudioParameter* mappedParam = nullptr;
    // The timing of a map request that the device has not armed yet (Motion::nowMs).
    double requestStartMs = 0.0;
    bool requestTimerRunning = false;
    bool armedDuringRequest = false;
    const int laneIndex;
    const bool midiCcMode;
    // The row rectangle of the last layout.
    juce::Rectangle<int> rowBounds;

    // Set by the card: a click on the Seq glyph of the Direction box, a right-click on power,
    // and a click on power (after its toggle).
    std::function<void()> onShowSequencer, onLaneMenu, onPowerClicked;

    static const juce::String directionTooltip;

private:
    void setUpPowerButton (juce::AudioProcessorValueTreeState& tree);
    void setUpSplitBox (juce::AudioProcessorValueTreeState& tree);
    void setUpPolarityButtons (juce::AudioProcessorValueTreeState& tree);
    void setUpTimingBoxes (juce::AudioProcessorValueTreeState& tree);
    void setUpSmoothBox (juce::AudioProcessorValueTreeState& tree);
    void setUpChoiceBox (LaneBoundBox& box, juce::AudioProcessorValueTreeState& tree, const char* name,
                         const juce::StringArray& names, const juce::String& tooltip);
    void setUpDirectionGlyphs();
    void setUpNumberBox (LaneBoundBox& box, juce::AudioProcessorValueTreeState& tree, const char* name,
                         const juce::String& unit);
    // The CC a split box moves to when it leaves Off: after the lane's own CC, never a channel
    // mode message.
    double splitStartCc() const;

    juce::Component& card;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaneRow)
};
