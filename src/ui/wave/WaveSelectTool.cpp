#include "WaveSelectTool.h"

#include <algorithm>

void WaveSelectTool::archiveMemory() {}

void WaveSelectTool::drop()
{
    archiveMemory();
    selected.clear();
    selectDrag = idle;
    lasso.clear();
}

void WaveSelectTool::dropIfStale (const std::vector<Breakpoint>& points)
{
    const auto outside = std::any_of (selected.begin(), selected.end(), [&points] (int index)
                                      { return index < 0 || index >= static_cast<int> (points.size()); });
    if (outside)
        drop();
}

bool WaveSelectTool::grabs (juce::Point<float>, const std::vector<Breakpoint>&, juce::Rectangle<float>) const
{
    return false;
}
