#include "CompactState.h"

#include "Base64Blocks.h"
#include "CompactArrays.h"
#include "StateTree.h"
#include "SafeXml.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

#include <zlib.h>

namespace CompactState
{
namespace
{
constexpr char magic[4] = { 'T', 'V', 'R', 'Z' };
constexpr std::uint8_t formatByte = 1;

constexpr int estimateLimitBytes = 20000;
constexpr int estimatePieceBytes = 16384;

// The decoder's running budget over the whole blob. Every writer of the format packs drawings of
// at most 60000 samples; the largest states it ever held (the current drawings and ten pages,
// four engines each, three arrays) come to about 7.9 million values. Twice that is allowed, so an
// old state always fits while a small blob cannot make the decoder allocate without end.
constexpr std::uint64_t decodedValueBudget = 16777216;
// Waves: eleven drawing sets of four waves at the format's 65536-point cap would be far more than
// any writer made (they keep 256); a million points still fits every real state.
constexpr std::uint64_t decodedPointBudget = 1048576;

struct Tier
{
    int level;
    int maxSamples;
};

constexpr Tier tiers[] = {
    { 0, INT_MAX }, { 0, 16384 }, { 0, 8192 }, { 0, 4096 }, { 0, 2048 }, { 0, 1024 }, { 0, 512 },
    { 0, 256 }, { 0, 128 }, { 0, 64 }, { 0, 32 }, { 0, 16 },
    { 1, 256 }, { 1, 128 }, { 1, 64 }, { 1, 32 }, { 1, 16 },
    { 2, 16 }, { 3, 16 }, { 4, 16 },
};
constexpr int numTiers = static_cast<int> (std::size (tiers));

bool tagIs (const juce::XmlElement& e, const juce::String& name)
{
    return e.getTagName().equalsIgnoreCase (name);
}

juce::XmlElement* findPresets (juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
        if (tagIs (*child, Names::presets))
            return child;

    return nullptr;
}

int intAttribute (const juce::XmlElement& e, const juce::String& name)
{
    return e.hasAttribute (name) ? e.getIntAttribute (name) : -1;
}

// Removes what the level drops from the copy; returns the pages dropped, the active one excluded.
int prune (std::unique_ptr<juce::XmlElement>& copy, int level)
{
    int pagesDropped = 0;

    if (auto* presets = findPresets (*copy))
    {
        const auto activePage = intAttribute (*presets, Names::activePage);

        if (level > 0)
        {
            for (auto* slot = presets->getFirstChildElement(); slot != nullptr;)
            {
                auto* next = slot->getNextElement();

                if (tagIs (*slot, Names::slot))
                {
                    const auto index = intAttribute (*slot, Names::index);

                    if (! (level == 1 && index == activePage))
                    {
                        if (index != activePage)
                            ++pagesDropped;

                        presets->removeChildElement (slot, true);
                    }
                }

                slot = next;
            }
        }
    }

    if (level == 3)
        copy->deleteAllChildElements();
    else if (level >= 4)
        copy = std::make_unique<juce::XmlElement> (copy->getTagName());

    return pagesDropped;
}

// Strict decoding for extraction: whole groups only, '=' never first or second in a group. The
// bytes land in `result` as they are, read as bytes or as little-endian floats; false, with
// `result` unspecified, for text that is not such base64 or decodes past the array cap.
template <typename Value>
bool decodeForPacking (const juce::String& text, std::vector<Value>& result)
{
    static_assert (sizeof (Value) == 1 || sizeof (Value) == 4);
    const auto* utf8 = text.toRawUTF8();
    const auto length = std::strlen (utf8);

    if (length % 4 != 0 || length / 4 * 3 > CompactArrays::maxArrayValues + 2)
        return false;

    const auto maxBytes = length / 4 * 3;
    result.resize ((maxBytes + sizeof (Value) - 1) / sizeof (Value));
    auto* const start = reinterpret_cast<std::uint8_t*> (result.data());
    auto* out = start;
    const auto* in = reinterpret_cast<const unsigned char*> (utf8);
    const auto* const end = in + length;
    const auto& values = base64Values();

    for (; in != end; in += 4)
    {
        const int v0 = values[in[0]], v1 = values[in[1]], v2 = values[in[2]], v3 = values[in[3]];
        const auto all = v0 | v1 | v2 | v3;

        if (all < 0) // a character outside the alphabet
            return false;

        if ((all & 64) == 0) // no '=' in the group
        {
            const auto bits = (static_cast<unsigned> (v0) << 18) | (static_cast<unsigned> (v1) << 12)
                              | (static_cast<unsigned> (v2) << 6) | static_cast<unsigned> (v3);
            out[0] = static_cast<std::uint8_t> (bits >> 16);
            out[1] = static_cast<std::uint8_t> (bits >> 8);
            out[2] = static_cast<std::uint8_t> (bits);
            out += 3;
            continue;
        }

        if (v0 == 64 || v1 == 64)
            return false;

        *out++ = static_cast<std::uint8_t> ((v0 << 2) | (v1 >> 4));

        if (v2 == 64)
            continue;

        *out++ = static_cast<std::uint8_t> (((v1 & 15) << 4) | (v2 >> 2));

        if (v3 == 64)
            continue;

        *out++ = static_cast<std::uint8_t> (((v2 & 3) << 6) | v3);
    }

    const auto bytes = static_cast<size_t> (out - start);

    if (bytes > CompactArrays::maxArrayValues)
        return false;

    result.resize (bytes / sizeof (Value));

    if (sizeof (Value) == 4 && juce::ByteOrder::isBigEndian())
    {
        for (auto& v : result)
        {
            const auto bits = juce::ByteOrder::littleEndianInt (&v);
            std::memcpy (&v, &bits, sizeof (v));
        }
    }

    return true;
}

// A base64 text's length, and whether every character before its last group is in the alphabet
// proper (no '='), found in one pass: the length is taken a few kilobytes at a time, and each
// piece checked while it is still in the cache.
struct Base64Scan
{
    size_t length = 0;
    bool plainBeforeLast = true;
};

Base64Scan scanBase64 (const unsigned char* chars)
{
    constexpr size_t piece = 4096;
    Base64Scan scan;
    size_t checked = 0;
    std::uint8_t outside = 0;

    for (;;)
    {
        const auto got = strnlen (reinterpret_cast<const char*> (chars + scan.length), piece);
        scan.length += got;

        // The last four characters seen may be the last group, which its reader checks.
        const auto upTo = std::max (checked, scan.length >= 4 ? scan.length - 4 : size_t {});

        // Kept a byte wide, so the loop runs sixteen characters at a time.
        for (auto i = checked; i < upTo; ++i)
        {
            const auto c = chars[i];
            const auto letter = static_cast<unsigned char> ((c | 0x20) - 'a') < 26;
            const auto digit = static_cast<unsigned char> (c - '0') < 10;
            outside |= static_cast<std::uint8_t> (! (letter | digit | (c == '+') | (c == '/')));
        }

        checked = upTo;

        if (got < piece)
            break;
    }

    scan.plainBeforeLast = outside == 0;
    return scan;
}

// The last group of a base64 text, which may end in '=': not valid with a character outside the
// alphabet or '=' first or second; a third '=' leaves one byte, a fourth two. Its bits count '='
// as zero.
struct LastGroup
{
    bool valid = false;
    int padding = 0; // the '=' at its end
    std::uint32_t bits = 0;
};

LastGroup readLastGroup (const unsigned char* group)
{
    const auto& values = base64Values();
    const int v0 = values[group[0]], v1 = values[group[1]], v2 = values[group[2]], v3 = values[group[3]];
    LastGroup last;

    if ((v0 | v1 | v2 | v3) < 0 || v0 == 64 || v1 == 64)
        return last;

    last.valid = true;
    last.padding = v2 == 64 ? 2 : (v3 == 64 ? 1 : 0);
    last.bits = (static_cast<std::uint32_t> (v0) << 18) | (static_cast<std::uint32_t> (v1) << 12)
                | (static_cast<std::uint32_t> (v2 & 63) << 6) | static_cast<std::uint32_t> (v3 & 63);
    return last;
}

// Stroke-start flags for packing, as decodeForPacking reads them: text with '=' only at its end
// goes in bulk, anything else the careful way.
bool decodeFlagsForPacking (const juce::String& text, std::vector<std::uint8_t>& flags)
{
    const auto* chars = reinterpret_cast<const unsigned char*> (text.toRawUTF8());
    const auto scan = scanBase64 (chars);

    if (scan.length == 0 || scan.length % 4 != 0 || ! scan.plainBeforeLast)
        return decodeForPacking (text, flags);

    const auto groups = scan.length / 4;
    const auto last = readLastGroup (chars + scan.length - 4);

    if (! last.valid)
        return decodeForPacking (text, flags);

    const auto bytes = 3 * groups - static_cast<size_t> (last.padding);

    if (bytes > CompactArrays::maxArrayValues)
        return false;

    flags.resize (3 * groups);
    Base64Blocks::decode (chars, groups - 1, flags.data());
    flags[3 * groups - 3] = static_cast<std::uint8_t> (last.bits >> 16);
    flags[3 * groups - 2] = static_cast<std::uint8_t> (last.bits >> 8);
    flags[3 * groups - 1] = static_cast<std::uint8_t> (last.bits);
    flags.resize (bytes);
    return true;
}

// One gesture array as the state holds it, base64 of little-endian floats, read where it lies
// rather than decoded up front: a full state holds millions of values, and the search reads only
// a few of them per tier. Text with '=' anywhere but the last group is decoded in full instead.
class PackedFloats
{
public:
    // False when the text is not strict base64 or decodes past the array cap.
    bool take (const juce::String& text)
    {
        source = text;
        chars = reinterpret_cast<const unsigned char*> (source.toRawUTF8());
        const auto scan = scanBase64 (chars);
        const auto length = scan.length;

        if (length % 4 != 0 || length / 4 * 3 > CompactArrays::maxArrayValues + 2)
            return false;

        inPlace = false;
        decoded.clear();

        if (length == 0)
        {
            count = 0;
            return true;
        }

        const auto last = readLastGroup (chars + length - 4);

        if (! scan.plainBeforeLast || ! last.valid)
        {
            if (! decodeForPacking (text, decoded))
                return false;

            count = decoded.size();
            return true;
        }

        const auto bytes = length / 4 * 3 - static_cast<size_t> (last.padding);

        if (bytes > CompactArrays::maxArrayValues)
            return false;

        inPlace = true;
        count = bytes / 4;
        groups = length / 4;
        return true;
    }

