/*
 * Covers the path from published playback state to the dots, trails and labels drawn on the
 * canvas. placeDots takes the state and a mapping from lane and position to a point, and the tests
 * vary lanes, engines, masks and modes to see which dots come out and which merge. SmoothTrails
 * keeps state between calls: each update adds a point for the lanes that show a dot or empties the
 * rest, and pieces joins those points to the current dot. The label tests paint on an opaque
 * ground and judge the digits by colour.
 */
#include "ui/canvas/LanePlayheads.h"

#include "ui/support/UiTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
using namespace UiTest;
using LanePlayheads::Dot;
using LanePlayheads::Published;

constexpr int lfo = static_cast<int> (TovrelMode::lfo);

// Every lane off and every engine a gesture engine, so each test switches on what it needs.
Published quiet()
{
    Published published;
    for (auto& lane : published.settings.lanes)
        lane.enabled = false;
    // Mode 0 is the gesture type, matching TovrelMode::tovrel that place() passes as the canvas
    // type.
    published.settings.engineModes = { 0, 0, 0, 0 };
    return published;
}

// Lane and engine are zero-based. Engine and position are stored unchecked, so tests can hand in
// values outside the range and see them clamped later.
void playLane (Published& published, int lane, int engine, float position)
{
    auto& settings = published.settings.lanes[static_cast<size_t> (lane)];
    settings.enabled = true;
    settings.engine = engine;
    published.positions[static_cast<size_t> (lane)] = position;
}

// Lanes on a line 100 px long; the engine's own dot (lane -1) sits lower.
std::optional<juce::Point<float>> alongLine (int lane, float position)
{
    // The different height makes it visible in a dot's point whether the mapping was asked for a
    // lane or for the engine itself.
    return juce::Point<float> (position * 100.0f, lane < 0 ? 80.0f : 50.0f);
}

std::vector<Dot> place (const Published& published, LanePlayheads::Mapping other = {})
{
    // An empty second mapping means that lanes of the other type get no dot.
    return LanePlayheads::placeDots (published, TovrelMode::tovrel, alongLine, other);
}

TEST (LanePlayheads, LanesAtOnePointShareALabelledDot)
{
    auto published = quiet();
    playLane (published, 0, 0, 0.5f);
    playLane (published, 1, 1, 0.5f);
    playLane (published, 3, 0, 0.2f);
    // The mask counts from bit 0, so this is the engine at index 1, read by lane 1. Lanes 0 and 3
    // read index 0 and are unheard. A shared dot is live as soon as one of its lanes is heard.
    published.audibleMask = 0b0010; // only engine 1 heard

    const auto dots = place (published);
    ASSERT_EQ (dots.size(), 2u);
    EXPECT_EQ (dots[0].lanes, (std::vector<int> { 0, 1 }));
    EXPECT_TRUE (dots[0].live) << "lane 1's engine is heard";
    EXPECT_FALSE (dots[1].live);
    EXPECT_EQ (dots[1].lanes, (std::vector<int> { 3 }));
    // Labels depend on how many lanes show, not on sharing: the dot of lane 3 stands alone but
    // still gets one.
    EXPECT_TRUE (dots[0].label && dots[1].label);
    EXPECT_EQ (dots[0].point, juce::Point<float> (50.0f, 50.0f));
    EXPECT_FALSE (dots[0].otherMode);

    // Just outside 0.75 px two dots stay apart.
    published.positions[1] = 0.5076f;
    // 0.5076 lands at 50.76 px, 0.76 px from lane 0, so lanes 0, 1 and 3 each have their own dot.
    EXPECT_EQ (place (published).size(), 3u);
}

TEST (LanePlayheads, OneLaneAloneIsNotLabelledAndPositionsAreClamped)
{
    struct Row
    {
        const char* name;
        float published;
        float expected;
    };
    for (const auto row : { Row { "start", 0.0f, 0.0f }, Row { "end", 1.0f, 1.0f }, Row { "past the end", 1.5f, 1.0f },
                            Row { "negative", -0.2f, 0.0f },
                            Row { "NaN", std::numeric_limits<float>::quiet_NaN(), 0.0f } })
    {
        SCOPED_TRACE (row.name);
        auto published = quiet();
        playLane (published, 2, 3, row.published);
        const auto dots = place (published);
        ASSERT_EQ (dots.size(), 1u);
        // Positions are held to 0..1 before they are mapped, and NaN becomes 0, so the mapping
        // never receives a value it cannot place.
        EXPECT_FLOAT_EQ (dots[0].position, row.expected);
        EXPECT_FLOAT_EQ (dots[0].point.x, row.expected * 100.0f);
        EXPECT_FALSE (dots[0].label);
        // The lane reads engine index 3, yet the field stays 0: a lane's dot is identified by its
        // lanes, and engine carries meaning for the dot without lanes.
        EXPECT_EQ (dots[0].engine, 0);
    }
}

