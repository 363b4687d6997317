#pragma once

// A grid as the grid menus and the pad use it: the snap switch and the divisions per axis, 0 on an
// axis for no lines there. The gesture grid of the card's settings, or the active engine's wave
// grid when a grid menu carries that. A plain value.
struct GestureGridSetting
{
    bool snap = false;
    int xDivisions = 0;
    int yDivisions = 0;

    bool operator== (const GestureGridSetting&) const = default;
};
