#pragma once

#include "model/DiceStyle.h"
#include "model/GestureShapePreset.h"
#include "ui/canvas/SelectMode.h"

#include <juce_graphics/juce_graphics.h>

// The glyphs that only the engine card's tool rows and their menus draw: the select mode of both
// Select buttons, the Shape button's stamp outline, the Templates button's sine and the dice
// styles of the Dice menus. Each draws into the area it is given in the colour it is given and
// keeps nothing. Message thread (paint calls).
namespace CardGlyphs
{
// A dashed loop (Free-form) or a dashed box open at the bottom (Rectangular).
void drawSelectModeGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, SelectMode mode);

// The outline the Shape tool stamps.
void drawStampOutline (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, GestureShapePreset preset);

// The sine template's curve.
void drawTemplatesSine (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

// A style's little picture in a menu item; Line has one picture per engine type.
void drawDiceStyle (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, DiceStyle style, bool lfo);
} // namespace CardGlyphs
