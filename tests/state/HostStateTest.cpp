/*
 * Exercises saving and restoring the whole plug-in state in two stored forms: framework-style
 * binary XML and a compressed compact blob. The usual path is to change the saved instance, write
 * it out, perhaps edit its tree or its bytes, restore that into the loaded instance and look at
 * the result. Input that cannot be decoded must be refused and leave the target exactly as it was,
 * while input that decodes is accepted and has its odd values repaired. The helpers at the top
 * build distinctive setups and hand-made byte blocks, so that a test can break one layer at a
 * time.
 */
#include "state/HostState.h"

#include "HostStateFixture.h"
#include "state/CompactArrays.h"
#include "state/IDs.h"
#include "state/ParamValueIO.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
// Values on a 1/64 grid survive both stored forms exactly (the blob keeps 1/65536 steps).
GestureData gestureOf (int samples, int seed)
{
    // The remainder by 65 runs from 0 to 64, so coordinates cover 0 to 1 with both ends included.
    // With seed 3, sample 10 gets x = 73 % 65 = 8, which is 0.125, and y = 133 % 65 = 3, which is
    // 3/64. A second stroke starts halfway, so that stroke starts are tested along with the
    // points.
    GestureData gesture;

    for (int i = 0; i < samples; ++i)
        gesture.append (static_cast<float> ((i * 7 + seed) % 65) / 64.0f, static_cast<float> ((i * 13 + seed) % 65) / 64.0f,
                        i == 0 || i == samples / 2);

    return gesture;
}

// Here the remainder is by 64, so the two seeded values stay below 1. The times are fixed and
// rising, and the curve values take both signs.
WaveShape waveOf (int seed)
{
    return WaveShape ({ { 0.0f, static_cast<float> (seed % 64) / 64.0f, 0.25f },
                        { 0.5f, 1.0f, -0.5f },
                        { 0.75f, static_cast<float> ((seed * 5) % 64) / 64.0f, 0.0f } });
}

// Gives each of the four drawings its own content, so that a swap between them would show. With
// seed 3, drawing 0 has 43 samples and drawing 2 has 63. Only drawing 2 has a vertical grid, and
// sequences 1 and 3 are changed in different fields.
TovrelState stateOf (int seed)
{
    TovrelState state = TovrelState::makeDefault();

    for (int e = 0; e < 4; ++e)
    {
        auto& drawing = state.drawings[static_cast<size_t> (e)];
        drawing.gesture = gestureOf (40 + 10 * e + seed, seed + e);
        drawing.wave = waveOf (seed + e);
        drawing.gridX = 8;
        drawing.gridY = e == 2 ? 4 : 0;
    }

    state.sequences[1].steps = 5;
    state.sequences[1].positions[3] = static_cast<float> (seed % 16) / 16.0f;
    state.sequences[3].order = LaneSequence::pingPong;
    return state;
}

// A page as the bank stores one: every preset parameter, two of them changed.
Preset pageOf (int seed, float rate)
{
    // Captured once from a fresh processor and shared by later calls; each page then changes its
    // own copy.
    static const auto defaults = []
    {
        ParamTestProcessor fresh;
        return ParamValueIO::capture (fresh.parameters);
    }();

    const auto state = stateOf (seed);
    Preset page { state.drawings, state.sequences, defaults };
    page.params["rate"] = rate;
    page.params["lane1_cc"] = 40.0f;
    return page;
}

// A setup that differs from a fresh instance everywhere a save looks.
void makeDistinct (HostStateInstance& instance)
{
    // Seed 3 differs from the seeds of the two pages below, so the live drawings match neither of
    // them.
    instance.controller.restoreState (stateOf (3));
    instance.controller.setActiveTovrel (2);
    instance.controller.setAudibility ({ 0x05, 0x02 });
    instance.controller.setHiddenMask (0x08);
    instance.setPlain ("rate", 7.5f);
    instance.setPlain ("lane2_cc", 33.0f);
    // Reaches the controller through the mode store: drawing 2 is an LFO from here on.
    instance.setPlain ("lane3_mode", 1.0f);
    auto pages = instance.bank.pages();
    pages[1] = pageOf (11, 3.0f);
    pages[5] = pageOf (12, 4.0f);
    // Page 5 is made active without being loaded, so the bank's active page and the live drawings
    // disagree, and a save has to keep both.
    instance.bank.replacePages (pages, 5);
}