TEST (LanePlayheads, WithoutLanesTheActiveEngineShowsItsOwnDot)
{
    auto published = quiet();
    published.activeEngine = 2;
    published.displayPosition = 1.25f;
    // No engine is audible, but the engine's own dot is live all the same.
    published.audibleMask = 0;

    const auto dots = place (published);
    ASSERT_EQ (dots.size(), 1u);
    EXPECT_TRUE (dots[0].lanes.empty());
    EXPECT_TRUE (dots[0].live);
    EXPECT_FALSE (dots[0].label);
    EXPECT_EQ (dots[0].engine, 2);
    EXPECT_FLOAT_EQ (dots[0].position, 1.0f);
    EXPECT_EQ (dots[0].point, juce::Point<float> (100.0f, 80.0f)) << "asked for lane -1";
    // With no lanes to take a colour from, the dot uses that of its engine: index 2 is engine3.
    EXPECT_EQ (LanePlayheads::colourOf (dots[0]), Theme::skinPalette.engine3);

    // A lane whose drawing gives no point counts as no dot at all.
    playLane (published, 0, 0, 0.5f);
    // Refuses a point for real lanes and answers only for lane -1. The enabled lane then yields no
    // dot, and the engine's own one must step in as if no lane were on.
    const auto noPoint = [] (int lane, float) -> std::optional<juce::Point<float>>
    {
        if (lane >= 0)
            return std::nullopt;
        return juce::Point<float> (1.0f, 2.0f);
    };
    const auto own = LanePlayheads::placeDots (published, TovrelMode::tovrel, noPoint, {});
    ASSERT_EQ (own.size(), 1u);
    EXPECT_TRUE (own[0].lanes.empty());

    // Without a mapping for the canvas type nothing can be placed, not even the engine's own dot.
    EXPECT_TRUE (LanePlayheads::placeDots (published, TovrelMode::tovrel, {}, {}).empty());
}

TEST (LanePlayheads, HiddenEnginesShowOnlyWhenActiveOrShowAll)
{
    auto published = quiet();
    playLane (published, 1, 2, 0.3f);
    // Bit 2 hides the engine that lane 1 reads. With its only lane gone, the list falls back to
    // the active engine's own dot.
    published.hiddenMask = 0b0100;
    published.activeEngine = 0;
    EXPECT_TRUE (place (published).front().lanes.empty()) << "only the engine's own dot";

    published.showAll = true;
    EXPECT_EQ (place (published).front().lanes, (std::vector<int> { 1 }));

    published.showAll = false;
    // The engine is still hidden, but being active is enough to bring its lane back.
    published.activeEngine = 2;
    EXPECT_EQ (place (published).front().lanes, (std::vector<int> { 1 }));
}

TEST (LanePlayheads, OtherTypeLanesUseTheirOwnMappingAndNeverMergeAcross)
{
    auto published = quiet();
    published.settings.engineModes = { 0, lfo, 0, 0 };
    playLane (published, 0, 0, 0.5f);
    playLane (published, 1, 1, 0.5f);

    EXPECT_EQ (place (published).size(), 1u) << "no other-type mapping, no other-type dot";

    // Both types use the same mapping, so both lanes land at (50, 50). Merging happens only within
    // one type, and the canvas's own type comes first.
    const auto dots = place (published, alongLine);
    ASSERT_EQ (dots.size(), 2u) << "same point, but a different pass";
    EXPECT_FALSE (dots[0].otherMode);
    EXPECT_TRUE (dots[1].otherMode);
    EXPECT_EQ (dots[1].lanes, (std::vector<int> { 1 }));

    // On a wave canvas the roles swap: lane 1 belongs to the main pass, and lane 0 drops out for
    // lack of a second mapping.
    const auto onWave = LanePlayheads::placeDots (published, TovrelMode::lfo, alongLine, {});
    ASSERT_EQ (onWave.size(), 1u);
    EXPECT_EQ (onWave[0].lanes, (std::vector<int> { 1 }));
}

TEST (LanePlayheads, ActiveEngineLaneAndPosition)
{
    auto published = quiet();
    published.activeEngine = 1;
    published.displayPosition = -0.5f;
    // -1 means no enabled lane reads the active engine. The position then comes from
    // displayPosition, clamped from -0.5 to 0.
    EXPECT_EQ (LanePlayheads::activeEngineLane (published), -1);
    EXPECT_FLOAT_EQ (LanePlayheads::activeEnginePosition (published), 0.0f);

    playLane (published, 0, 0, 0.1f);
    playLane (published, 2, 7, 0.4f); // clamped to engine 3
    playLane (published, 3, 1, 0.6f);
    EXPECT_EQ (LanePlayheads::activeEngineLane (published), 3);
    EXPECT_FLOAT_EQ (LanePlayheads::activeEnginePosition (published), 0.6f);

    // Lane 2 was given engine 7, which counts as index 3, so it is found as the lane of the last
    // engine.
    published.activeEngine = 3;
    EXPECT_EQ (LanePlayheads::activeEngineLane (published), 2);
}

