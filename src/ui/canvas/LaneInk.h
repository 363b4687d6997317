#pragma once

#include "LanePlayheads.h"
#include "model/TovrelMode.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

class EditorServices;

// How strongly each engine's drawing shows behind the active one on a canvas, and the key the
// canvases compare to know when their cached drawing layers must be drawn again. Stateless and
// cheap, computed on every paint; message thread, reading the processor's values without locks.
namespace LaneInk
{
using Strengths = std::array<float, EngineSettings::numEngines>; // opacity 0..1, 0 for not shown

// Every field is compared exactly: any edit moves the revision, so the key changes with it.
struct LayerKey
{
    std::uint32_t revision = 0;
    int activeEngine = 0;
    Strengths sameMode {};      // the canvas's own type, never the active engine
    Strengths waveBehind {};    // LFO engines behind a gesture canvas; all 0 on a wave canvas
    bool activeHidden = false;  // Show all off and the active engine's hidden bit set
    Strengths gestureBehind {}; // Tovrel engines behind a wave canvas; all 0 on a gesture canvas
    bool showAll = false;

    bool operator== (const LayerKey&) const = default;
};

// The key for a canvas of `mode` (Tovrel for the gesture pad, LFO for the waveform editor).
LayerKey layerKey (const LanePlayheads::Published& published, std::uint32_t revision, TovrelMode mode);
LayerKey layerKey (const EditorServices& services, TovrelMode mode);

// Drawings at the unheard default strength (0.12) or fainter are drawn dashed, stronger ones solid.
bool isDashed (float strength);

// What the canvases draw a drawing behind in: engine `engine`'s colour (clamped to 0..3) at
// alpha = the strength, rounded as every scope colour is (ScopeSurface::atAlpha).
juce::Colour inkColour (int engine, float strength);
} // namespace LaneInk
