#pragma once

// The gesture outlines of the shape tool and the engine card's shape menu, shared by the model and
// the editors. The values are fixed ids and never change; the menu order, names and categories
// live in the catalogue (GestureShapes).
enum class GestureShapePreset : int
{
    square = 0,
    triangle = 1,
    circle = 2,
    diamond = 3,
    star = 4,
    figureEight = 5,
    spiral = 6,
    heart = 7,
    lissajous32 = 8,
    zigZag = 9,
    rose3 = 10,
    rose5 = 11,
    spirograph = 12,
    trefoil = 13,
    infinity = 14,
    doubleSpiral = 15,
    flower = 16,
    teardrop = 17,
    crescentMoon = 18,
    cloud = 19,
    lightningBolt = 20,
    arrow = 21,
    spring = 22,
    helix = 23,
    randomPolygon = 24,
    pentagon = 25,
    hexagon = 26,
    octagon = 27,
    pentagram = 28,
    hexagramUnicursal = 29,
    heptagram = 30,
    octagram = 31,
    astroid = 32,
    deltoid = 33,
    cardioid = 34,
    nephroid = 35,
    squircle = 36,
    gear = 37,
    cube = 38,
    squareSpiral = 39,
    greekKey = 40,
    kochSnowflake = 41,
    hilbertCurve = 42,
    sierpinskiArrowhead = 43,
    nestedTriangles = 44,
    flyingSaucer = 45
};

inline constexpr int numGestureShapePresets = 46;
