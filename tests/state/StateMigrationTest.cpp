/*
 * Feeds small hand-written XML states of several versions to StateTree::migrate and checks the
 * tree that comes back. A state enters through parseTree; mainParam and hasMainParam then look up
 * live parameters, and slotOf finds a preset page. A tree passes through each step above its own
 * version up to 13, so most expected numbers are the end of a chain and not the result of one
 * step. Adding a step therefore means going through these values again, along with the final
 * version number.
 */
#include "state/IDs.h"
#include "state/StateTree.h"

#include <gtest/gtest.h>

namespace
{
const juce::Identifier paramsType ("PlemetLFO");

// The text must be well-formed XML: the parser returns null for anything else, and the result is
// dereferenced at once.
juce::ValueTree parseTree (const juce::String& xml)
{
    return juce::ValueTree::fromXml (*juce::parseXML (xml));
}

// A missing parameter is recorded as a failure but does not stop the test. It then reads as 0, so
// a check that expects 0 cannot pass unnoticed on a parameter that is absent.
float mainParam (const juce::ValueTree& root, const juce::String& id)
{
    const auto child = StateTree::findParamChild (root.getChildWithName (paramsType), id);
    EXPECT_TRUE (child.isValid()) << id;
    return (float) (double) child.getProperty (IDs::paramValue);
}

bool hasMainParam (const juce::ValueTree& root, const juce::String& id)
{
    return StateTree::findParamChild (root.getChildWithName (paramsType), id).isValid();
}

// Matches the stored index, not the child position, because migration may leave the slots in
// another order. A slot without an index counts as -1 and so does not pass for page 0. An invalid
// tree means that the page is empty.
juce::ValueTree slotOf (const juce::ValueTree& root, int index)
{
    for (const auto& slot : root.getChildWithName (IDs::presets))
        if ((int) slot.getProperty (IDs::index, -1) == index)
            return slot;

    return {};
}

juce::String param (const char* id, double value)
{
    return "<PARAM id='" + juce::String (id) + "' value='" + juce::String (value) + "'/>";
}
} // namespace

// A tree that is only the parameter node, with no version, must be wrapped in a root node and
// taken through the whole chain. The single child shows that no drawings or presets node is
// invented along the way.
TEST (StateMigration, BareParameterTreeBecomesACurrentState)
{
    const auto root = StateTree::migrate (parseTree ("<PlemetLFO>" + param ("swingAmount", 75) + "</PlemetLFO>"), paramsType);

    EXPECT_TRUE (root.hasType (IDs::root));
    EXPECT_EQ ((int) root.getProperty (IDs::stateVersion), 13);
    ASSERT_EQ (root.getNumChildren(), 1);
    EXPECT_NEAR (mainParam (root, "swingAmount"), 50.505051f, 1e-5f);

    // None of these parameters was in the input, so each value here is one that the migration
    // filled in. Parameter names count lanes from 1, hence i + 1.
    for (int i = 0; i < 4; ++i)
    {
        const auto n = juce::String (i + 1);
        EXPECT_EQ (mainParam (root, "lane" + n + "_mode"), 0.0f);
        EXPECT_FALSE (hasMainParam (root, "lane" + n + "_stepped")); // legacy: removed again
        EXPECT_EQ (mainParam (root, "lane" + n + "_trigNote"), -1.0f);
        EXPECT_EQ (mainParam (root, "lane" + n + "_polarity"), 1.0f);
        EXPECT_EQ (mainParam (root, "lane" + n + "_splitCc"), -1.0f);
    }
}

