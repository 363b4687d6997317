/*
 * Times full software repaints of the lanes card while its meters move. A wrapper forwards the
 * card's service calls to a real processor but swaps in lane outputs that the benchmark writes, so
 * no audio has to run. Each timed frame changes those outputs, polls the card and paints it into
 * an offscreen image, in that order. Host detection is overridden before the processor is built,
 * and the override is dropped once the card is gone.
 */
#include "params/ParamIDs.h"
#include "platform/HostDetect.h"
#include "plugin/PluginProcessor.h"
#include "ui/lanes/LanesCard.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// The processor as the card sees it, with lane outputs that move between frames as they would
// while the host plays.
class MovingOutputs final : public EditorServices
{
public:
    explicit MovingOutputs (EditorServices& p) : processor (p) {}

    TovrelController& getController() noexcept override { return processor.getController(); }
    // The member is a non-const reference, so a plain call would pick the non-const overload even
    // in this const method; as_const selects the const one.
    const TovrelController& getController() const noexcept override { return std::as_const (processor).getController(); }
    LiveCursor& getLiveCursor() noexcept override { return processor.getLiveCursor(); }
    juce::AudioProcessorValueTreeState& getParameterTree() noexcept override { return processor.getParameterTree(); }
    const juce::AudioProcessorValueTreeState& getParameterTree() const noexcept override
    {
        return std::as_const (processor).getParameterTree();
    }
    ViewSettings& getViewSettings() noexcept override { return processor.getViewSettings(); }
    const ViewSettings& getViewSettings() const noexcept override { return std::as_const (processor).getViewSettings(); }
    PresetBank& getPresetBank() noexcept override { return processor.getPresetBank(); }
    PresetActions& getPresetActions() noexcept override { return processor.getPresetActions(); }
    EngineSettings readSettings() const noexcept override { return processor.readSettings(); }
    MapSlot getMapSlot (int lane, int slot) const override { return processor.getMapSlot (lane, slot); }
    bool readMapTarget (int lane, MapTargetNames::Report& report) const override
    {
        return processor.readMapTarget (lane, report);
    }
    void requestSlotEdit (const SlotEdit& edit) override { processor.requestSlotEdit (edit); }
    bool isSlotEditPending (int lane, int slot, SlotEditField field) const override
    {
        return processor.isSlotEditPending (lane, slot, field);
    }
    CompactState::Report readSaveReport() const override { return processor.readSaveReport(); }

    LiveValues readLiveValues() const noexcept override
    {
        // Starts from the processor's own values and replaces just the lane outputs, so the other
        // live fields stay as the processor reports them.
        auto live = processor.readLiveValues();
        live.laneOutputs = outputs;
        return live;
    }

    std::array<float, 4> outputs {};

private:
    // Not owned: the processor must outlive this wrapper.
    EditorServices& processor;
};

// A full repaint of the lanes card at 870 x 170, scale 1, on the plug-in's own processor: all four
// lanes on, two of them split so their meters swing around the centre, every meter moving. With
// argument 1 the card's still surface is drawn anew each frame too, as after a skin switch.
void lanesCardRepaint (benchmark::State& state)
{
    HostDetect::forceForTests (false);
    TovrelLfoProcessor processor;
    MovingOutputs services (processor);
    auto& tree = services.getParameterTree();

    // Takes a value in the parameter's own units and normalises it. An unknown name is skipped
    // silently, leaving that setting at its default.
    auto set = [&tree] (int lane, const char* name, float plain)
    {
        if (auto* p = tree.getParameter (ParamIDs::lane (lane, name)))
            p->setValueNotifyingHost (p->convertTo0to1 (plain));
    };

    for (int lane = 0; lane < 4; ++lane)
    {
        set (lane, "enable", 1.0f);
        // Lanes 0 and 2 get 60 and 62; lanes 1 and 3 get -1 and stay unsplit.
        set (lane, "splitCc", lane % 2 == 0 ? 60.0f + (float) lane : -1.0f);
    }

    {
        LanesCard card (services);
        card.setSize (870, 170);
        juce::Image image (juce::Image::ARGB, 870, 170, true);
        int frame = 0;

        for (auto _ : state)
        {
            // Each output stays within 0 to 1 and repeats about every 63 frames. Lanes are 7
            // frames apart: at frame 0 lane 0 is at 0.5 and lane 1 at about 0.82.
            for (size_t lane = 0; lane < services.outputs.size(); ++lane)
                services.outputs[lane] = 0.5f + 0.5f * std::sin (0.1f * (float) (frame + 7 * (int) lane));

            card.poll();

            // Runs inside the timed loop, so its cost counts in the result.
            if (state.range (0) == 1)
                card.sendLookAndFeelChange();

            juce::Graphics g (image);
            card.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (860, 100));
            ++frame;
        }
    }

    state.SetLabel (state.range (0) == 0 ? "goal: median under 2 ms" : "surface redrawn (after a skin switch)");
    HostDetect::forceForTests (std::nullopt);
}
} // namespace

// The goal is a median, which needs the repetitions.
BENCHMARK (lanesCardRepaint)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
