#pragma once

#include "model/LiveCursor.h"
#include "model/TovrelController.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace PadTest
{
// A straight stroke of n samples from a to b (units), the first flagged.
inline void addLine (GestureData& g, juce::Point<float> a, juce::Point<float> b, int n)
{
    for (int i = 0; i < n; ++i)
    {
        const auto t = n > 1 ? static_cast<float> (i) / static_cast<float> (n - 1) : 0.0f;
        g.append (a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, i == 0);
    }
}

// A polyline through the corners, each side of perSide samples, as one stroke.
inline void addPolyline (GestureData& g, const std::vector<juce::Point<float>>& corners, int perSide)
{
    for (size_t c = 0; c + 1 < corners.size(); ++c)
        for (int i = c == 0 ? 0 : 1; i <= perSide; ++i)
        {
            const auto t = static_cast<float> (i) / static_cast<float> (perSide);
            const auto p = corners[c] + (corners[c + 1] - corners[c]) * t;
            g.append (p.x, p.y, c == 0 && i == 0);
        }
}

// The pad's tools without a component: a controller whose engines are all Tovrel, holding a
// hand-made gesture on engine 0, and a plot rectangle that is wider than tall (so x is scaled).
class PadToolFixture : public ::testing::Test
{
protected:
    void load (const GestureData& gesture)
    {
        auto state = TovrelState::makeDefault();
        state.drawings[0].gesture = gesture;
        controller.restoreState (state);
    }

    const GestureData& gesture() const { return controller.getState().gesture; }

    juce::Point<float> screen (float u, float v) const { return { area.getX() + u * area.getWidth(), area.getBottom() - v * area.getHeight() }; }
    juce::Point<float> screen (juce::Point<float> unit) const { return screen (unit.x, unit.y); }
    juce::Point<float> sampleOnScreen (int i) const { return screen (gesture().x[(size_t) i], gesture().y[(size_t) i]); }

    juce::Point<float> unit (juce::Point<float> p) const
    {
        return { (p.x - area.getX()) / area.getWidth(), (area.getBottom() - p.y) / area.getHeight() };
    }

    juce::String newestUndoLabel() const
    {
        const auto& undo = controller.getHistory().undoEntries();
        return undo.empty() ? juce::String() : undo.back().label;
    }

    juce::Rectangle<float> area { 27.0f, 7.5f, 400.0f, 200.0f };
    LiveCursor cursor;
    TovrelController controller { cursor, [] {} };
};
} // namespace PadTest
