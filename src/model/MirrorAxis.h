#pragma once

#include <juce_core/juce_core.h>

// The gesture pad's mirror setting; stored in the state tree as "gestureMirror".
enum class MirrorAxis : int
{
    off = 0,
    leftRight = 1,
    topBottom = 2,
    both = 3
};

namespace MirrorAxisText
{
juce::String toText (MirrorAxis axis);
MirrorAxis fromText (const juce::String& text); // anything unknown reads as Off
} // namespace MirrorAxisText
