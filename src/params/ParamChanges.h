#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Tells the audio thread whether any parameter may have changed since it last asked, so that a
// block reads and converts the parameters only then. It listens to every parameter of the tree,
// whose listeners run only after the tree stored the new raw value, and only when it changed:
// a change taken here is always in the raw values read after it. Listeners come and go on the
// thread that owns the tree; any thread sets the flag, one thread (the audio thread) takes it.
class ParamChanges final : private juce::AudioProcessorValueTreeState::Listener
{
public:
    // Starts out changed, so that the first take() reads the parameters.
    explicit ParamChanges (juce::AudioProcessorValueTreeState& state);
    ~ParamChanges() override;

    // Whether a parameter changed since the last take (or since construction), and clears that.
    // A plain load first: the exchange is a locked instruction, and nearly every block finds no
    // change. Never allocates, locks or waits.
    bool take() noexcept
    {
        return pending.load (std::memory_order_relaxed) && pending.exchange (false, std::memory_order_acquire);
    }

    // Makes the next take() report a change, as when the tree was replaced by other means.
    void markChanged() noexcept { pending.store (true, std::memory_order_release); }

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    juce::AudioProcessorValueTreeState& tree;
    juce::StringArray ids;
    std::atomic<bool> pending { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamChanges)
};
