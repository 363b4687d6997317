#pragma once

#include "ServicesFixture.h"
#include "plugin/PluginProcessor.h"

#include <memory>

namespace UiTest
{
// A fresh processor for each test of a canvas or a card that needs one (blocks run as the host
// would, the processor's own start-up state), with the values the audio thread publishes for the
// editor set by hand. Message thread.
class ProcessorFixture : public ServicesFixture
{
protected:
    ProcessorFixture() { processor = std::make_unique<TovrelLfoProcessor>(); }
    ~ProcessorFixture() override { processor.reset(); }

    TovrelLfoProcessor& proc() noexcept { return *processor; }
    EditorServices& services() noexcept override { return *processor; }

    //==========================================================================
    // Published values

    void setLanePosition (int lane, float position)
    {
        processor->getEngine().lanes[static_cast<size_t> (lane)].lanePosition.store (position);
    }

    // The lane's output as the readouts, trails and meters read it: x, y and the CC share 0..1;
    // valid false hides it.
    void setLaneOutput (int lane, float x, float y, float output, bool valid = true)
    {
        auto& out = processor->getEngine().lanes[static_cast<size_t> (lane)];
        out.displayX.store (x);
        out.displayY.store (y);
        out.publishedOutput.store (output);
        out.displayValid.store (valid);
    }

    void setDisplayPosition (float position) { processor->getEngine().displayClock.publishedPosition.store (position); }

    void setTempo (double bpm, double beatsPerBar = 4.0)
    {
        processor->getEngine().tempoBpm.store (bpm);
        processor->getEngine().beatsPerBar.store (beatsPerBar);
    }

    void setPage (int page) { processor->getBank().replacePages (processor->getBank().pages(), page); }

    //==========================================================================
    // Blocks

    void prepare (double sampleRate = 48000.0, int blockSize = 48) { processor->prepareToPlay (sampleRate, blockSize); }

    // One block of samples with no incoming MIDI; what the processor wrote.
    juce::MidiBuffer runBlock (int samples)
    {
        juce::AudioBuffer<float> audio (0, samples);
        juce::MidiBuffer midi;
        processor->processBlock (audio, midi);
        return midi;
    }

    std::unique_ptr<TovrelLfoProcessor> processor;
};
} // namespace UiTest
