/*
 * Guards the encoder against unintended changes by boiling each case down to one line of text. A
 * row builds its state, the state is encoded and decoded again, and sizes, hashes and report
 * values are joined into a line kept under the row's name. A normal run compares that line with
 * the recorded table; a recording run compares nothing and writes all lines at the end. All states
 * come from fixed seeds, since any change in the random draws would change the hashes.
 */
#include "state/CompactState.h"
#include "state/CompactStateSamples.h"
#include "support/GoldenTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <array>
#include <functional>
#include <limits>

// The compact blob's bytes, its report and the element its decoding rebuilds, pinned for states
// that end in every kind of result: kept whole, thinned at several tiers, pages dropped, the state
// dropped. Recorded from the encoder as it was before it was rewritten for speed
// (TOVREL_RECORD_GOLDEN=1); the faster search must land on the same tier and the same bytes.
namespace
{
using namespace CompactStateSamples;

// Makes text that compression cannot shrink away. Each word adds up to eight hex digits, as
// leading zeros are not written, so 6000 words give at most 48000 characters. A hex digit carries
// four random bits, so about half of that size remains even after good compression.
juce::String noise (int seed, int words)
{
    juce::Random r (seed);
    juce::String text;

    for (int i = 0; i < words; ++i)
        text << juce::String::toHexString (r.nextInt());

    return text;
}

// Holds a function instead of a finished state, so that a large state is built when its row is
// reached and not for all rows at once.
struct Row
{
    const char* name;
    std::function<std::unique_ptr<juce::XmlElement>()> make;
};

// A thinned state whose gestures take the unusual paths: values outside 0..1 and not finite,
// text that is not base64, '=' closing a group inside the text, a stray byte after the last
// float, lengths that are no power of two, empty and one-value arrays, many stroke starts, and a
// wave that must stay in the text.
std::unique_ptr<juce::XmlElement> oddArrays()
{
    // Four lanes with a gesture and a wave each, collected in document order, so gestures[n] and
    // waves[n] both belong to lane n.
    auto state = makeState (3000, 64, 0, -1);
    std::vector<juce::XmlElement*> elements;
    CompactState::collectDrawingElements (*state, elements);
    std::vector<juce::XmlElement*> gestures, waves;

    for (auto* e : elements)
        (e->hasTagName ("Gesture") ? gestures : waves).push_back (e);

    // Every 97th value is replaced in a cycle of five: index 0 becomes NaN, 97 infinity, 194 -0.3,
    // 291 1.7, 388 minus infinity, and 485 NaN again. The array has 3001 values while this
    // gesture's y keeps its 3000, so the lengths differ too.
    auto wild = wobble (3001, 77);
    for (size_t i = 0; i < wild.x.size(); i += 97)
        wild.x[i] = std::array<float, 5> { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                           -0.3f, 1.7f, -std::numeric_limits<float>::infinity() }[(i / 97) % 5];
    // Marks indices 0, 13, 26 and so on up to 2990, which makes 231 starts in 3001 samples.
    for (size_t i = 0; i < wild.starts.size(); i += 13)
        wild.starts[i] = 1;

    gestures[0]->setAttribute ("x", StateTree::encodeFloats (wild.x));
    gestures[0]->setAttribute ("strokeStarts", StateTree::encodeBytes (wild.starts.data(), wild.starts.size()));

    auto text = StateTree::encodeFloats (wobble (2000, 78).y);
    // Swaps the character at position 400 for one outside the base64 alphabet and keeps the
    // length, so the text looks right until it is read that far.
    gestures[1]->setAttribute ("x", text.substring (0, 400) + "*" + text.substring (401));

    const auto first = wobble (1500, 79), second = wobble (1234, 80);
    // A single float is four bytes, which base64 closes with two '=' signs, so padding appears
    // right after the first value and again after value 1503. Read as one array, the text holds 1
    // + 1500 + 2 + 1234 = 2737 values.
    gestures[1]->setAttribute ("y", StateTree::encodeFloats ({ 0.25f }) + StateTree::encodeFloats (first.y)
                                        + StateTree::encodeFloats ({ 0.5f, 0.75f }) + StateTree::encodeFloats (second.x));

    // 11111 bytes make 2777 whole floats and leave three bytes over. The mask below clears the top
    // two bits of every byte, so the largest possible float is 0x3f3f3f3f, about 0.747.
    std::vector<std::uint8_t> bytes (4 * 2777 + 3);
    juce::Random r (81);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t> (r.nextInt (256) & 0x3f); // small exponents: tiny positive and negative floats
    gestures[2]->setAttribute ("x", StateTree::encodeBytes (bytes.data(), bytes.size()));
    // 4097 is one more than a power of two.
    gestures[2]->setAttribute ("y", StateTree::encodeFloats (wobble (4097, 82).y));

    // An empty x beside a y of one value; the stroke starts decode to the single byte 1.
    gestures[3]->setAttribute ("x", juce::String());
    gestures[3]->setAttribute ("y", StateTree::encodeFloats ({ 0.125f }));
    gestures[3]->setAttribute ("strokeStarts", "AQ==");

    // A fourth attribute on one point is enough to keep the whole wave out of the packed records.
    waves[1]->getChildElement (3)->setAttribute ("extra", 1);
    return state;
}

// Gives the exact bits, so errors that differ in the last place do not print alike: 0.25f becomes
// 3e800000.
juce::String bitsOf (float f)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &f, sizeof (bits));
    return juce::String::toHexString (static_cast<int> (bits));
}
} // namespace

