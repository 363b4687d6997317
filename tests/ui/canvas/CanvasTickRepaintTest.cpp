#include "model/DiceGenerator.h"
#include "params/ParamIDs.h"
#include "platform/SystemMotion.h"
#include "ui/pad/GesturePad.h"
#include "ui/support/PartialRepaint.h"
#include "ui/support/ProcessorFixture.h"
#include "ui/wave/WaveformEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace UiTest;

struct RepaintCase
{
    const char* name;
    bool pad; // else the waveform editor
    Theme::Skin skin;
    float scale;
};

const RepaintCase repaintCases[] = {
    { "PadGraphite", true, Theme::Skin::Graphite, 1.0f },
    { "PadStudio", true, Theme::Skin::Studio, 1.0f },
    { "PadGraphiteFractional", true, Theme::Skin::Graphite, 1.3f },
    { "PadStudioFractional", true, Theme::Skin::Studio, 0.85f },
    { "WaveGraphite", false, Theme::Skin::Graphite, 1.0f },
    { "WaveStudio", false, Theme::Skin::Studio, 1.0f },
    { "WaveGraphiteFractional", false, Theme::Skin::Graphite, 1.3f },
    { "WaveStudioFractional", false, Theme::Skin::Studio, 0.85f },
};

// One canvas painted whole after every tick and a twin kept up to date only from what it asked
// to repaint, both over the same processor while its lanes play.
class CanvasTickRepaint : public ProcessorFixture
                        , public ::testing::WithParamInterface<RepaintCase>
{
protected:
    CanvasTickRepaint()
    {
        useSkin (GetParam().skin);
        const auto padCanvas = GetParam().pad;

        auto state = controller().getDrawingState();
        auto gesture = DiceGenerator::rollStartingCurve (5, 900);
        const auto second = DiceGenerator::rollStartingCurve (11, 300);
        for (int k = 0; k < second.size(); ++k)
            gesture.append (0.2f + 0.6f * second.x[(size_t) k], 0.1f + 0.5f * second.y[(size_t) k], k == 0);
        state.drawings[0].gesture = gesture;
        state.drawings[1].gesture = DiceGenerator::rollStartingCurve (8, 600);
        state.drawings[0].wave.setPoints ({ { 0.0f, 0.2f, 0.0f }, { 0.3f, 0.9f, 0.5f }, { 0.6f, 0.4f, -0.6f }, { 1.0f, 0.7f, 0.0f } });
        state.drawings[1].wave.setPoints ({ { 0.0f, 0.8f, 0.0f }, { 0.5f, 0.1f, 0.3f }, { 1.0f, 0.6f, 0.0f } });
        controller().restoreState (std::move (state));
        controller().setTovrelMode (0, padCanvas ? TovrelMode::tovrel : TovrelMode::lfo);
        controller().setTovrelMode (1, padCanvas ? TovrelMode::lfo : TovrelMode::tovrel);
        controller().setActiveTovrel (0);

        // Lanes 1 and 2 play the active engine, lane 3 the other type behind it, lane 4 is off.
        for (int lane = 0; lane < 4; ++lane)
        {
            setPlain (ParamIDs::lane (lane, "enable"), lane < 3 ? 1.0f : 0.0f);
            setPlain (ParamIDs::lane (lane, "tovrel"), lane == 2 ? 1.0f : 0.0f);
        }
        setPlain (ParamIDs::lane (0, "loopStart"), 10.0f);
        setPlain (ParamIDs::lane (0, "loopEnd"), 85.0f);

        whole = makeCanvas();
        copied = makeCanvas();
        clipped = makeCanvas();
        copiedLog = &RepaintLog::attachTo (*copied);
        clippedLog = &RepaintLog::attachTo (*clipped);
        // Every canvas paints once before the ticks, as a window shows it when it opens.
        paintAtScale (*whole, GetParam().scale, ground());
        copiedPicture = std::make_unique<PersistentPicture> (*copied, GetParam().scale, ground(), PersistentPicture::Mode::copied);
        clippedPicture = std::make_unique<PersistentPicture> (*clipped, GetParam().scale, ground(), PersistentPicture::Mode::clipped);
    }

    ~CanvasTickRepaint() override
    {
        copiedPicture.reset();
        clippedPicture.reset();
        whole.reset();
        copied.reset();
        clipped.reset();
    }

    void tickAll()
    {
        for (auto* canvas : { whole.get(), copied.get(), clipped.get() })
            tick (*canvas);
    }

    std::unique_ptr<juce::Component> makeCanvas()
    {
        std::unique_ptr<juce::Component> canvas;
        if (GetParam().pad)
            canvas = std::make_unique<GesturePad> (services());
        else
            canvas = std::make_unique<WaveformEditor> (services());
        canvas->setBounds (0, 0, 420, 290);
        canvas->setVisible (true); // a hidden component asks for no repaints
        return canvas;
    }

    static juce::Colour ground() { return Theme::skinPalette.panel; }

    void tick (juce::Component& canvas)
    {
        if (auto* pad = dynamic_cast<GesturePad*> (&canvas))
            pad->timerCallback();
        else if (auto* wave = dynamic_cast<WaveformEditor*> (&canvas))
            wave->timerCallback();
    }

    // Where the lanes are at a step: lane 1 with a valid output, lane 2 without (its trail runs
    // along the drawing), lane 3 on the drawing behind; step 9 wraps lane 1 round the loop.
    void playStep (int step)
    {
        const auto s = static_cast<float> (step);
        const auto p0 = step < 9 ? 0.15f + 0.031f * s : 0.12f + 0.02f * (s - 9.0f);
        const auto p1 = 0.55f + 0.017f * s;
        const auto p2 = std::fmod (0.7f + 0.023f * s, 1.0f);

        const auto& gesture = controller().getDrawingState().drawings[0].gesture;
        const auto at = [&] (float p) { return static_cast<size_t> (std::clamp (static_cast<int> (p * static_cast<float> (gesture.size() - 1)), 0, gesture.size() - 1)); };
        const auto& wave = controller().getDrawingState().drawings[0].wave;

        setLanePosition (0, p0);
        setLaneOutput (0, gesture.x[at (p0)], gesture.y[at (p0)], GetParam().pad ? gesture.y[at (p0)] : wave.evaluate (p0));
        setLanePosition (1, p1);
        setLaneOutput (1, 0.0f, 0.0f, 0.0f, false);
        setLanePosition (2, p2);
        setLaneOutput (2, 0.0f, 0.0f, 0.0f, false);
        setDisplayPosition (p0);
    }

    std::unique_ptr<juce::Component> whole, copied, clipped;
    RepaintLog* copiedLog = nullptr;
    RepaintLog* clippedLog = nullptr;
    std::unique_ptr<PersistentPicture> copiedPicture, clippedPicture;
};