    size_t size() const noexcept { return count; }

    float operator[] (size_t k) const noexcept
    {
        if (! inPlace)
            return decoded[k];

        // Float k is bytes 4k..4k+3, which two groups of three bytes hold: the six bytes as one
        // number, first byte highest, and the four wanted shifted down out of it.
        const auto first = 4 * k;
        const auto g = first / 3;
        const auto six = (static_cast<std::uint64_t> (groupBits (g)) << 24) | groupBits (g + 1);
        const auto bits = juce::ByteOrder::swap (static_cast<std::uint32_t> (six >> (8 * (2 - first % 3))));
        float v;
        std::memcpy (&v, &bits, sizeof (v));
        return v;
    }

    // Asks for the text of value k to be brought in, for reads that skip through the text faster
    // than the processor would guess.
    void prefetch (size_t k) const noexcept
    {
#if defined(__GNUC__) || defined(__clang__)
        if (inPlace)
            __builtin_prefetch (chars + 4 * k / 3 * 4);
#else
        juce::ignoreUnused (k);
#endif
    }

    // Every value into out, which keeps its storage from call to call.
    void copyTo (std::vector<float>& out) const
    {
        if (! inPlace)
        {
            out = decoded;
            return;
        }

        if (count == 0)
        {
            out.clear();
            return;
        }

        // Every group but the last is in the alphabet proper: those the floats need are decoded
        // in bulk straight into the floats' bytes, little-endian as the text holds them (with
        // room for the odd bytes past the last float); a last group that may hold '=' goes
        // on its own, its padding read as zero bits that no float takes.
        const auto bytes = 4 * count;
        const auto bulk = std::min (groups - 1, (bytes + 2) / 3);
        out.resize (std::max (count, (3 * bulk + 3) / 4));
        auto* const raw = reinterpret_cast<std::uint8_t*> (out.data());
        Base64Blocks::decode (chars, bulk, raw);

        if (3 * bulk < bytes)
        {
            const auto bits = groupBits (groups - 1);
            const std::uint8_t last[3] { static_cast<std::uint8_t> (bits >> 16), static_cast<std::uint8_t> (bits >> 8),
                                         static_cast<std::uint8_t> (bits) };
            std::memcpy (raw + 3 * bulk, last, bytes - 3 * bulk);
        }

        out.resize (count);

        if (juce::ByteOrder::isBigEndian())
            for (auto& v : out)
            {
                const auto bits = juce::ByteOrder::littleEndianInt (&v);
                std::memcpy (&v, &bits, sizeof (v));
            }
    }

private:
    // The twelve bits of two characters, indexed by the two bytes as they lie in memory; '='
    // counts as 0, in bytes that no value reads. A text of base64 touches only a few kilobytes
    // of the table.
    static const std::array<std::uint16_t, 65536>& pairTable()
    {
        static const auto table = []
        {
            auto t = std::make_unique<std::array<std::uint16_t, 65536>>();
            const auto& values = base64Values();

            for (unsigned a = 0; a < 256; ++a)
                for (unsigned b = 0; b < 256; ++b)
                {
                    const std::uint8_t pair[2] { static_cast<std::uint8_t> (a), static_cast<std::uint8_t> (b) };
                    std::uint16_t key;
                    std::memcpy (&key, pair, sizeof (key));
                    (*t)[key] = static_cast<std::uint16_t> (((values[a] & 63) << 6) | (values[b] & 63));
                }

            return t;
        }();

        return *table;
    }

