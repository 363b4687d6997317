#include "params/ParamIDs.h"
#include "ui/support/ProcessorFixture.h"
#include "ui/canvas/LoopHandles.h"
#include "ui/canvas/LoopOverlay.h"

#include <gtest/gtest.h>

namespace
{
using namespace UiTest;

class LoopOverlayTest : public ProcessorFixture
{
};

TEST_F (LoopOverlayTest, ReadsTheWindowAsFractions)
{
    setPlain (ParamIDs::lane (2, "loopStart"), 25.0f);
    setPlain (ParamIDs::lane (2, "loopEnd"), 75.0f);
    EXPECT_EQ (LoopOverlay::read (services(), 2), (std::pair { 0.25, 0.75 }));
    EXPECT_EQ (LoopOverlay::read (services(), 0), (std::pair { 0.0, 1.0 }));
    EXPECT_EQ (LoopOverlay::read (services(), 9), (std::pair { 0.0, 0.0 })) << "no such engine";
}

TEST_F (LoopOverlayTest, FindsTheEndUnderThePointerTheStartWinning)
{
    bool veto = false;
    bool shown = true;
    const LoopOverlay::EndSpot start { { 10, 10, 16, 16 }, { 40, 0, 20, 12 } };
    const LoopOverlay::EndSpot end { { 20, 10, 16, 16 }, { 70, 0, 20, 12 } };

    LoopHandles handles (
        services(), [&]
        { return shown ? std::optional (std::array { start, end }) : std::nullopt; },
        [] (juce::Point<float>, double current) { return current; }, [&] (juce::Point<float>) { return veto; }, {});

    EXPECT_EQ (handles.endAt ({ 12, 12 }), 0);
    EXPECT_EQ (handles.endAt ({ 22, 12 }), 0) << "both markers: the start";
    EXPECT_EQ (handles.endAt ({ 30, 12 }), 1);
    EXPECT_EQ (handles.endAt ({ 75, 5 }), 1) << "the end's tag";
    EXPECT_EQ (handles.endAt ({ 36, 12 }), -1) << "right edge is outside";
    EXPECT_EQ (handles.endAt ({ 100, 100 }), -1);

    veto = true;
    EXPECT_EQ (handles.endAt ({ 12, 12 }), -1);
    veto = false;
    shown = false;
    EXPECT_EQ (handles.endAt ({ 12, 12 }), -1);
    EXPECT_EQ (handles.hovered, -1);
    EXPECT_EQ (handles.grabbed, -1);
}

TEST (LoopOverlayTag, StaysInsideItsBoundsFilledOrNot)
{
    const ScopedPalette palette (Theme::paletteFor (Theme::Skin::Graphite));
    const auto& p = Theme::skinPalette;
    const auto colour = p.engine2;
    const auto ground = juce::Colours::black;

    struct Row
    {
        const char* name;
        float x;
        juce::Rectangle<float> bounds;
        bool filled;
    };

    const Row rows[] = {
        { "at the left edge", 20.0f, { 20, 0, 160, 40 }, true },
        { "wider than its bounds", 60.0f, { 50, 0, 10, 40 }, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto image = paintInto (200, 40, ground, [&] (juce::Graphics& g)
                                      { LoopOverlay::paintTag (g, row.x, 10.0f, "25%", colour, row.filled, row.bounds); });

        const auto left = static_cast<int> (row.bounds.getX());
        EXPECT_FALSE (hasInk (image, { 0, 0, left, 40 }, ground)) << "nothing left of the bounds";
        EXPECT_TRUE (hasInk (image, { left, 10, 1, 12 }, ground)) << "the tag starts at their left edge";
        EXPECT_FALSE (hasInk (image, { 0, 0, 200, 10 }, ground)) << "the top at y";

        const auto fill = image.getPixelAt (left + 2, 16);
        EXPECT_TRUE (near (fill, row.filled ? colour : p.panel, 2)) << fill.toDisplayString (true);
    }
}
} // namespace
