#pragma once

#include "model/Breakpoint.h"
#include "model/WaveSteps.h"
#include "ui/canvas/CanvasTool.h"

#include <optional>
#include <vector>

class WaveformEditor;

// A column of the Step tool and the level the pointer asks for there.
struct WaveStepTarget
{
    int column = 0;
    float level = 0.0f;

    bool operator== (const WaveStepTarget&) const = default;
};

// The waveform editor's Step tool: the cycle as a row of equal columns whose levels a drag sets,
// painting held levels along the pointer's path or stamping the editor's step shape between the
// press and the pointer; untouched columns keep the wave. A drag is one live edit and one undo
// step. Owned by the editor, which routes its events here; message thread.
class WaveStepTool final : public CanvasTool
{
public:
    explicit WaveStepTool (WaveformEditor& editor);

    WaveStepTarget targetAt (const juce::MouseEvent& e) const;

    void press (const juce::MouseEvent& e) override;
    void drag (const juce::MouseEvent& e) override;
    void release (const juce::MouseEvent& e) override;
    void hover (const juce::MouseEvent& e) override;
    void hoverEnds() override;
    void paintOverlay (juce::Graphics& g) const override;

    bool isDragging() const noexcept { return stepDragActive; }
    bool isHovering() const noexcept { return stepHover.has_value(); }
    const std::vector<float>& levels() const noexcept { return stepLevels; }

private:
    WaveformEditor& editor;

    std::vector<float> stepLevels, stepLevelsAtPress;
    std::vector<bool> stepTouched;
    std::vector<Breakpoint> stepBaseWave;
    std::optional<WaveStepTarget> stepPressTarget;
    WaveSteps::Shape stepDragShape = WaveSteps::Shape::Paint;
    int stepSeed = 0;
    std::optional<WaveStepTarget> lastStepTarget, stepHover;
    bool stepDragActive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveStepTool)
};
