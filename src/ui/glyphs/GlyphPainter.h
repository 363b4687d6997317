#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// The shape every icon and glyph painter has: it draws into the area it is given, in the colour it
// is given, and keeps no state. Buttons that only ever show one fixed icon hold a plain function
// pointer; menu items and menu tool buttons hold a function object, which may carry a precomputed
// path. Message thread (paint calls).
using GlyphPainterFunction = void (*) (juce::Graphics&, juce::Rectangle<float>, juce::Colour);
using GlyphPainter = std::function<void (juce::Graphics&, juce::Rectangle<float>, juce::Colour)>;
