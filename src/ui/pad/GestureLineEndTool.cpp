#include "GestureLineEndTool.h"

GestureLineEndTool::GestureLineEndTool (TovrelController& c) : controller (c) {}

std::optional<int> GestureLineEndTool::freeEndAt (juce::Point<float>, juce::Rectangle<float>) { return std::nullopt; }

void GestureLineEndTool::grab (int, juce::Point<float>, juce::Rectangle<float>) {}

void GestureLineEndTool::drag (juce::Point<float>, juce::Rectangle<float>) {}

void GestureLineEndTool::release()
{
    active = false;
    offer = {};
}
