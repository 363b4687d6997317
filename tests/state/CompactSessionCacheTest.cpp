/*
 * Checks when saving a setup runs the compact encoder and when the stored blob is handed out
 * again. The tests change a host instance through its controller, its bank or its parameter tree
 * and call saveCompact; the cache's encode count then shows whether the encoder ran. The inputs of
 * the last encode decide this: equal inputs bring back the stored blob and report, different ones
 * replace both. Restoring a state leaves the cache as it is until the next save.
 */
#include "state/CompactSessionCache.h"

#include "HostStateFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// Draws every point independently of the one before, so neighbouring samples do not follow each
// other and thinning has to lose something. The third argument is true at sample 0 and then at
// each multiple of 5000: 12000 samples would set it at 0, 5000 and 10000.
GestureData longGesture (int samples, std::uint32_t seed)
{
    GestureData gesture;
    juce::Random random (static_cast<juce::int64> (seed));

    for (int i = 0; i < samples; ++i)
        gesture.append (random.nextFloat(), random.nextFloat(), i % 5000 == 0);

    return gesture;
}

// gtest builds a new fixture object for each test, so no blob, report or encode count carries over
// from one test to the next.
class CompactSessionCacheTest : public ::testing::Test
{
protected:
    std::unique_ptr<HostStateInstance> instance = std::make_unique<HostStateInstance>();
};
} // namespace

TEST_F (CompactSessionCacheTest, StartsEmpty)
{
    EXPECT_FALSE (instance->cache.getInputs().has_value());
    EXPECT_EQ (instance->cache.getBlob().getSize(), 0u);
    EXPECT_EQ (instance->cache.getReport(), CompactState::Report {});
    EXPECT_EQ (instance->cache.getEncodeCount(), 0);
}

TEST_F (CompactSessionCacheTest, AnUnchangedSetupIsEncodedOnce)
{
    const auto first = instance->saveCompact();
    const auto second = instance->saveCompact();

    EXPECT_EQ (first, second);
    // Encoding the same setup twice could give equal bytes as well, so it is the count that proves
    // the second save was a reuse.
    EXPECT_EQ (instance->cache.getEncodeCount(), 1);
    EXPECT_EQ (first, instance->cache.getBlob());
    EXPECT_TRUE (CompactState::looksLikeBlob (first.getData(), first.getSize()));
    EXPECT_LE (first.getSize(), CompactState::maxBlobBytes);
}

TEST_F (CompactSessionCacheTest, AnyChangeEncodesAgain)
{
    struct Row
    {
        const char* name;
        std::function<void (HostStateInstance&)> change;
    };

    // The changes pile up on one instance, so a row must differ from what the rows before it left
    // behind. The rows for the off and solo masks pass the other mask's current value through, so
    // that one mask moves at a time.
    const Row rows[] = {
        { "a parameter", [] (HostStateInstance& i) { i.setPlain ("lane2_cc", 99.0f); } },
        { "a view setting on the parameter tree", [] (HostStateInstance& i) { i.parameters().state.setProperty ("editorWidth", 1234, nullptr); } },
        { "a drawing", [] (HostStateInstance& i)
          {
              auto state = i.controller.getDrawingState();
              state.drawings[3].gesture.append (0.25f, 0.75f, true);
              i.controller.restoreState (state);
          } },
        { "a sequence step", [] (HostStateInstance& i)
          {
              auto state = i.controller.getDrawingState();
              state.sequences[2].positions[7] = 0.5f;
              i.controller.restoreState (state);
          } },
        { "a page", [] (HostStateInstance& i) { i.bank.storeSlot (4); } },
        { "the active page", [] (HostStateInstance& i) { i.bank.replacePages (i.bank.pages(), 6); } },
        { "the active engine", [] (HostStateInstance& i) { i.controller.setActiveTovrel (3); } },
        { "the off mask", [] (HostStateInstance& i) { i.controller.setAudibility ({ 0x01, i.controller.getSoloMask() }); } },
        { "the solo mask", [] (HostStateInstance& i) { i.controller.setAudibility ({ i.controller.getOffMask(), 0x04 }); } },
        { "the hidden mask", [] (HostStateInstance& i) { i.controller.setHiddenMask (0x02); } },
    };

    auto previous = instance->saveCompact();
    // The first save brings the count to 1, and ten rows with one encode each end at 11.
    int encodes = instance->cache.getEncodeCount();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        row.change (*instance);

        const auto next = instance->saveCompact();
        EXPECT_EQ (instance->cache.getEncodeCount(), ++encodes);
        EXPECT_NE (next, previous);

        // And the new inputs are the cached ones: saving again reuses them.
        EXPECT_EQ (instance->saveCompact(), next);
        EXPECT_EQ (instance->cache.getEncodeCount(), encodes);
        previous = next;
    }
}

TEST_F (CompactSessionCacheTest, TheCacheNeverSharesTheLiveParameterTree)
{
    // Inputs that hold the processor's own tree: a shallow copy kept by the cache would change
    // along with it and match every later save.
    auto inputs = HostState::gatherInputs (instance->session);
    inputs.params = instance->parameters().state;
    instance->cache.blobFor (inputs);

    instance->parameters().state.setProperty ("editorWidth", 999, nullptr);
    inputs.params = instance->parameters().state;
    instance->cache.blobFor (inputs);

    EXPECT_EQ (instance->cache.getEncodeCount(), 2);
    // Comparing two ValueTrees with != tests whether they are the same node, while isEquivalentTo
    // tests their content. Together the checks ask for a separate tree that holds the new width of
    // 999.
    EXPECT_NE (instance->cache.getInputs()->params, instance->parameters().state);
    EXPECT_TRUE (instance->cache.getInputs()->params.isEquivalentTo (instance->parameters().state));
}

TEST_F (CompactSessionCacheTest, TheReportDescribesTheBlobHandedOut)
{
    // Four minute-long gestures cannot fit the budget unthinned.
    auto state = instance->controller.getDrawingState();

    // Seeds 7 to 10 give four different gestures. Equal drawings are written once, so one shared
    // seed would put far less pressure on the budget.
    for (int e = 0; e < 4; ++e)
        state.drawings[static_cast<size_t> (e)].gesture = longGesture (GestureData::maxSamples, 7u + static_cast<std::uint32_t> (e));

    instance->controller.restoreState (state);
    const auto blob = instance->saveCompact();
    const auto report = instance->cache.getReport();

    EXPECT_LE (blob.getSize(), CompactState::maxBlobBytes);
    EXPECT_LT (report.maxSamples, GestureData::maxSamples);
    EXPECT_GT (report.thinningError, 0.0f);

    // Reused: the report stays; a restore neither reads nor clears the cache.
    instance->saveCompact();
    EXPECT_EQ (instance->cache.getReport(), report);

    HostStateInstance other;
    ASSERT_TRUE (other.restore (other.saveBinaryXml()));
    ASSERT_TRUE (instance->restore (other.saveBinaryXml()));
    EXPECT_EQ (instance->cache.getBlob(), blob);
    EXPECT_EQ (instance->cache.getReport(), report);
    EXPECT_EQ (instance->cache.getEncodeCount(), 1);

    // The loaded setup differs from the cached inputs, so the next save encodes it.
    instance->saveCompact();
    EXPECT_EQ (instance->cache.getEncodeCount(), 2);
    // 2147483647 is INT_MAX, reported when no thinning was needed; it replaces the limit recorded
    // for the four long gestures.
    EXPECT_EQ (instance->cache.getReport().maxSamples, 2147483647);
}
