/*
 * Checks that StateTree writes a plugin state to a tree and reads it back unchanged, and that its
 * readers cope with damaged or older trees. drawingWith and fullState make repeatable test data,
 * and throughXml sends a tree through real text. The reading tests build small nodes by hand and
 * check which values are clamped, replaced by a default or ignored. The parameter helpers are
 * tested on the live form, with one child per parameter, and on the page form, with one attribute
 * per parameter.
 */
#include "state/IDs.h"
#include "state/StateTree.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
// The seed fixes the random numbers, so the same arguments give an equal drawing each time. A
// stroke starts at every 500th sample, beginning with the first. The grid follows from the seed
// too: seed 3 gives gridX 5 and gridY 0, seed 1 gives 3 and 4.
TovrelDrawing drawingWith (int samples, int seed, int points)
{
    juce::Random r (seed);
    TovrelDrawing d;

    for (int i = 0; i < samples; ++i)
        d.gesture.append (r.nextFloat(), r.nextFloat(), i % 500 == 0);

    std::vector<Breakpoint> pts;
    for (int i = 0; i < points; ++i)
        pts.push_back ({ r.nextFloat(), r.nextFloat(), r.nextFloat() * 2.0f - 1.0f });

    d.wave.setPoints (pts);
    d.gridX = 2 + seed % 60;
    d.gridY = seed % 3 == 0 ? 0 : 4;
    return d;
}

// Fills a state to the limits the readers accept, 60000 samples and 256 points per engine, while
// every sequence value stays inside its range. Anything larger would be cut on reading and the
// round trip could not compare equal.
TovrelState fullState (int seed)
{
    TovrelState s;
    for (int e = 0; e < 4; ++e)
        s.drawings[(size_t) e] = drawingWith (60000, seed + e, 256);

    for (int l = 0; l < 4; ++l)
    {
        auto& q = s.sequences[(size_t) l];
        q.steps = 3 + l;
        q.order = l + 1;
        q.quantise = 8 * l;
        q.glide = 0.25f * (float) l;
        q.clock = l;
        q.trigQuantise = 6 - l;
        // Since 7 and 16 share no factor, the 16 positions are all different, and a swapped step
        // would show. Sixteenths are exact in a float, so they survive the trip through text.
        for (int i = 0; i < 16; ++i)
            q.positions[(size_t) i] = (float) ((i * 7 + l) % 16) / 16.0f;
    }

    return s;
}

// Going through text matters because the properties come back as strings, as they do from a saved
// state, and the readers must convert them.
juce::ValueTree throughXml (const juce::ValueTree& tree)
{
    const auto xml = tree.createXml();
    return juce::ValueTree::fromXml (*juce::parseXML (xml->toString()));
}

juce::ValueTree laneNode (const juce::String& xml)
{
    return juce::ValueTree::fromXml (*juce::parseXML (xml));
}
} // namespace

