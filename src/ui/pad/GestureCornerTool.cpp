#include "GestureCornerTool.h"

GestureCornerTool::GestureCornerTool (TovrelController& c) : controller (c) {}

const std::vector<int>& GestureCornerTool::currentPoints (juce::Rectangle<float>) { return corners; }

bool GestureCornerTool::begin (juce::Point<float>, juce::Rectangle<float>) { return false; }

void GestureCornerTool::drag (juce::Point<float>, juce::Rectangle<float>) {}

void GestureCornerTool::end()
{
    active = false;
    offer = {};
}
