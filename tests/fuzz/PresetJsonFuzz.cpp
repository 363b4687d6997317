#include "FuzzTarget.h"

#include "params/ParamTestProcessor.h"

#include "params/Params.h"
#include "state/FactoryLibrary.h"
#include "state/PresetJson.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

namespace
{
struct Fixture
{
    juce::ScopedJuceInitialiser_GUI juce;
    ParamTestProcessor holder;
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
