#pragma once

#include <juce_core/juce_core.h>

// The dice style that every dice and morph caller passes. The values are stored, so they never
// change. Gesture dice treat curves as mix; wave dice treat polygon as line.
enum class DiceStyle : int
{
    stepped = 0,
    line = 1,
    mix = 2,
    polygon = 3,
    curves = 4
};

// The names under which the editor keeps the style in its settings.
namespace DiceStyleText
{
juce::String toText (DiceStyle style);
DiceStyle fromText (const juce::String& text); // anything unknown reads as Mix
} // namespace DiceStyleText