//==============================================================================
Dot dotOf (int lane, juce::Point<float> point)
{
    Dot dot;
    dot.lanes = { lane };
    dot.point = point;
    return dot;
}

// One flag per lane. A false flag empties that lane's trail on the next update.
std::array<bool, 4> allValid() { return { true, true, true, true }; }

TEST (SmoothTrails, PiecesRunFromTheOldestPointToTheDot)
{
    LanePlayheads::SmoothTrails trails;
    // Each update stores one point, so the ring of lane 1 holds 0, 10 and 20 in that order.
    for (const auto x : { 0.0f, 10.0f, 20.0f })
        trails.update ({ dotOf (1, { x, 0.0f }) }, allValid());
    EXPECT_EQ (trails.count (1), 3);

    // The dot closes the trail without being stored. Three points and the dot make three pieces
    // with weights 1/3, 2/3 and 1, growing towards the dot. The second argument is the longest
    // segment allowed, in pixels.
    const auto pieces = trails.pieces (dotOf (1, { 30.0f, 0.0f }), 50.0f);
    ASSERT_EQ (pieces.size(), 3u);
    EXPECT_FLOAT_EQ (pieces[0].weight, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ (pieces[2].weight, 1.0f);
    EXPECT_EQ (pieces[0].path.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 0.0f));
    EXPECT_EQ (pieces[2].path.getBounds(), juce::Rectangle<float> (20.0f, 0.0f, 10.0f, 0.0f));

    // The dot at the newest point adds no piece of its own.
    EXPECT_EQ (trails.pieces (dotOf (1, { 20.0f, 0.0f }), 50.0f).size(), 2u);
    EXPECT_TRUE (trails.pieces (dotOf (0, { 20.0f, 0.0f }), 50.0f).empty()) << "another lane's ring is empty";
    // A dot without lanes has no ring to draw from, so the engine's own dot leaves no trail.
    Dot own;
    EXPECT_TRUE (trails.pieces (own, 50.0f).empty());
}

TEST (SmoothTrails, ALoopWrapLeavesOutTheLongSegment)
{
    LanePlayheads::SmoothTrails trails;
    // The jump from 290 to 5 is 285 px, far over the limit of 50 used below, as when playback
    // returns to the start of the loop.
    for (const auto x : { 280.0f, 290.0f, 5.0f })
        trails.update ({ dotOf (0, { x, 0.0f }) }, allValid());

    const auto pieces = trails.pieces (dotOf (0, { 10.0f, 0.0f }), 50.0f);
    ASSERT_EQ (pieces.size(), 2u);
    // Weights go by place in the ring, not by the pieces that survive, so dropping the middle one
    // leaves 1/3 and 1 and the fade does not shift.
    EXPECT_FLOAT_EQ (pieces[0].weight, 1.0f / 3.0f) << "290 -> 5 is dropped, the weights stay";
    EXPECT_FLOAT_EQ (pieces[1].weight, 1.0f);
}

TEST (SmoothTrails, RingsHoldEighteenPointsAndEmptyWithoutAValidDot)
{
    LanePlayheads::SmoothTrails trails;
    // Twenty points go into a ring of 18, so 0 and 1 are lost and the trail starts at 2. With the
    // dot at 20 that makes 18 pieces of 1 px each.
    for (int i = 0; i < 20; ++i)
        trails.update ({ dotOf (3, { static_cast<float> (i), 0.0f }) }, allValid());
    EXPECT_EQ (trails.count (3), 18);

    const auto pieces = trails.pieces (dotOf (3, { 20.0f, 0.0f }), 5.0f);
    ASSERT_EQ (pieces.size(), 18u);
    EXPECT_FLOAT_EQ (pieces.front().path.getBounds().getX(), 2.0f) << "the two oldest were overwritten";
    EXPECT_FLOAT_EQ (pieces.front().weight, 1.0f / 18.0f);

    auto invalid = allValid();
    // The flag wins over the dot: the lane shows one in this update, but its stored points are
    // still thrown away.
    invalid[3] = false;
    trails.update ({ dotOf (3, { 21.0f, 0.0f }) }, invalid);
    EXPECT_EQ (trails.count (3), 0) << "a lane with no valid output";

    // Puts a point back first, so that the count of 0 after the next update comes from the missing
    // dot and not from the earlier reset.
    trails.update ({ dotOf (3, { 21.0f, 0.0f }) }, allValid());
    trails.update ({}, allValid());
    EXPECT_EQ (trails.count (3), 0) << "a lane that showed no dot";

    trails.update ({ dotOf (2, { 1.0f, 0.0f }) }, allValid());
    trails.clear();
    EXPECT_EQ (trails.count (2), 0);
    // A lane index past the last one counts as empty.
    EXPECT_EQ (trails.count (7), 0);
}

