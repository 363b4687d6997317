/*
 * Tests the compact encoder and decoder from both ends. One group encodes states and decodes them
 * again, checking what survives as a state grows from small to far over the budget. The other
 * builds blobs by hand or damages good ones and expects the decoder to refuse them. The helpers
 * mirror the format: four magic bytes and a format byte, then a compressed payload with the length
 * of the XML text, the text, and records for the arrays taken out of it.
 */
#include "state/CompactArrays.h"
#include "state/CompactState.h"
#include "state/StateTree.h"
#include "state/CompactStateSamples.h"

#include <gtest/gtest.h>

namespace
{
using namespace CompactStateSamples;

// The pointers are borrowed, so the tree must outlive the list. For states from makeState, even
// positions are gestures and odd ones waves: positions 0 and 1 belong to lane 0, 2 and 3 to lane
// 1.
std::vector<juce::XmlElement*> drawingsOf (juce::XmlElement& e)
{
    std::vector<juce::XmlElement*> out;
    CompactState::collectDrawingElements (e, out);
    return out;
}

juce::XmlElement* findSlot (juce::XmlElement& root, int index)
{
    // The default of -1 keeps a slot without an index from passing as slot 0. A root without
    // Presets gives null as well.
    if (auto* presets = root.getChildByName ("Presets"))
        for (auto* slot : presets->getChildIterator())
            if (slot->getIntAttribute ("index", -1) == index)
                return slot;

    return nullptr;
}

// Skips the five header bytes, then inflates until the stream ends. The blob must hold at least
// those five bytes, or the size subtraction would wrap round. The input stream reads the blob's
// memory without copying it.
juce::MemoryBlock payloadOf (const juce::MemoryBlock& blob)
{
    juce::MemoryInputStream in (static_cast<const char*> (blob.getData()) + 5, blob.getSize() - 5, false);
    juce::GZIPDecompressorInputStream unzip (in);
    juce::MemoryOutputStream out;
    out.writeFromInputStream (unzip, -1);
    return out.getMemoryBlock();
}

// The inverse of payloadOf, with a format byte the caller may set wrong on purpose.
juce::MemoryBlock blobOf (const juce::MemoryBlock& payload, char format = 1)
{
    juce::MemoryOutputStream blob;
    blob.write ("TVRZ", 4);
    blob.writeByte (format);
    {
        // The compressor writes its last bytes when it is destroyed, so the inner scope has to end
        // before the blob is taken.
        juce::GZIPCompressorOutputStream zip (blob, 6);
        zip.write (payload.getData(), payload.getSize());
    }
    return blob.getMemoryBlock();
}

// Writes the text's length in bytes, not characters, then the text, then whatever the callback
// adds. For "<a/>" the length is 4. The callback can write records that the encoder itself would
// not produce.
juce::MemoryBlock payloadWithText (const juce::String& text, const std::function<void (juce::MemoryOutputStream&)>& records)
{
    juce::MemoryOutputStream out;
    CompactArrays::writeVarint (out, text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    records (out);
    return out.getMemoryBlock();
}

std::unique_ptr<juce::XmlElement> roundTrip (const juce::XmlElement& state, CompactState::Report* report = nullptr)
{
    const auto encoded = CompactState::encode (state);
    // An EXPECT and not an ASSERT, because an ASSERT returns without a value and so does not
    // compile in a function that returns one. All callers get the budget check with it.
    EXPECT_LE (encoded.blob.getSize(), CompactState::maxBlobBytes);

    if (report != nullptr)
        *report = encoded.report;

    return CompactState::decode (encoded.blob.getData(), encoded.blob.getSize());
}
} // namespace

TEST (CompactState, SmallStateFitsWithoutLossBeyondQuantisation)
{
    // No pages, so the state holds just eight drawing elements: a gesture and a wave in each of
    // four lanes.
    const auto state = makeState (200, 8, 0, -1);
    CompactState::Report report;
    const auto back = roundTrip (*state, &report);
    ASSERT_NE (back, nullptr);

    // INT_MAX stands for no limit on samples, which goes with a thinning error of exactly zero.
    EXPECT_EQ (report.maxSamples, INT_MAX);
    EXPECT_EQ (report.pagesDropped, 0);
    EXPECT_FALSE (report.stateDropped);
    EXPECT_EQ (report.thinningError, 0.0f);

    EXPECT_EQ (back->getTagName(), "PlemetLFOState");
    EXPECT_EQ (back->getIntAttribute ("activeLane"), 2);

    auto original = drawingsOf (*state);
    auto decoded = drawingsOf (*back);
    // Must stop the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ (original.size(), decoded.size());

    for (size_t i = 0; i < original.size(); ++i)
    {
        if (original[i]->getTagName() == "Wave")
        {
            ASSERT_EQ (decoded[i]->getNumChildElements(), original[i]->getNumChildElements());
            // Wave fields may move by up to one step of 1/65536, about 0.000015.
            for (int p = 0; p < original[i]->getNumChildElements(); ++p)
                for (auto* field : { "t", "v", "c" })
                    EXPECT_NEAR (decoded[i]->getChildElement (p)->getDoubleAttribute (field),
                                 original[i]->getChildElement (p)->getDoubleAttribute (field), 1.0 / 65536.0);
            continue;
        }

        const auto x0 = StateTree::decodeUnitFloats (original[i]->getStringAttribute ("x"));
        const auto x1 = StateTree::decodeUnitFloats (decoded[i]->getStringAttribute ("x"));
        ASSERT_EQ (x0.size(), x1.size());
        // The gesture check is exact: each value has to equal what quantising and dequantising the
        // original gives, so nothing else may have changed it.
        for (size_t k = 0; k < x0.size(); ++k)
            EXPECT_EQ (x1[k], CompactArrays::dequantise (CompactArrays::quantiseUnit (x0[k])));

        EXPECT_EQ (decoded[i]->getStringAttribute ("strokeStarts"), original[i]->getStringAttribute ("strokeStarts"));
    }
}

TEST (CompactState, FullStateIsThinnedIntoTheBudget)
{
    // Eight pages plus the current set make 36 gestures of 60000 samples.
    const auto state = makeState (60000, 64, 8, 3);
    CompactState::Report report;
    const auto back = roundTrip (*state, &report);
    ASSERT_NE (back, nullptr);

    EXPECT_LT (report.maxSamples, 60000);
    EXPECT_GT (report.thinningError, 0.0f);
    // The overall error may not exceed the thinning error; the two are equal at most.
    EXPECT_LE (report.overallError, report.thinningError);

    // Thinned arrays come back whole, their stroke starts at the same indices.
    const auto original = drawingsOf (*state);
    const auto decoded = drawingsOf (*back);
    const auto x = StateTree::decodeUnitFloats (decoded[0]->getStringAttribute ("x"));
    EXPECT_EQ (x.size(), 60000u);
    EXPECT_EQ (decoded[0]->getStringAttribute ("strokeStarts"), original[0]->getStringAttribute ("strokeStarts"));

    // Both comparisons are false for NaN, so this rejects NaN as well as values outside the range.
    for (auto v : x)
        EXPECT_TRUE (v >= 0.0f && v <= 1.0f);
}

TEST (CompactState, LevelsDropPagesThenTheState)
{
    {
        SCOPED_TRACE ("level 1 keeps the active page");
        // Random waves are never thinned: eight pages of them cannot fit, the active one can.
        const auto state = makeState (64, 32, 8, 3, 200);
        CompactState::Report report;
        const auto back = roundTrip (*state, &report);
        ASSERT_NE (back, nullptr);
        // Eight pages minus the active one, number 3. Slot 0 stands for the seven that must be
        // gone.
        EXPECT_EQ (report.pagesDropped, 7);
        EXPECT_FALSE (report.stateDropped);
        EXPECT_NE (findSlot (*back, 3), nullptr);
        EXPECT_EQ (findSlot (*back, 0), nullptr);
    }
    {
        SCOPED_TRACE ("level 2 drops the active page too, without counting it");
        auto state = makeState (64, 32, 8, 3, 200);
        // An unpackable wave (a fourth attribute) makes the active page too big on its own.
        auto* slot = findSlot (*state, 3);
        // Position 1 in the slot's list is the wave of its first lane. It already has 200 points
        // and gets 3000 more.
        auto* wave = drawingsOf (*slot)[1];
        juce::Random r (7);
        for (int i = 0; i < 3000; ++i)
        {
            auto* p = wave->createNewChildElement ("Point");
            p->setAttribute ("t", (double) r.nextFloat());
            p->setAttribute ("v", (double) r.nextFloat());
            p->setAttribute ("c", 0.0);
            p->setAttribute ("extra", r.nextInt());
        }

        CompactState::Report report;
        const auto back = roundTrip (*state, &report);
        ASSERT_NE (back, nullptr);
        // Still 7, although the active page is now missing too: whoever reads the report cannot
        // learn of that loss from this count.
        EXPECT_EQ (report.pagesDropped, 7);
        EXPECT_FALSE (report.stateDropped);
        EXPECT_EQ (findSlot (*back, 3), nullptr);
        // Presets itself stays, so losing all pages differs from a state that had none.
        EXPECT_NE (back->getChildByName ("Presets"), nullptr);
    }
    {
        SCOPED_TRACE ("level 3 keeps only the root's attributes");
        auto state = makeState (64, 8, 0, -1);
        juce::Random r (9);
        juce::String noise;
        for (int i = 0; i < 8000; ++i)
            noise << juce::String::toHexString (r.nextInt());
        // The noise is in the parameter child, neither a drawing nor a page, so the earlier levels
        // cannot shed it. 8000 words make up to 64000 hex digits.
        state->getChildByName ("PlemetLFO")->setAttribute ("noise", noise);

        CompactState::Report report;
        const auto back = roundTrip (*state, &report);
        ASSERT_NE (back, nullptr);
        EXPECT_TRUE (report.stateDropped);
        // There were no pages to lose, so the count stays 0 even though the state was dropped.
        EXPECT_EQ (report.pagesDropped, 0);
        EXPECT_EQ (back->getNumChildElements(), 0);
        EXPECT_EQ (back->getIntAttribute ("stateVersion"), 13);
        EXPECT_EQ (back->getIntAttribute ("tovrelOff"), 1);
    }
    {
        SCOPED_TRACE ("level 4 leaves an empty root");
        auto state = makeState (64, 8, 0, -1);
        juce::Random r (11);
        juce::String noise;
        for (int i = 0; i < 8000; ++i)
            noise << juce::String::toHexString (r.nextInt());
        // This time the noise is an attribute of the root, so keeping the root's attributes does
        // not fit either and they must go too.
        state->setAttribute ("noise", noise);

        CompactState::Report report;
        const auto back = roundTrip (*state, &report);
        ASSERT_NE (back, nullptr);
        EXPECT_TRUE (report.stateDropped);
        EXPECT_EQ (back->getTagName(), "PlemetLFOState");
        EXPECT_EQ (back->getNumAttributes(), 0);
        EXPECT_EQ (back->getNumChildElements(), 0);
    }
}

TEST (CompactState, RepeatedDrawingsAreWrittenOnce)
{
    auto state = makeState (3000, 64, 0, -1);
    auto withCopy = std::make_unique<juce::XmlElement> (*state);
    auto* presets = withCopy->createNewChildElement ("Presets");
    presets->setAttribute ("activePage", 0);
    auto* slot = presets->createNewChildElement ("Slot");
    slot->setAttribute ("index", 0);
    // A deep copy, owned by the slot. It sits beside the original drawings with the same content
    // but as different elements, so the encoder has to match them by content.
    slot->addChildElement (new juce::XmlElement (*state->getChildByName ("Plemet")));

    const auto single = CompactState::encode (*state);
    const auto doubled = CompactState::encode (*withCopy);
    // The 200 bytes leave room for the extra markup and the references; a second copy of four
    // 3000-sample gestures would go far beyond that.
    EXPECT_LT (doubled.blob.getSize(), single.blob.getSize() + 200);

    const auto back = CompactState::decode (doubled.blob.getData(), doubled.blob.getSize());
    ASSERT_NE (back, nullptr);
    const auto all = drawingsOf (*back);
    // Two sets of four lanes with two elements each. Element i of the first set pairs with i + 8
    // of the copy, so 0 goes with 8 and 7 with 15.
    ASSERT_EQ (all.size(), 16u);
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ (all[i]->getStringAttribute ("x"), all[i + 8]->getStringAttribute ("x"));
        EXPECT_EQ (all[i]->getNumChildElements(), all[i + 8]->getNumChildElements());
    }
}

