#pragma once

#include "ui/widgets/ValueDragBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// A value box of a lane row bound to one lane parameter: its drags, wheel steps, resets and typed
// values are host gestures, and the parameter's value comes back into the box, so automation,
// presets and pages move it. As a choice box it shows entry names and offers them as a list.
// Owned by the lanes card's rows; message thread.
class LaneBoundBox final : public ValueDragBox
{
public:
    LaneBoundBox();
    ~LaneBoundBox() override;

    // Binds to the parameter `id`, replacing any earlier binding: whole steps of `step` over the
    // parameter's own range, as the framework's attachments take it, 100 px of drag for the whole
    // range, the parameter's default for resets.
    void bind (juce::AudioProcessorValueTreeState& tree, const juce::String& id, double step);

    // Makes a bound box a choice box of `names`: 12 px of drag per entry, the names as its text,
    // a click for the list, and the list's hint after `tooltip`.
    void makeChoice (const juce::StringArray& names, const juce::String& tooltip);

    // The list of a choice box: entry i is item i + 1, the shown entry ticked.
    void showList();
    // What a pick from the list does: item i + 1 sets entry i as one gesture; 0 changes nothing.
    void listChosen (int result);

    // Sets the parameter as one complete gesture (begin, set, end), as a click or a pick does.
    void setAsCompleteGesture (double plainValue);

    const juce::StringArray& getChoices() const noexcept { return choices; }
    bool isBound() const noexcept { return attachment != nullptr; }

    // Run after a change made through the box or its list.
    std::function<void()> afterChange;
    // Gives the list's entries a glyph.
    std::function<std::unique_ptr<juce::Drawable> (int entry)> itemGlyph;

    // The hint every choice box's tooltip ends with.
    static const juce::String choiceSuffix;

private:
    void runAfterChange();

    std::unique_ptr<juce::ParameterAttachment> attachment;
    juce::StringArray choices;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaneBoundBox)
};
