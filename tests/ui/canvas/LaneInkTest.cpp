/*
 * Checks how strongly each engine's drawing shows behind the canvas, and how that strength becomes
 * a colour and a solid or dashed line. Most tests start from one fixed published state, change a
 * mask, lane or setting, and compare the fields of the resulting layerKey. One test builds the key
 * from editor services instead, to cover the reading of parameters and controller state. The skin
 * tests then stroke a line and compare its pixels with the expected blend.
 */
#include "ui/canvas/LaneInk.h"

#include "params/ParamIDs.h"
#include "ui/canvas/ScopeSurface.h"

#include "ui/support/FakeEditorServices.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
using namespace UiTest;
using LaneInk::Strengths;

// Engine modes are held as plain integers in the settings, hence the casts.
constexpr int lfo = static_cast<int> (TovrelMode::lfo);
constexpr int tovrel = static_cast<int> (TovrelMode::tovrel);

// Engines 1 and 3 draw waves, 2 and 4 gestures; engine 1 is active; lane 1 alone is on and reads
// engine 3, which is heard.
LanePlayheads::Published mixedEngines()
{
    LanePlayheads::Published published;
    published.settings.engineModes = { lfo, tovrel, lfo, tovrel };
    for (auto& lane : published.settings.lanes)
        lane.enabled = false;
    published.settings.lanes[0].enabled = true;
    // Engine numbers are zero-based here, so 2 is engine 3.
    published.settings.lanes[0].engine = 2;
    published.activeEngine = 0;
    // Bit n stands for engine n + 1. All four are audible here, but engines 2 and 4 still count as
    // unheard because no enabled lane reads them: being heard takes both the bit and a lane.
    published.audibleMask = 0x0f;
    published.hiddenMask = 0;
    published.showAll = false;
    return published;
}

