/*
 * Reads the three grid properties into a GestureGridSetting and words the divisions for the
 * button. Stored counts are checked against the offered list on the way in, so users of the
 * setting need not check them again.
 */
#include "GestureGrid.h"

#include <algorithm>

namespace GestureGrid
{
namespace
{
int offeredOrNone (const juce::var& stored)
{
    // A count outside the list, such as 5 or -4, becomes 0.
    const auto n = static_cast<int> (stored);
    return std::find (divisionChoices.begin(), divisionChoices.end(), n) != divisionChoices.end() ? n : 0;
}

juce::String axisText (int divisions)
{
    return divisions < 1 ? juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x93")) : juce::String (divisions);
}
} // namespace

const juce::Identifier& snapID()
{
    static const juce::Identifier id { "gestureSnap" };
    return id;
}

const juce::Identifier& gridXID()
{
    static const juce::Identifier id { "gestureGridX" };
    return id;
}

const juce::Identifier& gridYID()
{
    static const juce::Identifier id { "gestureGridY" };
    return id;
}

GestureGridSetting read (const juce::ValueTree& tree)
{
    GestureGridSetting grid;
    grid.snap = static_cast<bool> (tree.getProperty (snapID(), false));
    grid.xDivisions = offeredOrNone (tree.getProperty (gridXID(), 0));
    grid.yDivisions = offeredOrNone (tree.getProperty (gridYID(), 0));
    return grid;
}

juce::String buttonText (const GestureGridSetting& grid)
{
    // The snap switch has no say here: a grid with snap on but no lines still reads "Off".
    if (grid.xDivisions < 1 && grid.yDivisions < 1)
        return "Off";

    return axisText (grid.xDivisions) + juce::String (juce::CharPointer_UTF8 ("\xc3\x97")) + axisText (grid.yDivisions);
}
} // namespace GestureGrid