TEST (CompactState, UnpackableDataStaysInTheText)
{
    auto state = makeState (100, 4, 0, -1);
    auto elements = drawingsOf (*state);
    // One array of a gesture is broken while its y stays valid: the bad text must come back letter
    // for letter and y must still have 100 values.
    elements[0]->setAttribute ("x", "not base64!");
    // The extra attribute is on the first of four points, yet the wave must come back with all
    // four.
    elements[1]->getChildElement (0)->setAttribute ("extra", 1);

    const auto back = roundTrip (*state);
    ASSERT_NE (back, nullptr);
    const auto decoded = drawingsOf (*back);
    EXPECT_EQ (decoded[0]->getStringAttribute ("x"), "not base64!");
    EXPECT_EQ (StateTree::decodeUnitFloats (decoded[0]->getStringAttribute ("y")).size(), 100u);
    EXPECT_EQ (decoded[1]->getChildElement (0)->getIntAttribute ("extra"), 1);
    EXPECT_EQ (decoded[1]->getNumChildElements(), 4);
}

TEST (CompactState, ArraysPaddedInsideOrAtTheEndStillPack)
{
    // Strict base64 may close a group with '=' anywhere, not only at the end: two arrays written
    // one after the other are still one array of their values, and a last group of one or two
    // bytes leaves its bytes out of the floats.
    auto state = makeState (100, 4, 0, -1);
    auto elements = drawingsOf (*state);
    // The first part encodes as "AACAPg==", so its padding stands before the second array's
    // characters.
    elements[0]->setAttribute ("x", StateTree::encodeFloats ({ 0.25f }) + StateTree::encodeFloats ({ 0.5f, 0.75f }));
    // In memory order the first four bytes form 0x3e800000, which is 0.25f. With the fifth, the
    // text ends in a group of two bytes, and the 7 must not show up in the result.
    const std::uint8_t tail[] { 0, 0, 0x80, 0x3e, 7 }; // 0.25f and one stray byte
    elements[0]->setAttribute ("y", StateTree::encodeBytes (tail, sizeof (tail)));

    const auto back = roundTrip (*state);
    ASSERT_NE (back, nullptr);
    const auto decoded = drawingsOf (*back);
    // Compared exactly, so quantisation has to return 0.25, 0.5 and 0.75 unchanged.
    EXPECT_EQ (StateTree::decodeUnitFloats (decoded[0]->getStringAttribute ("x")), (std::vector<float> { 0.25f, 0.5f, 0.75f }));
    EXPECT_EQ (StateTree::decodeUnitFloats (decoded[0]->getStringAttribute ("y")), (std::vector<float> { 0.25f }));
}

