/*
 * Puts a waveform editor over the base fixture's services with a known five-point wave, so tests
 * can work in wave units and read back what the controller holds. Points go in through the
 * controller and are then synced to the editor; gestures go the other way, from simulated mouse to
 * editor, and wave() shows the result. Positions are computed by the editor, so at() is only
 * usable once it has its bounds.
 */
#pragma once

#include "model/WaveMirror.h"
#include "ui/canvas/WaveSnap.h"
#include "ui/support/FakeServicesFixture.h"
#include "ui/wave/WaveformEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace UiTest
{
// An LFO engine 0 under an editor whose plot is 400 x 200 px, snapping and mirror off.
class WaveEditorFixture : public FakeServicesFixture
{
protected:
    using Tool = WaveformEditor::Tool;

    // The wave is loaded before the editor exists, so load() skips its sync here and the editor is
    // built on a controller that already holds the five points.
    WaveEditorFixture()
    {
        controller().setActiveTovrel (0);
        controller().setTovrelMode (0, TovrelMode::lfo);
        controller().setWaveGridX (0);
        controller().setWaveGridY (0);
        setSnap (false);
        load ({ { 0.0f, 0.2f, 0.0f }, { 0.25f, 0.8f, 0.0f }, { 0.5f, 0.4f, 0.0f }, { 0.75f, 0.6f, 0.0f }, { 1.0f, 0.2f, 0.0f } });
        editor = std::make_unique<WaveformEditor> (services());
        editor->setBounds (0, 0, 433, 221);
    }

    // The editor was built on the base fixture's services, so it goes first, while they still
    // exist.
    ~WaveEditorFixture() override { editor.reset(); }

    // Replaces the whole wave. The sync keeps the editor from showing the old points.
    void load (std::vector<Breakpoint> points)
    {
        controller().setWavePoints (std::move (points), "Load");
        if (editor != nullptr)
            editor->syncFromController();
    }

    void setSnap (bool on) { stateTree().setProperty (WaveSnap::propertyID(), on, nullptr); }
    void setMirror (bool on) { stateTree().setProperty (WaveMirror::propertyID(), on, nullptr); }

    juce::Point<float> at (float t, float v) const { return editor->valueToScreen (t, v); }
    const std::vector<Breakpoint>& wave() { return controller().getState().wave.points(); }

    // A press at from, drag steps to each point, release at the last.
    void drag (juce::Point<float> from, std::initializer_list<juce::Point<float>> steps, int flags = left)
    {
        Mouse mouse (*editor);
        mouse.down (from, flags);
        auto last = from;
        for (const auto& p : steps)
        {
            mouse.drag (p, flags);
            last = p;
        }
        mouse.up (last, flags);
    }

    // True when each point has a partner at 1 - t with the same value, so (0.25, 0.8) needs (0.75,
    // 0.8). Curves are not compared, and an empty list counts as symmetric.
    static bool symmetric (const std::vector<Breakpoint>& points)
    {
        for (const auto& p : points)
        {
            const auto mirrored = std::find_if (points.begin(), points.end(), [&p] (const Breakpoint& q)
                                                { return std::abs (q.t - (1.0f - p.t)) < 1.0e-4f && std::abs (q.v - p.v) < 1.0e-4f; });
            if (mirrored == points.end())
                return false;
        }
        return true;
    }

    std::unique_ptr<WaveformEditor> editor;
};
} // namespace UiTest
