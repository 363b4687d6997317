#include "GestureSelectTool.h"

GestureSelectTool::GestureSelectTool (TovrelController& c) : controller (c) {}

int GestureSelectTool::hitTest (juce::Point<float>, juce::Rectangle<float>, Handle&) const { return 0; }

void GestureSelectTool::press (juce::Point<float> p, juce::Rectangle<float> area, const GestureGridSetting& grid, bool constrainDrag)
{
    gridSnap = grid;
    dropIfStale();
    refreshMemory();
    constrain = constrainDrag;
    plotArea = area;

    // Nothing is hit yet, so a press starts a pick.
    clear();
    dragState = mode == Mode::rectangular ? marquee : lasso;
    dragFrom = dragTo = p.withX (juce::jlimit (area.getX(), area.getRight(), p.x))
                            .withY (juce::jlimit (area.getY(), area.getBottom(), p.y));
}

bool GestureSelectTool::drag (juce::Point<float> p, const GestureGridSetting& grid, bool constrainDrag)
{
    refreshGrid (grid);
    constrain = constrainDrag;

    if (dragState == marquee || dragState == lasso)
        dragTo = p.withX (juce::jlimit (plotArea.getX(), plotArea.getRight(), p.x))
                     .withY (juce::jlimit (plotArea.getY(), plotArea.getBottom(), p.y));

    return false;
}

bool GestureSelectTool::release()
{
    dragState = idle;
    remember();
    return false;
}

bool GestureSelectTool::refreshGrid (const GestureGridSetting& grid)
{
    if (grid == gridSnap)
        return false;

    gridSnap = grid;

    if (dragState != move && dragState != scale)
        return false;

    previewDrag();
    return true;
}

void GestureSelectTool::previewDrag() {}

std::vector<juce::Point<float>> GestureSelectTool::selectedPoints() const
{
    std::vector<juce::Point<float>> points;
    const auto& gesture = controller.getState().gesture;

    for (const auto i : selected)
        if (i >= 0 && i < gesture.size())
            points.push_back ({ gesture.x[(size_t) i], gesture.y[(size_t) i] });

    return points;
}

void GestureSelectTool::remember() { memory = { selectedPoints(), {}, {} }; }

void GestureSelectTool::refreshMemory()
{
    if (selected.empty())
        memory = {};
}

void GestureSelectTool::archiveMemory() {}

void GestureSelectTool::dropIfStale()
{
    if (! selected.empty() && selected.back() >= controller.getState().gesture.size())
    {
        archiveMemory();
        selected.clear();
        memory = {};
        dragState = idle;
    }
}

void GestureSelectTool::clear()
{
    archiveMemory();
    selected.clear();
    memory = {};
    dragState = idle;
}
