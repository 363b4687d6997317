#include "FuzzTarget.h"

#include "engine/Params.h"
#include "state/FactoryLibrary.h"
#include "state/PresetJson.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

namespace
{
// The smallest processor that holds the plug-in's parameter tree, which the file reader looks
// parameter IDs and ranges up in.
class TreeHolder final : public juce::AudioProcessor
{
public:
    TreeHolder()
        : juce::AudioProcessor (BusesProperties()),
          parameters (*this, nullptr, "PlemetLFO", Params::createParameterLayout())
    {
    }

    const juce::String getName() const override { return "Fuzz"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState parameters;
};

struct Fixture
{
    juce::ScopedJuceInitialiser_GUI juce;
    TreeHolder holder;
};
} // namespace

// The first byte picks the reader: the rest is text for shapeFromJson (0), fileFromJson (1) or the
// factory list reader (2), taken as bytes the way a file or the clipboard hands them over.
int fuzzOne (const std::uint8_t* data, std::size_t size)
{
    static Fixture fixture;

    if (size == 0)
        return 0;

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data + 1), static_cast<int> (size - 1));

    switch (data[0] % 3)
    {
        case 0:
        {
            TovrelDrawing drawing;
            auto mode = TovrelMode::tovrel;
            PresetJson::shapeFromJson (text, drawing, mode);
            break;
        }

        case 1:
        {
            PresetJson::ImportedFile imported;
            PresetJson::fileFromJson (text, fixture.holder.parameters, imported);
            break;
        }

        default:
            FactoryLibrary::read (text);
            break;
    }

    return 0;
}
