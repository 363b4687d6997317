// The processor's host state calls: the compact blob inside Live or Max, binary XML elsewhere, and
// either form loading in any host.
#include "plugin/PluginProcessor.h"

#include "params/ParamIDs.h"
#include "platform/HostDetect.h"
#include "plugin/GridState.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Gives the processor a setup unlike a new one's, so that a comparison after loading can't pass on
// defaults alone.
void makeDistinct (TovrelLfoProcessor& p)
{
    p.getController().restoreState (gridState (5));
    p.getController().setActiveTovrel (1);
    p.getController().setAudibility ({ 0x08, 0x01 });
    p.getController().setHiddenMask (0x04);
    p.getParameterTree().getParameter ("lane1_cc")->setValueNotifyingHost (0.5f);
    // The slot is stored before the next restoreState, so the stored page comes from grid 5 and
    // the live drawing from grid 9; a load that took one for the other would show up.
    p.getBank().storeSlot (0);
    p.getController().restoreState (gridState (9));
    // The pages go back in unchanged; the call is there for its second argument, which gives the
    // active page a value worth comparing.
    p.getBank().replacePages (p.getBank().pages(), 3);
}

// Drawing, masks and pages must be equal, while parameters get a tolerance of 1e-6 because their
// normalised floats may be rounded on the way through a saved form. Parameters are paired by
// index, which holds since both sides are the same processor class.
void expectSameSetup (TovrelLfoProcessor& a, TovrelLfoProcessor& b)
{
    EXPECT_EQ (a.getController().getDrawingState(), b.getController().getDrawingState());
    EXPECT_EQ (a.getController().getActiveIndex(), b.getController().getActiveIndex());
    EXPECT_EQ (a.getController().getOffMask(), b.getController().getOffMask());
    EXPECT_EQ (a.getController().getSoloMask(), b.getController().getSoloMask());
    EXPECT_EQ (a.getController().getHiddenMask(), b.getController().getHiddenMask());
    EXPECT_EQ (a.getBank().pages(), b.getBank().pages());
    EXPECT_EQ (a.getBank().activePage(), b.getBank().activePage());

    for (int i = 0; i < a.getParameters().size(); ++i)
        EXPECT_NEAR (a.getParameters()[i]->getValue(), b.getParameters()[i]->getValue(), 1.0e-6f) << i;
}

class ProcessorStateTest : public ::testing::Test
{
protected:
    void TearDown() override { HostDetect::forceForTests (std::nullopt); }

    static std::unique_ptr<TovrelLfoProcessor> make (bool liveOrMax)
    {
        // The forced answer is static and shared by every processor in the process, so it is set
        // before construction and stays in force until the next make() or TearDown.
        HostDetect::forceForTests (liveOrMax);
        return std::make_unique<TovrelLfoProcessor>();
    }

    static juce::MemoryBlock save (TovrelLfoProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    static void load (TovrelLfoProcessor& p, const juce::MemoryBlock& block)
    {
        p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }
};
} // namespace

TEST_F (ProcessorStateTest, LiveSavesTheCompactBlobAndReusesIt)
{
    auto live = make (true);
    ASSERT_TRUE (live->isHostedByLiveOrMax());
    makeDistinct (*live);

    const auto first = save (*live);
    // Nothing changes between the two saves, so the encode count below must still be 1: the second
    // save was served from the cache.
    const auto second = save (*live);

    EXPECT_TRUE (CompactState::looksLikeBlob (first.getData(), first.getSize()));
    EXPECT_LE (first.getSize(), CompactState::maxBlobBytes);
    EXPECT_EQ (first, second);
    EXPECT_EQ (live->getCompactCache().getEncodeCount(), 1);
    // The editor's copy of the report follows each save.
    EXPECT_EQ (live->readSaveReport(), live->getCompactCache().getReport());

    // One changed mask must make the cached blob stale, giving different bytes and a second
    // encode.
    live->getController().setHiddenMask (0x00);
    EXPECT_NE (save (*live), first);
    EXPECT_EQ (live->getCompactCache().getEncodeCount(), 2);

    // Elsewhere the cache is never used.
    auto plain = make (false);
    const auto xml = save (*plain);
    // JUCE's copyXmlToBinary starts its output with these four characters.
    EXPECT_EQ (std::memcmp (xml.getData(), "VC2!", 4), 0);
    EXPECT_EQ (plain->getCompactCache().getEncodeCount(), 0);
    EXPECT_EQ (plain->readSaveReport(), CompactState::Report {});
}

TEST_F (ProcessorStateTest, EitherFormLoadsInEitherHost)
{
    for (const auto savedInLive : { true, false })
    {
        for (const auto loadedInLive : { true, false })
        {
            SCOPED_TRACE (juce::String (savedInLive ? "Live" : "other host") + " to " + (loadedInLive ? "Live" : "other host"));
            auto saved = make (savedInLive);
            makeDistinct (*saved);
            // The block is taken before the next make() switches the forced host, so it is in the
            // saving host's form.
            const auto block = save (*saved);

            // A new processor that never went through makeDistinct, so whatever matches afterwards
            // came out of the block.
            auto loaded = make (loadedInLive);
            load (*loaded, block);
            expectSameSetup (*saved, *loaded);
        }
    }
}