TEST (StateTree, FullStateRoundTripsThroughXml)
{
    const auto state = fullState (1);
    PresetSlots pages;
    for (int p = 0; p < 8; ++p)
    {
        Preset page;
        // Seeds 10, 20 and so on keep the drawings of each page apart from those of the other
        // pages and the live state, so data read from the wrong page would not compare equal.
        const auto s = fullState (10 * (p + 1));
        page.drawings = s.drawings;
        page.sequences = s.sequences;
        page.params = { { "rate", 0.5f + (float) p }, { "lane1_cc", 20.0f + (float) p } };
        pages[(size_t) p] = page;
    }

    juce::ValueTree params ("PlemetLFO");
    // A property set on the parameter node itself has to be carried along with it.
    params.setProperty ("editorWidth", 1200, nullptr);

    const auto tree = throughXml (StateTree::build (params, state, pages, 5, 2, { 0b0101, 0b0010 }, 0b1000));

    EXPECT_EQ ((int) tree.getProperty (IDs::stateVersion), 13);
    EXPECT_EQ ((int) tree.getProperty (IDs::activeTovrel), 2);
    EXPECT_EQ ((int) tree.getProperty (IDs::tovrelOff), 0b0101);
    EXPECT_EQ ((int) tree.getProperty (IDs::tovrelSolo), 0b0010);
    EXPECT_EQ ((int) tree.getProperty (IDs::tovrelHidden), 0b1000);
    EXPECT_EQ ((int) tree.getChildWithName ("PlemetLFO").getProperty ("editorWidth"), 1200);
    EXPECT_EQ (StateTree::tovrelFromTree (tree.getChildWithName (IDs::tovrel)), state);

    const auto presets = tree.getChildWithName (IDs::presets);
    EXPECT_EQ ((int) presets.getProperty (IDs::activePage), 5);
    ASSERT_EQ (presets.getNumChildren(), 8);

    for (int p = 0; p < 8; ++p)
    {
        const auto slot = presets.getChild (p);
        // Checks position and stored index together: a full bank is written in page order.
        EXPECT_EQ ((int) slot.getProperty (IDs::index), p);
        Preset back;
        const auto s = StateTree::tovrelFromTree (slot.getChildWithName (IDs::tovrel));
        back.drawings = s.drawings;
        back.sequences = s.sequences;
        back.params = StateTree::paramsFromTree (slot.getChildWithName (IDs::params));
        EXPECT_EQ (back, *pages[(size_t) p]);
    }

    // An empty hidden mask is left out of the tree, while the presets node is written even when no
    // page is filled.
    const auto noHidden = StateTree::build ({}, state, {}, -1, 0, {}, 0);
    EXPECT_FALSE (noHidden.hasProperty (IDs::tovrelHidden));
    EXPECT_TRUE (noHidden.getChildWithName (IDs::presets).isValid());
}

// Engines 0 and 2 share the default drawing, and 1 and 3 share another. The later one of each pair
// stores only the number of the earlier one, so the reader must already have read the engine that
// a reference names.
TEST (StateTree, EqualDrawingsAreWrittenOnceAsSameAs)
{
    auto state = TovrelState::makeDefault();
    state.drawings[1] = drawingWith (10, 3, 4);
    state.drawings[3] = state.drawings[1];

    const auto node = StateTree::tovrelToTree (state);
    EXPECT_FALSE (node.getChild (0).hasProperty (IDs::sameAs));
    EXPECT_FALSE (node.getChild (1).hasProperty (IDs::sameAs));
    EXPECT_EQ ((int) node.getChild (2).getProperty (IDs::sameAs), 0);
    EXPECT_EQ ((int) node.getChild (3).getProperty (IDs::sameAs), 1);
    EXPECT_EQ (node.getChild (2).getNumChildren(), 0);
    EXPECT_EQ (StateTree::tovrelFromTree (node), state);
}