TEST (LaneInk, StrengthsFollowHearingHidingAndShowAll)
{
    // In the masks below, audible 0x0b clears the bit of engine 3, hidden 0x04 sets that bit and
    // hidden 0x02 sets the bit of engine 2. Hiding drops a drawing to 0 unless showAll is on, in
    // which case only hearing decides the strength: 0.85 heard or 0.45 unheard for the same type.
    struct Row
    {
        const char* name;
        std::uint8_t audible;
        std::uint8_t hidden;
        bool showAll;
        Strengths sameMode;
        Strengths gestureBehind;
    };
    // Engine 3 (index 2) is the only other wave; engines 2 and 4 are gestures no lane reads.
    const Row rows[] = {
        { "heard", 0x0f, 0x00, false, { 0, 0, 0.28f, 0 }, { 0, 0.12f, 0, 0.12f } },
        { "muted", 0x0b, 0x00, false, { 0, 0, 0.12f, 0 }, { 0, 0.12f, 0, 0.12f } },
        { "hidden", 0x0f, 0x04, false, { 0, 0, 0, 0 }, { 0, 0.12f, 0, 0.12f } },
        { "hidden, show all", 0x0f, 0x04, true, { 0, 0, 0.85f, 0 }, { 0, 0.25f, 0, 0.25f } },
        { "hidden and muted, show all", 0x0b, 0x04, true, { 0, 0, 0.45f, 0 }, { 0, 0.25f, 0, 0.25f } },
        { "gesture hidden", 0x0f, 0x02, false, { 0, 0, 0.28f, 0 }, { 0, 0, 0, 0.12f } },
        { "gesture hidden, show all", 0x0f, 0x02, true, { 0, 0, 0.85f, 0 }, { 0, 0.25f, 0, 0.25f } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto published = mixedEngines();
        published.audibleMask = row.audible;
        published.hiddenMask = row.hidden;
        published.showAll = row.showAll;

        const auto key = LaneInk::layerKey (published, 7, TovrelMode::lfo);
        EXPECT_EQ (key.sameMode, row.sameMode);
        EXPECT_EQ (key.gestureBehind, row.gestureBehind);
        EXPECT_EQ (key.waveBehind, Strengths {}) << "no waves behind a wave canvas";
        EXPECT_EQ (key.revision, 7u);
        EXPECT_EQ (key.activeEngine, 0);
        EXPECT_EQ (key.showAll, row.showAll);
    }
}

TEST (LaneInk, HeardGesturesAndWavesBehindAGestureCanvas)
{
    auto published = mixedEngines();
    // Engine 2 becomes the active one and is a gesture, so the roles swap: the waves of engines 1
    // and 3 now lie behind, and engine 4 is the only other drawing of the same type.
    published.activeEngine = 1;
    published.settings.lanes[1].enabled = true;
    published.settings.lanes[1].engine = 99; // clamped: reads engine 4
    published.settings.lanes[2].engine = 0;  // switched off: engine 1 stays unheard

    const auto key = LaneInk::layerKey (published, 0, TovrelMode::tovrel);
    // Engine 3 is heard through lane 1 and gets 0.22. Engine 1 has only a disabled lane and gets
    // the unheard 0.12.
    EXPECT_EQ (key.waveBehind, (Strengths { 0.12f, 0, 0.22f, 0 }));
    EXPECT_EQ (key.sameMode, (Strengths { 0, 0, 0, 0.28f })) << "the active gesture is never behind itself";
    EXPECT_EQ (key.gestureBehind, Strengths {});

    published.showAll = true;
    const auto all = LaneInk::layerKey (published, 0, TovrelMode::tovrel);
    EXPECT_EQ (all.waveBehind, (Strengths { 0.25f, 0, 0.5f, 0 }));
    EXPECT_EQ (all.sameMode, (Strengths { 0, 0, 0, 0.85f }));
}

TEST (LaneInk, ActiveHiddenOnlyWithoutShowAllAndForARealEngine)
{
    struct Row
    {
        const char* name;
        int active;
        bool showAll;
        bool expected;
    };
    const Row rows[] = {
        { "hidden", 0, false, true },          { "show all", 0, true, false },
        { "below range", -1, false, false },   { "above range", 4, false, false },
        { "far above range", 31, false, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto published = mixedEngines();
        published.hiddenMask = 0xff; // bits past engine 4 set too, so a stray index would find one
        published.activeEngine = row.active;
        published.showAll = row.showAll;
        // An active index outside 0 to 3 means no engine is hidden, whatever the mask holds.
        EXPECT_EQ (LaneInk::layerKey (published, 0, TovrelMode::lfo).activeHidden, row.expected);
    }
}

TEST (LaneInk, AnyEditChangesTheKeyEvenWhenNoStrengthDoes)
{
    const auto published = mixedEngines();
    const auto before = LaneInk::layerKey (published, 41, TovrelMode::lfo);
    const auto after = LaneInk::layerKey (published, 42, TovrelMode::lfo);
    EXPECT_EQ (before.sameMode, after.sameMode);
    EXPECT_EQ (before.gestureBehind, after.gestureBehind);
    // The revision takes part in the comparison, so two keys with equal strengths still differ
    // after an edit. Equal inputs must give equal keys, as the last line checks.
    EXPECT_NE (before, after);
    EXPECT_EQ (before, LaneInk::layerKey (published, 41, TovrelMode::lfo));
}

TEST (LaneInk, ReadsTheEnginesTypesMasksAndSetting)
{
    FakeEditorServices services;
    // A fatal assertion in here leaves only the lambda. A missing parameter is reported and not
    // written, but the test carries on.
    const auto set = [&services] (const juce::String& id, float plain)
    {
        ASSERT_NE (services.getParameterTree().getParameter (id), nullptr) << id;
        services.setPlain (id, plain);
    };
    // Switching every lane off first keeps the result independent of the default lane settings.
    for (int l = 0; l < EngineSettings::numLanes; ++l)
        set (ParamIDs::lane (l, "enable"), 0.0f);
    set (ParamIDs::lane (0, "enable"), 1.0f);
    set (ParamIDs::lane (0, "tovrel"), 2.0f); // lane 1 reads engine 3
    // The mode id is indexed by engine here: engines 1 and 3 become waves, and the other two are
    // expected to be gestures without being set.
    set (ParamIDs::lane (0, "mode"), static_cast<float> (lfo));
    set (ParamIDs::lane (2, "mode"), static_cast<float> (lfo));
    services.controller.setActiveTovrel (0);

    const auto first = LaneInk::layerKey (services, TovrelMode::lfo);
    EXPECT_EQ (first.sameMode, (Strengths { 0, 0, 0.28f, 0 }));
    EXPECT_EQ (first.gestureBehind, (Strengths { 0, 0.12f, 0, 0.12f }));
    EXPECT_EQ (first.revision, static_cast<std::uint32_t> (services.controller.getRevision()));

    // 0x05 covers engines 1 and 3, the active wave and the only other wave, so the flag turns on
    // and no strength of the same type is left.
    services.controller.setHiddenMask (0x05);
    const auto hidden = LaneInk::layerKey (services, TovrelMode::lfo);
    EXPECT_NE (hidden.revision, first.revision) << "hiding is a visibility change";
    EXPECT_TRUE (hidden.activeHidden);
    EXPECT_EQ (hidden.sameMode, Strengths {});

    // This setting is a property on the state tree, not a parameter, so it is written directly.
    // The null argument means no undo manager is involved.
    services.getParameterTree().state.setProperty ("showAllEngines", true, nullptr);
    const auto all = LaneInk::layerKey (services, TovrelMode::lfo);
    EXPECT_TRUE (all.showAll);
    EXPECT_FALSE (all.activeHidden);
    EXPECT_EQ (all.sameMode, (Strengths { 0, 0, 0.85f, 0 }));
}

TEST (LaneInk, DashedUpToTheUnheardDefault)
{
    EXPECT_TRUE (LaneInk::isDashed (0.12f));
    // The limit has a little slack above 0.12, so a small float error does not turn an unheard
    // drawing solid.
    EXPECT_TRUE (LaneInk::isDashed (0.1201f));
    EXPECT_FALSE (LaneInk::isDashed (0.13f));
    EXPECT_FALSE (LaneInk::isDashed (0.22f));
}

class LaneInkSkins : public ::testing::TestWithParam<SkinCase>
{
protected:
    ScopedPalette palette { Theme::paletteFor (GetParam().skin) };
    const Theme::Palette& p = Theme::skinPalette;

    // A horizontal behind drawing of engine 3 along row 10 of a ground-filled image.
    juce::Image drawBehind (float strength) const
    {
        // The ground is opaque, so the ink has to be compared as a blend over it and not by its
        // alpha.
        auto target = image (40, 20, p.background);
        paint (target,
               [strength] (juce::Graphics& g)
               {
                   juce::Path path;
                   // 10.5 is the centre of pixel row 10. A line on a whole number would be shared
                   // between two rows and weaken the colour that is sampled.
                   path.startNewSubPath (0.0f, 10.5f);
                   path.lineTo (40.0f, 10.5f);
                   ScopeSurface::strokeUnderlay (g, path, LaneInk::inkColour (2, strength), LaneInk::isDashed (strength));
               });
        return target;
    }
};

TEST_P (LaneInkSkins, InkIsTheEngineColourAtTheStrength)
{
    EXPECT_EQ (LaneInk::inkColour (2, 0.12f), p.engine3.withAlpha (static_cast<juce::uint8> (31))) << "30.6 rounds up";
    EXPECT_EQ (LaneInk::inkColour (0, 0.28f), p.engine1.withAlpha (static_cast<juce::uint8> (71)));
    EXPECT_EQ (LaneInk::inkColour (3, 1.0f), p.engine4.withAlpha (static_cast<juce::uint8> (255)));
    EXPECT_EQ (LaneInk::inkColour (9, 0.5f), p.engine4.withAlpha (static_cast<juce::uint8> (128))) << "engine clamped";
    // NaN has no usable strength and becomes fully transparent, while values above 1 are capped at
    // full alpha.
    EXPECT_EQ (LaneInk::inkColour (1, std::numeric_limits<float>::quiet_NaN()).getAlpha(), 0);
    EXPECT_EQ (LaneInk::inkColour (1, 7.0f).getAlpha(), 255);
    // Adding a half and truncating would give 31 here. The 0.5 case above, 127.5, goes up to 128
    // under the same rule because 128 is the even neighbour.
    EXPECT_EQ (LaneInk::inkColour (1, 30.5f / 255.0f).getAlpha(), 30) << "a half byte rounds to even";
    EXPECT_EQ (LaneInk::inkColour (1, 62.5f / 255.0f).getAlpha(), 62);
}

TEST_P (LaneInkSkins, UnheardDrawingsAreDashedHeardOnesSolid)
{
    const auto unheard = drawBehind (0.12f);
    const auto unheardInk = over (p.background, LaneInk::inkColour (2, 0.12f));
    EXPECT_TRUE (near (unheard.getPixelAt (1, 10), unheardInk, 3)) << "inside the first dash";
    EXPECT_TRUE (near (unheard.getPixelAt (5, 10), p.background, 3)) << "in the gap after it";
    EXPECT_TRUE (near (unheard.getPixelAt (8, 10), unheardInk, 3)) << "inside the second dash";

    const auto heard = drawBehind (0.22f);
    const auto heardInk = over (p.background, LaneInk::inkColour (2, 0.22f));
    // Column 5 falls in the gap of the dashed line, so finding ink there shows that this one is
    // solid.
    for (const int x : { 1, 5, 8, 20 })
    {
        SCOPED_TRACE (x);
        EXPECT_TRUE (near (heard.getPixelAt (x, 10), heardInk, 3));
    }
    EXPECT_TRUE (near (heard.getPixelAt (20, 3), p.background, 3)) << "off the line";
}

// Runs each TEST_P of the fixture once for every entry of skinCases, with skinCaseName supplying
// the test name suffix.
INSTANTIATE_TEST_SUITE_P (Skins, LaneInkSkins, ::testing::ValuesIn (skinCases), skinCaseName);
} // namespace
