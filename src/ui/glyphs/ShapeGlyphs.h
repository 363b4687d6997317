#pragma once

#include "GlyphPainter.h"
#include "model/GestureShapePreset.h"
#include "model/ShapePreset.h"

#include <juce_graphics/juce_graphics.h>

// Pictures of the shape catalogues: a gesture outline or a wave template as a path fitted into a
// rectangle, and painters that draw them in menu items and tool buttons. The shapes themselves are
// the model's (GestureShapes, WaveShape::makePreset); this only fits and strokes them. Message
// thread.
namespace ShapeGlyphs
{
// The outline resampled to 160 points, its larger extent spanning the smaller side of the area,
// aspect kept and centred; closed unless the catalogue calls the outline open. Empty when the
// catalogue has no points for it.
juce::Path gestureOutline (GestureShapePreset preset, juce::Rectangle<float> area);

// The template's one cycle as 97 points across the whole area, value 0 on the bottom edge and 1
// on the top.
juce::Path waveformCurve (ShapePreset preset, juce::Rectangle<float> area);

// Painters that build their path once, here, and only transform a copy at each paint, so a menu
// of 46 outlines does not resample them every time it opens. Each painter owns its path.
GlyphPainter menuGlyph (GestureShapePreset preset);
GlyphPainter menuGlyph (ShapePreset preset);
} // namespace ShapeGlyphs