TEST (StateTree, ReadersAreLenient)
{
    EXPECT_EQ (StateTree::tovrelFromTree ({}), TovrelState::makeDefault());

    {
        SCOPED_TRACE ("engines without a lane are empty, not sine");
        // A gridX of 1 becomes 0 while a gridY of 65 is clamped to 64. Engine 2 has no node at all
        // and gets an empty wave with the default gridX 16.
        const auto s = StateTree::tovrelFromTree (laneNode ("<Plemet><Lane index='0' gridX='1' gridY='65'/><Lane index='1' gridX='8'/></Plemet>"));
        EXPECT_EQ (s.drawings[0].gridX, 0);
        EXPECT_EQ (s.drawings[0].gridY, 64);
        EXPECT_EQ (s.drawings[1].gridX, 8);
        EXPECT_EQ (s.drawings[1].gridY, 0);
        EXPECT_TRUE (s.drawings[2].wave.empty());
        EXPECT_EQ (s.drawings[2].gridX, 16);
        EXPECT_EQ (s.sequences[0], LaneSequence::makeDefault());
    }
    {
        SCOPED_TRACE ("sameAs must name an earlier, read engine; the first of two equal indices wins");
        // Engine 1 names itself and engine 2 names a later one, so both references are ignored:
        // engine 1 keeps its own gridX 6 and engine 2 falls back to 16. Engine 3 copies the first
        // node with index 0, hence 4 and not 10.
        const auto s = StateTree::tovrelFromTree (laneNode (
            "<Plemet><Lane index='0' gridX='4'/><Lane index='1' sameAs='1' gridX='6'/><Lane index='2' sameAs='3'/>"
            "<Lane index='0' gridX='10'/><Lane index='3' sameAs='0'/></Plemet>"));
        EXPECT_EQ (s.drawings[0].gridX, 4);
        EXPECT_EQ (s.drawings[1].gridX, 6);
        EXPECT_EQ (s.drawings[2].gridX, 16);
        EXPECT_EQ (s.drawings[3].gridX, 4);
    }
    {
        SCOPED_TRACE ("sequence fields are clamped or replaced");
        // Most fields go to the nearest limit, but order 9 is replaced by 0. The Other node uses
        // up no position: the second Step fills position 1, and position 2 keeps its default. Lane
        // 7 does not exist and is skipped.
        const auto s = StateTree::tovrelFromTree (laneNode (
            "<Plemet><Lane index='0'/><Sequences>"
            "<Sequence lane='0' steps='0' order='9' quantise='-4' glide='2' clock='7' trigQuantise='-1'><Step v='1.5'/><Other/><Step v='-1'/></Sequence>"
            "<Sequence lane='1' steps='40' quantise='50'/><Sequence lane='7' steps='3'/></Sequences></Plemet>"));
        const auto& a = s.sequences[0];
        EXPECT_EQ (a.steps, 1);
        EXPECT_EQ (a.order, 0);
        EXPECT_EQ (a.quantise, 0);
        EXPECT_EQ (a.glide, 1.0f);
        EXPECT_EQ (a.clock, 3);
        EXPECT_EQ (a.trigQuantise, 0);
        EXPECT_EQ (a.positions[0], 1.0f);
        EXPECT_EQ (a.positions[1], 0.0f);
        EXPECT_EQ (a.positions[2], 0.25f); // not given: the default stays
        EXPECT_EQ (s.sequences[1].steps, 16);
        EXPECT_EQ (s.sequences[1].quantise, 32);
    }
    {
        SCOPED_TRACE ("the older single drawing is shared by every engine");
        const auto s = StateTree::tovrelFromTree (laneNode ("<Plemet><Wave><Point t='0' v='0.25' c='0'/></Wave></Plemet>"));
        for (const auto& d : s.drawings)
        {
            EXPECT_EQ (d.wave.size(), 1);
            EXPECT_EQ (d.gridX, 16);
        }
    }
}

