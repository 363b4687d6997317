#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

// The square chip of a lane row that shows which engine (1 to 4) the lane reads. A click picks the
// next engine, a vertical drag steps through them every 12 px, a right-click lists them. Bound to
// the lane's "tovrel" parameter, so every change is a host gesture and automation moves it. The
// lanes card tells it whether the engine is heard, whether the lane is on, and which engines are
// LFOs or hidden. Owned by the lanes card; message thread.
class TovrelSelector final : public juce::Component
    , public juce::TooltipClient
{
public:
    TovrelSelector (juce::RangedAudioParameter& engineParameter, int lane);
    ~TovrelSelector() override;

    // The engine the lane reads, 0..3.
    int getEngine() const noexcept { return engine; }

    // The display flags; repaints and answers true only when one changed.
    bool setStates (bool isAudible, bool isLaneOn, std::uint8_t lfoEngines);
    // Shown only in the menu, so it is written without a repaint.
    void setHiddenMask (std::uint8_t mask) noexcept { hiddenMask = mask; }

    bool isAudible() const noexcept { return audible; }
    bool isLaneOn() const noexcept { return laneOn; }
    std::uint8_t getLfoMask() const noexcept { return lfoMask; }

    // The engine list of a right-click.
    void showMenu();
    // What a pick from the list does: item j + 1 chooses engine j; 0 (dismissed) and the engine
    // already read change nothing.
    void menuChosen (int result);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    juce::String getTooltip() override;

private:
    bool isLfo (int e) const noexcept { return (lfoMask >> e) & 1; }

    juce::RangedAudioParameter& parameter;
    int engine = 0;
    bool audible = true;
    bool laneOn = true;
    std::uint8_t hiddenMask = 0;
    std::uint8_t lfoMask = 0;
    int dragStartEngine = 0;
    bool dragging = false;
    bool armed = false;
    // The press opened the list: it neither drags nor clicks, whichever keys are held later.
    bool popupPress = false;
    juce::ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TovrelSelector)
};