TEST (CompactState, DecodeRejectsBadBlobs)
{
    const auto state = makeState (300, 8, 2, 0);
    const auto good = CompactState::encode (*state).blob;
    // Taking the payload out lets the rows damage it and compress it again, so that the fault lies
    // inside a sound compressed stream and not in the compression.
    const auto payload = payloadOf (good);

    auto withExtraByte = payload;
    // One zero byte after the last record: the decoder must use up the payload exactly.
    withExtraByte.append ("\0", 1);

    auto cut = payload;
    cut.setSize (payload.getSize() - 3);

    juce::String deep;
    // Well-formed XML nested 2000 deep, refused for its depth alone.
    for (int i = 0; i < 2000; ++i) deep << "<a>";
    for (int i = 0; i < 2000; ++i) deep << "</a>";

    // Five literal arrays of 4194304 values each take under 50 bytes and would decode to 80 MB.
    const auto greedy = payloadWithText ("<r><Gesture/><Gesture/><Gesture/><Gesture/><Gesture/><Gesture/></r>", [] (auto& out)
    {
        // One record for each of the six Gesture elements. The first value selects a single array,
        // and the 0 after it marks the array as written out rather than a reference. A count of
        // 4194304 is the highest allowed for one array, so no record is refused for its own size
        // and the shared budget has to stop them.
        for (int g = 0; g < 6; ++g)
        {
            CompactArrays::writeVarint (out, 1);
            CompactArrays::writeVarint (out, 0);
            CompactArrays::writeVarint (out, 4194304);
            CompactArrays::writeVarint (out, 4194304);
            CompactArrays::writeVarint (out, 0);
            CompactArrays::writeVarint (out, 0);
        }
    });

    struct Row { const char* name; juce::MemoryBlock blob; };
    // The gesture mask has one bit for each of three arrays, so 8 is the first value out of range.
    // The reference row asks for entry 1 while the table is still empty, and the count row is one
    // above 4194304. The backslash between the two question marks stops older compilers from
    // reading them with the '>' as a trigraph.
    const Row rows[] = {
        { "format byte 2", blobOf (payload, 2) },
        { "trailing byte", blobOf (withExtraByte) },
        { "payload cut short", blobOf (cut) },
        { "blob truncated", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
        { "four bytes", juce::MemoryBlock ("TVRZ", 4) },
        { "wrong magic", juce::MemoryBlock ("TVRX\1abcdef", 11) },
        { "deep xml", blobOf (payloadWithText (deep, [] (auto&) {})) },
        { "text length past the end", blobOf (payloadWithText ("<a/>", [] (auto& out) { CompactArrays::writeVarint (out, 99); })) },
        { "gesture mask 8", blobOf (payloadWithText ("<Gesture/>", [] (auto& out) { CompactArrays::writeVarint (out, 8); })) },
        { "wave kind 2", blobOf (payloadWithText ("<Wave/>", [] (auto& out) { CompactArrays::writeVarint (out, 2); })) },
        { "reference past the table", blobOf (payloadWithText ("<Gesture/>", [] (auto& out) { CompactArrays::writeVarint (out, 1); CompactArrays::writeVarint (out, 1); })) },
        { "count above the cap", blobOf (payloadWithText ("<Gesture/>", [] (auto& out) { CompactArrays::writeVarint (out, 1); CompactArrays::writeVarint (out, 0); CompactArrays::writeVarint (out, 4194305); })) },
        { "budget exhausted", blobOf (greedy) },
        { "unparsable text", blobOf (payloadWithText ("<a><b></a>", [] (auto&) {})) },
        // The framework's parser loops for ever on these: refused before it sees them.
        { "instruction then text", blobOf (payloadWithText ("<r>a<?\?>b</r>", [] (auto&) {})) },
        { "fuzzed text", blobOf (payloadWithText (juce::String::fromUTF8 ("<r><Ges8ur\x01%<?>%G\x01%<r><Ges8ur\x01%<?>%G?", 37), [] (auto&) {})) },
    };

    // Shows that the untouched blob decodes, so a refusal of its damaged forms means something.
    ASSERT_NE (CompactState::decode (good.getData(), good.getSize()), nullptr);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (CompactState::decode (row.blob.getData(), row.blob.getSize()), nullptr);
    }
}