//==============================================================================
class LaneLabelSkins : public ::testing::TestWithParam<SkinCase>
{
protected:
    ScopedPalette palette { Theme::paletteFor (GetParam().skin) };
    const Theme::Palette& p = Theme::skinPalette;

    static int distance (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
               + std::abs (a.getBlue() - b.getBlue());
    }

    // The inkiest pixel in the area: thin glyph strokes never reach their full colour, so the test
    // asks which lane colour it leans towards.
    juce::Colour inkiest (const juce::Image& img, juce::Rectangle<int> area) const
    {
        // Starting from the ground colour means an area without ink returns the ground itself, at
        // distance 0, which the tests' minimum of 60 then rejects.
        auto best = p.background;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (distance (img.getPixelAt (x, y), p.background) > distance (best, p.background))
                    best = img.getPixelAt (x, y);
        return best;
    }
};

TEST_P (LaneLabelSkins, LabelShowsEachLaneNumberInItsColour)
{
    LanePlayheads::Playhead playhead;
    playhead.lanes = { 0, 2 };
    playhead.label = true;
    const juce::Point<float> point (40.0f, 40.0f);

    auto img = image (80, 60, p.background);
    paint (img, [&] (juce::Graphics& g) { LanePlayheads::paintLabel (g, point, playhead); });

    const auto font = Theme::monoAtPoint (8.0f, true);
    const auto w1 = juce::GlyphArrangement::getStringWidth (font, "1");
    const auto w3 = juce::GlyphArrangement::getStringWidth (font, "3");
    // The label is a row of 3 px padding, a digit, a 3 px gap, the next digit and 3 px padding,
    // centred on the point. These widths must match the painting code, as the search boxes below
    // are built from them.
    const auto width = 3.0f + w1 + 3.0f + w3 + 3.0f;
    const auto left = point.x - width / 2.0f;

    // The label is 13 px high and ends 6.5 px above the point: 40 - 6.5 - 13 = 20.5. Rounding the
    // box outwards keeps glyph pixels on its edge in the search.
    const auto firstBox = juce::Rectangle<float> (left + 3.0f, 20.5f, w1, 13.0f).getSmallestIntegerContainer();
    const auto secondBox = juce::Rectangle<float> (left + 6.0f + w1, 20.5f, w3, 13.0f).getSmallestIntegerContainer();
    const auto first = inkiest (img, firstBox);
    const auto second = inkiest (img, secondBox);
    EXPECT_GT (distance (first, p.background), 60);
    EXPECT_GT (distance (second, p.background), 60);
    // The colour follows the lane number, since the playhead was given no engine: lane index 0
    // takes engine1 and index 2 takes engine3.
    EXPECT_LT (distance (first, p.engine1), distance (first, p.engine3)) << "\"1\" in lane 1's colour";
    EXPECT_LT (distance (second, p.engine3), distance (second, p.engine1)) << "\"3\" in lane 3's colour";

    // Nothing below y - 6.5 (the gap above the dot) and nothing outside the label's width.
    for (int x = 0; x < 80; ++x)
    {
        // A tolerance of 0 demands the untouched ground: row 35 lies under the label's lower edge
        // at 33.5 and row 19 above its upper edge at 20.5.
        ASSERT_TRUE (near (img.getPixelAt (x, 35), p.background, 0)) << x;
        ASSERT_TRUE (near (img.getPixelAt (x, 19), p.background, 0)) << x;
    }
    EXPECT_TRUE (near (img.getPixelAt (static_cast<int> (std::floor (left)) - 1, 27), p.background, 0));

    // Either condition alone must suppress the label: the flag off with lanes present, or no lanes
    // with the flag on.
    for (const auto unlabelled : { false, true })
    {
        auto plain = image (80, 60, p.background);
        auto other = playhead;
        if (unlabelled)
            other.label = false;
        else
            other.lanes.clear();
        paint (plain, [&] (juce::Graphics& g) { LanePlayheads::paintLabel (g, point, other); });
        EXPECT_TRUE (near (plain.getPixelAt (40, 27), p.background, 0));
    }
}

INSTANTIATE_TEST_SUITE_P (Skins, LaneLabelSkins, ::testing::ValuesIn (skinCases), skinCaseName);
} // namespace