// The link switches and a busy device, which every accepted load must clear.
void makeLinkBusy (HostStateInstance& instance)
{
    for (int lane = 0; lane < 4; ++lane)
        for (const auto* name : { "mapRequest", "unmapRequest", "mapped" })
            instance.setPlain (ParamIDs::lane (lane, name), 1.0f);

    instance.setPlain (ParamIDs::transportRequest, 1.0f);
    // The first edit is handed to the slotEdit parameter by the pump, and the second is requested
    // only afterwards. A reset therefore has to clear the parameter, the sent flag and the pending
    // list.
    instance.slotEdits.request ({ 0, 1, SlotEditField::arm, 1 });
    instance.slotEdits.pump (instance.parameter (ParamIDs::slotEdit));
    instance.slotEdits.request ({ 2, 3, SlotEditField::minReach, 30 });
}

juce::MemoryBlock binaryXmlOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    HostState::writeBinaryXml (xml, block);
    return block;
}

juce::MemoryBlock binaryXmlOf (const juce::ValueTree& tree)
{
    return binaryXmlOf (*tree.createXml());
}

// The binary form around any text: magic, the given length field, the bytes, a zero byte.
juce::MemoryBlock binaryFormOf (const std::string& text, std::int64_t lengthField)
{
    juce::MemoryOutputStream out;
    out.writeInt (static_cast<int> (HostState::binaryXmlMagic));
    out.writeInt (static_cast<int> (lengthField));
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::MemoryBlock binaryFormOf (const std::string& text)
{
    return binaryFormOf (text, static_cast<std::int64_t> (text.size()));
}

// The state tree of an instance as its binary XML save would write it.
juce::ValueTree treeOf (HostStateInstance& instance)
{
    const auto block = instance.saveBinaryXml();
    auto xml = HostState::readStoredXml (block.getData(), block.getSize());
    return juce::ValueTree::fromXml (*xml);
}

// Gives an invalid tree when the parameter is absent.
juce::ValueTree paramChild (const juce::ValueTree& root, const juce::String& id)
{
    return StateTree::findParamChild (root.getChildWithName ("PlemetLFO"), id);
}

// Undoes blobOf: skips the five header bytes and unpacks the rest. The stream does not copy its
// input, so the blob must stay alive until the copying is done. The -1 means read to the end.
juce::MemoryBlock payloadOf (const juce::MemoryBlock& blob)
{
    juce::MemoryInputStream in (static_cast<const char*> (blob.getData()) + 5, blob.getSize() - 5, false);
    juce::GZIPDecompressorInputStream unzip (in);
    juce::MemoryOutputStream out;
    out.writeFromInputStream (unzip, -1);
    return out.getMemoryBlock();
}

// A compact payload of XML text and no records.
juce::MemoryBlock payloadOfText (const std::string& text)
{
    juce::MemoryOutputStream out;
    CompactArrays::writeVarint (out, text.size());
    out.write (text.data(), text.size());
    return out.getMemoryBlock();
}

// Text a fuzzed compact payload once handed the framework's parser, which then never returned.
const std::string fuzzedCompactText ("<r><Ges8ur\x01%<?>%G\x01%<r><Ges8ur\x01%<?>%G?", 37);

// Packs any payload behind a valid header, so that a refusal must come from the content and not
// from the first five bytes.
juce::MemoryBlock blobOf (const juce::MemoryBlock& payload)
{
    juce::MemoryOutputStream blob;
    blob.write ("TVRZ\1", 5);
    {
        // The inner scope matters: the compressor writes its last bytes when it is destroyed, so
        // reading the blob any earlier would give a cut-off stream.
        juce::GZIPCompressorOutputStream zip (blob, 6);
        zip.write (payload.getData(), payload.getSize());
    }
    return blob.getMemoryBlock();
}

// Two setups alike after a save and a load: parameters as close as the skewed ranges' round trip
// through plain values allows, everything else exact.
void expectSameSetup (const ObservedState& a, const ObservedState& b)
{
    ASSERT_EQ (a.parameterValues.size(), b.parameterValues.size());

    for (size_t i = 0; i < a.parameterValues.size(); ++i)
        EXPECT_NEAR (a.parameterValues[i], b.parameterValues[i], 1.0e-6f) << "parameter " << i;

    EXPECT_EQ (a.state, b.state);
    EXPECT_EQ (a.activeEngine, b.activeEngine);
    EXPECT_EQ (a.offMask, b.offMask);
    EXPECT_EQ (a.soloMask, b.soloMask);
    EXPECT_EQ (a.hiddenMask, b.hiddenMask);
    EXPECT_EQ (a.pages, b.pages);
    EXPECT_EQ (a.activePage, b.activePage);
    EXPECT_EQ (a.pending, b.pending);
    EXPECT_EQ (a.sent, b.sent);
}

// GoogleTest builds a new fixture for each test, so both instances start fresh every time. Within
// one test they keep their state, and a loop over rows restores into the same loaded instance
// again and again.
class HostStateTest : public ::testing::Test
{
protected:
    std::unique_ptr<HostStateInstance> saved = std::make_unique<HostStateInstance>();
    std::unique_ptr<HostStateInstance> loaded = std::make_unique<HostStateInstance>();

    // Restores a tree edited from the saved instance's into the loaded instance.
    void restoreEdited (const std::function<void (juce::ValueTree&)>& edit)
    {
        auto tree = treeOf (*saved);
        edit (tree);
        ASSERT_TRUE (loaded->restore (binaryXmlOf (tree)));
    }
};
} // namespace

