#pragma once

#include "params/LaneSource.h"
#include "ui/style/LevelFade.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace LaneSourceMenu
{
// The parameter value of each cell, left to right: X&Y, X, Y.
inline constexpr std::array<int, 3> displayOrder { 2, 0, 1 };
} // namespace LaneSourceMenu

// The three-cell switch of a lane row that picks what the lane reads of its engine: X&Y, X or Y.
// Bound to the lane's "source" parameter, so a press is one host gesture and automation moves it;
// it is drawn in the lane's own colour. Owned by the lanes card, which tells it whether the lane
// is on; message thread.
class SourceSelector final : public juce::Component
    , public juce::TooltipClient
{
public:
    SourceSelector (juce::RangedAudioParameter& sourceParameter, int lane);
    ~SourceSelector() override;

    // The cell under a point, -1 for none; cells are a third of the width in whole pixels.
    int cellAt (juce::Point<int> position) const;

    // The cell showing the parameter: 0 X&Y, 1 X, 2 Y.
    int getSelected() const noexcept { return selected; }
    int getHover() const noexcept { return hover; }

    // Repaints only when it changes.
    void setLaneOn (bool on);
    bool isLaneOn() const noexcept { return laneOn; }

    // The double-headed arrow of a source, in an 11 x 11 box centred in `area`.
    static void drawGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, LaneSource source);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    juce::String getTooltip() override;

private:
    void setHover (int cell);

    const int colourIndex;
    int selected = 0;
    int hover = -1;
    bool laneOn = true;
    LevelFade fades[3] { LevelFade { *this }, LevelFade { *this }, LevelFade { *this } };
    juce::ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceSelector)
};
