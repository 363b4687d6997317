#pragma once

#include "model/MirrorAxis.h"
#include "model/WaveSteps.h"

#include <juce_graphics/juce_graphics.h>

// The pictures of the canvas tools: the engine card's tool buttons and menus (pencil, cursor,
// eraser, grid, the wave editor's points, pencil and step tools, step stamps, mirror modes) and
// the sequencer window's step and shuffle buttons. Most are laid out in the square of side
// min (w, h) centred in the area; the step bars are whole pixels at a fixed size. Message thread
// (paint calls).
namespace ToolGlyphs
{
void drawPencil (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void drawCursor (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void drawEraser (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void drawGrid (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void drawWavePoints (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void drawWavePencil (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void drawWaveStep (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void drawShuffle (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

// A shape outside the six stamps draws nothing.
void drawStepShape (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, WaveSteps::Shape shape);

// An axis outside the four mirror modes draws nothing.
void drawMirror (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, MirrorAxis axis);
} // namespace ToolGlyphs