TEST_F (HostStateTest, BinaryXmlSaveHasTheFrameworksLayout)
{
    const auto block = saved->saveBinaryXml();
    const auto* bytes = static_cast<const std::uint8_t*> (block.getData());
    const auto size = block.getSize();

    // The smallest layout is 8 header bytes and the closing zero byte, 9 in all; more than that
    // means there is text. It must hold before the bytes are indexed.
    ASSERT_GT (size, 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    EXPECT_EQ (bytes[size - 1], 0);

    // Put together low byte first. It counts the text alone, hence the size less 9.
    const auto length = static_cast<size_t> (bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (bytes[7] << 24));
    EXPECT_EQ (length, size - 9);

    const std::string text (reinterpret_cast<const char*> (bytes + 8), length);
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    EXPECT_NE (text.find ("<PlemetLFOState"), std::string::npos);
    EXPECT_NE (text.find ("stateVersion=\"13\""), std::string::npos);

    // A save replaces what the block held.
    juce::MemoryBlock reused (100000, true);
    // The block starts out much larger than needed, so old bytes left at the end would make the
    // comparison fail.
    HostState::saveBinaryXml (saved->session, reused);
    EXPECT_EQ (reused, block);
}

TEST_F (HostStateTest, BothFormsRestoreTheWholeSetup)
{
    makeDistinct (*saved);

    // The save is a function, so both forms run through the same checks below.
    struct Row
    {
        const char* name;
        std::function<juce::MemoryBlock (HostStateInstance&)> save;
    };

    const Row rows[] = {
        { "binary XML", [] (HostStateInstance& i) { return i.saveBinaryXml(); } },
        { "compact blob", [] (HostStateInstance& i) { return i.saveCompact(); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A new target for each row, so that the second form cannot pass on what the first one
        // restored.
        HostStateInstance fresh;
        ASSERT_TRUE (fresh.restore (row.save (*saved)));

        expectSameSetup (ObservedState::of (fresh), ObservedState::of (*saved));
        EXPECT_FLOAT_EQ (fresh.plain ("rate"), 7.5f);
        EXPECT_EQ (fresh.controller.getTovrelMode (2), TovrelMode::lfo);
        EXPECT_EQ (fresh.controller.getAudibleMask(), TovrelAudibility ({ 0x05, 0x02 }).audibleMask());
        // Holds although the active page 5 was built from seed 12 and the live drawings from seed
        // 3: a load must not by itself mark the page as modified.
        EXPECT_FALSE (fresh.bank.isActivePageModified());
    }
}

TEST_F (HostStateTest, BytesOfNeitherFormOrThatFailToDecodeChangeNothing)
{
    // The target is filled with unusual values and a busy link first; on a fresh instance, a
    // partial restore or a stray reset could go unnoticed.
    makeDistinct (*loaded);
    makeLinkBusy (*loaded);
    const auto before = ObservedState::of (*loaded);

    auto blob = saved->saveCompact();
    auto otherFormat = blob;
    // Byte 4 follows the four characters TVRZ and holds the format number, changed here from 1 to
    // 2.
    static_cast<char*> (otherFormat.getData())[4] = 2;
    auto longer = payloadOf (blob);
    // One extra zero byte after valid content: the payload must be used up exactly.
    longer.append ("\0", 1);
    const juce::MemoryBlock truncated (blob.getData(), blob.getSize() / 2);
    const auto good = saved->saveBinaryXml();
    auto otherMagic = good;
    static_cast<char*> (otherMagic.getData())[3] = '?';

    std::string deep;

    // Wraps the text from the inside out, giving 100 levels below the root.
    for (int i = 0; i < 100; ++i)
        deep = "<a>" + deep + "</a>";

    struct Row
    {
        const char* name;
        juce::MemoryBlock data;
    };

    // The rows go from the outer layer inwards: size and magic, length field, text encoding, XML
    // syntax and root name. Among the encoding rows, c3 28 starts a two-byte character without a
    // valid second byte, and c0 af spells a slash in two bytes where one would do. Where a text
    // contains a zero byte, its length is given explicitly, since the string would otherwise end
    // there. The backslash between two question marks keeps them from forming a trigraph with the
    // following bracket.
    const Row rows[] = {
        { "empty", {} },
        { "four bytes of blob magic", juce::MemoryBlock ("TVRZ", 4) },
        { "magic plus two bytes", juce::MemoryBlock ("VC2!\1\0", 6) },
        { "header only", juce::MemoryBlock ("VC2!\4\0\0\0", 8) },
        { "other magic", otherMagic },
        { "length field 0", binaryFormOf ("<PlemetLFOState/>", 0) },
        { "negative length field", binaryFormOf ("<PlemetLFOState/>", -5) },
        { "zero byte at offset 8", binaryFormOf (std::string ("\0<PlemetLFOState/>", 18)) },
        { "not XML", binaryFormOf ("hello") },
        { "unclosed element", binaryFormOf ("<PlemetLFOState stateVersion=\"13\"") },
        { "cut inside the root's start tag", binaryFormOf ("<PlemetLFOState stateVersion=\"13\" activeLane=\"2\"") },
        { "cut after the root's start tag", binaryFormOf ("<PlemetLFOState stateVersion=\"13\">") },
        { "invalid UTF-8", binaryFormOf ("<PlemetLFOState a=\"\xc3\x28\"/>") },
        { "overlong UTF-8", binaryFormOf ("<PlemetLFOState a=\"\xc0\xaf\"/>") },
        { "unknown entity", binaryFormOf ("<PlemetLFOState a=\"&bogus;\"/>") },
        { "nested too deep", binaryFormOf ("<PlemetLFOState>" + deep + "</PlemetLFOState>") },
        { "another root", binaryFormOf ("<SomethingElse stateVersion=\"13\"/>") },
        { "blob format 2", otherFormat },
        { "blob with a byte after the records", blobOf (longer) },
        { "truncated blob", truncated },
        { "blob magic, garbage", juce::MemoryBlock ("TVRZ\1garbage", 12) },
        // The framework's parser loops for ever on these: refused before it sees them.
        { "instruction then text in the state", binaryFormOf ("<PlemetLFOState stateVersion=\"13\"><?\?>x</PlemetLFOState>") },
        { "instruction then text", binaryFormOf ("<r>a<?\?>b</r>") },
        { "blob whose text has an instruction then text", blobOf (payloadOfText ("<r>a<?\?>b</r>")) },
        { "blob with fuzzed text", blobOf (payloadOfText (fuzzedCompactText)) },
        { "control character", binaryFormOf ("<PlemetLFOState stateVersion=\"13\" a=\"\x02\"/>") },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_FALSE (loaded->restore (row.data));
        // Compared after each row, so the row that changed something is the one named in the
        // trace.
        EXPECT_EQ (ObservedState::of (*loaded), before);
    }

    // A null pointer with a size and a negative size must be refused too, even when the bytes
    // behind the pointer are good.
    EXPECT_FALSE (HostState::restore (loaded->session, nullptr, 64));
    EXPECT_FALSE (HostState::restore (loaded->session, good.getData(), -1));
    EXPECT_EQ (ObservedState::of (*loaded), before);

    // The last of these is accepted: the check does not refuse good data.
    EXPECT_TRUE (loaded->restore (good));
}

TEST_F (HostStateTest, TheLengthFieldNeverReadsPastTheData)
{
    saved->setPlain ("rate", 2.5f);
    auto block = saved->saveBinaryXml();

    // A length far past the end: the text ends with the data (its final zero byte).
    static_cast<std::uint8_t*> (block.getData())[7] = 0x7f;
    ASSERT_TRUE (loaded->restore (block));
    EXPECT_EQ (loaded->plain ("rate"), 2.5f);

    // A length that cuts the text short leaves XML that does not parse: nothing changes.
    HostStateInstance other;
    auto shortened = saved->saveBinaryXml();
    // Sets the two low bytes to 20. The upper two are left alone, so the field reads 20 as long as
    // they are zero, that is, while the text is shorter than 65536 bytes.
    static_cast<std::uint8_t*> (shortened.getData())[4] = 20;
    static_cast<std::uint8_t*> (shortened.getData())[5] = 0;
    EXPECT_FALSE (other.restore (shortened));
    // Compared with another fresh instance, so the default rate need not be written here.
    EXPECT_EQ (other.plain ("rate"), HostStateInstance().plain ("rate"));
}

TEST_F (HostStateTest, ChoosesTheActivePage)
{
    const auto restored = stateOf (3);
    saved->controller.restoreState (restored);

    // Builds an edit that writes the active page, or removes it when there is none. The inner
    // lambda copies the page, because it runs after this call has returned. The presets variable
    // is a handle to the shared node, so changing it changes the tree.
    auto setActive = [] (std::optional<int> page)
    {
        return [page] (juce::ValueTree& root)
        {
            auto presets = root.getChildWithName (IDs::presets);

            if (page.has_value())
                presets.setProperty (IDs::activePage, *page, nullptr);
            else
                presets.removeProperty (IDs::activePage, nullptr);
        };
    };

    struct Row
    {
        const char* name;
        std::function<void (PresetSlots&)> pages;
        std::function<void (juce::ValueTree&)> edit;
        int expected;
    };

    // Stores the live drawings and sequences as a page with no parameters of its own, so the match
    // has to rest on the drawings and sequences.
    const auto holdRestored = [&restored] (PresetSlots& pages, int index)
    {
        pages[static_cast<size_t> (index)] = Preset { restored.drawings, restored.sequences, {} };
    };

    // A stored number counts first: 6 is used, while 12 and -1 give no active page. Without a
    // number, a page that holds the restored drawings wins, and the lowest one at that: with pages
    // 3 and 4 alike the answer is 3, although page 1 is empty. Without a match the first empty
    // page is taken, so 2 when pages 0 and 1 are stored. With eight stored pages, none of them
    // matching, the result is -1. A tree with no Presets child gives 0.
    const Row rows[] = {
        { "no Presets child", [] (PresetSlots&) {}, [] (juce::ValueTree& root)
          { root.removeChild (root.getChildWithName (IDs::presets), nullptr); }, 0 },
        { "stored page", [] (PresetSlots& p) { p[6] = pageOf (1, 1.0f); }, setActive (6), 6 },
        { "stored 12", [] (PresetSlots&) {}, setActive (12), -1 },
        { "stored -1", [] (PresetSlots&) {}, setActive (-1), -1 },
        { "page 3 holds the drawings", [&] (PresetSlots& p) { p[0] = pageOf (1, 1.0f); holdRestored (p, 3); holdRestored (p, 4); },
          setActive (std::nullopt), 3 },
        { "first empty page", [] (PresetSlots& p) { p[0] = pageOf (1, 1.0f); p[1] = pageOf (2, 1.0f); },
          setActive (std::nullopt), 2 },
        { "only page 7 empty", [] (PresetSlots& p) { for (int i = 0; i < 7; ++i) p[static_cast<size_t> (i)] = pageOf (20 + i, 1.0f); },
          setActive (std::nullopt), 7 },
        { "all stored, none equal", [] (PresetSlots& p) { for (int i = 0; i < 8; ++i) p[static_cast<size_t> (i)] = pageOf (20 + i, 1.0f); },
          setActive (std::nullopt), -1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        PresetSlots pages;
        row.pages (pages);
        // The page set here matters little, as each edit then replaces or removes the stored
        // number or the whole Presets child.
        saved->bank.replacePages (pages, saved->bank.activePage());
        restoreEdited (row.edit);
        EXPECT_EQ (loaded->bank.activePage(), row.expected);
    }

    // With no Presets child every page comes back empty.
    saved->bank.setPage (2, pageOf (4, 2.0f));
    restoreEdited ([] (juce::ValueTree& root) { root.removeChild (root.getChildWithName (IDs::presets), nullptr); });
    // The last row left eight stored pages in the loaded instance, so an empty bank shows that the
    // old pages were cleared and not merely left alone.
    EXPECT_EQ (loaded->bank.pages(), PresetSlots {});
}

TEST_F (HostStateTest, ReadsPagesLeniently)
{
    // The only stored page, so the first Slot child found below is this one.
    saved->bank.setPage (2, pageOf (4, 2.0f));

    restoreEdited ([] (juce::ValueTree& root)
    {
        auto presets = root.getChildWithName (IDs::presets);
        auto slot = presets.getChildWithName (IDs::slot);

        // Page 2 without its drawings: the default drawings with its stored parameters.
        slot.removeChild (slot.getChildWithName (IDs::tovrel), nullptr);

        // A later Slot of the same index replaces the earlier one; others are ignored.
        auto later = slot.createCopy();
        // Only this copy gets rate 9; the original slot keeps 2, and the stray copies below are
        // made from the original. That is why page 2 ends with 9 and page 0 with 2.
        later.getChildWithName (IDs::params).setProperty ("rate", 9.0, nullptr);
        presets.appendChild (later, nullptr);

        // 8 and -1 lie just outside the pages 0 to 7 and are dropped, while the text lands on page
        // 0.
        for (const auto& index : { juce::var (8), juce::var (-1), juce::var ("many") })
        {
            auto stray = slot.createCopy();
            stray.setProperty (IDs::index, index, nullptr);
            presets.appendChild (stray, nullptr);
        }

        // A Slot without an index is dropped too, not taken as page 0, and a child of another type
        // is ignored even with a usable index.
        auto unnumbered = slot.createCopy();
        unnumbered.removeProperty (IDs::index, nullptr);
        presets.appendChild (unnumbered, nullptr);
        presets.appendChild (juce::ValueTree ("NotASlot").setProperty (IDs::index, 4, nullptr), nullptr);
    });

    // Migration adds what every page now holds to the parameters; the stored ones come through.
    const auto defaults = TovrelState::makeDefault();
    const auto& pages = loaded->bank.pages();

    for (const auto index : { 0, 2 })
    {
        SCOPED_TRACE (index);
        ASSERT_TRUE (pages[static_cast<size_t> (index)].has_value());
        const auto& page = *pages[static_cast<size_t> (index)];
        EXPECT_EQ (page.drawings, defaults.drawings);
        EXPECT_EQ (page.sequences, defaults.sequences);
        EXPECT_EQ (page.params.at ("lane1_cc"), 40.0f);
    }

    EXPECT_EQ (pages[2]->params.at ("rate"), 9.0f);
    EXPECT_EQ (pages[0]->params.at ("rate"), 2.0f); // "many" reads as 0, as the framework reads text

    for (const auto index : { 1, 3, 4, 5, 6, 7 })
        EXPECT_FALSE (pages[static_cast<size_t> (index)].has_value()) << index;
}

TEST_F (HostStateTest, ClampsTheEngineAndCutsTheMasks)
{
    struct Row
    {
        const char* name;
        juce::var activeLane, off, solo, hidden;
        int engine;
        std::uint8_t offMask, soloMask, hiddenMask;
    };

    // The active index is held to 0 to 3, so 9 becomes 3 and -4 becomes 0. The masks are cut to
    // their low four bits instead: 0x35 becomes 0x05, 0xf3 becomes 0x03, 0x1c becomes 0x0c and -1
    // becomes 0x0f. A void hidden value stands for a missing property, which gives 0.
    const Row rows[] = {
        { "in range", 2, 0x03, 0x04, 0x01, 2, 0x03, 0x04, 0x01 },
        { "above", 9, 0x35, 0xf3, 0x1c, 3, 0x05, 0x03, 0x0c },
        { "below", -4, -1, 0, 0, 0, 0x0f, 0, 0 },
        // Stored as text, read as the framework reads a number from text: "1e300" is 1.
        { "text", 1e300, "x", "7", juce::var(), 1, 0, 0x07, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        restoreEdited ([&row] (juce::ValueTree& root)
        {
            root.setProperty (IDs::activeTovrel, row.activeLane, nullptr);
            root.setProperty (IDs::tovrelOff, row.off, nullptr);
            root.setProperty (IDs::tovrelSolo, row.solo, nullptr);

            if (row.hidden.isVoid())
                root.removeProperty (IDs::tovrelHidden, nullptr);
            else
                root.setProperty (IDs::tovrelHidden, row.hidden, nullptr);
        });

        EXPECT_EQ (loaded->controller.getActiveIndex(), row.engine);
        EXPECT_EQ (loaded->controller.getOffMask(), row.offMask);
        EXPECT_EQ (loaded->controller.getSoloMask(), row.soloMask);
        EXPECT_EQ (loaded->controller.getHiddenMask(), row.hiddenMask);
    }
}

TEST_F (HostStateTest, RepairsParameterValues)
{
    // Set before the load so that the two parameters removed from the tree have something to lose:
    // they must return to their defaults and not keep these values.
    loaded->setPlain ("drift", 40.0f);
    loaded->setPlain ("lane3_mode", 1.0f);

    restoreEdited ([] (juce::ValueTree& root)
    {
        auto params = root.getChildWithName ("PlemetLFO");
        // Two rules are tested side by side. A finite number outside the range goes to the nearest
        // end, so 1000 becomes 50 and -5 becomes 0. A value that is not finite, or too large for a
        // float, falls back to the default, so -1.0e39 gives lane3_max its 127 and not the bottom
        // of its range.
        paramChild (root, "rate").setProperty (IDs::paramValue, "1000", nullptr);
        paramChild (root, "lane1_cc").setProperty (IDs::paramValue, "nan", nullptr);
        paramChild (root, "lane2_cc").setProperty (IDs::paramValue, "-5", nullptr);
        paramChild (root, "lane3_cc").setProperty (IDs::paramValue, "inf", nullptr);
        paramChild (root, "lane4_cc").setProperty (IDs::paramValue, "1e300", nullptr);
        paramChild (root, "lane1_channel").setProperty (IDs::paramValue, "12", nullptr);
        paramChild (root, "lane2_channel").setProperty (IDs::paramValue, 1.0e39, nullptr); // a double no float holds
        paramChild (root, "lane3_max").setProperty (IDs::paramValue, -1.0e39, nullptr);
        params.removeChild (paramChild (root, "drift"), nullptr);
        params.removeChild (paramChild (root, "lane3_mode"), nullptr);
        params.appendChild (juce::ValueTree (IDs::param).setProperty (IDs::paramId, "retiredThing", nullptr)
                                                        .setProperty (IDs::paramValue, 3, nullptr), nullptr);
    });

    EXPECT_EQ (loaded->plain ("rate"), 50.0f);       // clamped to the top of its range
    EXPECT_EQ (loaded->plain ("lane1_cc"), 20.0f);   // non-finite: the default
    EXPECT_EQ (loaded->plain ("lane2_cc"), 0.0f);
    EXPECT_EQ (loaded->plain ("lane3_cc"), 22.0f);
    EXPECT_EQ (loaded->plain ("lane4_cc"), 23.0f);   // beyond a float: the default too
    EXPECT_EQ (loaded->plain ("lane1_channel"), 12.0f);
    EXPECT_EQ (loaded->plain ("lane2_channel"), 1.0f); // the default, not the top of the range
    EXPECT_EQ (loaded->plain ("lane3_max"), 127.0f);
    EXPECT_EQ (loaded->plain ("drift"), 0.0f);       // not stored: the framework gives the default
    EXPECT_EQ (loaded->controller.getTovrelMode (2), TovrelMode::tovrel); // not the type it had

    // Unknown parameter children stay in the tree as they were.
    const auto retired = StateTree::findParamChild (loaded->parameters().state, "retiredThing");
    // Stops here if the child is gone, before its value is read.
    ASSERT_TRUE (retired.isValid());
    EXPECT_EQ (static_cast<int> (retired.getProperty (IDs::paramValue)), 3);
}

// A compact blob of about a thousand bytes can put a million wave points into the parameter tree:
// every save wrote them again, and the compact save of that state no longer loaded, losing the
// drawings with it.
TEST_F (HostStateTest, TheParameterTreeKeepsOnlyItsParameters)
{
    saved->setPlain ("rate", 2.5f);

    restoreEdited ([] (juce::ValueTree& root)
    {
        // Adds three kinds of extra: a property on the parameter tree, which is kept, a child that
        // is not a parameter, and a child inside a parameter; the last two must both go.
        auto params = root.getChildWithName ("PlemetLFO");
        params.setProperty ("kept", 7, nullptr);
        juce::ValueTree wave ("Wave");
        wave.appendChild (juce::ValueTree ("Point").setProperty ("t", 0.5, nullptr), nullptr);
        params.appendChild (wave, nullptr);
        paramChild (root, "rate").appendChild (juce::ValueTree ("Junk"), nullptr);
    });

    const auto state = loaded->parameters().copyState();
    EXPECT_EQ (loaded->plain ("rate"), 2.5f);
    EXPECT_EQ (static_cast<int> (state.getProperty ("kept")), 7);

    for (const auto& child : state)
    {
        EXPECT_TRUE (child.hasType (IDs::param)) << child.getType().toString();
        EXPECT_EQ (child.getNumChildren(), 0) << child.getProperty (IDs::paramId).toString();
    }

    // Both forms are saved from the state just loaded and read back, so a state that was accepted
    // once must stay loadable after the next save.
    HostStateInstance again;
    EXPECT_TRUE (again.restore (loaded->saveCompact()));
    EXPECT_TRUE (again.restore (loaded->saveBinaryXml()));
}

TEST_F (HostStateTest, AnyAcceptedLoadResetsTheDeviceLink)
{
    makeLinkBusy (*saved); // the stored state carries the switches on
    makeLinkBusy (*loaded);
    const auto block = saved->saveBinaryXml();

    ASSERT_TRUE (loaded->restore (block));

    for (int lane = 0; lane < 4; ++lane)
        for (const auto* name : { "mapRequest", "unmapRequest", "mapped" })
            EXPECT_EQ (loaded->plain (ParamIDs::lane (lane, name)), 0.0f) << lane << name;

    EXPECT_EQ (loaded->plain (ParamIDs::transportRequest), 0.0f);
    EXPECT_EQ (loaded->plain (ParamIDs::slotEdit), 0.0f);
    EXPECT_TRUE (loaded->slotEdits.getPending().empty());
    EXPECT_FALSE (loaded->slotEdits.isSent());

    // A state without a parameter tree still resets them.
    makeLinkBusy (*loaded);
    restoreEdited ([] (juce::ValueTree& root) { root.removeChild (root.getChildWithName ("PlemetLFO"), nullptr); });
    EXPECT_EQ (loaded->plain (ParamIDs::lane (0, "mapRequest")), 0.0f);
    EXPECT_TRUE (loaded->slotEdits.getPending().empty());
}

TEST_F (HostStateTest, OlderAndNewerTreesLoad)
{
    // A bare parameter tree, as the first versions stored: migration wraps it.
    saved->setPlain ("rate", 9.0f);
    saved->setPlain ("lane2_cc", 77.0f);
    // The root here is the parameter tree itself, with no outer state element and so no pages,
    // masks or drawings.
    ASSERT_TRUE (loaded->restore (binaryXmlOf (saved->parameters().copyState())));
    EXPECT_FLOAT_EQ (loaded->plain ("rate"), 9.0f);
    EXPECT_EQ (loaded->plain ("lane2_cc"), 77.0f);

    // A later version is read as it stands.
    HostStateInstance other;
    saved->controller.setActiveTovrel (1);
    // 20 is above the 13 that a save writes, and the active index and parameters must still come
    // through.
    restoreEdited ([] (juce::ValueTree& root) { root.setProperty (IDs::stateVersion, 20, nullptr); });
    EXPECT_EQ (loaded->controller.getActiveIndex(), 1);
    EXPECT_EQ (loaded->plain ("lane2_cc"), 77.0f);
}
