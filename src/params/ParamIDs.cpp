/*
 * Builds the numbered IDs that lanes and engines share.
 */
#include "ParamIDs.h"

namespace ParamIDs
{
juce::String lane (int index, const char* name)
{
    return "lane" + juce::String (index + 1) + "_" + name;
}
} // namespace ParamIDs