    // The 24 bits of group g, its first byte highest.
    std::uint32_t groupBits (size_t g) const noexcept
    {
        const auto& pairs = pairTable();
        std::uint16_t first, second;
        std::memcpy (&first, chars + 4 * g, sizeof (first));
        std::memcpy (&second, chars + 4 * g + 2, sizeof (second));
        return (static_cast<std::uint32_t> (pairs[first]) << 12) | pairs[second];
    }

    juce::String source; // keeps the characters alive
    const unsigned char* chars = nullptr;
    size_t count = 0;
    size_t groups = 0; // of four characters, the last of which may hold '='
    bool inPlace = false;
    std::vector<float> decoded;
};

// The values one stride keeps of an array, kept from the first tier that thinned it: a later
// tier's stride is a multiple of it, so its values are every so many of these, read without
// going back to the text.
struct KeptValues
{
    size_t stride = 0;
    std::vector<float> values;
};

struct Drawing
{
    bool isWave = false;
    std::uint32_t present = 0;
    PackedFloats x, y;
    std::array<KeptValues, 2> kept;
    std::vector<CompactArrays::WavePoint> points;

    // The records that no tier thins, written once for every tier to copy.
    CompactArrays::Bytes startsField, waveField;
};

struct Extracted
{
    juce::String text;
    std::vector<Drawing> drawings;
    int pagesDropped = 0;
    bool stateDropped = false;
};

Drawing extractGesture (juce::XmlElement& e)
{
    Drawing d;

    for (size_t bit = 0; bit < 3; ++bit)
    {
        const auto& name = Names::gestureArrays[bit];

        if (! e.hasAttribute (name))
            continue;

        const auto& text = e.getStringAttribute (name);

        if (bit == 2)
        {
            std::vector<std::uint8_t> starts;

            if (! decodeFlagsForPacking (text, starts))
                continue;

            CompactArrays::writeStrokeStarts (d.startsField, starts);
        }
        else if (! (bit == 0 ? d.x : d.y).take (text))
        {
            continue;
        }

        d.present |= 1u << bit;
        e.setAttribute (name, juce::String());
    }

    return d;
}

Drawing extractWave (juce::XmlElement& e)
{
    Drawing d;
    d.isWave = true;

    if (e.getNumChildElements() > static_cast<int> (CompactArrays::maxWavePoints))
        return d;

    std::vector<CompactArrays::WavePoint> points;

    for (auto* p : e.getChildIterator())
    {
        if (! tagIs (*p, Names::point) || p->getNumAttributes() != 3 || p->getNumChildElements() != 0)
            return d;

        float field[3] {};

        for (int i = 0; i < 3; ++i)
        {
            if (p->getAttributeName (i) != Names::pointFields[static_cast<size_t> (i)])
                return d;

            const auto value = static_cast<float> (p->getAttributeValue (i).getDoubleValue());

            if (! std::isfinite (value))
                return d;

            field[i] = value;
        }

        points.push_back ({ field[0], field[1], field[2] });
    }

    d.points = std::move (points);
    d.present = 1;
    CompactArrays::writeWave (d.waveField, d.points);
    e.deleteAllChildElements();
    return d;
}

Extracted extractAtLevel (const juce::XmlElement& state, int level)
{
    Extracted result;
    auto copy = std::make_unique<juce::XmlElement> (state);
    result.pagesDropped = prune (copy, level);
    result.stateDropped = level >= 3;

    std::vector<juce::XmlElement*> elements;
    collectDrawingElements (*copy, elements);

    for (auto* e : elements)
        result.drawings.push_back (tagIs (*e, Names::wave) ? extractWave (*e) : extractGesture (*e));

    result.text = copy->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return result;
}

int strideFor (size_t n, int maxSamples)
{
    if (n < 2)
        return 1;

    std::int64_t s = 1;
    while ((static_cast<std::int64_t> (n) - 2 + s) / s + 1 > maxSamples)
        s *= 2;

    return static_cast<int> (s);
}

// The level-1 trial: the payload goes to a fast compressor in the same pieces as it is written,
// and the tier is given up as soon as the compressed stream passes the limit, so a tier far
// too big costs its first few records rather than the whole state.
//
// Only the length of the stream matters, so its bytes are counted and dropped as they come out,
// a few kilobytes at a time. The stream only grows, so stopping at the first block that takes it
// past the limit, rather than at the end of the piece that holds the block, gives up the same
// tiers; and zlib makes the same stream whatever room each call has for its output. The
// framework's stream wraps zlib with the same settings (window 15, memory level 8, default
// strategy); zlib is called here so that one stream is reset between tiers rather than made
// anew.
class FitTrial
{
public:
    FitTrial() { valid = deflateInit2 (&stream, 1, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK; }

    ~FitTrial()
    {
        if (valid)
            deflateEnd (&stream);
    }

    // Starts the trial of another payload.
    void restart()
    {
        fed = 0;
        valid = valid && deflateReset (&stream) == Z_OK;
    }

    // Feeds the whole pieces written since the last call; false once past the limit.
    bool feed (const CompactArrays::Bytes& payload)
    {
        while (payload.size() - fed >= static_cast<size_t> (estimatePieceBytes))
            if (! write (payload, static_cast<size_t> (estimatePieceBytes), Z_NO_FLUSH))
                return false;

        return true;
    }

    // Feeds the rest and finishes the stream; true when it stayed within the limit.
    bool finish (const CompactArrays::Bytes& payload)
    {
        return feed (payload) && write (payload, payload.size() - fed, Z_FINISH);
    }

private:
    // A stream zlib could not set up compresses nothing, and so passes, as the framework's does.
    bool write (const CompactArrays::Bytes& payload, size_t size, int flush)
    {
        if (! valid)
            return true;

        stream.next_in = const_cast<Bytef*> (payload.data() + fed);
        stream.avail_in = static_cast<uInt> (size);
        fed += size;

        for (;;)
        {
            stream.next_out = sink;
            stream.avail_out = sizeof (sink);
            const auto result = deflate (&stream, flush);

            if (stream.total_out > static_cast<uLong> (estimateLimitBytes))
                return false;

            // Done when zlib has taken every byte and had room to spare, or has ended the stream.
            if (result == Z_STREAM_END || (result != Z_OK && result != Z_BUF_ERROR))
                return true;

            if (flush == Z_NO_FLUSH && stream.avail_in == 0 && stream.avail_out != 0)
                return true;
        }
    }

    z_stream stream {};
    bool valid = false;
    size_t fed = 0;
    Bytef sink[4096];

    JUCE_DECLARE_NON_COPYABLE (FitTrial)
};

// The thinning of every gesture array a payload writes, in payload order: with the same
// extraction, two tiers' payloads are the same bytes exactly when these are the same.
std::vector<int> stridesFor (const Extracted& ex, int maxSamples)
{
    std::vector<int> strides;

    for (const auto& d : ex.drawings)
        if (! d.isWave)
            for (int bit = 0; bit < 2; ++bit)
                if ((d.present & (1u << bit)) != 0)
                    strides.push_back (strideFor ((bit == 0 ? d.x : d.y).size(), maxSamples));

    return strides;
}

// Strides up to this read a whole array's text rather than the kept values one by one.
constexpr size_t denseStride = 64;

struct Payload
{
    CompactArrays::Bytes bytes;
    bool thinned = false;
    bool fits = true; // false: the trial gave the tier up, and the bytes are incomplete
};

// With a trial, the payload is fed to it as it grows and abandoned once it cannot fit.
Payload writePayload (Extracted& ex, const std::vector<int>& strides, FitTrial* trial)
{
    Payload payload;
    auto& out = payload.bytes;

    const auto textBytes = ex.text.getNumBytesAsUTF8();
    CompactArrays::writeVarint (out, textBytes);
    const auto* text = reinterpret_cast<const std::uint8_t*> (ex.text.toRawUTF8());
    out.insert (out.end(), text, text + textBytes);

    // Keys are the field's kind followed by its encoded bytes; arrays and flags share table A.
    std::unordered_map<std::string, std::uint64_t> tableA, tableB;
    CompactArrays::Bytes scratch;
    std::vector<float> kept, whole;

    auto writeField = [&] (std::unordered_map<std::string, std::uint64_t>& table, char kind, const CompactArrays::Bytes& field)
    {
        std::string key (1, kind);
        key.append (reinterpret_cast<const char*> (field.data()), field.size());

        if (const auto found = table.find (key); found != table.end())
        {
            CompactArrays::writeVarint (out, found->second + 1);
            return;
        }

        table.emplace (std::move (key), table.size());
        CompactArrays::writeVarint (out, 0);
        out.insert (out.end(), field.begin(), field.end());
    };

    size_t nextStride = 0;

    for (auto& d : ex.drawings)
    {
        CompactArrays::writeVarint (out, d.present);

        if (d.isWave)
        {
            if (d.present == 1)
                writeField (tableB, 'w', d.waveField);

            continue;
        }

        for (int bit = 0; bit < 2; ++bit)
        {
            if ((d.present & (1u << bit)) == 0)
                continue;

            const auto stride = strides[nextStride++];
            payload.thinned = payload.thinned || stride > 1;
            // Only the values the stride keeps are read.
            const auto& array = bit == 0 ? d.x : d.y;
            const auto n = array.size();
            kept.clear();

            if (stride == 1)
            {
                array.copyTo (kept);
            }
            else if (n > 0)
            {
                const auto s = static_cast<size_t> (stride);
                const auto m = (n + s - 2) / s + 1;
                auto& earlier = d.kept[static_cast<size_t> (bit)];

                // Value k is array[min (k s, n - 1)]; with s = r t, that is earlier value
                // min (k r, last) of stride t, whose last value is the array's last.
                if (earlier.stride > 1 && s % earlier.stride == 0)
                {
                    const auto r = s / earlier.stride;
                    const auto last = earlier.values.size() - 1;

                    for (size_t k = 0; k < m; ++k)
                        kept.push_back (earlier.values[std::min (k * r, last)]);
                }
                else if (s <= denseStride)
                {
                    // Close strides touch every stretch of the text anyway: decoding it whole
                    // streams through it instead of waiting on it a value at a time.
                    array.copyTo (whole);

                    for (size_t k = 0; k < m; ++k)
                        kept.push_back (whole[std::min (k * s, n - 1)]);
                }
                else
                {
                    // Each value lies in a stretch of its own: a few are asked for ahead, so that
                    // the waits for them overlap.
                    constexpr size_t ahead = 16;

                    for (size_t k = 0; k < m; ++k)
                    {
                        array.prefetch (std::min ((k + ahead) * s, n - 1));
                        kept.push_back (array[std::min (k * s, n - 1)]);
                    }
                }

                if (earlier.stride == 0)
                {
                    earlier.stride = s;
                    earlier.values = kept;
                }
            }

            scratch.clear();
            CompactArrays::writeThinnedFloats (scratch, n, stride, kept);
            writeField (tableA, 'f', scratch);

            // The trial compresses the same pieces in the same order however often it is fed,
            // and its output only grows, so giving up before the drawing ends changes nothing
            // but the work.
            if (trial != nullptr && ! trial->feed (out))
            {
                payload.fits = false;
                return payload;
            }
        }

        if ((d.present & 4u) != 0)
            writeField (tableA, 's', d.startsField);

        if (trial != nullptr && ! trial->feed (out))
        {
            payload.fits = false;
            return payload;
        }
    }

    if (trial != nullptr)
        payload.fits = trial->finish (out);

    return payload;
}

juce::MemoryBlock makeBlob (const CompactArrays::Bytes& payload)
{
    juce::MemoryOutputStream blob;
    blob.write (magic, sizeof (magic));
    blob.writeByte (static_cast<char> (formatByte));

    {
        juce::GZIPCompressorOutputStream zip (blob, 6);
        zip.write (payload.data(), payload.size());
    }

    return blob.getMemoryBlock();
}

float treated (float v)
{
    return std::isfinite (v) ? std::clamp (v, 0.0f, 1.0f) : 0.5f;
}

// Gesture values lie inside 0..1 nearly always, which one quick pass tells; only then are they
// left as treated() would leave them.
void treatAll (std::vector<float>& values)
{
    unsigned outside = 0;

    for (const auto v : values)
        outside |= static_cast<unsigned> (! ((v >= 0.0f) & (v <= 1.0f)));

    if (outside != 0)
        for (auto& v : values)
            v = treated (v);
}

// Walks the squared deviations of one drawing's thinning in the order they are summed: x's
// segments, then y's, each segment's inner samples in order.
class DeviationCursor
{
public:
    DeviationCursor() = default;

