/*
 * Converts the mirror setting to text and back. Both functions must keep the same spellings, since
 * fromText compares exactly, case included, and turns anything it doesn't match into off.
 */
#include "MirrorAxis.h"

namespace MirrorAxisText
{
juce::String toText (MirrorAxis axis)
{
    switch (axis)
    {
        case MirrorAxis::leftRight: return "Left/Right";
        case MirrorAxis::topBottom: return "Top/Bottom";
        case MirrorAxis::both:      return "Both";
        case MirrorAxis::off:       break;
    }

    return "Off";
}

MirrorAxis fromText (const juce::String& text)
{
    if (text == "Left/Right") return MirrorAxis::leftRight;
    if (text == "Top/Bottom") return MirrorAxis::topBottom;
    if (text == "Both")       return MirrorAxis::both;
    return MirrorAxis::off;
}
} // namespace MirrorAxisText