TEST (StateMigration, EachStepRunsOnlyBelowItsVersion)
{
    // One stored parameter in a tree of the given version, with its value after all remaining
    // steps. Rows come in pairs around a step: swing 75 is rescaled from version 1 but stays 75
    // from version 2, and loop length 6 becomes 19 from version 4 but stays 6 from version 5.
    struct Row { const char* name; int version; const char* id; double stored; float expected; };
    const Row rows[] = {
        { "swing 75 from version 1", 1, "swingAmount", 75, 50.505051f },
        { "swing 40 from version 1", 1, "swingAmount", 40, 0.0f },
        { "swing 100 from version 1", 1, "swingAmount", 100, 100.0f },
        { "swing kept from version 2", 2, "swingAmount", 75, 75.0f },
        { "loop length 6 from version 4", 4, "loopLength", 6, 19.0f },
        { "loop length 12 clamps to 16 bars", 4, "loopLength", 12, 25.0f },
        { "loop length kept from version 5", 5, "loopLength", 6, 6.0f },
        { "invert kept by the polarity step", 3, "lane2_invert", 1, 1.0f },
        { "split CC kept from version 10", 10, "lane1_splitCc", 21, 21.0f },
        { "sources folded from version 12", 12, "lane1_source", 4, 2.0f },
        { "sources kept at version 13", 13, "lane1_source", 1, 1.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // The Lane child marks the drawings as already stored per engine, so the conversion of an
        // older single drawing does not come into play in these rows.
        const auto xml = "<PlemetLFOState stateVersion='" + juce::String (row.version) + "'><PlemetLFO>"
                       + param (row.id, row.stored) + "</PlemetLFO><Plemet><Lane index='0'/></Plemet></PlemetLFOState>";
        const auto root = StateTree::migrate (parseTree (xml), paramsType);
        EXPECT_NEAR (mainParam (root, row.id), row.expected, 1e-5f);
        EXPECT_EQ ((int) root.getProperty (IDs::stateVersion), 13);
    }
}

TEST (StateMigration, EngineModesComeFromTheOldSingleDrawing)
{
    // The parameter node is left empty, so the mode can only come from the drawings node. Only
    // 'gesture' gives 0; a missing mode attribute counts as a waveform and gives 1, for all four
    // lanes alike.
    struct Row { const char* name; const char* drawings; float mode; };
    const Row rows[] = {
        { "gesture", "<Plemet mode='gesture'/>", 0.0f },
        { "waveform", "<Plemet mode='waveform'/>", 1.0f },
        { "no mode", "<Plemet/>", 1.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto root = StateTree::migrate (parseTree ("<PlemetLFOState stateVersion='5'><PlemetLFO/>" + juce::String (row.drawings) + "</PlemetLFOState>"), paramsType);
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ (mainParam (root, "lane" + juce::String (i) + "_mode"), row.mode);
    }

    // With drawings already stored per lane, the mode that lane 1 brings along must survive.
    const auto kept = StateTree::migrate (parseTree ("<PlemetLFOState stateVersion='5'><PlemetLFO>" + param ("lane1_mode", 1)
                                                     + "</PlemetLFO><Plemet><Lane index='0'/></Plemet></PlemetLFOState>"), paramsType);
    EXPECT_EQ (mainParam (kept, "lane1_mode"), 1.0f);
}

// The single wave in this tree has to end up in all four engines, and each lane has to point at
// the engine with its own number.
TEST (StateMigration, ContextStepGivesEveryLaneItsOwnEngine)
{
    // A version-6 tree: lane 2 reads the wave (source 2) of an LFO engine and stays on; lane 1
    // reads X of an LFO engine and is switched off.
    const auto xml = "<PlemetLFOState stateVersion='6'><PlemetLFO>" + param ("lane1_mode", 1) + param ("lane1_enable", 1)
                   + param ("lane1_source", 0) + param ("lane2_mode", 1) + param ("lane2_enable", 1) + param ("lane2_source", 2)
                   + "</PlemetLFO><Plemet><Wave><Point t='0' v='0.2' c='0'/></Wave></Plemet></PlemetLFOState>";
    const auto root = StateTree::migrate (parseTree (xml), paramsType);

    EXPECT_EQ (mainParam (root, "lane1_enable"), 0.0f);
    EXPECT_EQ (mainParam (root, "lane2_enable"), 1.0f);
    EXPECT_EQ (mainParam (root, "lane2_source"), 2.0f); // 4 after the context step, folded to 2 at 13
    // Engine numbers count from 0 while lane names count from 1, so lane 3 owns engine 2.
    EXPECT_EQ (mainParam (root, "lane3_tovrel"), 2.0f);

    const auto drawings = root.getChildWithName (IDs::tovrel);
    ASSERT_TRUE (drawings.getChildWithName (IDs::tovrelDrawing).isValid());
    // The last engine holds the one stored point, so the old wave was copied to it and not
    // replaced by a default.
    EXPECT_EQ (StateTree::tovrelFromTree (drawings).drawings[3].wave.size(), 1);
}

TEST (StateMigration, TenSlotBanksFoldOntoEightPages)
{
    // Builds a version-11 bank in which each slot can be recognised after it moves: slot s has
    // gridX s + 2 and rate s, so slot 8 carries 10 and 8. The live setup has rate 9.
    auto bank = [] (int active, std::initializer_list<int> slots)
    {
        juce::String xml = "<PlemetLFOState stateVersion='11'><PlemetLFO>" + param ("rate", 9) + "</PlemetLFO>"
                           "<Plemet><Lane index='0'/></Plemet><Presets activePage='" + juce::String (active) + "'>";
        for (auto s : slots)
            xml << "<Slot index='" << s << "'><Plemet><Lane index='0' gridX='" << (s + 2) << "'><Wave><Point t='0' v='0.5' c='0'/></Wave></Lane></Plemet>"
                << "<Params rate='" << s << "'/></Slot>";
        return parseTree (xml + "</Presets></PlemetLFOState>");
    };

    {
        SCOPED_TRACE ("active slot 9 is dropped: page 7, the former slot 8, becomes the live setup");
        // Slot 7 is missing, so slot 8 moves to page 7 and eight pages remain. The active page
        // goes with it, and the live setup must be loaded from that page: gridX 10, and rate 8 in
        // place of 9.
        const auto root = StateTree::migrate (bank (9, { 0, 1, 2, 3, 4, 5, 6, 8, 9 }), paramsType);
        const auto presets = root.getChildWithName (IDs::presets);
        EXPECT_EQ ((int) presets.getProperty (IDs::activePage), 7);
        EXPECT_EQ (presets.getNumChildren(), 8);
        EXPECT_FALSE (slotOf (root, 9).isValid());
        EXPECT_EQ ((int) slotOf (root, 7).getChildWithName (IDs::tovrel).getChild (0).getProperty (IDs::gridX), 10);
        EXPECT_EQ (StateTree::tovrelFromTree (root.getChildWithName (IDs::tovrel)).drawings[0].gridX, 10);
        EXPECT_EQ (mainParam (root, "rate"), 8.0f);
    }
    {
        SCOPED_TRACE ("an empty active slot keeps the live setup; slot 8 takes the lowest free page");
        // Page 0 is taken, so slot 8 lands on page 1. Page 3 has nothing to load, so rate stays 9
        // and the active page stays 3.
        const auto root = StateTree::migrate (bank (3, { 0, 8 }), paramsType);
        EXPECT_EQ ((int) root.getChildWithName (IDs::presets).getProperty (IDs::activePage), 3);
        EXPECT_TRUE (slotOf (root, 1).isValid());
        EXPECT_EQ (mainParam (root, "rate"), 9.0f);
    }
}

// No version step applies to a tree at 13, so whatever changes here comes from the clean-ups that
// run on each load. They remove retired parameters and fill in missing ones, but leave stored
// values such as trigNote 60 alone.
TEST (StateMigration, CleanUpsRunOnCurrentStatesToo)
{
    const auto xml = "<PlemetLFOState stateVersion='13'><PlemetLFO>" + param ("morphA", 1) + param ("lane1_trigNote", 60)
                   + "</PlemetLFO><Presets activePage='0'><Slot index='0'><Params speed='2' lane2_clock='5'/></Slot></Presets></PlemetLFOState>";
    const auto root = StateTree::migrate (parseTree (xml), paramsType);

    EXPECT_FALSE (hasMainParam (root, "morphA"));
    EXPECT_EQ (mainParam (root, "lane1_trigNote"), 60.0f);
    EXPECT_EQ (mainParam (root, "lane2_trigNote"), -1.0f);

    // Pages keep parameters as attributes of one node, unlike the PARAM children of the live tree,
    // so both forms need the same clean-up.
    const auto page = StateTree::paramsFromTree (slotOf (root, 0).getChildWithName (IDs::params));
    EXPECT_EQ (page.count ("speed"), 0u);
    EXPECT_EQ (page.at ("lane2_clock"), 5.0f);
    EXPECT_EQ (page.at ("lane1_clock"), 3.0f);
    EXPECT_EQ (page.at ("lane4_direction"), 0.0f);
    EXPECT_EQ (page.at ("lane3_trigNote"), -1.0f);

    // A state from a newer version keeps its number instead of being marked down to 13, and an
    // invalid tree comes back invalid.
    const auto future = StateTree::migrate (parseTree ("<PlemetLFOState stateVersion='20'/>"), paramsType);
    EXPECT_EQ ((int) future.getProperty (IDs::stateVersion), 20);
    EXPECT_FALSE (StateTree::migrate ({}, paramsType).isValid());
}

TEST (StateMigration, WaveformSourcesComeOnlyToTreesBelowVersionEight)
{
    // An LFO engine read by its own lane gives that lane the wave source from version 7; a
    // version-8 tree was written with sources already set and is left without one.
    const auto tree = [] (int version)
    {
        return parseTree ("<PlemetLFOState stateVersion='" + juce::String (version) + "'><PlemetLFO>" + param ("lane1_mode", 1)
                          + param ("lane2_source", 3) + "</PlemetLFO><Plemet><Lane index='0'/></Plemet></PlemetLFOState>");
    };

    const auto seven = StateTree::migrate (tree (7), paramsType);
    EXPECT_EQ (mainParam (seven, "lane1_source"), 2.0f);
    EXPECT_EQ (mainParam (seven, "lane2_source"), 2.0f); // 4 from version 7, then folded to 2
    EXPECT_EQ (mainParam (seven, "lane1_mode"), 1.0f);

    // Lane 2 ends at 2 from both versions, since the later fold turns 3 and 4 alike into 2. Only
    // the missing lane 1 source shows that the step did not run.
    const auto eight = StateTree::migrate (tree (8), paramsType);
    EXPECT_FALSE (hasMainParam (eight, "lane1_source"));
    EXPECT_EQ (mainParam (eight, "lane2_source"), 2.0f);
}
