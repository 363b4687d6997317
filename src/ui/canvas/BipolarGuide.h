#pragma once

#include "model/TovrelMode.h"
#include "params/EngineSettings.h"

#include <juce_graphics/juce_graphics.h>

// The dashed centre line of a canvas when some bipolar lane reads an engine of its type, with the
// CC value that lane sends at the middle. A value; canvases compare it with the one their ground
// layer was drawn with. Message thread, from paint.
struct BipolarGuide
{
    bool horizontal = false;
    bool vertical = false;
    int centre = 64; // a CC value
    int lane = -1;   // the lane the centre is read from; -1 for none

    bool operator== (const BipolarGuide&) const = default;

    // The first qualifying lane, or `preferred` when it qualifies too.
    static BipolarGuide from (const EngineSettings& settings, TovrelMode mode, int preferred);

    // Nothing when neither line is on.
    void paint (juce::Graphics& g, juce::Rectangle<float> plot) const;
};
