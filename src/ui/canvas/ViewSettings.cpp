/*
 * Gives each view setting a typed getter and setter over the parameter tree's state. Getters go
 * through the setting's own reader, and setters write the property under the identifier that
 * reader's module supplies, so both must agree on the stored type. The null passed to setProperty
 * is the undo manager, which is why no step is recorded.
 */
#include "ViewSettings.h"

#include "DiceStyles.h"
#include "GestureGrid.h"
#include "ShowAllEngines.h"
#include "WaveSnap.h"
#include "model/GestureMirror.h"
#include "model/WaveMirror.h"

ViewSettings::ViewSettings (juce::AudioProcessorValueTreeState& parameterTree) : parameters (parameterTree) {}

// A ValueTree is a handle to shared data, so writing through this returned copy changes the state
// itself.
juce::ValueTree ViewSettings::tree() const { return parameters.state; }

bool ViewSettings::showAllEngines() const { return ShowAllEngines::read (tree()); }

void ViewSettings::setShowAllEngines (bool on) { tree().setProperty (ShowAllEngines::propertyID(), on, nullptr); }

bool ViewSettings::waveSnap() const { return WaveSnap::read (tree()); }

void ViewSettings::setWaveSnap (bool on) { tree().setProperty (WaveSnap::propertyID(), on, nullptr); }

bool ViewSettings::waveMirror() const { return WaveMirror::read (tree()); }

void ViewSettings::setWaveMirror (bool on) { tree().setProperty (WaveMirror::propertyID(), on, nullptr); }

GestureGridSetting ViewSettings::gestureGrid() const { return GestureGrid::read (tree()); }

void ViewSettings::setGestureGrid (const GestureGridSetting& grid)
{
    // Three separate property changes: a listener called on the first sees the new snap with the
    // old divisions.
    auto t = tree();
    t.setProperty (GestureGrid::snapID(), grid.snap, nullptr);
    t.setProperty (GestureGrid::gridXID(), grid.xDivisions, nullptr);
    t.setProperty (GestureGrid::gridYID(), grid.yDivisions, nullptr);
}

MirrorAxis ViewSettings::gestureMirror() const { return GestureMirror::read (tree()); }

void ViewSettings::setGestureMirror (MirrorAxis axis)
{
    // Stored as text, so the saved value does not hang on the enum's numbering.
    tree().setProperty (GestureMirror::propertyID(), MirrorAxisText::toText (axis), nullptr);
}

DiceStyle ViewSettings::diceStyle() const { return DiceStyles::read (tree()); }

void ViewSettings::setDiceStyle (DiceStyle style)
{
    tree().setProperty (DiceStyles::propertyID(), DiceStyleText::toText (style), nullptr);
}

const juce::Identifier& ViewSettings::foldedID (Fold card)
{
    static const juce::Identifier engine { "tovrelCardFolded" }, play { "playCardFolded" }, lanes { "lanesCardFolded" };

    // An unknown value falls back to the engine card, so there is always a static identifier to
    // refer to.
    switch (card)
    {
        case Fold::playCard: return play;
        case Fold::lanesCard: return lanes;
        case Fold::engineCard:
        default: return engine;
    }
}

bool ViewSettings::isFolded (Fold card) const { return static_cast<bool> (tree().getProperty (foldedID (card), false)); }

void ViewSettings::setFolded (Fold card, bool folded) { tree().setProperty (foldedID (card), folded, nullptr); }
