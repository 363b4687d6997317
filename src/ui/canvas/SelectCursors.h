#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The two mouse cursors of both canvases' select tools: a crosshair with a dashed box for picking,
// and a clockwise arrow over the rotation knob. Black under white so they read on either skin.
// Built on demand by the canvases' cursor choice; message thread.
namespace SelectCursors
{
// 24 x 24 ARGB images on a transparent ground, drawn afresh on each call (tests read them).
juce::Image marqueeCursorImage();
juce::Image rotateCursorImage();

// The images with their hotspots: the crosshair's centre (7, 7) and the arc's centre (12, 12).
juce::MouseCursor makeMarqueeCursor();
juce::MouseCursor makeRotateCursor();
} // namespace SelectCursors
