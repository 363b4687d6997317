#include "GestureEraseTool.h"

GestureEraseTool::GestureEraseTool (TovrelController& c) : controller (c) {}

void GestureEraseTool::begin (juce::Point<float>, juce::Rectangle<float>) {}

bool GestureEraseTool::sweep (juce::Point<float>, juce::Point<float>, juce::Rectangle<float>) { return false; }

bool GestureEraseTool::drag (juce::Point<float>, juce::Rectangle<float>) { return false; }

void GestureEraseTool::end() { active = false; }