    // The arrays are decoded into `scratch`, one at a time.
    DeviationCursor (const Drawing& drawing, int maxSamples, std::vector<float>& scratch)
        : d (&drawing), limit (maxSamples), buffer (&scratch)
    {
        nextArray();
    }

    bool done() const noexcept { return values == nullptr; }

    // Writes up to `room` of the next deviations, fewer only at the end.
    size_t fill (double* out, size_t room)
    {
        size_t written = 0;

        while (written < room && values != nullptr)
        {
            if (j >= b)
            {
                nextSegment();
                continue;
            }

            const auto count = std::min (room - written, b - j);
            const auto* v = values->data() + j;
            auto* o = out + written;
            // A segment spans at most one stride, far inside an int: the int form, index and
            // all, lets the loops below run several samples at a time.
            const auto from = static_cast<int> (j - a);
            const auto length = static_cast<int> (count);

            // Strides are powers of two, by which dividing is multiplying by the exact inverse.
            if (powerOfTwo)
            {
                for (int i = 0; i < length; ++i)
                {
                    const auto deviation = (va + rise * static_cast<double> (from + i) * inverse) - static_cast<double> (v[i]);
                    o[i] = deviation * deviation;
                }
            }
            else
            {
                for (int i = 0; i < length; ++i)
                {
                    const auto deviation = (va + rise * static_cast<double> (from + i) / span) - static_cast<double> (v[i]);
                    o[i] = deviation * deviation;
                }
            }

            j += count;
            written += count;
        }

        return written;
    }

private:
    void nextArray()
    {
        for (values = nullptr; bit < 2 && values == nullptr; ++bit)
        {
            if ((d->present & (1u << bit)) == 0)
                continue;

            const auto& array = bit == 0 ? d->x : d->y;
            s = static_cast<size_t> (strideFor (array.size(), limit));

            if (s > 1)
            {
                array.copyTo (*buffer);
                treatAll (*buffer);

                values = buffer;
                n = array.size();
                a = 0;
                startSegment();
            }
        }
    }

