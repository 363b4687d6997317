#include "OverlayDamage.h"

namespace
{
// A clip of many pieces costs the renderer more than the pixels they leave out save.
constexpr size_t maxBoxes = 4;

void addBoxes (std::vector<juce::Rectangle<int>>& boxes, const juce::RectangleList<int>& area)
{
    for (const auto& r : area)
        boxes.push_back (r);
}
} // namespace

void OverlayDamage::notePainted (const PaintFootprint::Summary& drawn)
{
    addBoxes (painted, drawn.area);
    paintedOther = paintedOther || ! known || ! (drawn == last);
}

juce::RectangleList<int> OverlayDamage::tick (const PaintFootprint::Summary& now)
{
    juce::RectangleList<int> dirty;
    if (! known || paintedOther || ! (now == last))
    {
        auto boxes = painted;
        addBoxes (boxes, now.area);
        // Until a paint shows the new picture the old one is on screen.
        if (known)
            addBoxes (boxes, last.area);
        PaintFootprint::joinDownTo (boxes, maxBoxes);
        for (const auto& r : boxes)
            dirty.addWithoutMerging (r);
    }

    last = now;
    known = true;
    painted.clear();
    paintedOther = false;
    return dirty;
}