TEST (StateTree, GestureAndWaveReadersCutAndClamp)
{
    std::vector<float> x (100, 0.5f), y (80, 0.25f);
    x[3] = std::nanf ("");
    x[4] = -0.3f;
    x[5] = 1.7f;
    // One byte per sample, where any nonzero value starts a stroke: 7, 1 and 2 sit at samples 0, 3
    // and 9. Samples beyond the ten flags start none.
    const std::uint8_t flags[10] = { 7, 0, 0, 1, 0, 0, 0, 0, 0, 2 };

    juce::ValueTree g (IDs::gesture);
    g.setProperty (IDs::x, StateTree::encodeFloats (x), nullptr);
    g.setProperty (IDs::y, StateTree::encodeFloats (y), nullptr);
    g.setProperty (IDs::strokeStarts, StateTree::encodeBytes (flags, 10), nullptr);

    const auto gesture = StateTree::gestureFromTree (g);
    // The shorter coordinate list sets the length, so the last 20 x values are dropped.
    EXPECT_EQ (gesture.size(), 80);
    EXPECT_EQ (gesture.x[3], 0.5f);
    EXPECT_EQ (gesture.x[4], 0.0f);
    EXPECT_EQ (gesture.x[5], 1.0f);
    EXPECT_EQ (gesture.strokeStartIndices(), (std::vector<int> { 0, 3, 9 }));

    // A line break makes the text undecodable, which leaves no y values and therefore no gesture.
    g.setProperty (IDs::y, "AAAA\nAAAA", nullptr);
    EXPECT_TRUE (StateTree::gestureFromTree (g).empty());

    juce::ValueTree w (IDs::wave);
    // This point has no v and an infinite c. It must be skipped without taking one of the 256
    // places.
    juce::ValueTree bad (IDs::point);
    bad.setProperty (IDs::t, 0.5, nullptr);
    bad.setProperty (IDs::c, std::numeric_limits<double>::infinity(), nullptr);
    w.appendChild (bad, nullptr);

    for (int i = 0; i < 300; ++i)
    {
        juce::ValueTree p (IDs::point);
        // Times run down from 1, so the order in which points are cut and sorted can be seen: the
        // 256th good point has i = 255 and t = 0.15, and it ends up first.
        p.setProperty (IDs::t, 1.0 - i / 300.0, nullptr);
        p.setProperty (IDs::v, 0.5, nullptr);
        w.appendChild (p, nullptr);
    }

    const auto wave = StateTree::waveFromTree (w);
    ASSERT_EQ (wave.size(), 256);
    EXPECT_FLOAT_EQ (wave.points().back().t, 1.0f);                 // the first 256 in document order...
    EXPECT_FLOAT_EQ (wave.points().front().t, (float) (1.0 - 255 / 300.0)); // ...then sorted
}

TEST (StateTree, ParamHelpers)
{
    juce::ValueTree params ("Params");
    params.setProperty ("rate", 2.5, nullptr);
    params.setProperty ("huge", 1e300, nullptr);
    params.setProperty ("text", "abc", nullptr);
    const auto map = StateTree::paramsFromTree (params);
    // 1e300 does not fit in a float and is left out of the map, while text that is no number reads
    // as 0.
    EXPECT_EQ (map.count ("huge"), 0u);
    EXPECT_EQ (map.at ("rate"), 2.5f);
    EXPECT_EQ (map.at ("text"), 0.0f);

    juce::ValueTree tree ("PlemetLFO");
    StateTree::setParamChild (tree, "rate", 3.0f);
    // Setting the same id again must update the existing child, not add a second one.
    StateTree::setParamChild (tree, "rate", 4.0f);
    EXPECT_EQ (tree.getNumChildren(), 1);
    EXPECT_EQ (StateTree::liveParamValues (tree).at ("rate"), 4.0f);
    EXPECT_FALSE (StateTree::findParamChild (tree, "Rate").isValid());

    juce::ValueTree root (IDs::root);
    root.appendChild (tree, nullptr);
    auto presets = juce::ValueTree (IDs::presets);
    auto slot = juce::ValueTree (IDs::slot);
    auto pageParams = juce::ValueTree (IDs::params);
    pageParams.setProperty ("rate", 1.0, nullptr);
    slot.appendChild (pageParams, nullptr);
    presets.appendChild (slot, nullptr);
    root.appendChild (presets, nullptr);

    // The callback gets the live parameters and those of each page as maps. What it sets is
    // written back, but erasing a key does not delete the stored value, so rate remains 4 in the
    // live tree and 1 in the page. A ValueTree refers to shared data, which is why tree and
    // pageParams show the changes made through root.
    StateTree::migrateParamsEverywhere (root, "PlemetLFO", [] (StateTree::ParamMap& m) { m.erase ("rate"); m["swing"] = 1.0f; });
    EXPECT_EQ (StateTree::liveParamValues (tree).at ("rate"), 4.0f);
    EXPECT_EQ (StateTree::liveParamValues (tree).at ("swing"), 1.0f);
    EXPECT_EQ ((double) pageParams.getProperty ("rate"), 1.0);
    EXPECT_EQ ((double) pageParams.getProperty ("swing"), 1.0);
}