TEST_P (CanvasTickRepaint, RepaintingOnlyWhatEachTickAsksForShowsTheSamePixelsAsRepaintingAll)
{
    const auto scale = GetParam().scale;
    // The lanes move for 5 ticks, stand still for 20 (their trails shrink into the dots, then
    // nothing changes) and move on, lane 1 wrapping round its loop.
    for (int step = 0; step < 30; ++step)
    {
        SCOPED_TRACE (step);
        playStep (step < 5 ? step : step < 25 ? 5 : step - 19);
        tickAll();

        const auto asked = copiedLog->take();
        if (step == 24)
        {
            EXPECT_TRUE (asked.isEmpty()) << "a tick in which nothing moved repaints nothing";
        }
        else if (step > 0)
        {
            EXPECT_FALSE (asked.containsRectangle (copied->getLocalBounds())) << "a playing tick repaints only the playheads";
        }

        copiedPicture->repaint (asked);
        clippedPicture->repaint (clippedLog->take());
        const auto reference = paintAtScale (*whole, scale, ground());
        EXPECT_TRUE (samePixels (copiedPicture->image(), reference)) << "the asked areas cover every change";
        EXPECT_TRUE (samePixels (clippedPicture->image(), reference, 2)) << "painted clipped, as a window does";
    }
}

TEST_P (CanvasTickRepaint, ASettingChangedElsewhereRepaintsTheWholeCanvasOnTheNextTick)
{
    playStep (0);
    tickAll();
    copiedPicture->repaint (copiedLog->take());

    setPlain (ParamIDs::lane (0, "loopEnd"), 60.0f);
    tickAll();
    EXPECT_TRUE (copiedLog->take().containsRectangle (copied->getLocalBounds()));
}

// Standing playheads (a stopped transport) leave the same overlays tick after tick, until
// something they are painted from changes without moving them.
TEST_P (CanvasTickRepaint, WhatChangesUnderStandingPlayheadsShowsOnTheNextTick)
{
    const auto scale = GetParam().scale;
    // Painted only where asked, as a window does: a canvas that asks for nothing is not painted
    // at all, and what its overlays would show now has to be found without painting them.
    const auto tickAndCompare = [&]
    {
        tickAll();
        copiedPicture->repaint (copiedLog->take());
        const auto asked = clippedLog->take();
        clippedPicture->repaint (asked);
        EXPECT_TRUE (samePixels (clippedPicture->image(), paintAtScale (*whole, scale, ground()), 2));
        return asked;
    };

    for (int step = 0; step < 24; ++step)
    {
        playStep (step < 4 ? step : 4);
        tickAndCompare();
    }
    EXPECT_TRUE (tickAndCompare().isEmpty()) << "standing playheads repaint nothing";

    {
        SCOPED_TRACE ("reduced motion asked for: the trails go");
        SystemMotion::forceForTests (true);
        EXPECT_FALSE (tickAndCompare().isEmpty());
        EXPECT_TRUE (tickAndCompare().isEmpty());
        SystemMotion::forceForTests (false);
        EXPECT_FALSE (tickAndCompare().isEmpty());
        SystemMotion::forceForTests (std::nullopt);
    }
    {
        SCOPED_TRACE ("lane 1's output stops being valid where it stands");
        const auto& gesture = controller().getDrawingState().drawings[0].gesture;
        setLaneOutput (0, gesture.x[0], gesture.y[0], 0.0f, false);
        EXPECT_FALSE (tickAndCompare().isEmpty());
        tickAndCompare();
    }
}

INSTANTIATE_TEST_SUITE_P (Canvases, CanvasTickRepaint, ::testing::ValuesIn (repaintCases),
                          [] (const ::testing::TestParamInfo<RepaintCase>& row) { return std::string (row.param.name); });
} // namespace
