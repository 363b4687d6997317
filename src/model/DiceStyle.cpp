/*
 * Translates dice styles to and from their names. Both functions must use the same spellings,
 * since fromText compares exactly, letter case included, and a name it does not match is read back
 * as Mix.
 */
#include "DiceStyle.h"

namespace DiceStyleText
{
juce::String toText (DiceStyle style)
{
    switch (style)
    {
        case DiceStyle::stepped: return "Stepped";
        case DiceStyle::line:    return "Line";
        case DiceStyle::polygon: return "Polygon";
        case DiceStyle::curves:  return "Curves";
        case DiceStyle::mix:     break;
    }

    return "Mix";
}

DiceStyle fromText (const juce::String& text)
{
    if (text == "Stepped") return DiceStyle::stepped;
    if (text == "Line")    return DiceStyle::line;
    if (text == "Polygon") return DiceStyle::polygon;
    if (text == "Curves")  return DiceStyle::curves;
    return DiceStyle::mix;
}
} // namespace DiceStyleText