// The state is small because the loop decodes once for each byte of its blob.
TEST (CompactState, DecodeSurvivesEveryFlippedByte)
{
    const auto state = makeState (40, 4, 1, 0);
    const auto good = CompactState::encode (*state).blob;

    for (size_t i = 0; i < good.getSize(); ++i)
    {
        auto damaged = good;
        // 0x5a is not zero, so the byte changes for certain, with four of its bits flipped: the
        // leading 'T', 0x54, becomes 0x0e. Each pass damages a new copy, so faults do not add up.
        static_cast<std::uint8_t*> (damaged.getData())[i] ^= 0x5a;
        // Any result is fine as long as it is a whole element or nothing.
        if (auto e = CompactState::decode (damaged.getData(), damaged.getSize()))
        {
            EXPECT_FALSE (e->getTagName().isEmpty());
        }
    }
}

TEST (CompactState, InflationIsCapped)
{
    // Zero-filled and 65536 bytes longer than the inflation limit.
    juce::MemoryBlock zeros (CompactState::maxInflatedBytes + 65536, true);
    const auto bomb = blobOf (zeros);
    // Confirms that the zeros shrink to a small blob, so its own size gives no sign of how much it
    // inflates to.
    EXPECT_LT (bomb.getSize(), 200000u);
    EXPECT_EQ (CompactState::decode (bomb.getData(), bomb.getSize()), nullptr);
}

