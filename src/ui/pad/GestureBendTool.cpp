#include "GestureBendTool.h"

GestureBendTool::GestureBendTool (TovrelController& c) : controller (c) {}

std::optional<GestureBend::Run> GestureBendTool::runAt (juce::Point<float>, juce::Rectangle<float>) { return std::nullopt; }

std::optional<GestureBend::Run> GestureBendTool::loneStrokeAt (juce::Point<float>, juce::Rectangle<float>) const
{
    return std::nullopt;
}

bool GestureBendTool::begin (juce::Point<float>, juce::Rectangle<float>) { return false; }

void GestureBendTool::drag (juce::Point<float>, juce::Rectangle<float>) {}

void GestureBendTool::end()
{
    active = false;
    offer = {};
}

bool GestureBendTool::straighten (juce::Point<float>, juce::Rectangle<float>) { return false; }

void GestureBendTool::paint (juce::Graphics&, juce::Rectangle<float>, juce::Colour, bool) const {}