TEST (CompactStateGolden, BlobsMatchTheRecordedOnes)
{
    const Row rows[] {
        { "heaviest", [] { return heaviestState(); } },
        { "full-eight-pages-active-3", [] { return makeState (60000, 64, 8, 3); } },
        { "medium-two-pages", [] { return makeState (20000, 48, 2, 1); } },
        { "tiny-whole", [] { return makeState (300, 8, 2, 0); } },
        { "small-thinned", [] { return makeState (3000, 64, 0, -1); } },
        { "small-with-copied-page",
          []
          {
              auto state = makeState (3000, 64, 0, -1);
              auto* presets = state->createNewChildElement ("Presets");
              presets->setAttribute ("activePage", 0);
              auto* slot = presets->createNewChildElement ("Slot");
              slot->setAttribute ("index", 0);
              // A deep copy that the slot then owns. Its drawings equal the current ones, which
              // exercises writing repeated drawings once.
              slot->addChildElement (new juce::XmlElement (*state->getChildByName ("Plemet")));
              return state;
          } },
        { "pages-dropped", [] { return makeState (64, 32, 8, 3, 200); } },
        { "active-page-dropped",
          []
          {
              auto state = makeState (64, 32, 8, 3, 200);
              // The noise sits in an attribute of the active page's slot, out of reach of
              // thinning, so that page cannot be kept.
              for (auto* slot : state->getChildByName ("Presets")->getChildIterator())
                  if (slot->getIntAttribute ("index") == 3)
                      slot->setAttribute ("noise", noise (13, 6000));
              return state;
          } },
        { "odd-arrays", [] { return oddArrays(); } },
        { "state-dropped",
          []
          {
              auto state = makeState (64, 8, 0, -1);
              // Noise outside the drawings and pages: dropping pages cannot remove it.
              state->getChildByName ("PlemetLFO")->setAttribute ("noise", noise (9, 8000));
              return state;
          } },
        { "root-emptied",
          []
          {
              auto state = makeState (64, 8, 0, -1);
              // Here even the root's attributes alone are too big, so nothing but the tag is left.
              state->setAttribute ("noise", noise (11, 8000));
              return state;
          } },
    };

    const auto table = GoldenTable::file ("state/golden/CompactBlobs.txt");
    const auto expected = GoldenTable::read (table);
    std::map<juce::String, juce::String> actual;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto encoded = CompactState::encode (*row.make());
        const auto& r = encoded.report;

        GoldenTable::Hash blob, decoded;
        blob.add (encoded.blob.getData(), encoded.blob.getSize());
        const auto back = CompactState::decode (encoded.blob.getData(), encoded.blob.getSize());
        // A failed ASSERT leaves the test at once, so in a recording run the table is not written
        // at all.
        ASSERT_NE (back, nullptr);
        // One line without a header keeps layout out of the hash, which then depends on tags,
        // attributes and text alone.
        const auto text = back->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
        decoded.add (text.toRawUTF8(), text.getNumBytesAsUTF8());

        const auto line = juce::String (encoded.blob.getSize()) + " " + blob.hex() + " " + decoded.hex() + " "
                          + juce::String (r.maxSamples) + " " + juce::String (r.pagesDropped) + " "
                          + juce::String (r.stateDropped ? 1 : 0) + " " + bitsOf (r.overallError) + " "
                          + bitsOf (r.thinningError);
        // Keyed by the row's name, so two rows with one name would leave a single line in the
        // table.
        actual[row.name] = line;

        if (! GoldenTable::recording())
        {
            ASSERT_TRUE (expected.count (row.name) == 1) << "no recorded line";
            EXPECT_EQ (line, expected.at (row.name))
                << "blob bytes, hash of the blob, hash of the decoded element, max samples, pages dropped, "
                   "state dropped, overall and thinning error (float bits)";
        }
    }

    if (GoldenTable::recording())
        GoldenTable::write (table, "Case, blob bytes, hash of the blob, hash of the decoded element, max samples, pages\n"
                                   "dropped, state dropped, overall and thinning error (float bits).\n"
                                   "Recorded by CompactStateGoldenTest with TOVREL_RECORD_GOLDEN=1.",
                            actual);
}