TEST (CompactState, CollectsInDocumentOrderIgnoringCase)
{
    // A wave inside a gesture still counts and comes after its parent; the x element is not
    // collected itself, but its children are. The ids number the expected order, on which the
    // positions used by the other tests depend.
    auto root = juce::parseXML ("<r><gesture id='1'><WAVE id='2'/></gesture><x><Wave id='3'/></x><Gesture id='4'/></r>");
    ASSERT_NE (root, nullptr);
    const auto found = drawingsOf (*root);
    ASSERT_EQ (found.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (found[(size_t) i]->getIntAttribute ("id"), i + 1);
}

TEST (CompactState, WavePointsComeBackOnTheQuantisationGrid)
{
    // Values already on the 1/65536 grid must read back exactly: the rebuilt text has to carry
    // every digit of the decoded value, not just six of them.
    const float values[] = { 65535.0f / 65536.0f, 1.0f / 65536.0f, 4916.0f / 65536.0f, 0.5f, 0.0f };
    const float curves[] = { -12345.0f / 65536.0f, 65535.0f / 65536.0f, -1.0f, 3.0f / 65536.0f, 0.0f };

    juce::XmlElement root ("PlemetLFOState");
    auto* wave = root.createNewChildElement ("Plemet")->createNewChildElement ("Lane")->createNewChildElement ("Wave");

    for (size_t i = 0; i < std::size (values); ++i)
    {
        auto* p = wave->createNewChildElement ("Point");
        p->setAttribute ("t", (double) values[i]);
        // Takes the values in reverse, so t and v differ in every point but the middle one: point
        // 0 has t 65535/65536 and v 0. Swapped fields would show. The times are not ascending
        // either, so the points must keep the order they were given.
        p->setAttribute ("v", (double) values[std::size (values) - 1 - i]);
        p->setAttribute ("c", (double) curves[i]);
    }

    const auto back = roundTrip (root);
    ASSERT_NE (back, nullptr);
    const auto* decoded = drawingsOf (*back)[0];
    ASSERT_EQ (decoded->getNumChildElements(), (int) std::size (values));

    for (int i = 0; i < decoded->getNumChildElements(); ++i)
    {
        SCOPED_TRACE (i);
        const auto* p = decoded->getChildElement (i);
        // The attribute is read as a double and narrowed to float, the type the expected values
        // are held in.
        EXPECT_EQ ((float) p->getDoubleAttribute ("t"), values[(size_t) i]);
        EXPECT_EQ ((float) p->getDoubleAttribute ("v"), values[std::size (values) - 1 - (size_t) i]);
        EXPECT_EQ ((float) p->getDoubleAttribute ("c"), curves[(size_t) i]);
    }
}