    void startSegment()
    {
        if (a + 1 >= n)
        {
            nextArray();
            return;
        }

        b = std::min (a + s, n - 1);
        j = a + 1;
        va = static_cast<double> ((*values)[a]);
        rise = static_cast<double> ((*values)[b]) - va;
        span = static_cast<double> (b - a);
        powerOfTwo = b - a == s && (s & (s - 1)) == 0;
        inverse = 1.0 / span;
    }

    void nextSegment()
    {
        a += s;
        startSegment();
    }

    const Drawing* d = nullptr;
    int limit = 0;
    std::vector<float>* buffer = nullptr;
    int bit = 0;
    const std::vector<float>* values = nullptr;
    size_t n = 0, s = 1, a = 0, b = 0, j = 0;
    double va = 0.0, rise = 0.0, span = 1.0, inverse = 1.0;
    bool powerOfTwo = false;
};

void measureThinning (const Extracted& ex, int maxSamples, Report& report)
{
    // Each drawing's sum runs in its own order; four drawings are summed side by side, so their
    // additions overlap instead of each waiting for the last.
    constexpr size_t side = 4;
    constexpr size_t chunk = 2048;
    std::vector<double> squares (ex.drawings.size(), 0.0), counts (ex.drawings.size(), 0.0);
    std::vector<double> buffer (side * chunk);
    std::array<std::vector<float>, side> decoded;

    for (size_t next = 0; next < ex.drawings.size();)
    {
        std::array<DeviationCursor, side> cursors;
        std::array<size_t, side> owner {};
        size_t k = 0;

        for (; k < side && next < ex.drawings.size(); ++next)
        {
            const auto& d = ex.drawings[next];

            if (d.isWave)
                continue;

            for (int bit = 0; bit < 2; ++bit)
                if ((d.present & (1u << bit)) != 0)
                    counts[next] += static_cast<double> ((bit == 0 ? d.x : d.y).size());

            cursors[k] = DeviationCursor (d, maxSamples, decoded[k]);
            owner[k++] = next;
        }

        std::array<double, side> sum {};
        std::array<size_t, side> filled {};

        for (;;)
        {
            auto common = chunk;
            auto any = false;

            for (size_t i = 0; i < side; ++i)
            {
                filled[i] = cursors[i].done() ? 0 : cursors[i].fill (buffer.data() + i * chunk, chunk);
                any = any || filled[i] > 0;
                common = std::min (common, filled[i]);
            }

            if (! any)
                break;

            const auto* d0 = buffer.data();
            const auto* d1 = d0 + chunk;
            const auto* d2 = d1 + chunk;
            const auto* d3 = d2 + chunk;

            for (size_t j = 0; j < common; ++j)
            {
                sum[0] += d0[j];
                sum[1] += d1[j];
                sum[2] += d2[j];
                sum[3] += d3[j];
            }

            for (size_t i = 0; i < side; ++i)
                for (auto j = common; j < filled[i]; ++j)
                    sum[i] += buffer[i * chunk + j];
        }

        for (size_t i = 0; i < k; ++i)
            squares[owner[i]] = sum[i];
    }

    double totalSquares = 0.0;
    double totalValues = 0.0;
    double worst = 0.0;

    for (size_t i = 0; i < ex.drawings.size(); ++i)
    {
        if (ex.drawings[i].isWave)
            continue;

        totalSquares += squares[i];
        totalValues += counts[i];

        if (counts[i] > 0.0)
            worst = std::max (worst, std::sqrt (squares[i] / counts[i]));
    }

    report.thinningError = static_cast<float> (worst);
    report.overallError = totalValues > 0.0 ? static_cast<float> (std::sqrt (totalSquares / totalValues)) : 0.0f;
}

juce::MemoryBlock inflate (const std::uint8_t* data, size_t size, bool& tooLarge)
{
    juce::MemoryInputStream source (data, size, false);
    juce::GZIPDecompressorInputStream unzip (source);
    juce::MemoryOutputStream out;
    char buffer[8192];
    tooLarge = false;

    for (;;)
    {
        const auto got = unzip.read (buffer, sizeof (buffer));

        if (got <= 0)
            break;

        out.write (buffer, static_cast<size_t> (got));

        if (out.getDataSize() > maxInflatedBytes)
        {
            tooLarge = true;
            return {};
        }
    }

    return out.getMemoryBlock();
}

// The points go after the element's own children, in order. Appending one child walks the whole
// list of children, so a wave of 65536 points (the most a record holds) would take billions of
// steps and hold up the host; the list is built from the front instead, in time linear in it.
// The text of each number a decoding has written, so that a value met again (the same t in
// every wave, a curve of 0) is not formatted again; the text is the framework's own.
class NumberTexts
{
public:
    const juce::String& of (double value)
    {
        std::uint64_t bits = 0;
        std::memcpy (&bits, &value, sizeof (bits));
        auto [found, added] = texts.try_emplace (bits);

        if (added)
            found->second = juce::var (value).toString(); // the text setAttribute (name, double) writes

        return found->second;
    }

private:
    std::unordered_map<std::uint64_t, juce::String> texts;
};

void appendPoints (juce::XmlElement& wave, const std::vector<CompactArrays::WavePoint>& points, NumberTexts& texts)
{
    static const std::array<juce::Identifier, 3> fields { Names::pointFields[0], Names::pointFields[1], Names::pointFields[2] };

    std::vector<std::unique_ptr<juce::XmlElement>> ownChildren;

    while (auto* first = wave.getFirstChildElement())
    {
        wave.removeChildElement (first, false);
        ownChildren.emplace_back (first);
    }

    for (auto p = points.rbegin(); p != points.rend(); ++p)
    {
        // The XML writer's double text round-trips; a plain String of a double keeps only six
        // digits and would move every point off the 1/65536 grid.
        auto child = std::make_unique<juce::XmlElement> (Names::point);
        child->setAttribute (fields[0], texts.of (static_cast<double> (p->t)));
        child->setAttribute (fields[1], texts.of (static_cast<double> (p->v)));
        child->setAttribute (fields[2], texts.of (static_cast<double> (p->c)));
        wave.prependChildElement (child.release());
    }

    for (auto child = ownChildren.rbegin(); child != ownChildren.rend(); ++child)
        wave.prependChildElement (child->release());
}
} // namespace

const std::array<std::int8_t, 256>& base64Values()
{
    static const auto table = []
    {
        std::array<std::int8_t, 256> t {};
        t.fill (-1);

        for (int i = 0; i < 26; ++i)
        {
            t[static_cast<size_t> ('A' + i)] = static_cast<std::int8_t> (i);
            t[static_cast<size_t> ('a' + i)] = static_cast<std::int8_t> (26 + i);
        }

        for (int i = 0; i < 10; ++i)
            t[static_cast<size_t> ('0' + i)] = static_cast<std::int8_t> (52 + i);

        t[static_cast<size_t> ('+')] = 62;
        t[static_cast<size_t> ('/')] = 63;
        t[static_cast<size_t> ('=')] = 64;
        return t;
    }();

    return table;
}

void collectDrawingElements (juce::XmlElement& element, std::vector<juce::XmlElement*>& out)
{
    std::vector<juce::XmlElement*> stack { &element };

    while (! stack.empty())
    {
        auto* e = stack.back();
        stack.pop_back();

        if (tagIs (*e, Names::gesture) || tagIs (*e, Names::wave))
            out.push_back (e);

        // Children go on in reverse so the first child is visited next.
        const auto firstChildAt = stack.size();
        for (auto* child : e->getChildIterator())
            stack.push_back (child);

        std::reverse (stack.begin() + static_cast<std::ptrdiff_t> (firstChildAt), stack.end());
    }
}

bool looksLikeBlob (const void* data, size_t size) noexcept
{
    return data != nullptr && size >= 5 && std::memcmp (data, magic, sizeof (magic)) == 0;
}

Result encode (const juce::XmlElement& state)
{
    Result result;
    Extracted extracted;
    std::optional<juce::String> previousText;
    std::vector<int> previousStrides;
    FitTrial trial;

    for (int t = 0; t < numTiers; ++t)
    {
        const auto& tier = tiers[t];
        const auto lastTier = t == numTiers - 1;

        if (t == 0 || tier.level != tiers[t - 1].level)
            extracted = extractAtLevel (state, tier.level);

        // A tier whose payload would repeat the last one tried cannot fit either.
        auto strides = stridesFor (extracted, tier.maxSamples);
        const auto repeats = previousText.has_value() && *previousText == extracted.text && strides == previousStrides;

        if (! lastTier && repeats)
            continue;

        previousText = extracted.text;
        previousStrides = strides;

        trial.restart();
        auto payload = writePayload (extracted, strides, lastTier ? nullptr : &trial);

        if (! payload.fits)
            continue;

        auto blob = makeBlob (payload.bytes);

        if (blob.getSize() <= maxBlobBytes || lastTier)
        {
            result.blob = std::move (blob);
            result.report.pagesDropped = extracted.pagesDropped;
            result.report.stateDropped = extracted.stateDropped;
            result.report.maxSamples = payload.thinned ? tier.maxSamples : INT_MAX;

            if (payload.thinned)
                measureThinning (extracted, tier.maxSamples, result.report);

            return result;
        }
    }

    jassertfalse; // the last tier always makes the result
    return result;
}

std::unique_ptr<juce::XmlElement> decode (const void* data, size_t size)
{
    if (! looksLikeBlob (data, size))
        return nullptr;

    const auto* bytes = static_cast<const std::uint8_t*> (data);

    if (bytes[4] != formatByte)
        return nullptr;

    bool tooLarge = false;
    const auto payload = inflate (bytes + 5, size - 5, tooLarge);

    if (tooLarge)
        return nullptr;

    CompactArrays::Reader reader (payload.getData(), payload.getSize());
    const auto textLength = reader.readVarint();

    if (reader.failed || textLength > reader.size - reader.position)
        return nullptr;

    const auto* textStart = reinterpret_cast<const char*> (reader.data + reader.position);
    reader.position += static_cast<size_t> (textLength);

    auto root = SafeXml::parse (textStart, static_cast<size_t> (textLength));

    if (root == nullptr)
        return nullptr;

    std::vector<juce::XmlElement*> elements;
    collectDrawingElements (*root, elements);

    std::vector<juce::String> arrayTexts;
    std::vector<std::vector<CompactArrays::WavePoint>> waves;
    std::uint64_t valuesLeft = decodedValueBudget;
    std::uint64_t pointsLeft = decodedPointBudget;
    NumberTexts numberTexts;

    for (auto* e : elements)
    {
        const auto mask = reader.readVarint();

        if (reader.failed)
            return nullptr;

        if (tagIs (*e, Names::wave))
        {
            if (mask > 1)
                return nullptr;

            if (mask == 0)
                continue;

            const auto reference = reader.readVarint();

            if (reader.failed)
                return nullptr;

            if (reference == 0)
            {
                waves.push_back (reader.readWave());

                if (reader.failed)
                    return nullptr;
            }
            else if (reference > waves.size())
            {
                return nullptr;
            }

            const auto& points = reference == 0 ? waves.back() : waves[static_cast<size_t> (reference - 1)];

            if (points.size() > pointsLeft)
                return nullptr;

            pointsLeft -= points.size();
            appendPoints (*e, points, numberTexts);
            continue;
        }

        if (mask > 7)
            return nullptr;

        for (size_t bit = 0; bit < 3; ++bit)
        {
            if ((mask & (1u << bit)) == 0)
                continue;

            const auto reference = reader.readVarint();

            if (reader.failed)
                return nullptr;

            if (reference == 0)
            {
                juce::String encoded;

                if (bit < 2)
                {
                    const auto values = reader.readUnitFloats();

                    if (reader.failed || values.size() > valuesLeft)
                        return nullptr;

                    valuesLeft -= values.size();
                    encoded = StateTree::encodeFloats (values);
                }
                else
                {
                    const auto flags = reader.readStrokeStarts();

                    if (reader.failed || flags.size() > valuesLeft)
                        return nullptr;

                    valuesLeft -= flags.size();
                    encoded = StateTree::encodeBytes (flags.data(), flags.size());
                }

                arrayTexts.push_back (encoded);
            }
            else if (reference > arrayTexts.size())
            {
                return nullptr;
            }

            e->setAttribute (Names::gestureArrays[bit],
                             reference == 0 ? arrayTexts.back() : arrayTexts[static_cast<size_t> (reference - 1)]);
        }
    }

    if (reader.failed || reader.position != reader.size)
        return nullptr;

    return root;
}
} // namespace CompactState
