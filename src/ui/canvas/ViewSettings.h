#pragma once

#include "GestureGridSetting.h"
#include "model/DiceStyle.h"
#include "model/MirrorAxis.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The view settings the editor's views share, typed: Show all, the wave snap and mirror switches,
// the gesture grid and mirror axis, the dice style and the three cards' folds. Each is a root
// property of the parameter tree's state, so it is saved and restored with the plug-in state; the
// readers named after each setting (ShowAllEngines, WaveSnap, ...) fix its stored name, type and
// default, and a write records no undo step. Views use this instead of the tree, which stays for
// the parameter attachments.
//
// Held by whatever implements EditorServices, over its parameter tree; each call looks the tree up
// afresh, since a host state load replaces it. Message thread.
class ViewSettings final
{
public:
    enum class Fold
    {
        engineCard,
        playCard,
        lanesCard
    };

    explicit ViewSettings (juce::AudioProcessorValueTreeState& parameters);

    bool showAllEngines() const;
    void setShowAllEngines (bool on);

    bool waveSnap() const;
    void setWaveSnap (bool on);

    bool waveMirror() const;
    void setWaveMirror (bool on);

    GestureGridSetting gestureGrid() const;
    // Stores all three fields: snap as bool, the divisions as int.
    void setGestureGrid (const GestureGridSetting& grid);

    MirrorAxis gestureMirror() const;
    void setGestureMirror (MirrorAxis axis);

    DiceStyle diceStyle() const;
    void setDiceStyle (DiceStyle style);

    // "tovrelCardFolded", "playCardFolded" and "lanesCardFolded"; a missing property reads as open.
    static const juce::Identifier& foldedID (Fold card);
    bool isFolded (Fold card) const;
    void setFolded (Fold card, bool folded);

private:
    juce::ValueTree tree() const;

    juce::AudioProcessorValueTreeState& parameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewSettings)
};
