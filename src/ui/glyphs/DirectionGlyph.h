#pragma once

#include "engine/LaneDirection.h"

#include <juce_graphics/juce_graphics.h>

// The small picture of a lane's play direction: arrows, a spiral for Meander, dice for Random and
// bars for Seq. Drawn at a fixed 11 px size centred in the area, so a row of them stays even in
// cells of any size. Used by the lanes card's direction glyphs and menu and the sequencer window's
// order glyph. Message thread (paint calls).
namespace DirectionGlyph
{
// The lanes' play direction, 0 Fwd to 5 Seq.
using PlayDirection = LaneDirection::Direction;

// A value outside 0..5 draws nothing.
void draw (juce::Graphics& g, juce::Rectangle<float> area, PlayDirection direction, juce::Colour colour);
} // namespace DirectionGlyph
